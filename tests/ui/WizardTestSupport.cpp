/*
 * Test helpers that drive the import wizard through the same inputs a user gives. The logon
 * helpers work on the application's destination factory. The Show helpers build an N-to-1 or
 * 1-to-1 wizard from convert-type options and make its dialog the active window. The widget
 * helpers send QTest key and mouse events, and emit the signals that programmatic changes skip.
 * The cell helpers click a cell, make sure its editor is open, find that editor, type into it and
 * commit. A missing item or editor throws EWidgetNotFound, which names the widget.
 */
#include "tests/ui/WizardTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/UDBConvertApp.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "session/UConvertTypeOptions.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/wizard/destination/UFieldMapView.h"
#include "ui/wizard/frame/UConvertWizardDlg.h"

TDBObjectFactory* LogonSqliteFile(const QString& database) {
    TDBConvertApp* app = TDBConvertApp::DBConvertApp();
    // The destination factory is replaced with a Sqlite one, and the factory returned by the
    // replacement is the one logged on.
    TDBObjectFactory* factory =
        app->ReplaceDBObjectFactory(app->DestDBObjectFactory(), QStringLiteral("Sqlite"));
    // The file goes in as one command-line parameter, so "t.db" becomes "sqlite_database=t.db".
    factory->GetLogon()->LogonFromCmdParams({QStringLiteral("sqlite_database=") + database});
    return factory;
}

TDBObjectFactory* LogonDb2TestServer() {
    TDBConvertApp* app = TDBConvertApp::DBConvertApp();
    TDBObjectFactory* factory = app->DestDBObjectFactory();
    factory->GetLogon()->LogonFromCmdParams(Db2TestCmdParams());
    return factory;
}

std::unique_ptr<TConvertWizard> ShowWizard(const QString& convertType) {
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromName(convertType);
    std::unique_ptr<TConvertWizard> wizard;
    if (options->IsNTo1())
        wizard = std::make_unique<TNTo1Wizard>(std::move(options));
    else {
        // Only the 1-to-1 branch forces a file source; N-to-1 options keep their own store type.
        options->SourceStoreType = QStringLiteral("File");
        wizard = std::make_unique<T1To1Wizard>(std::move(options));
    }
    wizard->Create();
    wizard->Show();
    // Making the dialog active lets the focus and key events the helpers send reach its widgets.
    QApplication::setActiveWindow(wizard->Dialog());
    return wizard;
}

std::unique_ptr<TConvertWizard> ShowWizardOnSession(const QString& path) {
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromFile(path);
    std::unique_ptr<TConvertWizard> wizard;
    if (options->IsNTo1())
        wizard = std::make_unique<TNTo1Wizard>(std::move(options));
    else
        wizard = std::make_unique<T1To1Wizard>(std::move(options));
    wizard->Create();
    // The session path is shown through ShowSession instead of Show.
    wizard->ShowSession(path);
    QApplication::setActiveWindow(wizard->Dialog());
    return wizard;
}

void ChooseFile(TFileNameEdit* edit, const QString& path) {
    TFileNameEdit::TChooser previous = TFileNameEdit::Chooser();
    // The chooser is shared through a reference, so Browse takes this path instead of opening a
    // dialog; the previous chooser is put back after it.
    TFileNameEdit::Chooser() = [path](TFileNameEdit*) { return path; };
    edit->Browse();
    TFileNameEdit::Chooser() = previous;
}

void TypeFileName(TFileNameEdit* edit, const QString& path) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, path);
    // Typing alone does not end the edit, so the signal for leaving the edit is emitted by hand.
    Q_EMIT edit->editingFinished();
}

void PickItem(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    if (index < 0)
        throw EWidgetNotFound("no item " + text.toStdString() + " in " +
                              combo->objectName().toStdString());
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so it is emitted here the way a click would.
    Q_EMIT combo->activated(index);
}

void ChooseWithKeys(QComboBox* combo, const QString& text) {
    const int target = combo->findText(text);
    if (target < 0)
        throw EWidgetNotFound("no item " + text.toStdString() + " in " +
                              combo->objectName().toStdString());
    combo->setFocus(Qt::OtherFocusReason);
    // Each arrow moves one item toward the target, so going from 0 to 3 takes three Down presses.
    // The step limit of count+1 stops the loop if the list does not move.
    for (int steps = 0; combo->currentIndex() != target && steps <= combo->count(); ++steps)
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}

