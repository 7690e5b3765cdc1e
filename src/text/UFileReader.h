#pragma once

#include <QString>
#include <QStringList>

#include "UDataReader.h"

// Base of the readers of one file: checks the file, knows its line count, names the bad
// file beside it and can show the file's name as one more last column "FileName".
class TFileReader : public TDataReader {
public:
    bool ShowFileNameColumn = false;
    bool FileNameWithoutExt = false;
    qint64 LineCount = 0;
    QString FileName;
    QStringList ColumnNames;

    // Raises "Can not find file: " or "The file is empty: " + name; counts the lines
    // (through the line-count cache) when CountsLines.
    virtual void SetFileName(const QString& name);

    int GetFieldCount() override;
    QString GetFieldName(int index) override;
    QString GetValue(int index) override;
    QString GetSourceDesc() override { return QStringLiteral("From File: ") + FileName; }
    QString GetSourceFileName() override { return FileName; }
    // The bad file of a source file: its name without extension + "_bad", then ".csv"
    // (for ".txt" and spreadsheet files) or ".txt".
    static QString BadFileNameOf(const QString& fileName);
    QString GetBadFileName() override;

    virtual bool CountsLines() { return true; }
    virtual bool LogsFilePreview() { return true; }

protected:
    virtual QString ColumnValueNoFileName(int index) = 0;
    // Name, size, line count and preview of the file, once per file and process.
    void LogFileInfo();
    // The file's name without folder (and without extension when FileNameWithoutExt).
    QString FileNameColumnValue() const;
};
