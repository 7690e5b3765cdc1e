#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "base/UFieldType.h"
#include "base/UObject.h"
#include "base/URowError.h"
#include "db/USqlCreator.h"

class TUniConnection;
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

    // Whether an error says that the connection to the database is gone: SQLSTATE class 08,
    // the server ending the session (57P01 to 57P03), or a connection the driver knows dead.
    static bool ConnectionGone(const std::exception& error, const TUniConnection* connection);
    // The executor stopped the item (EConnectionLost): it writes nothing more.
    bool Stopped() const { return FStopped; }

protected:
    // Replace: the table is emptied in the transaction that its rows go in, so that the old
    // rows stay when the load fails (the connection ends, the transaction does not commit).
    bool IsReplace() const;
    // Starts a transaction on the query's connection and empties the table in it (TRUNCATE
    // where the kind rolls it back with the transaction, else DELETE).
    void BeginReplace();
    // Adds rows that did not commit to the lost rows: their bad-file lines and positions.
    void AddLostRows(const QString& lines, qint64 count,
                     const std::vector<TRowPosition>& positions);
    // Stops the item: raises EConnectionLost with the cause's words and codes, and the
    // executor writes nothing more.
    [[noreturn]] void Stop(const std::exception& cause, const QString& what);
    // Raises the stop again (a write after it).
    [[noreturn]] void RaiseStopped() const;
    bool FStopped = false;
    QString FStopMessage;

    TUniQuery* FQuery = nullptr;
    TSqlCreator* FCreator = nullptr;
    QStringList FFieldNames;
};
