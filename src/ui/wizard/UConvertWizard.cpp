#include "ui/wizard/UConvertWizard.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <exception>

#include "app/UConvertRun.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "engine/UDryRun.h"
#include "engine/URunEvents.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UConvertTypeOptions.h"
#include "session/UDestOptions.h"
#include "session/UDestSetOptions.h"
#include "session/UFileSourceOptions.h"
#include "session/UFolderChoiceOptions.h"
#include "session/USourceSetOptions.h"
#include "session/UTableDestOptions.h"
#include "ui/common/UBackgroundJob.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/common/UMessageService.h"
#include "ui/common/USchemaChanges.h"
#include "ui/wizard/UConvertSessionUIFactory.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/destination/UFieldMapController.h"
#include "ui/wizard/execution/UConvertDlg.h"
#include "ui/wizard/execution/UConvertMiscController.h"
#include "ui/wizard/execution/UConvertSessionExecuteController.h"
#include "ui/wizard/execution/UConvertUIPackage.h"
#include "ui/wizard/execution/UDryRunDlg.h"
#include "ui/wizard/execution/USummaryDlg.h"
#include "ui/wizard/frame/UConvertWizardDlg.h"
#include "ui/wizard/frame/UDataConvertController.h"
#include "ui/wizard/source/UNItemSourceSetController.h"
#include "ui/wizard/source/UNItemSourceSetUIPackage.h"
#include "ui/wizard/source/UUrlDownloadDlg.h"

TConvertWizard::TConvertWizard(std::unique_ptr<TConvertTypeOptions> options, QWidget* parent)
    : FOptions(std::move(options)),
      FFactory(std::make_unique<TConvertSessionUIFactory>()),
      FDialog(std::make_unique<TConvertWizardDlg>(parent)) {
    // The close box and Escape: as every other way of closing.
    FDialog->OnCloseQuery = [this] {
        if (!MayClose()) return false;
        FClosed = true;
        return true;
    };
    FCheckJob = new TBackgroundJob(QStringLiteral("The check"), this);
    connect(FCheckJob, &TBackgroundJob::Finished, this, [this] { CheckEnded(); });
}

TConvertWizard::~TConvertWizard() {
    // A check still running ends before what it reads and shows goes.
    delete FCheckJob;
    FCheckJob = nullptr;
    FCheckRun.reset();
    FDryRun.reset();
    // The controllers and their views go before the pages they refer to.
    FConfiguration.reset();
    FPackage.reset();
    FSession.reset();
    FDialog.reset();
}

TWizardDlg* TConvertWizard::NewPage(const QString& itemType, const QString& role) {
    return FFactory->NewDialog(itemType, role);
}

void TConvertWizard::AddPage(TWizardDlg* page) {
    FDialog->AddPage(page);
    FPages.push_back(page);
}

int TConvertWizard::IndexOf(TWizardDlg* page) const {
    for (size_t i = 0; i < FPages.size(); ++i)
        if (FPages[i] == page) return int(i);
    return -1;
}

TWizardDlg* TConvertWizard::CurrentPage() const {
    return FDialog->CurrentPage();
}

