#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "db/UDBWriteExecutor.h"
#include "db/UPendingRows.h"
#include "db/USqlCreator.h"

class TPostgresCopyConnection;
class TUniConnection;
class TUniQuery;

// Rows streamed with COPY ... FROM STDIN over a connection of the server's own client
// library, in batches of up to 5,000 rows (or 2 MiB), each batch committed on its own as a
// group of the values-array strategy is. Values are converted by the SQL creator exactly as
// for the values-array strategy (a value it refuses never reaches the copy) and written in
// COPY's text format (UTF-8; backslash, tab, line feed and carriage return escaped; \N for
// null) straight into one reused byte buffer, sent in chunks of 64 KiB.
//
// A batch goes straight into the table when the column's input function reads each value
// as the statement's expression would: a bare parameter or a cast to the column's own type
// (numbers into integer columns only when written as integers: the cast of a numeric
// constant rounds "12.7", the input function refuses it), and dates through to_timestamp
// with a format of fixed-width numbers (YYYY, MM, DD, HH24, MI, SS and separators) when
// the value has exactly that form: it is written in ISO form (time stamps only where the
// session's time zone is UTC, which has no hour that does not exist). Any other batch goes
// into a temporary table of text columns and on with INSERT ... SELECT of the very
// expressions the other strategies use, so that every value lands as they would write it;
// a batch that meets such a value on the way is sent again that way. Two connections take
// turns then, one moving a batch into the table while the next batch streams on the other.
//
// A batch that the server refuses writes nothing; its rows are sent again one by one as
// literal INSERT statements over the ODBC connection, as a failed group of the values-array
// strategy is retried, so that exactly the refused rows are rejected (bad-file lines,
// error entries with the statement, SQLSTATE and native code).
//
// A COPY connection that is lost (the server ended it) is logged: its batch goes one by one
// over the ODBC connection and the next batch opens a new COPY connection. When the server
// does not come back (no new connection, or the ODBC connection is gone too), the item stops
// (EConnectionLost): the rows not in the table become lost rows, the rows not read stay in
// the source.
//
// A Replace goes over one COPY connection in one transaction: the table is emptied with
// TRUNCATE, each batch is a savepoint (a refused batch is undone to it and its rows are
// sent one by one on the same connection, each in a savepoint of its own), and the
// transaction commits at the end of the item. Until then the source values of its rows are
// kept: when the transaction is lost, the table keeps its old rows and these rows become
// lost rows.
class TPostgresCopyExecutor : public TDBWriteExecutor {
public:
    TPostgresCopyExecutor();
    ~TPostgresCopyExecutor() override;

    void Prepare() override;
    void Finish() override;
    void Flush() override;
    void Write(qint64 row) override;
    void SetValue(qint64 row, int index, QStringView text) override;
    void NewRecord() override;

    // Rows per COPY (tests set fewer).
    int BatchRows = 5000;
    // How batches go (known after Prepare): all straight into the table, each straight
    // unless one of its values cannot, or all through the temporary table.
    enum TMode { mdDirect, mdAdaptive, mdStaged };
    TMode Mode() const { return FMode; }
    // Batches that went through the temporary table.
    int StagedBatchCount() const { return FStagedBatchCount; }
    // Batches sent and batches the server refused, over the executor's life.
    int BatchCount() const { return FBatchCount; }
    int RefusedBatchCount() const { return FRefusedBatchCount; }

private:
    static constexpr qsizetype ChunkBytes = 64 * 1024;
    static constexpr qsizetype BatchBytes = 2 * 1024 * 1024;

    // The rows of one batch: COPY lines not sent yet, the texts the rows were given, one
    // after the other (column index and start of each value, first value of each row),
    // their row numbers and source positions. A refused row lands in the bad file as its
    // source row.
    struct TBatch {
        QByteArray Buffer;
        qsizetype Bytes = 0;  // COPY bytes of the batch, sent or not
        bool Broken = false;  // part of its data could not be sent: it goes row by row
        bool Staged = false;  // through the temporary table
        QString SourceText;
        std::vector<qsizetype> ValueStarts;
        std::vector<int> ValueIndexes;
        std::vector<qsizetype> RowValueStarts;
        qsizetype WrittenValues = 0;  // values of the written rows (a refused row's may follow)
        std::vector<qint64> RowNumbers;
        std::vector<std::pair<qint64, qint64>> Positions;
        qsizetype Rows() const { return qsizetype(RowNumbers.size()); }
        // Values [first, last) of row k, and the text of value v.
        void RowValues(qsizetype k, qsizetype& first, qsizetype& last) const;
        QStringView Value(qsizetype v) const;
        void Clear();
    };

    // How a column's values go straight into the table.
    enum TColumnClass : quint8 {
        ccStraight,   // as they are
        ccInteger,    // as they are when written as integers
        ccDate,       // in ISO form when of the fixed-width format
        ccTimestamp,  // the same with the time
        ccNever       // only through the temporary table
    };
    // A fixed-width format: per element a field (Y, M, D, H, I for minutes, S) or a separator.
    struct TFastFormat {
        QString Elements;
        QString Separators;  // the separator of each element, or a blank for a field
    };
    static bool ReadFastFormat(const QString& format, TFastFormat& fast);
    // Writes the value in ISO form at out (at most 19 bytes); null when it is not exactly
    // of the format or not a valid date and time.
    static char* WriteIsoDate(char* out, QStringView value, const TFastFormat& fast, bool withTime);

