#pragma once

#include <QString>
#include <atomic>
#include <exception>
#include <memory>

#include "base/UObject.h"
#include "engine/UConvertStatus.h"

class TConvertItem;

// Runs one item of a session row by row: the loop and its stop rules. The subclass
// supplies the steps (reader, writer, one record).
class TIterativeConverter : public TObject {
public:
    TIterativeConverter();
    ~TIterativeConverter() override;

    // Set by Stop from any thread; the loop sees it before its next row.
    std::atomic<bool> StopRequested{false};
    int MaxErrorCount = 0;  // 0 or less: no limit
    int LoggedErrorCount = 0;
    qint64 DataIndex = 0;  // rows handled by the loop of the current item
    // The step of the row loop under way: "HasNext", "ConvertOneRecord",
    // "DoAfterConvertSome", "Next"; empty before the loop.
    QString CurrentStep() const {
        return FCurrentStep ? QString::fromLatin1(FCurrentStep) : QString();
    }

    TConvertStatus* Status() const { return FStatus.get(); }
    // Not owned; set by the session executor before each item.
    void SetConvertItem(TConvertItem* item) { FConvertItem = item; }
    TConvertItem* ConvertItem() const { return FConvertItem; }

    virtual void Init() {}
    // LoggedErrorCount := 0, CalcTotalRows, status Reset.
    virtual void StartConvert();
    virtual void ConvertRemain() {}
    // Unless stopped, the total follows the converted rows; then the status ends.
    virtual void EndConvert();
    virtual void Finish() {}
    virtual bool SkipConvert() { return false; }
    virtual bool HasNext() = 0;
    virtual void Next() = 0;
    virtual void ConvertOneRecord() = 0;
    virtual bool IsTotalUnknown() { return FStatus->TotalRows == -1; }
    virtual void CalcTotalRows() = 0;
    virtual qint64 GetRecNo() = 0;
    virtual qint64 GetLineNo() { return 0; }

    // Init; unless skipped StartConvert, the record loop, EndConvert; Finish always
    // (an error then goes on to the caller). Answers true.
    bool Execute();
    void Stop() { StopRequested = true; }
    bool IsStopped() const { return StopRequested; }
    // ConvertedRows from the reader's position, OnProgress.
    void DoAfterConvertSome(bool afterLoop);
    bool ShouldStop();

    // A rejected row: ErrorText := message + CR LF + the error's; LastRowError := row, with
    // the error's message, the record and line numbers and, when the database refused the
    // row, its SQLSTATE and native code; OnRowRejected unless the rows were announced one
    // by one already (a refused group); OnError; at most five error log lines.
    void RecordError(const QString& message, const std::exception& error, TRowError row = {},
                     bool announced = false);
    // ErrorText := "On record index " + RecNo + ", " + the error's message; OnError; logged.
    void ReportError(const std::exception& error);

protected:
    void RecordLoop();

private:
    std::unique_ptr<TConvertStatus> FStatus;
    TConvertItem* FConvertItem = nullptr;
    const char* FCurrentStep = nullptr;  // the loop sets it four times per row: no text copied
};