// Create:
// 1. The pages: the source pages, further pages, the destination page, the summary page,
//    the execution page.
// 2. Their events: Next of the destination and summary pages, Back and closing of all.
// 3. The execution page's events.
// 4. The UI package, bound to the pages; the session; the view configuration.
// 5. The steps, given to every page with its index.
void TConvertWizard::Create() {
    // 1.
    CreateSourcePages();
    CreateMorePages();
    const bool sets = FOptions->SourceType.contains(QLatin1String("Set")) &&
                      FOptions->DestType.contains(QLatin1String("Set"));
    FDestPage =
        NewPage(FOptions->DestType, sets ? QStringLiteral("DestSet") : QStringLiteral("Dest"));
    AddPage(FDestPage);
    TWizardDlg* summary = NewPage(FOptions->DestType, QStringLiteral("Summary"));
    FSummaryPage = qobject_cast<TSummaryDlg*>(summary);
    AddPage(summary);
    TWizardDlg* execute = NewPage(FOptions->SourceType, QStringLiteral("Convert"));
    FExecutePage = qobject_cast<TConvertDlg*>(execute);
    AddPage(execute);
    if (!FSummaryPage || !FExecutePage)
        throw Exception(
            QStringLiteral("The wizard's summary or execution page is of another kind."));
    // 2.
    for (TWizardDlg* page : FPages) {
        connect(page, &TWizardDlg::BackRequested, this, [this](TWizardDlg* p) { Back(p); });
        connect(page, &TWizardDlg::Closing, this, [this](TWizardDlg*) { CloseAll(); });
    }
    for (TWizardDlg* page : FSourcePages)
        connect(page, &TWizardDlg::NextRequested, this,
                [this](TWizardDlg* p) { Guarded([&] { NextOnSourcePage(p); }); });
    connect(FDestPage, &TWizardDlg::NextRequested, this,
            [this] { Guarded([&] { NextOnDestPage(); }); });
    connect(FSummaryPage, &TWizardDlg::NextRequested, this, [this] { Run(); });
    connect(FSummaryPage, &TSummaryDlg::CheckRequested, this, [this] { Check(); });
    // 3.
    connect(FExecutePage, &TConvertDlg::StopRequested, this,
            [this] { Guarded([&] { FConfiguration->Stop(); }); });
    connect(FExecutePage, &TConvertDlg::SaveSessionRequested, this,
            [this] { Guarded([&] { FConfiguration->SaveSession(); }); });
    connect(FExecutePage, &TConvertDlg::ViewRequested, this,
            [this] { Guarded([&] { FConfiguration->View(); }); });
    // Its Close closes the wizard as Cancel does (CloseAll asks about the session).
    // 4.
    FPackage.reset(FFactory->NewConvertUIPackage(*FOptions));
    PrepareUIPackage();
    BindUIPackages();
    FSession = FFactory->Tables()->CreateSession(FOptions->Copy().release());
    PrepareSession();
    FConfiguration.reset(FFactory->NewViewConfiguration(FSession.get(), FPackage.get()));
    connect(FConfiguration->ExecuteController()->Job(), &TBackgroundJob::Finished, this,
            [this] { RunEnded(); });
    // 5.
    FillSteps();
    FDialog->SetSteps(FSteps);
    for (size_t i = 0; i < FPages.size(); ++i) FPages[i]->SetSteps(FSteps, int(i));
    FPages.front()->HideBack();
}

void TConvertWizard::BindUIPackages() {
    FPackage->DestSet()->Bind(FDestPage);
    FPackage->FieldMap()->Bind(FDestPage);
    FPackage->RowsSelect()->Bind(FSummaryPage);
    FPackage->Misc()->Bind(FSummaryPage);
    FPackage->Preview()->Bind(FSummaryPage);
    FPackage->ItemMap()->Bind(FSummaryPage);
    FPackage->Execute()->Bind(FExecutePage);
}

void TConvertWizard::ShowPage(TWizardDlg* page) {
    FDialog->ShowPage(page);
}

void TConvertWizard::ShowNext(TWizardDlg* page) {
    const int index = IndexOf(page);
    if (index >= 0 && index + 1 < int(FPages.size())) ShowPage(FPages[index + 1]);
}

void TConvertWizard::Show() {
    ShowPage(FPages.front());
    FDialog->show();
}

void TConvertWizard::Execute() {
    ShowPage(FPages.front());
    FDialog->exec();
    FClosed = true;
}

void TConvertWizard::ShowSession(const QString& path) {
    GlobalLog()->Info(QStringLiteral("Load session file: ") + path);
    const QList<TConvertSession::TLoadProblem> problems = FConfiguration->LoadSessionFile(path);
    QWidget* focus = nullptr;
    const QString missing = ShowLoadProblems(problems, &focus);
    FDialog->show();
    TellMissing(missing, focus);
}

