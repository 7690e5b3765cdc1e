/*
 * Runs a conversion session. Execute clears the error log and prepares the outputers, and then
 * RunItems configures each item, converts it with the single grid converter and records Success,
 * Partly or Failed. An item that fails is reported and the loop goes on; Execute returns false
 * only when a failure happens outside the items. At the end, FFailed decides whether the logged
 * errors open the exception report or are cleared. StopRequested can be set by Stop from another
 * thread; the loop checks it before each item.
 */
#include "engine/UConvertSessionExecutor.h"

#include <QFile>

#include "base/UAppFolders.h"
#include "base/UException.h"
#include "base/UGlobals.h"
#include "base/ULogger.h"
#include "base/UTextFileUtils.h"
#include "diagnostics/UExceptionStat.h"
#include "engine/UBatchOutputer.h"
#include "engine/UConvertStatus.h"
#include "engine/UGridDataConverter.h"
#include "engine/UOutputer.h"
#include "session/UConvertSession.h"
#include "session/USourceOptions.h"
#include "session/USourceSetOptions.h"
#include "text/UBadFileCreator.h"

TConvertSessionExecutor::TConvertSessionExecutor()
    : FConverter(std::make_unique<TGridDataConverter>()) {}
TConvertSessionExecutor::~TConvertSessionExecutor() = default;

void TConvertSessionExecutor::SetSession(TTaskSession* session) {
    TSessionExecutor::SetSession(session);
    // Any other kind of session leaves FConvertSession null; Execute then throws and the run
    // fails.
    FConvertSession = dynamic_cast<TConvertSession*>(session);
}

void TConvertSessionExecutor::Output(const QString& text) {
    if (FOutputer) FOutputer->Output(text);
}

void TConvertSessionExecutor::OutputLine(const QString& text) {
    Output(text);
    GlobalLog()->Debug(text);
}

void TConvertSessionExecutor::DumpSession() {
    TLogger* log = GlobalLog();
    QString path;
    try {
        path = GetTavrineDataFolder() + QStringLiteral("recent.") + FConvertSession->FileExt;
        // The file can be created: one empty line.
        QFile file(path);
        // A test write of one CRLF first proves the file can be created. If it cannot, only a
        // debug line is logged and the dump is skipped, so a dump problem never stops the run.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write("\r\n") != 2)
            throw Exception(file.errorString());
    } catch (const std::exception& e) {
        log->Debug(QStringLiteral("Cannot create template session file \"") + path +
                   QStringLiteral("\": ") + ExceptionMessage(e));
        return;
    }
    try {
        FConvertSession->WriteToFile(path);
        // Reads the written session back into the debug log.
        log->Debug(ReadTextFileWithBom(path));
    } catch (const std::exception& e) {
        log->Debug(QStringLiteral("Cannot dump session file: ") + ExceptionMessage(e));
    }
}

bool TConvertSessionExecutor::Execute() {
    const TRunningScope running(*this);
    // 1. Interactive runs keep the session as run.
    if (Globals().GuiMode && FConvertSession) DumpSession();
    // 2. The items. Errors logged before the run (a query window's, an earlier run's) are
    // no part of it.
    TExceptionStat::ClearErrors();
    FFailed = false;
    bool result = false;
    try {
        if (!FConvertSession)
            throw Exception(QStringLiteral("TConvertSessionExecutor: no convert session."));
        ItemCount = FConvertSession->GetItemCount();
        if (FBatchOutputer) {
            FBatchOutputer->Start();
            FBatchOutputer->SetItemCount(ItemCount);
        }
        if (FOutputer) {
            FOutputer->SetStatus(FConverter->Status());
            FOutputer->Bind();
        }
        RunItems();
        result = true;
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        // Output can throw as well. That error is logged separately, so the original message still
        // reaches the log on the next line.
        try {
            Output(message);
        } catch (const std::exception& outputError) {
            GlobalLog()->Error(ExceptionMessage(outputError));
        }
        GlobalLog()->Error(QStringLiteral("In TConvertSessionExecutor.Execute, ") + message);
        FFailed = true;
    }
    // 3. A run that failed opens the exception report with what it logged; rows rejected
    // on their own are told by the output and the bad file, not as an exception.
    if (FFailed)
        TExceptionStat::ReportIfErrors(QStringLiteral("Convert Has Exception."));
    else
        TExceptionStat::ClearErrors();
    // Stays true even when items failed; item failures show only through FFailed and the output.
    return result;
}

