#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <functional>
#include <memory>
#include <vector>

#include "UFieldType.h"
#include "UObject.h"
#include "URowError.h"
#include "USqlCreator.h"

class TDBHelper;
class TUniDirectRow;
class TUniParam;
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

// The source values of the rows written since the last commit. They are kept as given (a
// copy of each value, nothing quoted) and made into bad-file lines only when the rows are
// lost; beyond a limit they wait in a temporary file, so that a long transaction (one per
// run on SQLite) does not hold the source in memory. Every row has the same number of
// values.
//
// Each value is kept as its length in UTF-16 units (7 bits a byte) and its units packed one
// by one into one to three bytes (ASCII as one): every value comes back exactly as given,
// unpaired surrogates too, in about half the bytes of UTF-16.
class TPendingRows {
public:
    TPendingRows();
    ~TPendingRows();
    qint64 Count() const { return FCount; }
    // The values of the next row follow; a row begun and not ended is dropped.
    void BeginRow();
    void AddValue(QStringView text);
    // The row begun last was written (EndRow, with its position in the source) or not
    // (DropRow).
    void EndRow(qint64 recordNo = 0, qint64 lineNo = 0);
    void DropRow();
    // The bad-file lines of every row (values quoted, CR LF between rows); then empty.
    QString Take();
    // The positions of the rows, as far as they are kept; then empty.
    std::vector<TRowPosition> TakePositions() { return std::exchange(FPositions, {}); }
    void Clear();

private:
    static constexpr qsizetype SpillLength = 1 << 20;  // bytes held in memory
    void Spill();

    QByteArray FText;  // storage: FSize bytes of it are the values of the rows in memory
    qsizetype FSize = 0;
    qsizetype FRowText = 0;    // where the row begun last starts
    qsizetype FRowValues = 0;  // its values so far
    qsizetype FValuesPerRow = -1;
    qint64 FCount = 0;
    // Positions of the first rows only, so that a long transaction stays small in memory.
    static constexpr size_t MaxPositions = 100000;
    std::vector<TRowPosition> FPositions;
    std::unique_ptr<QTemporaryFile> FSpill;  // blocks: their size in bytes, then the bytes
    bool FSpillFailed = false;
};

// One prepared, parameterised statement executed per row, committed every 1000 rows.
// Values are bound into the parameters' own buffers, which the query binds once; where the
// statement takes them straight (a native connection's), they are bound into it directly.
//
// The source values of the rows written since the last commit are kept: when the
// transaction does not commit (the connection ends, the commit fails, the database rolls it
// back) those rows are not in the table, and they become lost rows for the bad file.
class TOneByOneExecutor : public TDBWriteExecutor {
public:
    TOneByOneExecutor();
    ~TOneByOneExecutor() override;

    // Also creates the DB helper of the connection's kind.
    void SetQuery(TUniQuery* query) override;
    void Prepare() override;
    // Commits the rows written so far (the end of an item of a shared destination).
    void Flush() override;
    void Finish() override;
    void Write(qint64 row) override;
    void SetValue(qint64 row, int index, QStringView text) override;
    void NewRecord() override;

    bool UseUnicode() const { return FUseUnicode; }
    const QString& ProviderName() const { return FProviderName; }
    const QString& DateLog() const { return FDateLog; }

private:
    // The value of column index as its type takes it (SetValue without the error context).
    void SetColumnValue(qint64 row, int index, TFieldType type, QStringView text);
    void SetNumber(int index, TFieldType type, QStringView text);
    // The value of a column: into its parameter, or bound straight into the statement.
    void PutText(int index, QStringView text, TFieldType type);
    void PutInteger(int index, qint64 value, TFieldType type);
    void PutFloat(int index, double value);
    // Commits, then starts the next transaction; a commit that fails loses the rows of the
    // transaction (raised again).
    void CommitRows();
    // The rows of the transaction are gone: they become lost rows, the transaction is rolled
    // back (to be sure) and, with startNext, the next one started when the connection allows.
    void TransactionLost(const QString& reason, bool startNext);