void TConvertWizard::ExecuteSession(const QString& path) {
    GlobalLog()->Info(QStringLiteral("Load session file: ") + path);
    const QList<TConvertSession::TLoadProblem> problems = FConfiguration->LoadSessionFile(path);
    QWidget* focus = nullptr;
    const QString missing = ShowLoadProblems(problems, &focus);
    // Told once the wizard shows, over the page it concerns.
    if (!missing.isEmpty())
        QTimer::singleShot(0, FDialog.get(),
                           [this, missing, focus] { TellMissing(missing, focus); });
    FDialog->exec();
    FClosed = true;
}

void TConvertWizard::TellMissing(const QString& missing, QWidget* focus) {
    if (missing.isEmpty()) return;
    Messages().Show(missing);
    if (focus && focus->isEnabled()) focus->setFocus(Qt::OtherFocusReason);
}

// ShowLoadProblems:
// 1. What the session's source could not find (its data file, or its folder), told on the
//    source's first page with the focus on the file or folder.
// 2. What its destination could not find (the table), told on the destination page with
//    the focus on the table.
// 3. The first page concerned shows; without problems the loaded session's own page.
QString TConvertWizard::ShowLoadProblems(const QList<TConvertSession::TLoadProblem>& problems,
                                         QWidget** focus) {
    QStringList told;
    TWizardDlg* page = nullptr;
    auto concern = [&](TWizardDlg* on, const char* control, const QString& text) {
        told << text;
        if (page) return;
        page = on;
        *focus = on->findChild<QWidget*>(QLatin1String(control));
    };
    // 1.
    const int sourceModel = 1;
    const int destModel = 2;
    for (const TConvertSession::TLoadProblem& problem : problems)
        if (problem.Model == sourceModel)
            concern(FSourcePages.front(), "edtDataFile",
                    QStringLiteral("The source of this session cannot be read: ") +
                        problem.Message +
                        QStringLiteral("\nChoose the file again on this page."));
    const QString folder = MissingFolder();
    if (!folder.isEmpty())
        concern(FSourcePages.front(), "edtDataFolder",
                QStringLiteral("The data folder \"") + folder +
                    QStringLiteral("\" of this session is not there.\nChoose the folder again on "
                                   "this page."));
    // 2.
    for (const TConvertSession::TLoadProblem& problem : problems)
        if (problem.Model == destModel)
            concern(FDestPage, "cbbDestTable",
                    QStringLiteral("The table \"") + DestTableName() +
                        QStringLiteral("\" of this session cannot be read: ") + problem.Message +
                        QStringLiteral("\nChoose the table again on this page."));
    // Any other part: told, on the summary.
    for (const TConvertSession::TLoadProblem& problem : problems)
        if (problem.Model != sourceModel && problem.Model != destModel) told << problem.Message;
    // 3.
    if (!page) {
        ShowLoadedSession();
        return told.join(QStringLiteral("\n\n"));
    }
    FSummaryPage->ShowSummary(FSession.get());
    ShowPage(page);
    return told.join(QStringLiteral("\n\n"));
}

QString TConvertWizard::MissingFolder() const {
    return QString();
}

QString TConvertWizard::DestTableName() const {
    auto* dest = dynamic_cast<TTableDestOptions*>(FSession->GetDestSetOptions()->GetDestOptions());
    if (!dest) return QString();
    const QString schema = dest->GetSchema().trimmed();
    return (schema.isEmpty() ? QString() : schema + u'.') + dest->GetTableName().trimmed();
}

bool TConvertWizard::MayClose() {
    if (!StopRunsAfterAsking()) return false;
    if (!FConfiguration) return true;
    bool may = false;
    Guarded([&] { may = FConfiguration->CloseRequest(); });
    return may;
}

void TConvertWizard::ShowLoadedSession() {
    FSummaryPage->ShowSummary(FSession.get());
    ShowPage(FSummaryPage);
}