void TConvertSessionExecutor::RunItems() {
    // 1. Names and lists.
    const QString noun =
        TConvertTypeOptions::GetItemNoun(FConvertSession->GetConvertTypeOptions()->SourceType);
    TotalConverted = 0;
    QStringList failed;
    QStringList succeeded;
    TConvertStatus* status = FConverter->Status();

    // 2.
    OutputLine(QStringLiteral("Start Convert"));

    // 3. Each item.
    int i = 0;
    // The loop stops before the next item once a stop is requested. Afterwards i holds the number
    // of items started, which the summary shows as "Converted".
    for (; i < ItemCount && !StopRequested; ++i) {
        // 3.1 Configure.
        QString itemName;
        try {
            FConvertSession->ConfigOne(i);
            itemName =
                FConvertSession->GetSourceSetOptions()->GetSourceOptions()->GetDataLocation();
        } catch (const std::exception& e) {
            ItemFailed(e, QStringLiteral("ConvertSession.ConfigOne(") + QString::number(i) + u')');
            // When ConfigOne threw before the location was read, a placeholder such as "Item on
            // index: 3" names the item in the failed list.
            if (itemName.isEmpty())
                itemName = QStringLiteral("Item on index: ") + QString::number(i);
            failed << itemName;
            continue;
        }
        // 3.2 Convert.
        if (FConvertSession->NeedConvertData()) {
            try {
                FConverter->SetConvertItem(FConvertSession->GetConvertItem());
                FConverter->Execute();
            } catch (const std::exception& e) {
                // When the converter names its current step, that step is logged as the likely
                // reason in place of the exception text.
                const QString reason = FConverter->CurrentStep().isEmpty()
                                           ? ExceptionMessage(e)
                                           : FConverter->CurrentStep();
                GlobalLog()->Debug(QStringLiteral("MaybeExceptReason: %1 , DataIndex: %2. ")
                                       .arg(reason)
                                       .arg(FConverter->DataIndex));
                // What the item wrote before it failed is in the table: it counts, and the
                // log says so (a run again would write those rows twice).
                ItemFailed(e, QStringLiteral("GridDataConverter.Execute"), status->ConvertedRows);
                TotalConverted += status->ConvertedRows;
                failed << itemName;
                continue;
            }
        }
        // 3.3 After the item.
        try {
            // A failure here is only logged at debug level, and the item still gets its result
            // below.
            FConvertSession->AfterConvertOne(i);
        } catch (const std::exception& e) {
            GlobalLog()->Debug(QStringLiteral("ConvertSession.AfterConvertOne(%1): ").arg(i) +
                               ExceptionMessage(e));
        }
        // 3.4, 3.5 Count and result.
        TotalConverted += status->ConvertedRows;
        QString result;
        // A stopped converter or any rejected row makes the item "Partly". Such items go on the
        // failed list but do not set FFailed, so they never open the exception report.
        if (FConverter->IsStopped() || status->ErrorCount > 0) {
            result = QStringLiteral("Partly");
            failed << itemName;
        } else {
            result = QStringLiteral("Success");
            succeeded << itemName;
        }
        if (status->ErrorCount > 0) OutputRejectSummary();
        ReportItem(result, status->ConvertedRows);
    }

    // A shared destination whose last item did not run to its end (stopped, or that item
    // failed) still ends its writer's work, so that nothing written stays uncommitted.
    if (FConverter->HasOpenWork()) {
        try {
            FConverter->FinishOpenWork();
        } catch (const std::exception& e) {
            // A failure while finishing the shared destination's work marks the run as failed, so
            // Execute opens the exception report.
            FFailed = true;
            Output(QStringLiteral("Convert Failed"));
            Output(ExceptionMessage(e));
            GlobalLog()->Error(QStringLiteral("In GridDataConverter.FinishOpenWork, ") +
                               ExceptionMessage(e));
        }
    }

    // 4.
    StopRequested = false;
    // 5. Totals.
    OutputLine(QStringLiteral("Total Convert Records: ") + QString::number(TotalConverted));
    OutputLine(QStringLiteral("End Convert"));
    // 6. The item summary.
    if (ItemCount > 1) {
        // Example: 5 items, a stop after 3 were started, and 1 of those failed or was partly done.
        // The summary prints Total 5, Converted 3, Succeeded 2, Failed (partly) 1.
        const int started = i;
        const int failedCount = int(failed.size());
        OutputLine(QStringLiteral("Total ") + QString::number(ItemCount) + u' ' + noun);
        OutputLine(QStringLiteral("Converted ") + QString::number(started) + u' ' + noun);
        OutputLine(QStringLiteral("Succeeded ") + QString::number(started - failedCount) + u' ' +
                   noun);
        OutputLine(QStringLiteral("Failed (partly) ") + QString::number(failedCount) + u' ' + noun);
        if (failedCount > 0) {
            OutputLine(QStringLiteral("Failed (partly) ") + noun + u':');
            for (const QString& name : failed) OutputLine(name);
        }
    }
    // 7.
    if (FBatchOutputer) FBatchOutputer->SetTotal(TotalConverted);
    // 8. A folder source may move the files that were imported.
    FConvertSession->GetSourceSetOptions()->AfterConvertAll(succeeded);
}

