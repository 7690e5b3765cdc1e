#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "session/UConvertSession.h"
#include "ui/wizard/frame/UWizardDlg.h"

class QWidget;
class TBackgroundJob;
class TConvertDlg;
class TConvertRun;
class TDryRun;
class TConvertSession;
class TConvertSessionUIFactory;
class TConvertSessionViewConfiguration;
class TConvertTypeOptions;
class TConvertUIPackage;
class TConvertWizardDlg;
class TDryRunDlg;
class TSummaryDlg;
class TUrlDownloadDlg;

// The driver of an import wizard: makes the pages of the convert type (source pages, the
// destination page, the summary page, the execution page) in one wizard dialog, binds the
// part packages to them, creates the session and its view configuration, and moves
// between the pages:
//   Next on a source page   validates the source and shows the next page;
//   Next on the destination validates destination and map, saves the map and shows the
//                           summary of the session;
//   Next on the summary     runs the session on the execution page;
//   Check on the summary    checks the session without writing (a dry run);
//   Back                    shows the page before as it was left;
//   closing any page        closes the wizard (a run or check going is stopped first,
//                           when the user agrees).
// The run and the check go on threads of their own; the wizard answers meanwhile.
class TConvertWizard : public QObject {
    Q_OBJECT
public:
    TConvertWizard(std::unique_ptr<TConvertTypeOptions> options, QWidget* parent = nullptr);
    ~TConvertWizard() override;

    // The pages, packages, session and controllers. A page without a control its package
    // needs raises "Can not find '<control>' in '<page>'".
    void Create();

    // Shows the wizard at its first page without waiting for it to close.
    void Show();
    // Modal, from the first page; answers when the wizard has closed.
    void Execute();
    // Loads the session file into the pages and shows the loaded session (its summary)
    // without waiting; raises "Can not load session" when a page cannot take it. A data
    // file, folder or table the session names that is not there is told, and the page
    // where it is chosen shows instead.
    void ShowSession(const QString& path);
    // Modal, on a loaded session.
    void ExecuteSession(const QString& path);
    // The destination table picked in the object tree.
    void PreselectTable(const QString& schema, const QString& table);

    // Closes the wizard; a run or check still going is stopped first when the user agrees
    // (else the wizard stays).
    void CloseAll();
    bool IsClosed() const { return FClosed; }
    // An import or a check runs.
    bool IsRunning() const;
    // Waits until the import and the check have ended (their windows updated).
    void WaitForRuns();
    TBackgroundJob* CheckJob() const { return FCheckJob; }

    TConvertWizardDlg* Dialog() const { return FDialog.get(); }
    const std::vector<TWizardDlg*>& Pages() const { return FPages; }
    TWizardDlg* CurrentPage() const;
    const TWizardSteps& Steps() const { return FSteps; }
    TWizardDlg* DestPage() const { return FDestPage; }
    TSummaryDlg* SummaryPage() const { return FSummaryPage; }
    TConvertDlg* ExecutePage() const { return FExecutePage; }
    // The window of the last check (null before the first).
    TDryRunDlg* CheckDialog() const;
    TConvertSession* Session() const { return FSession.get(); }
    TConvertUIPackage* UIPackage() const { return FPackage.get(); }
    TConvertSessionViewConfiguration* ViewConfiguration() const { return FConfiguration.get(); }
    TConvertTypeOptions* ConvertTypeOptions() const { return FOptions.get(); }

protected:
    virtual void CreateSourcePages() = 0;
    virtual void CreateMorePages() {}
    virtual void FillSteps() = 0;
    // The destination, summary and execution packages; subclasses bind the source first.
    virtual void BindUIPackages();
    virtual void PrepareSession() {}
    virtual void PrepareUIPackage() {}
    virtual void NextOnDestPage();
    virtual void ShowLoadedSession();
    // Validates the source set and shows the page after this one.
    virtual void NextOnSourcePage(TWizardDlg* page);
    // Nothing runs, or the user let the runs stop and they have ended.
    virtual bool StopRunsAfterAsking();

