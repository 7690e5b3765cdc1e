#pragma once

#include <QString>
#include <memory>

#include "db/UDBWriter.h"

class TDBWriteExecutor;
class TUniConnection;
class TUniQuery;

// The database writer over the access layer: a query on the destination connection, the
// write strategy chosen before the first row, and the row counter.
class TUniDBWriter : public TDBWriter {
public:
    TUniDBWriter();
    ~TUniDBWriter() override;

    void SetConnection(TUniConnection* connection);
    TUniConnection* Connection() const;
    TUniQuery* Query() const { return FQuery.get(); }

    void BeforeWork() override;
    void AfterWork() override;
    void NewRecord() override;
    void SetValue(int index, const QString& value) override;
    bool TakesValueViews() override { return true; }
    void SetValueView(int index, QStringView value) override;
    // The row counter counts every row handed here, also one whose write fails, so that
    // groups stay on multiples of 100 and reported numbers name the rows they mean.
    void Write() override;
    bool IsBatchMode() override;
    QString GetBatchRowsText() override;
    QString GetBatchErrorText() override;
    int GetBatchRowCount() override;
    std::vector<TRowError> TakeBatchRowErrors() override;
    void FlushBatch() override;
    qint64 TakeLostRows(QString& rowsText,
                        std::vector<TRowPosition>* positions = nullptr) override;

    // "one_by_one", "values_array" or a strategy of the kind's own.
    virtual QString ChooseStrategy() { return QStringLiteral("one_by_one"); }
    // The executor of a strategy of the kind's own; null for the two above.
    virtual TDBWriteExecutor* CreateExecutor(const QString& strategy) {
        Q_UNUSED(strategy);
        return nullptr;
    }
    // Hooks around preparing the table and after the work; nothing here.
    virtual void BeforePrepareTable() {}
    virtual void AfterPrepareTable() {}
    virtual void AfterWorkHook() {}

    const QString& Strategy() const { return FStrategy; }
    qint64 RowCounter() const { return FRowCounter; }
    TDBWriteExecutor* Executor() const { return FExecutor.get(); }

protected:
    bool FSkip = false;  // set by a hook to skip preparing the table and the executor

private:
    void PrepareTable();
    TDBWriteExecutor* CheckedExecutor() const;

    std::unique_ptr<TUniQuery> FQuery;
    std::unique_ptr<TDBWriteExecutor> FExecutor;
    qint64 FRowCounter = 0;
    QString FStrategy;
    // Lost rows of an executor that is gone (its last commit failed).
    QString FLostRowsText;
    std::vector<TRowPosition> FLostRowPositions;
    qint64 FLostRowCount = 0;
};