void TConvertSessionExecutor::ItemFailed(const std::exception& error, const QString& where,
                                         qint64 converted) {
    const QString message = ExceptionMessage(error);
    FFailed = true;
    Output(QStringLiteral("Convert Failed"));
    Output(QStringLiteral("ConvertSessionExecutor.Convert ") + where +
           QStringLiteral(" Exception"));
    Output(message);
    // This exact message also gets a hint to close the file in other applications.
    if (message.trimmed() == QLatin1String("I/O error 32"))
        Output(QStringLiteral("Please close data file if it is opened in other application."));
    if (converted > 0)
        Output(QString::number(converted) +
               QStringLiteral(" records were written before the failure."));
    // Reported as "Failed", so the batch outputer does not count the item as done.
    ReportItem(QStringLiteral("Failed"), converted);
    GlobalLog()->Error(QStringLiteral("In ") + where + QStringLiteral(", ") + message);
}

void TConvertSessionExecutor::OutputRejectSummary() {
    const TConvertStatus* status = FConverter->Status();
    QString text = QString::number(status->ConvertedRows) + QStringLiteral(" rows written, ") +
                   QString::number(status->ErrorCount) + QStringLiteral(" rows rejected.");
    const TBadFileCreator* bad = FConverter->BadFileCreator();
    // The bad file is named only when rows were actually written to it.
    if (bad && bad->HasRows)
        text += QStringLiteral(" The rejected rows are in ") + bad->FileName + u'.';
    const QString rejects = FConverter->RejectLogFile();
    if (!rejects.isEmpty()) text += QStringLiteral(" Why each was rejected: ") + rejects + u'.';
    OutputLine(text);
}

void TConvertSessionExecutor::ReportItem(const QString& result, qint64 converted) {
    if (!FBatchOutputer) return;
    // The source is set first and the destination last. TProgressBatchOutputer clears its
    // destination on a new source and shows progress only when both are set, so the item is shown
    // once, after all its values are in.
    FBatchOutputer->SetItemSource(FConvertSession->GetItemSourceName());
    FBatchOutputer->SetItemResult(result);
    FBatchOutputer->SetItemConverted(converted);
    FBatchOutputer->SetItemDest(FConvertSession->GetItemDestName());
}

void TConvertSessionExecutor::ClearStop() {
    StopRequested = false;
    // Both flags are cleared: the loop reads this executor's flag, and the converter reads its own
    // at each row.
    FConverter->StopRequested = false;
}

void TConvertSessionExecutor::Stop() {
    StopRequested = true;
    // The converter notices the stop at its next row; the item loop notices it before the next
    // item.
    FConverter->Stop();
    Output(QStringLiteral("Stopped"));
}