    TWizardDlg* NewPage(const QString& itemType, const QString& role);
    // Appends the page to the wizard (the dialog owns it).
    void AddPage(TWizardDlg* page);
    void ShowPage(TWizardDlg* page);
    void ShowNext(TWizardDlg* page);
    void Back(TWizardDlg* page);
    void Run();
    void Check();
    int IndexOf(TWizardDlg* page) const;

    const TConvertSessionUIFactory& Factory() const { return *FFactory; }

    std::unique_ptr<TConvertTypeOptions> FOptions;
    std::vector<TWizardDlg*> FPages;
    std::vector<TWizardDlg*> FSourcePages;
    TWizardSteps FSteps;

    // The data folder of a loaded session that is not there (empty: none, or no folder).
    virtual QString MissingFolder() const;

private:
    // Nothing runs and every page went into the session (an error is shown): true.
    bool CollectWhenIdle();
    bool IsBusy() const;
    void RunEnded();
    void CheckEnded();
    // The summary page's settings are valid (the rows to convert, the log file).
    bool SummaryIsValid();
    // Nothing runs and the session is saved or may go (the user was asked when it changed).
    bool MayClose();
    // What a loaded session could not find: its page shown; answers the text to tell and
    // the control to focus.
    QString ShowLoadProblems(const QList<TConvertSession::TLoadProblem>& problems,
                             QWidget** focus);
    void TellMissing(const QString& missing, QWidget* focus);
    QString DestTableName() const;
    std::unique_ptr<TConvertSessionUIFactory> FFactory;
    std::unique_ptr<TConvertWizardDlg> FDialog;
    std::unique_ptr<TConvertSession> FSession;
    std::unique_ptr<TConvertUIPackage> FPackage;
    // Declared last, so it goes first: its controllers refer to the others.
    std::unique_ptr<TConvertSessionViewConfiguration> FConfiguration;
    TWizardDlg* FDestPage = nullptr;
    TSummaryDlg* FSummaryPage = nullptr;
    TConvertDlg* FExecutePage = nullptr;
    QPointer<TDryRunDlg> FCheckDialog;
    TBackgroundJob* FCheckJob = nullptr;
    std::unique_ptr<TDryRun> FDryRun;
    std::unique_ptr<TConvertRun> FCheckRun;
    bool FCheckPasses = false;
    bool FClosing = false;
    bool FClosed = false;
};

// "Import From File": a source page (the text file page), then destination, summary and
// execution (4 steps). A URL source starts with the download page: its Next hands the
// downloaded file to the source page.
class T1To1Wizard : public TConvertWizard {
    Q_OBJECT
public:
    using TConvertWizard::TConvertWizard;

    TUrlDownloadDlg* UrlPage() const { return FUrlPage; }

protected:
    void CreateSourcePages() override;
    void FillSteps() override;
    void BindUIPackages() override;
    // A session from a URL opens at the download page, its URL and file filled in.
    void ShowLoadedSession() override;
    // The download too.
    bool StopRunsAfterAsking() override;

private:
    void NextOnUrlPage();

    TUrlDownloadDlg* FUrlPage = nullptr;
};

// "Import From Folder": the folder page, the first file's text page, then destination,
// summary and execution (5 steps).
class TNTo1Wizard : public TConvertWizard {
    Q_OBJECT
public:
    using TConvertWizard::TConvertWizard;

protected:
    void CreateSourcePages() override;
    void FillSteps() override;
    void BindUIPackages() override;
    // The destination receives several source items.
    void PrepareSession() override;
    QString MissingFolder() const override;
    // The folder page: its choice saved and notified (the first file goes to the next
    // page), the sources validated, the items refreshed, the whole source set saved and
    // notified. The first file's page: validated.
    void NextOnSourcePage(TWizardDlg* page) override;
};