void TypeIntoBox(QComboBox* combo, const QString& text) {
    combo->setFocus(Qt::OtherFocusReason);
    // An editable box takes keys in its line edit; otherwise the combo itself takes them.
    QWidget* edit = combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo;
    // Ctrl+A selects the old text so the new text replaces it; for empty text, Delete clears the
    // selection.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void ClickCell(QTableWidget* grid, int row, int column) {
    // Scrolling first ensures the cell's rect is visible; visualItemRect is in viewport
    // coordinates, which is why the click goes to the viewport.
    grid->scrollToItem(grid->item(row, column));
    const QRect rect = grid->visualItemRect(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

namespace {
// The editor the grid opened for its current cell.
QWidget* CellEditor(QTableWidget* grid, int row, int column) {
    QWidget* editor = grid->indexWidget(grid->model()->index(row, column));
    // A delegate's editor is not an index widget, so the focused widget is tried next. It is
    // accepted only inside the grid.
    if (!editor) editor = QApplication::focusWidget();
    if (!editor || !grid->isAncestorOf(editor))
        throw EWidgetNotFound("no editor for cell " + std::to_string(row) + "," +
                              std::to_string(column) + " of " + grid->objectName().toStdString());
    return editor;
}
// Opens the cell's editor unless the click opened it (the grid edits a cell as it becomes
// current).
void OpenCellEditor(QTableWidget* grid, int row, int column) {
    const QModelIndex index = grid->model()->index(row, column);
    QWidget* focus = QApplication::focusWidget();
    // The editor counts as open when it holds the focus on the current cell inside the viewport
    // (but is not the viewport itself), when it is persistent, or when the cell has an index
    // widget.
    const bool open = (grid->currentIndex() == index && focus && focus != grid->viewport() &&
                       grid->viewport()->isAncestorOf(focus)) ||
                      grid->isPersistentEditorOpen(grid->item(row, column)) ||
                      grid->indexWidget(index);
    if (!open) grid->editItem(grid->item(row, column));
}
}  // namespace

void TypeIntoCell(QTableWidget* grid, int row, int column, const QString& text) {
    ClickCell(grid, row, column);
    OpenCellEditor(grid, row, column);
    QWidget* editor = CellEditor(grid, row, column);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
    // Return commits the editor's text to the cell.
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid takes the text from its editor in a queued call.
    QApplication::processEvents();
}

void ChooseInCell(QTableWidget* grid, int row, int column, const QString& text) {
    ClickCell(grid, row, column);
    OpenCellEditor(grid, row, column);
    auto* combo = qobject_cast<QComboBox*>(CellEditor(grid, row, column));
    if (!combo)
        throw EWidgetNotFound("no drop-down list in cell " + std::to_string(row) + "," +
                              std::to_string(column));
    ChooseWithKeys(combo, text);
    QTest::keyClick(combo, Qt::Key_Return);
    // This flushes the queued commit of the chosen item before the caller reads the cell.
    QApplication::processEvents();
}

void ToggleCell(QTableWidget* grid, int row, int column) {
    grid->setFocus(Qt::OtherFocusReason);
    // Space toggles the check state of the current cell, so the cell is made current first.
    grid->setCurrentCell(row, column);
    QTest::keyClick(grid, Qt::Key_Space);
}

void ClickNext(TConvertWizard& wizard) {
    wizard.CurrentPage()->NextButton()->click();
    // After the click, any run that Next started is waited for; StartNext leaves it running.
    wizard.WaitForRuns();
}

void StartNext(TConvertWizard& wizard) {
    wizard.CurrentPage()->NextButton()->click();
}

void ClickBack(TConvertWizard& wizard) {
    wizard.CurrentPage()->BackButton()->click();
}

QStringList MapRows(QTableWidget* grid) {
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* name = grid->item(row, TFieldMapView::colFileColumn);
        const QTableWidgetItem* field = grid->item(row, TFieldMapView::colTableField);
        // A missing item gives an empty side, as in "Name->".
        rows << (name ? name->text() : QString()) + QStringLiteral("->") +
                    (field ? field->text() : QString());
    }
    return rows;
}

QStringList HeaderTexts(QTableWidget* grid) {
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem* item = grid->horizontalHeaderItem(c);
        // A column with no header item gives an empty string, so the list always has one entry per
        // column.
        texts << (item ? item->text() : QString());
    }
    return texts;
}
