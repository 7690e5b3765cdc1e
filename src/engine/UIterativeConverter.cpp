#include "engine/UIterativeConverter.h"

#include "base/UException.h"
#include "base/ULogger.h"
#include "base/UStrUtils.h"
#include "db/odbc/UDatabaseError.h"

namespace {
const char StepHasNext[] = "HasNext";
const char StepConvertOneRecord[] = "ConvertOneRecord";
const char StepDoAfterConvertSome[] = "DoAfterConvertSome";
const char StepNext[] = "Next";
}  // namespace

TIterativeConverter::TIterativeConverter() : FStatus(std::make_unique<TConvertStatus>()) {}
TIterativeConverter::~TIterativeConverter() = default;

void TIterativeConverter::StartConvert() {
    // StopRequested stays as it is: a stop that came while the item was being prepared
    // ends it at once (whoever starts a run clears it before, TConvertSessionExecutor).
    LoggedErrorCount = 0;
    CalcTotalRows();
    FStatus->Reset();
}

void TIterativeConverter::EndConvert() {
    if (!StopRequested) FStatus->FixTotal();
    FStatus->Finish();
}

bool TIterativeConverter::Execute() {
    // Nothing of the item before counts for this one, also when this one fails early.
    FStatus->ClearCounters();
    try {
        Init();
        if (!SkipConvert()) {
            StartConvert();
            RecordLoop();
            EndConvert();
        }
    } catch (...) {
        try {
            Finish();
        } catch (const std::exception& e) {
            GlobalLog()->Debug(QStringLiteral("TIterativeConverter.Finish after an error: ") +
                               ExceptionMessage(e));
        }
        throw;
    }
    Finish();
    return true;
}

void TIterativeConverter::RecordLoop() {
    DataIndex = 0;
    FCurrentStep = StepHasNext;
    // ShouldStop is asked only when a row is there.
    while (HasNext() && !ShouldStop()) {
        FCurrentStep = StepConvertOneRecord;
        ConvertOneRecord();
        FCurrentStep = StepDoAfterConvertSome;
        DoAfterConvertSome(false);
        FCurrentStep = StepNext;
        Next();
        ++DataIndex;
        FCurrentStep = StepHasNext;
    }
    ConvertRemain();
}

void TIterativeConverter::DoAfterConvertSome(bool afterLoop) {
    // After the loop the reader stands one past the last row.
    qint64 converted = GetRecNo() - FStatus->ErrorCount - (afterLoop ? 1 : 0);
    FStatus->ConvertedRows = converted < 0 ? 0 : converted;
    FStatus->FireProgress();
}

bool TIterativeConverter::ShouldStop() {
    // 1. Stop requested.
    if (StopRequested) return true;
    // 2. Too many rejected rows.
    if (MaxErrorCount > 0 && FStatus->ErrorCount > MaxErrorCount) {
        FStatus->Message = QStringLiteral("Maxinum error count (") +
                           QString::number(MaxErrorCount) + QStringLiteral(") exceeded. ");
        GlobalLog()->Info(FStatus->Message);
        FStatus->FireMessage();
        return true;
    }
    // 3. The rows the reader announced have been read.
    return !IsTotalUnknown() && GetRecNo() > FStatus->TotalRows;
}

void TIterativeConverter::RecordError(const QString& message, const std::exception& error,
                                      TRowError row, bool announced) {
    const QString errorMessage = ExceptionMessage(error);
    FStatus->ErrorText = message + CRLF + errorMessage;
    if (!announced) {
        if (row.RecordNo == 0) row.RecordNo = GetRecNo();
        if (row.LineNo == 0) row.LineNo = GetLineNo();
        if (row.Message.isEmpty()) row.Message = errorMessage;
        if (const auto* database = dynamic_cast<const EDatabaseError*>(&error)) {
            row.SqlState = database->SqlState();
            row.NativeCode = database->NativeCode();
        }
        FStatus->LastRowError = std::move(row);
        FStatus->UserErrorText = FStatus->LastRowError.Describe();
        FStatus->FireRowRejected();
    } else {
        FStatus->UserErrorText = TRowError::Reason(message + CRLF + errorMessage);
    }
    FStatus->FireError();
    if (LoggedErrorCount <= 4) {
        GlobalLog()->Error(errorMessage);
        ++LoggedErrorCount;
    }
}

void TIterativeConverter::ReportError(const std::exception& error) {
    const QString errorMessage = ExceptionMessage(error);
    FStatus->ErrorText = QStringLiteral("On record index ") + QString::number(GetRecNo()) +
                         QStringLiteral(", ") + errorMessage;
    FStatus->UserErrorText = TRowError::Reason(errorMessage);
    FStatus->FireError();
    GlobalLog()->Error(errorMessage);
}
