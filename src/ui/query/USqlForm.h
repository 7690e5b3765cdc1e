#pragma once

#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "text/UTextFile.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QToolBar;
class TBackgroundJob;
class TCodeEditor;
class TDBObjectFactory;
class TPanDBGrid;
class TQueryResultModel;
class TSqlRunner;
class TUniConnection;
struct TResultRows;

// "Query": a child window of the main window. SQL typed or loaded in the editor runs as one
// query (its rows in the result grid, read from the server as the grid needs them) or as a
// script (messages, progress and errors in the memo below); a selection runs alone.
//
// The window works on a connection of its own, a twin of the logon's opened at its first
// run (TDBObjectFactory::OpenTwin), and everything that reads or runs on it goes on a
// thread of its own (the job): the statement, the first rows, the record count, the
// further rows as the grid scrolls, every row for Last and for copying a column or the
// whole grid, a large value read whole for the viewer. The window answers meanwhile, and
// Stop (enabled while the job runs) ends it: a script before its next statement, the
// statement running cancelled on the server (or interrupted in the database library).
class TSqlForm : public QWidget {
    Q_OBJECT
public:
    explicit TSqlForm(QWidget* parent = nullptr);
    ~TSqlForm() override;

    void SetDBObjectFactory(TDBObjectFactory* factory) { FFactory = factory; }
    // The text counts as unchanged afterwards.
    void SetSqlText(const QString& sql);
    QString SqlText() const;
    // Loads a file into the editor (its encoding is kept for saving) and records it among
    // the recent SQL files; raises an error naming the file when it cannot be read.
    void LoadFile(const QString& path);
    // Saves the editor's text in a file chosen by the user; nothing for an empty editor.
    // True when it was saved.
    bool Save();
    // Asks first when the text was changed (ConfirmTextLoss).
    void Open();
    // Runs the selection, or the whole text without one; refused while the job runs.
    void Run();
    // Ends what the job does.
    void Stop();
    // A query window of its own as a modal window centred on the screen: the statement
    // runs at once; the window goes when it is closed.
    static void ShowModal(TDBObjectFactory* factory, const QString& sql, QWidget* parent = nullptr);

    bool IsRunning() const;
    TBackgroundJob* Job() const { return FJob; }
    // Waits until the job has ended (the window updated); tests and the modal window.
    void WaitForRun();
    // The text was changed since it was set, loaded or saved.
    bool IsModified() const;
    // Nothing would be lost: the text is unchanged or empty, or the user saved it or let it
    // go ("Yes" saves, "No" drops, "Cancel" keeps the window as it is).
    bool ConfirmTextLoss();
    // The job stopped (the user agreeing) and the text confirmed: the window may go.
    bool CanClose();
    // Whether closing asks before it stops the job (a window that only shows a table's
    // rows does not).
    bool AskBeforeStopping = true;

    TQueryResultModel* Result() const { return FModel.get(); }
    TPanDBGrid* Grid() const { return FGrid; }
    TCodeEditor* Editor() const { return FSql; }
    // The message memo and the status text.
    QString MessageText() const;
    QString StatusText() const;
    // Whether the grid (not the memo) is shown.
    bool GridShown() const;
    // The file the editor was last loaded from or saved to, and its encoding.
    const QString& FilePath() const { return FFilePath; }
    TTextFileEncoding FileEncoding() const { return FEncoding; }
    // The window's own connection, once a run has opened it.
    TUniConnection* Connection() const { return FConnection; }

    // What a question about the text calls the window: its tab's caption, trimmed.
    QString Caption() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* NewAction(const char* name, const QString& caption, const QString& hint,
                       const QIcon& icon);
    void ShowInfo();
    void ShowGrid();
    void SetFirstMemoLine(const QString& text);
    void RemoveFirstMemoLine();
    void AppendMemo(const QString& text, bool error);
    void MoveTo(int row);

    // The job: `work` on its thread, `done` on the window's thread once it has ended.
    void StartWork(std::function<void()> work, std::function<void()> done);
    void WorkEnded();
    // On the job's thread: the window's own connection, opened at the first need.
    TUniConnection* OwnConnection();
    // The run's parts: the first rows of the result on the grid, and the run's end.
    void ShowFirstRows(std::unique_ptr<class TUniQuery> query, TResultRows rows);
    void RunEnded();
    void ShowResultStatus();
    // The next portion of rows (the grid scrolled to the end).
    void FetchNext();
    // Every row left, with the count in the status line; `then` once all are there.
    void FetchAllThen(std::function<void()> then);
    // The whole value of a cell that was read in part, in the viewer.
    void ViewWholeValue(int row, int column);
    // The grid wants more rows than it has, now that the job is free.
    void FetchIfWanted();

    TDBObjectFactory* FFactory = nullptr;
    // The window's own connection (made on the job's thread, freed with the window).
    std::unique_ptr<TDBObjectFactory> FOwn;
    std::atomic<TUniConnection*> FConnection{nullptr};
    std::atomic<bool> FStopFlag{false};
    TBackgroundJob* FJob = nullptr;
    std::function<void()> FDone;
    std::unique_ptr<TSqlRunner> FRunner;
    QString FResultStatus;

    QToolBar* FTools = nullptr;
    TCodeEditor* FSql = nullptr;
    QStackedWidget* FResultPanels = nullptr;
    QWidget* FGridPanel = nullptr;
    TPanDBGrid* FGrid = nullptr;
    QPlainTextEdit* FMessage = nullptr;
    QLabel* FStatus = nullptr;
    QAction* FRun = nullptr;
    QAction* FStop = nullptr;
    QAction* FWordWrap = nullptr;
    std::unique_ptr<TQueryResultModel> FModel;
    QString FFilePath;
    TTextFileEncoding FEncoding = TTextFileEncoding::Utf8;
};
