#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include "base/UDataWriter.h"
#include "base/UFieldType.h"

class TTableStruct;

// Base of the writers that produce a file: the file name (with date macros), the
// destination field names and the source field names and types.
class TFileWriter : public TDataWriter {
public:
    QString TableName;
    QHash<QString, TFieldType> FieldTypes;  // source field name -> field type
    // "ANSI", "UTF-8", "UTF-8 + BOM", "Unicode", "Unicode Big Endian".
    QString EncodingName;
    QString FileNamePattern;
    QString FileName;
    QStringList FieldNames;
    QStringList SourceFieldNames;

    QStringList GetFieldNames() override { return FieldNames; }
    void SetFieldNames(const QStringList& names) { FieldNames = names; }
    void SetEncoding(const QString& name) { EncodingName = name; }
    // Keeps the pattern and replaces its date macros from one reading of the clock.
    void SetFileName(const QString& name);
    // Creates the folder of FileName and its missing parents.
    void ForceFileFolder();
    void InitBySourceTableStruct(TTableStruct* sourceTable) override;
    QString GetDestDesc() override { return QStringLiteral("To File: ") + FileName; }

    // "#yyyy#", "#mm#", "#dd#", "#hh#", "#mi#", "#ss#" (any letter case) replaced by the
    // parts of now; names without "#" come back unchanged.
    static QString ReplaceDateMacros(const QString& pattern, const QDateTime& now);
};
