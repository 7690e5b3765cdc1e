#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "text/UTextFile.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QToolBar;
class TCodeEditor;
class TDBObjectFactory;
class TPanDBGrid;
class TQueryResultModel;

// "Query": a child window of the main window on the destination connection. SQL typed or
// loaded in the editor runs as one query (its rows in the result grid, read from the
// server as the grid needs them) or as a script (messages, progress and errors in the
// memo below); a selection runs alone.
class TSqlForm : public QWidget {
    Q_OBJECT
public:
    explicit TSqlForm(QWidget* parent = nullptr);
    ~TSqlForm() override;

    void SetDBObjectFactory(TDBObjectFactory* factory) { FFactory = factory; }
    void SetSqlText(const QString& sql);
    QString SqlText() const;
    // Loads a file into the editor (its encoding is kept for saving) and records it among
    // the recent SQL files; raises an error naming the file when it cannot be read.
    void LoadFile(const QString& path);
    // Saves the editor's text in a file chosen by the user; nothing for an empty editor.
    void Save();
    void Open();
    // Runs the selection, or the whole text without one.
    void Run();
    // A query window of its own as a modal window centred on the screen: the statement
    // runs at once; the window goes when it is closed.
    static void ShowModal(TDBObjectFactory* factory, const QString& sql, QWidget* parent = nullptr);

    bool IsRunning() const { return FRunning; }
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

private:
    QAction* NewAction(const char* name, const QString& caption, const QString& hint,
                       const QIcon& icon);
    void ShowInfo();
    void ShowGrid();
    void SetFirstMemoLine(const QString& text);
    void RemoveFirstMemoLine();
    void AppendMemo(const QString& text, bool error);
    void MoveTo(int row);

    TDBObjectFactory* FFactory = nullptr;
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
    bool FRunning = false;
    QString FFilePath;
    TTextFileEncoding FEncoding = TTextFileEncoding::Utf8;
};
