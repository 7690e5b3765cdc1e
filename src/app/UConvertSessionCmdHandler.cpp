/*
 * Runs or dry-runs one session file unattended and turns the result into an outcome and per-item
 * counts for the exit code. Run loads the session, a log outputer and an executor through the
 * factory and attaches a private counter as the executor's batch outputer to tally item results.
 * Check requires an import session and counts the passing and failing items of a dry run. Both
 * reset the outcome and the counts first, so a load that throws leaves soNotRun with zero counts.
 */
#include "app/UConvertSessionCmdHandler.h"

#include <memory>

#include "base/UException.h"
#include "engine/UBatchOutputer.h"
#include "engine/UConvertSessionExecutor.h"
#include "engine/UDryRun.h"
#include "engine/UOutputer.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionObjectFactory.h"

namespace {

// Collects the result of each item ("Success", "Partly", "Failed") that the executor
// reports; shows nothing.
class TItemResultCounter : public TBatchOutputer {
public:
    int Succeeded = 0;
    int Partly = 0;
    int Failed = 0;

    // Any text other than "Success" or "Partly", including an empty one, counts as failed.
    void SetItemResult(const QString& result) override {
        if (result == QLatin1String("Success"))
            ++Succeeded;
        else if (result == QLatin1String("Partly"))
            ++Partly;
        else
            ++Failed;
    }
    void SetItemSource(const QString&) override {}
    void SetItemConverted(qint64) override {}
    void SetItemDest(const QString&) override {}
    // Zeroing at the start keeps counts from an earlier execution out of this one.
    void Start() override { Succeeded = Partly = Failed = 0; }
    void SetItemCount(int) override {}
    void SetTotal(qint64) override {}
    void ShowNotice(const QString&) override {}
};

}  // namespace

void TConvertSessionCmdHandler::Run(const QString& sessionFile, const QString& logFile) {
    FOutcome = soNotRun;
    FSucceeded = FPartly = FFailed = 0;
    // 1.-3.
    std::unique_ptr<TTaskSession> session = FFactory->LoadSessionToRun(sessionFile);
    std::unique_ptr<TConvertOutputer> outputer = FFactory->NewLogOutputer(sessionFile, logFile);
    std::unique_ptr<TSessionExecutor> executor = FFactory->NewExecutor(sessionFile);
    // The per-item results come from the executor's batch outputer when it has one.
    TItemResultCounter results;
    // Only a convert executor takes the counter. With another executor all counts stay zero, and
    // the outcome rests on Execute's answer alone.
    if (auto* convertExecutor = dynamic_cast<TConvertSessionExecutor*>(executor.get()))
        convertExecutor->SetBatchOutputer(&results);
    // 4.
    executor->SetSession(session.get());
    executor->SetOutputer(outputer.get());
    const bool completed = executor->Execute();
    FSucceeded = results.Succeeded;
    FPartly = results.Partly;
    FFailed = results.Failed;
    // For example, completed with 3 succeeded and 1 partly gives soFailed. Completed with no items
    // at all gives soSucceeded.
    FOutcome = completed && FPartly == 0 && FFailed == 0 ? soSucceeded : soFailed;
    // 5. Freed in reverse order of creation: executor, outputer, session.
}

void TConvertSessionCmdHandler::Check(const QString& sessionFile, const QString& logFile) {
    FOutcome = soNotRun;
    FSucceeded = FPartly = FFailed = 0;
    std::unique_ptr<TTaskSession> session = FFactory->LoadSessionToRun(sessionFile);
    auto* convertSession = dynamic_cast<TConvertSession*>(session.get());
    if (!convertSession)
        throw Exception(QStringLiteral("The session ") + sessionFile +
                        QStringLiteral(" imports nothing that a dry run can check."));
    std::unique_ptr<TConvertOutputer> outputer = FFactory->NewLogOutputer(sessionFile, logFile);
    // Declared after the outputer, so it is destroyed first while its Outputer pointer still
    // refers to a live object.
    TDryRun dryRun(convertSession);
    dryRun.Outputer = outputer.get();
    const bool passes = dryRun.Execute();
    // A dry-run item either passes or not, so the partly count always stays zero here.
    for (const TDryRunItem& item : dryRun.Items()) (item.Passes() ? FSucceeded : FFailed)++;
    FOutcome = passes ? soSucceeded : soFailed;
}
