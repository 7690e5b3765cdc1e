/*
 * Runs one write work against the destination query. BeforeWork resets the counters, checks the
 * field names, runs the hooks and has the creator prepare. It then picks a strategy and builds its
 * executor, wired to the creator, the field names and the query. Rows then pass through NewRecord,
 * SetValue or SetValueView, and Write, each handed to that executor with the running row counter.
 * AfterWork finishes and drops the executor but keeps its lost rows, which TakeLostRows hands out
 * merged with any that a live executor still holds.
 */
#include "db/UUniDBWriter.h"

#include <utility>

#include "base/UException.h"
#include "db/UOneByOneExecutor.h"
#include "db/USqlCreator.h"
#include "db/UTableStruct.h"
#include "db/UValuesArrayExecutor.h"
#include "db/odbc/UDatabaseError.h"
#include "db/odbc/UUniQuery.h"

namespace {
const QString CrLf = QStringLiteral("\r\n");

}  // namespace

TUniDBWriter::TUniDBWriter() : FQuery(std::make_unique<TUniQuery>()) {}

TUniDBWriter::~TUniDBWriter() {
    // The executor refers to the query.
    FExecutor.reset();
}

void TUniDBWriter::SetConnection(TUniConnection* connection) {
    FQuery->SetConnection(connection);
}

TUniConnection* TUniDBWriter::Connection() const {
    return FQuery->Connection();
}

void TUniDBWriter::BeforeWork() {
    // 1.
    FRowCounter = 0;
    FSkip = false;
    FExecutor.reset();
    FLostRowsText.clear();
    FLostRowCount = 0;
    // 2.
    if (GetFieldNames().isEmpty()) throw Exception(QStringLiteral("FieldNames is not init."));
    // 3.
    BeforePrepareTable();
    // With FSkip set by BeforePrepareTable no executor exists, so every later NewRecord, SetValue
    // or Write throws through CheckedExecutor.
    if (FSkip) return;
    // 4.
    PrepareTable();
    // 5.
    AfterPrepareTable();
    // 6. The strategy reads the column groups, which the creator works out when preparing.
    FCreator->Prepare();
    FStrategy = ChooseStrategy();
    FExecutor.reset(CreateExecutor(FStrategy));
    // A null from CreateExecutor means a built-in strategy: "values_array" gets the values-array
    // executor, and any other name gets the one-by-one executor.
    if (!FExecutor) {
        if (FStrategy == QLatin1String("values_array"))
            FExecutor = std::make_unique<TValuesArrayExecutor>();
        else
            FExecutor = std::make_unique<TOneByOneExecutor>();
    }
    FExecutor->SetSqlCreator(FCreator.get());
    FExecutor->SetFieldNames(GetFieldNames());
    FExecutor->SetQuery(FQuery.get());
    FExecutor->Prepare();
}

void TUniDBWriter::PrepareTable() {
    // The table of a Replace is emptied by the strategy, inside the transaction that its
    // rows go in (TDBWriteExecutor::BeginReplace): the old rows stay until the new ones
    // commit.
}

void TUniDBWriter::AfterWork() {
    if (FExecutor) {
        // Moving the executor out leaves FExecutor null, so the batch getters return empty from
        // here on, and the executor is destroyed at the end of the block even when Finish throws.
        std::unique_ptr<TDBWriteExecutor> executor = std::move(FExecutor);
        // The rows of a last commit that failed, and any not taken yet, outlive the
        // executor.
        auto keepLostRows = [&] {
            if (executor->LostRowCount <= 0) return;
            if (!FLostRowsText.isEmpty()) FLostRowsText += CrLf;
            FLostRowsText += executor->LostRowsText;
            // Positions are appended only while they still match the row count one to one. For
            // example, after 3 rows with 3 positions and then 2 rows with none, the size is 3
            // against a count of 5, so later positions are skipped rather than misaligned.
            if (qint64(FLostRowPositions.size()) == FLostRowCount)
                FLostRowPositions.insert(FLostRowPositions.end(),
                                         executor->LostRowPositions.begin(),
                                         executor->LostRowPositions.end());
            FLostRowCount += executor->LostRowCount;
        };
        try {
            // Finish may throw when a last commit fails; the lost rows are kept before the rethrow
            // so the caller can still take them.
            executor->Finish();
        } catch (...) {
            keepLostRows();
            throw;
        }
        keepLostRows();
    }
    AfterWorkHook();
}

TDBWriteExecutor* TUniDBWriter::CheckedExecutor() const {
    if (!FExecutor)
        throw Exception(
            QStringLiteral("TUniDBWriter: no write strategy is prepared (BeforeWork)."));
    return FExecutor.get();
}

void TUniDBWriter::NewRecord() {
    CheckedExecutor()->NewRecord();
}

void TUniDBWriter::SetValue(int index, const QString& value) {
    CheckedExecutor()->SetValue(FRowCounter, index, value);
}

void TUniDBWriter::SetValueView(int index, QStringView value) {
    CheckedExecutor()->SetValue(FRowCounter, index, value);
}

void TUniDBWriter::Write() {
    TDBWriteExecutor* executor = CheckedExecutor();
    // The counter is 0-based and advances before the write, so a write that throws still uses up
    // its number.
    const qint64 row = FRowCounter++;
    executor->RecordNo = RecordNo;
    executor->LineNo = LineNo;
    executor->Write(row);
}

bool TUniDBWriter::IsBatchMode() {
    return FStrategy != QLatin1String("one_by_one");
}

QString TUniDBWriter::GetBatchRowsText() {
    return FExecutor ? FExecutor->FailedRowsText : QString();
}

QString TUniDBWriter::GetBatchErrorText() {
    return FExecutor ? FExecutor->ErrorList.join(CrLf) : QString();
}

int TUniDBWriter::GetBatchRowCount() {
    return FExecutor ? FExecutor->FailedRowCount : 0;
}

void TUniDBWriter::FlushBatch() {
    if (FExecutor) FExecutor->Flush();
}

std::vector<TRowError> TUniDBWriter::TakeBatchRowErrors() {
    // Each call hands over the failed rows and leaves the executor's list empty, so a row error is
    // reported once.
    return FExecutor ? std::exchange(FExecutor->FailedRows, {}) : std::vector<TRowError>();
}

qint64 TUniDBWriter::TakeLostRows(QString& rowsText, std::vector<TRowPosition>* positions) {
    QString text = std::move(FLostRowsText);
    qint64 count = FLostRowCount;
    std::vector<TRowPosition> kept = std::exchange(FLostRowPositions, {});
    FLostRowsText.clear();
    FLostRowCount = 0;
    // The lost rows of a live executor join the kept ones and are cleared there too, so a later
    // call does not report them again.
    if (FExecutor && FExecutor->LostRowCount > 0) {
        if (!text.isEmpty()) text += CrLf;
        text += FExecutor->LostRowsText;
        if (qint64(kept.size()) == count)
            kept.insert(kept.end(), FExecutor->LostRowPositions.begin(),
                        FExecutor->LostRowPositions.end());
        count += FExecutor->LostRowCount;
        FExecutor->LostRowsText.clear();
        FExecutor->LostRowCount = 0;
        FExecutor->LostRowPositions.clear();
    }
    if (positions) *positions = std::move(kept);
    rowsText = std::move(text);
    return count;
}