void TConvertWizard::PreselectTable(const QString& schema, const QString& table) {
    if (table.isEmpty()) return;
    auto* dest = dynamic_cast<TTableDestOptions*>(FSession->GetDestSetOptions()->GetDestOptions());
    if (!dest) return;
    // Through the options, as a loaded session gives them.
    if (!schema.isEmpty()) dest->SetSchema(schema);
    dest->SetTableName(table);
    TDataConvertController* controller = FConfiguration->DestSetController();
    controller->LoadSessionOptions();
    controller->SaveSessionOptions();
    controller->NotifyChange();
}

void TConvertWizard::NextOnSourcePage(TWizardDlg* page) {
    if (!FConfiguration->SourceSetController()->Validate()) return;
    ShowNext(page);
}

void TConvertWizard::NextOnDestPage() {
    if (!FConfiguration->DestSetController()->Validate()) return;
    TFieldMapController* map = FConfiguration->FieldMapController();
    if (!map->Validate()) return;
    map->SaveAndNotify();
    FSummaryPage->ShowSummary(FSession.get());
    ShowPage(FSummaryPage);
}

bool TConvertWizard::IsBusy() const {
    return (FCheckJob && FCheckJob->IsRunning()) ||
           (FConfiguration && FConfiguration->ExecuteController()->IsRunning());
}

bool TConvertWizard::StopRunsAfterAsking() {
    if (FConfiguration &&
        !FConfiguration->ExecuteController()->Job()->StopAfterAsking(
            QStringLiteral("close the wizard")))
        return false;
    return !FCheckJob || FCheckJob->StopAfterAsking(QStringLiteral("close the wizard"));
}

bool TConvertWizard::SummaryIsValid() {
    bool valid = false;
    Guarded([&] {
        valid = FConfiguration->RowsSelectController()->Validate() &&
                FConfiguration->MiscController()->Validate();
    });
    return valid;
}

bool TConvertWizard::CollectWhenIdle() {
    // A second run while one runs is refused: the page shows the one that runs.
    if (IsBusy()) return false;
    bool collected = false;
    Guarded([&] {
        FConfiguration->Collect();
        collected = true;
    });
    return collected;
}

// Run:
// 1. The execution page shows; every page goes into the session.
// 2. The page is running (only Stop usable); the session runs on the run's thread.
// 3. RunEnded, once it has ended (also after an error): the page leaves its running state,
//    an error that escaped the run is reported, and the object tree hears that the table
//    may have changed.
void TConvertWizard::Run() {
    // 1.
    if (!SummaryIsValid()) return;
    ShowPage(FExecutePage);
    if (!CollectWhenIdle()) return;
    // 2.
    FExecutePage->EnterRunning();
    bool started = false;
    Guarded([&] { started = FConfiguration->Run(); });
    if (!started) FExecutePage->LeaveRunning();
}

void TConvertWizard::RunEnded() {
    // 3.
    FExecutePage->LeaveRunning();
    TSchemaChanges::Tell();
    Guarded([&] { FConfiguration->ExecuteController()->Job()->RethrowError(); });
}

bool TConvertWizard::IsRunning() const {
    return IsBusy();
}

void TConvertWizard::WaitForRuns() {
    if (FConfiguration) FConfiguration->ExecuteController()->Job()->Wait();
    if (FCheckJob) FCheckJob->Wait();
}

TDryRunDlg* TConvertWizard::CheckDialog() const {
    return FCheckDialog;
}

