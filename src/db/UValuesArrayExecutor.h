#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "db/UDBWriteExecutor.h"
#include "db/UPendingRows.h"

class TDBHelper;
class TUniParam;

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
//
// Groups commit as they go; a Replace empties the table and sends its groups inside one
// transaction that commits at the item's end, keeping the source values of its rows until
// then. A group that meets a connection that is gone stops the item (EConnectionLost): the
// rows that are not in the table become lost rows, the rows not read stay in the source.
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
    // The group's rows that went into the table (not refused) join the Replace's rows kept
    // until its commit.
    void KeepWrittenRows(const std::vector<char>& refused);
    // The group's rows from `first` on are not in the table (nor, for a Replace, any row of
    // its transaction): lost rows; then the item stops.
    [[noreturn]] void GroupLost(const std::exception& cause, qsizetype first,
                                const std::vector<char>& refused);
    void CommitReplace();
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
    // A Replace's transaction is open (its emptying has not committed), and the source
    // values of the rows written in it.
    bool FReplacePending = false;
    TPendingRows FPending;
};
