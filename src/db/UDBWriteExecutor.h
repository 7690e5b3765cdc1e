#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "UFieldType.h"
#include "UObject.h"
#include "USqlCreator.h"

class TDBHelper;
class TUniParam;
class TUniQuery;

// Base of the write strategies of the database writer: the row-by-row error entries, the
// rows of a failed group, the query and the SQL creator (neither owned).
class TDBWriteExecutor : public TObject {
public:
    ~TDBWriteExecutor() override;

    qint64 LastRow = -1;     // index of the last written row (from 0)
    QString FailedRowsText;  // the rows of a group that failed again, as bad-file lines
    int BatchSize = 0;
    QStringList ErrorList;
    int FailedRowCount = 0;
    int ErrorEntryCount = 0;  // entries recorded over the executor's life

    virtual void Flush() {}
    virtual void Prepare() = 0;
    virtual void Finish() = 0;
    virtual void Write(qint64 row) = 0;
    virtual void SetValue(qint64 row, int index, const QString& text) = 0;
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

// One prepared, parameterised statement executed per row, committed every 1000 rows.
// Values are bound into the parameters' own buffers, which the query binds once.
class TOneByOneExecutor : public TDBWriteExecutor {
public:
    TOneByOneExecutor();
    ~TOneByOneExecutor() override;

    // Also creates the DB helper of the connection's kind.
    void SetQuery(TUniQuery* query) override;
    void Prepare() override;
    void Finish() override;
    void Write(qint64 row) override;
    void SetValue(qint64 row, int index, const QString& text) override;

    bool UseUnicode() const { return FUseUnicode; }
    const QString& ProviderName() const { return FProviderName; }
    const QString& DateLog() const { return FDateLog; }

private:
    void SetNumber(int index, TUniParam* param, TFieldType type, const QString& text);

    QString FProviderName;
    bool FUseUnicode = false;
    bool FUseCommitInterval = true;
    int FCommitInterval = 1000;
    std::unique_ptr<TDBHelper> FHelper;
    std::vector<TUniParam*> FParams;
    std::vector<TFieldType> FFieldTypes;
    QString FDateLog;
};

// Rows written as literal value lists and sent 100 at a time in one multi-row INSERT; a
// group that fails is retried row by row, and only the rows that fail again are rejected.
// Each row is built by splicing its literals into the row template, straight into the
// group's one reused text.
class TValuesArrayExecutor : public TDBWriteExecutor {
public:
    TValuesArrayExecutor();
    ~TValuesArrayExecutor() override;

    void Prepare() override;
    void Finish() override {}
    void Flush() override;
    void Write(qint64 row) override;
    void SetValue(qint64 row, int index, const QString& text) override;
    void NewRecord() override;

    const QString& ProviderName() const { return FProviderName; }
    const QString& Prefix() const { return FPrefix; }
    const QString& RowTemplate() const { return FRow.Text(); }
    int QueuedRowCount() const { return int(FRowStarts.size()); }
    // Every statement sent on the main query, for the caller that watches them.
    std::function<void(const QString& sql)> OnBatchSql;

private:
    void RunBatchSql();
    void RetryRows();
    void ClearBatch();

    QString FProviderName;
    QString FPrefix;
    TSqlRowTemplate FRow;
    std::vector<TSqlLiteral> FLiterals;
    QString FBatch;                     // Prefix followed by the queued rows
    std::vector<qsizetype> FRowStarts;  // where each queued row starts in FBatch
    // The texts the queued rows were given, as bad-file lines (every value quoted), so that
    // a row the database refuses lands in the bad file as its source row, like any other
    // rejected row, and can be fixed and imported again.
    QString FCurrentLine;
    QString FSourceLines;
    std::vector<qsizetype> FSourceStarts;
    std::unique_ptr<TUniQuery> FRetryQuery;
};