// Check (a dry run of the session the run would run):
// 1. Nothing else runs; every page goes into the session, as for Run.
// 2. The connections are checked as the execution controller checks them before a run.
// 3. The check window shows, running; the check reads the session of the execution
//    controller on a thread of its own with a connection of its own, the window shows the
//    records read, and Stop stops the check at its next record.
// 4. CheckEnded: the window shows what the check found; an error that escaped it is
//    reported.
void TConvertWizard::Check() {
    // 1.
    if (!SummaryIsValid() || !CollectWhenIdle()) return;
    // 2.
    TConvertSessionExecuteController* execute = FConfiguration->ExecuteController();
    bool connected = false;
    Guarded([&] { connected = execute->CheckConnections(); });
    if (!connected) return;
    TDBObjectFactory* logon = TConvertSessionExecuteController::DestFactory();
    if (!logon) return;
    // 3.
    if (!FCheckDialog) {
        FCheckDialog = new TDryRunDlg(FDialog.get());
        FCheckDialog->SetJob(FCheckJob);
        connect(FCheckDialog, &TDryRunDlg::StopRequested, FCheckJob, &TBackgroundJob::Stop);
    }
    TDryRunDlg* window = FCheckDialog;
    FCheckRun.reset();
    FDryRun = std::make_unique<TDryRun>(execute->Session());
    TRunEvents* events = FCheckJob->Events();
    QPointer<TDryRunDlg> shown = window;
    FDryRun->OnProgress = [events, shown](qint64 rows) {
        events->Post(
            [shown, rows] {
                if (shown) shown->ShowProgress(rows);
            },
            true);
    };
    bool made = false;
    Guarded([&] {
        FCheckRun = std::make_unique<TConvertRun>(logon, execute->Session(), FDryRun.get());
        made = true;
    });
    if (!made) return;
    FCheckPasses = false;
    window->EnterRunning();
    window->show();
    window->raise();
    TConvertRun* run = FCheckRun.get();
    FCheckJob->Start([this, run] { FCheckPasses = run->Execute(); }, [run] { run->Stop(); });
}

void TConvertWizard::CheckEnded() {
    // 4. The session's destination goes back to the logon's connection first.
    FCheckRun.reset();
    if (FCheckDialog && FDryRun)
        FCheckDialog->ShowResult(FDryRun->Items(), FCheckPasses, FDryRun->StopRequested);
    Guarded([&] { FCheckJob->RethrowError(); });
}

void TConvertWizard::Back(TWizardDlg* page) {
    if (page == FExecutePage) {
        ShowPage(FSummaryPage);
        return;
    }
    const int index = IndexOf(page);
    if (index > 0) ShowPage(FPages[index - 1]);
}

void TConvertWizard::CloseAll() {
    if (FClosing) return;
    if (!MayClose()) return;
    FClosing = true;
    FClosed = true;
    FDialog->done(QDialog::Rejected);
    FClosing = false;
}

// --- T1To1Wizard ---

void T1To1Wizard::CreateSourcePages() {
    if (FOptions->SourceStoreType == QLatin1String("Url")) {
        FUrlPage = new TUrlDownloadDlg();
        AddPage(FUrlPage);
        connect(FUrlPage, &TWizardDlg::NextRequested, this,
                [this] { Guarded([&] { NextOnUrlPage(); }); });
    }
    TWizardDlg* source = NewPage(FOptions->SourceType, QStringLiteral("Source"));
    FSourcePages.push_back(source);
    AddPage(source);
}

void T1To1Wizard::FillSteps() {
    FSteps.clear();
    if (FUrlPage) FSteps << qMakePair(QStringLiteral("Download"), QStringLiteral("Download File"));
    FSteps << TWizardSteps{{QStringLiteral("Source"), QStringLiteral("Open Source")},
                           {QStringLiteral("Target"), QStringLiteral("Set Target")},
                           {QStringLiteral("Summary"), QStringLiteral("Summary")},
                           {QStringLiteral("Convert"), QStringLiteral("Convert Data")}};
}

// The downloaded file goes to the source page as if chosen there; the session keeps the
// URL, so that a saved session downloads it again when it runs.
void T1To1Wizard::NextOnUrlPage() {
    if (!FUrlPage->CanGoNext()) return;
    TWizardDlg* source = FSourcePages.front();
    // The same file again (a loaded session) keeps the page's settings as they are.
    auto* edit = source->findChild<TFileNameEdit*>(QStringLiteral("edtDataFile"));
    if (edit &&
        QFileInfo(edit->text().trimmed()).absoluteFilePath() != FUrlPage->DownloadedFile()) {
        edit->setText(FUrlPage->DownloadedFile());
        Q_EMIT edit->FileNameChanged(FUrlPage->DownloadedFile());
    }
    if (TSourceSetOptions* set = Session()->GetSourceSetOptions())
        if (auto* file = dynamic_cast<TFileSourceOptions*>(set->GetSourceOptions()))
            file->SourceUrl = FUrlPage->Url();
    ShowNext(FUrlPage);
}