    // Appends one COPY text line of the literals to the batch's buffer: in the form of the
    // temporary table (always appended), or with direct straight into the table (false,
    // nothing appended, where a value cannot go so).
    bool AppendLine(TBatch& batch, const std::vector<TSqlLiteral>& literals, bool direct);
    // The current row's line, the batch turned to the temporary table where it must.
    void AppendCopyRow(TBatch& batch);
    // The batch goes through the temporary table from now: a copy begun straight into the
    // table is abandoned and the lines so far are made again.
    void Restage(TBatch& batch);
    // Sends the buffer, beginning the batch's COPY first.
    void SendChunk(TBatch& batch);
    // Sends the buffer; a batch whose data could not all be sent keeps nothing more.
    void StreamChunk();
    // Ends the current batch's COPY. Straight into the table that is all; through the
    // temporary table the move is sent and runs on the server while the next batch streams
    // on the other connection (the batch before is collected first).
    void SendBatch();
    void CollectMove();
    // A refused batch wrote nothing: its transaction ends and its rows go one by one.
    void Refused(TBatch& batch, const QString& error, const QString& sqlState);
    void RetryRows(const TBatch& batch);
    // A Replace's refused batch, row by row on its COPY connection.
    void RetryRowsInTransaction(const TBatch& batch);
    // Records row k of the batch as refused by the database.
    void RowRefused(const TBatch& batch, qsizetype k, const QString& statement,
                    const QString& message, const QString& sqlState, int nativeCode);
    // The INSERT of batch row k, from the texts it was given.
    QString RowStatement(const TBatch& batch, qsizetype k);
    // Connection c: opened with the ODBC connection's logon values and session settings
    // (and the temporary table where batches may go through it).
    void ConnectCopy(int c);
    // Opens the batch's connection again where it was lost (not in a Replace, whose
    // transaction is gone with it).
    void Reconnect(TPostgresCopyConnection& copy);
    // The rows of a batch written in a Replace's transaction, kept until it commits
    // (refused: the rows that were not written).
    void KeepRows(const TBatch& batch, const std::vector<char>& refused = {});
    // The rows that are not in the table become lost rows (the batch's from row `first` on
    // that were not refused; in a Replace every row of its transaction), and the item
    // stops.
    [[noreturn]] void StopWithRows(TBatch& batch, qsizetype first, const std::vector<char>& refused,
                                   const QString& what, const std::exception& cause);
    void CommitReplace();
    QString SourceLine(const TBatch& batch, qsizetype k) const;
    // Each public call that writes reports the rows refused during it: as one error at its end.
    void StartReport() {
        FReportOpen = false;
        FailedRowCount = 0;
        ErrorList.clear();
        FailedRowsText.clear();
        FailedRows.clear();
        FRefusedIndexes.clear();
        FRefusedState.clear();
        FRefusedNative = 0;
    }
    void RaiseRefusedRows();
    TBatch& Current() { return FBatches[FCurrent]; }
    void ResetBatch(TBatch& batch) {
        batch.Clear();
        batch.Staged = FMode == mdStaged;
    }
    TBatch& Moving() { return FBatches[1 - FCurrent]; }

    // Batch i goes over connection i (only the first straight into the table).
    std::unique_ptr<TPostgresCopyConnection> FCopy[2];
    TPostgresCopyConnection& CopyOf(const TBatch& batch) {
        return FReplace ? *FCopy[0] : *FCopy[&batch - FBatches];
    }
    std::unique_ptr<TUniQuery> FRetryQuery;
    // The COPY connections' cancel, reached through the ODBC connection's Cancel.
    TUniConnection* FCancelOwner = nullptr;
    int FCancelId = 0;
    void DropCancelHandler();
    QString FDirectCopySql;  // COPY <table> (<columns>) FROM STDIN
    QString FStagedCopySql;  // COPY <temporary table> FROM STDIN
    QString FMoveSql;        // INSERT ... SELECT from the staging table and COMMIT, with staging
    QString FPrefix;         // the INSERT up to its value list, for the row-by-row retry
    TSqlRowTemplate FRow;
    TMode FMode = mdDirect;
    std::vector<TColumnClass> FClasses;
    std::vector<TFastFormat> FFormats;  // of the date columns of the fixed-width formats
    int FStagedBatchCount = 0;
    std::vector<TSqlLiteral> FLiterals;
    std::vector<TSqlLiteral> FRetryLiterals;
    TBatch FBatches[2];
    int FCurrent = 0;
    bool FMoveSent = false;        // the batch Moving() is being moved on the server
    qsizetype FRowFirstValue = 0;  // first value of the row being given
    int FBatchCount = 0;
    int FRefusedBatchCount = 0;
    // The session's settings and the statement of the temporary table, for a connection
    // opened again.
    QStringList FSettings;
    QString FCreateStaging;
    // A Replace: one connection, one transaction (open until the item's end), its rows.
    bool FReplace = false;
    bool FTransactionOpen = false;
    bool FReplacePending = false;  // the transaction holds the emptying of the table
    bool FCopyUnreachable = false;  // a lost COPY connection could not be opened again
    TPendingRows FPending;
    // The refused rows of the current call.
    bool FReportOpen = false;
    QString FRefusedIndexes;
    QString FRefusedState;
    int FRefusedNative = 0;
};
