#pragma once

#include <QString>
#include <QStringList>

#include "base/UDataReader.h"

// Base of the readers of one file: checks the file, knows its line count, names the bad
// file beside it and can show the file's name as one more last column "FileName".
class TFileReader : public TDataReader {
public:
    bool ShowFileNameColumn = false;
    bool FileNameWithoutExt = false;
    QString FileName;
    QStringList ColumnNames;

    // Raises "Can not find file: " or "The file is empty: " + name. The lines are not
    // counted here: opening a file for its first rows reads only the start of it.
    virtual void SetFileName(const QString& name);
    // The file's line count, counted (through the line-count cache) when first asked for
    // and then kept; 0 when the reader does not count lines (CountsLines).
    qint64 LineCount();

    int GetFieldCount() override;
    QString GetFieldName(int index) override;
    QString GetValue(int index) override;
    QString GetSourceDesc() override { return QStringLiteral("From File: ") + FileName; }
    QString GetSourceFileName() override { return FileName; }
    // The bad file of a source file (TRunFiles::BadFileOf): its name without extension +
    // "_bad", then ".csv" (for ".txt" and spreadsheet files) or ".txt".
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

private:
    qint64 FLineCount = -1;  // -1 until counted
};