void T1To1Wizard::ShowLoadedSession() {
    auto* file = dynamic_cast<TFileSourceOptions*>(
        Session()->GetSourceSetOptions() ? Session()->GetSourceSetOptions()->GetSourceOptions()
                                         : nullptr);
    if (!FUrlPage || !file) {
        TConvertWizard::ShowLoadedSession();
        return;
    }
    FUrlPage->LoadSession(file->SourceUrl, file->SourceFile);
    ShowPage(FUrlPage);
}

bool T1To1Wizard::StopRunsAfterAsking() {
    if (FUrlPage && !FUrlPage->StopAfterAsking()) return false;
    return TConvertWizard::StopRunsAfterAsking();
}

void T1To1Wizard::BindUIPackages() {
    UIPackage()->SourceSet()->Bind(FSourcePages.front());
    TConvertWizard::BindUIPackages();
}

// --- TNTo1Wizard ---

void TNTo1Wizard::CreateSourcePages() {
    TWizardDlg* folder = NewPage(FOptions->SourceType, QStringLiteral("SourceSet"));
    FSourcePages.push_back(folder);
    AddPage(folder);
    // The first file's page exists for file kinds (text files always).
    if (TConvertSessionObjectFactory::IsFileType(
            TConvertTypeOptions::StripSet(FOptions->SourceType))) {
        TWizardDlg* first = NewPage(FOptions->SourceType, QStringLiteral("SourceFirst"));
        FSourcePages.push_back(first);
        AddPage(first);
    }
}

void TNTo1Wizard::FillSteps() {
    FSteps = {{QStringLiteral("Open Source"), QStringLiteral("Open Source Set")}};
    if (FSourcePages.size() > 1)
        FSteps << qMakePair(QStringLiteral("Source Config"), QStringLiteral("Config Source"));
    FSteps << qMakePair(QStringLiteral("Target"), QStringLiteral("Set Target"))
           << qMakePair(QStringLiteral("Summary"), QStringLiteral("Summary"))
           << qMakePair(QStringLiteral("Convert"), QStringLiteral("Convert Data"));
}

void TNTo1Wizard::BindUIPackages() {
    if (auto* sources = dynamic_cast<TNItemSourceSetUIPackage*>(UIPackage()->SourceSet()))
        sources->BindParts(FSourcePages.front(), FSourcePages.back());
    else
        UIPackage()->SourceSet()->Bind(FSourcePages.front());
    TConvertWizard::BindUIPackages();
}

QString TNTo1Wizard::MissingFolder() const {
    auto* set = dynamic_cast<TNItemSourceSetOptions*>(Session()->GetSourceSetOptions());
    auto* folder = set ? dynamic_cast<TFolderChoiceOptions*>(set->GetChoiceOptions()) : nullptr;
    if (!folder || folder->DataFolder.trimmed().isEmpty() ||
        QFileInfo(folder->DataFolder).isDir())
        return QString();
    return folder->DataFolder;
}

void TNTo1Wizard::PrepareSession() {
    if (TDestOptions* dest = Session()->GetDestSetOptions()->GetDestOptions())
        dest->IsShared = true;
}

void TNTo1Wizard::NextOnSourcePage(TWizardDlg* page) {
    auto* sources =
        dynamic_cast<TNItemSourceSetController*>(ViewConfiguration()->SourceSetController());
    if (page != FSourcePages.front() || !sources) {
        TConvertWizard::NextOnSourcePage(page);
        return;
    }
    // 1.
    sources->ChoiceController()->SaveAndNotify();
    // 2.
    if (!sources->Validate()) return;
    // 3.
    if (auto* set = Session()->GetSourceSetOptions()) set->AfterLoad();
    sources->SaveAndNotify();
    // 4.
    ShowNext(page);
}
