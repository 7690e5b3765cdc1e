#pragma once

#include <QString>
#include <atomic>
#include <exception>
#include <memory>

#include "engine/USessionExecutor.h"

class TBatchOutputer;
class TConvertSession;
class TGridDataConverter;

// Runs the items of a conversion session one after the other with one converter, and
// writes each item's result ("Success", "Partly", "Failed") and a summary.
class TConvertSessionExecutor : public TSessionExecutor {
public:
    TConvertSessionExecutor();
    ~TConvertSessionExecutor() override;

    // Set by Stop from any thread.
    std::atomic<bool> StopRequested{false};
    int ItemCount = 0;
    qint64 TotalConverted = 0;  // rows converted over all items

    void SetSession(TTaskSession* session) override;
    // Optional, not owned.
    void SetBatchOutputer(TBatchOutputer* outputer) { FBatchOutputer = outputer; }
    TGridDataConverter* Converter() const { return FConverter.get(); }

    // Dumps the session in interactive mode, runs the items and reports; false when a
    // failure outside the items ended the run.
    bool Execute() override;
    // Seen by the converter at its next row and by the item loop. May be called from
    // another thread while Execute runs ("Stopped" goes to the outputer from there: an
    // outputer of a run on another thread takes lines from any thread).
    void Stop() override;
    // The stop of an earlier run forgotten (the executor's and its converter's); called by
    // whoever starts a run, before the run begins, so that a stop that comes while the
    // first item is being prepared is seen.
    void ClearStop();
    virtual void RunItems();

protected:
    // An item that failed; `converted`: the rows it wrote before (none when it did not run).
    void ItemFailed(const std::exception& error, const QString& where, qint64 converted = 0);
    void ReportItem(const QString& result, qint64 converted);
    // The rows an item wrote and rejected, and where the rejected ones went.
    void OutputRejectSummary();
    // Output plus a debug log line.
    void OutputLine(const QString& text);
    void Output(const QString& text);
    // The file "recent." + FileExt in the application data folder.
    void DumpSession();

private:
    TConvertSession* FConvertSession = nullptr;
    std::unique_ptr<TGridDataConverter> FConverter;
    TBatchOutputer* FBatchOutputer = nullptr;
    // Something other than rejected rows went wrong in this run (an item or the run
    // failed): only then do the errors it logged open the exception report.
    bool FFailed = false;
};
