#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "base/UFieldType.h"
#include "base/UObject.h"
#include "base/URowError.h"
#include "db/USqlCreator.h"

class TUniQuery;

// Base of the write strategies of the database writer: the row-by-row error entries, the
// rows of a failed group, the query and the SQL creator (neither owned).
class TDBWriteExecutor : public TObject {
public:
    ~TDBWriteExecutor() override;

    qint64 LastRow = -1;     // index of the last written row (from 0)
    QString FailedRowsText;  // the rows of a group that failed again, as bad-file lines
    // Rows that were written but whose transaction did not commit (the connection ended,
    // the commit failed): bad-file lines and count, until the writer takes them.
    QString LostRowsText;
    qint64 LostRowCount = 0;
    // Their positions in the source, in the same order (fewer when a transaction held more
    // rows than are kept).
    std::vector<TRowPosition> LostRowPositions;
    int BatchSize = 0;
    QStringList ErrorList;
    int FailedRowCount = 0;
    int ErrorEntryCount = 0;  // entries recorded over the executor's life
    // The position in the source of the row the next Write writes (the writer sets it).
    qint64 RecordNo = 0;
    qint64 LineNo = 0;
    // The rows of a group that failed again, as data (with their source positions).
    std::vector<TRowError> FailedRows;

    virtual void Flush() {}
    virtual void Prepare() = 0;
    virtual void Finish() = 0;
    virtual void Write(qint64 row) = 0;
    // The text is read during the call only (a view into the reader's buffers).
    virtual void SetValue(qint64 row, int index, QStringView text) = 0;
    virtual void NewRecord() {}
    virtual void SetQuery(TUniQuery* query) { FQuery = query; }

    void SetSqlCreator(TSqlCreator* creator) { FCreator = creator; }
    void SetFieldNames(const QStringList& names) { FFieldNames = names; }
    TUniQuery* Query() const { return FQuery; }

    // Up to 50 entries "At: " + number + ", " + message (+ CR LF + statement unless the
    // message holds "ORA-12899"), then one "Write Error Count>50", then nothing.
    void RecordError(qint64 number, const QString& message, const QString& statement);

protected:
    TUniQuery* FQuery = nullptr;
    TSqlCreator* FCreator = nullptr;
    QStringList FFieldNames;
};