    QString FProviderName;
    bool FUseUnicode = false;
    bool FUseCommitInterval = true;
    int FCommitInterval = 1000;
    std::unique_ptr<TDBHelper> FHelper;
    std::vector<TUniParam*> FParams;
    std::vector<TFieldType> FFieldTypes;
    // The statement's values bound straight (null: through the parameters), the marker of
    // each column, and whether the column being set got a value (else it is bound null).
    TUniDirectRow* FDirect = nullptr;
    std::vector<int> FMarkers;
    bool FValuePut = false;
    QString FDateLog;
    QLocale FLocale;  // the user's, read once per run
    bool FPlainPoint = true;
    QString FDateHolder;  // a prepared date
    TPendingRows FPending;
    bool FNeedTransaction = false;  // the last transaction ended and none could be started
    // Starts the next transaction; when it cannot, FNeedTransaction stays for the next row.
    void StartNextTransaction();
};

// Rows sent 100 at a time in one multi-row INSERT; a group that fails is retried row by
// row, and only the rows that fail again are rejected.
//
// A full group goes as one statement prepared once, with a parameter marker for each value
// of each row in the places where the literals would stand: the values are converted and
// checked exactly as for literals (numbers only in number notation, dates prepared for the
// conversion function, null texts), then sent as parameter values, so that no text of the
// file becomes SQL text and the database parses and plans the statement once. The last,
// shorter group gets a statement of its own size. Rows are spliced into literal text where
// a value cannot be a parameter (a kind's empty-date text that replaces the whole
// expression), where the statement cannot be prepared, and for the row-by-row retry, whose
// error entries show each row's statement as before.
class TValuesArrayExecutor : public TDBWriteExecutor {
public:
    TValuesArrayExecutor();
    ~TValuesArrayExecutor() override;

    void Prepare() override;
    void Finish() override;
    void Flush() override;
    void Write(qint64 row) override;
    void SetValue(qint64 row, int index, QStringView text) override;
    void NewRecord() override;

    const QString& ProviderName() const { return FProviderName; }
    const QString& Prefix() const { return FPrefix; }
    const QString& RowTemplate() const { return FRow.Text(); }
    int QueuedRowCount() const;
    // Whether groups go with their values as parameters (the statement was prepared).
    bool BindsValues() const { return FBindValues; }
    // Every statement sent for a group, for the caller that watches them.
    std::function<void(const QString& sql)> OnBatchSql;

private:
    void RunBatchSql();
    void RunGroup();
    void RetryRows();
    void ClearBatch();
    // The statement of a group of rows with a parameter for each value.
    QString GroupText(int rows) const;
    // The statement of queued row k as literal text (without its trailing ",").
    void AppendLiteralRow(QString& out, qsizetype k) const;
    bool QueuedRowsBindable() const;
    void BindGroup(const std::vector<TUniParam*>& params, qsizetype rows);

    QString FProviderName;
    QString FPrefix;
    TSqlRowTemplate FRow;
    std::vector<TSqlLiteral> FLiterals;
    // Literal text: Prefix followed by the queued rows, and where each row starts.
    QString FBatch;
    std::vector<qsizetype> FRowStarts;
    // Parameters: the literals of each queued row, the prepared statement of a full group
    // and its parameters (row by row, column by column).
    bool FBindValues = false;
    std::vector<std::vector<TSqlLiteral>> FQueued;
    qsizetype FQueuedCount = 0;
    QString FGroupSql;
    std::vector<TUniParam*> FGroupParams;
    std::vector<TUniParam*> FShortParams;
    // The texts the queued rows were given, one after the other, and where each value and
    // each row's first value start: a row the database refuses lands in the bad file as its
    // source row (every value quoted), like any other rejected row, and can be fixed and
    // imported again. The line is made only for a row that is refused.
    QString FSourceText;
    std::vector<qsizetype> FValueStarts;
    std::vector<qsizetype> FRowValueStarts;  // per queued row, its first entry in FValueStarts
    QString SourceLine(qsizetype k) const;
    // The source position (record, line) of each queued row.
    std::vector<std::pair<qint64, qint64>> FQueuedPositions;
    std::unique_ptr<TUniQuery> FRetryQuery;
};
