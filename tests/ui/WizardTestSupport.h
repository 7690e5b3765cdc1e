#pragma once

// Support for the import wizard's tests: logons without the dialog, a wizard shown without
// waiting, files chosen as the browse dialog would, and the controls of its pages.

#include <QString>
#include <QStringList>
#include <memory>

#include "tests/ui/UiTestSupport.h"
#include "ui/wizard/UConvertWizard.h"

class QComboBox;
class QTableWidget;
class TDBObjectFactory;
class TFileNameEdit;

// The application's destination factory switched to SQLite on the file, logged on.
TDBObjectFactory* LogonSqliteFile(const QString& database);
// The application's destination factory (DB2, pointed at the test server), logged on.
TDBObjectFactory* LogonDb2TestServer();

// A wizard of the convert type ("TxtToTable", "TxtSetToTable"), created and shown at its
// first page (not modal).
std::unique_ptr<TConvertWizard> ShowWizard(const QString& convertType);
// The wizard on the session file, shown at its summary page.
std::unique_ptr<TConvertWizard> ShowWizardOnSession(const QString& path);

// The name chosen in the edit's browse dialog.
void ChooseFile(TFileNameEdit* edit, const QString& path);
// The file typed into the edit and the edit left.
void TypeFileName(TFileNameEdit* edit, const QString& path);

// A user's pick in a drop-down list (its activation, as a click does).
void PickItem(QComboBox* combo, const QString& text);

// A user's choice in a drop-down list by the keyboard: the list gets the focus and the
// arrow keys move to the item (each move activates it, as for a user).
void ChooseWithKeys(QComboBox* combo, const QString& text);
// Typed into an editable box as a user does: the old text selected and typed over.
void TypeIntoBox(QComboBox* combo, const QString& text);
// A click on a cell of a grid (which makes it current and, in an editable column, opens
// its editor).
void ClickCell(QTableWidget* grid, int row, int column);
// The cell clicked, its text typed over and Enter pressed.
void TypeIntoCell(QTableWidget* grid, int row, int column, const QString& text);
// The cell clicked and its drop-down list moved to the item by the arrow keys, then Enter.
void ChooseInCell(QTableWidget* grid, int row, int column, const QString& text);
// The check box of a grid's cell toggled with the space bar, as a user does.
void ToggleCell(QTableWidget* grid, int row, int column);

// Clicks Next (or Back) of the wizard's current page; a run that Next starts (on the
// summary page) is waited for, its page updated.
void ClickNext(TConvertWizard& wizard);
void ClickBack(TConvertWizard& wizard);
// Clicks Next without waiting for the run it may start.
void StartNext(TConvertWizard& wizard);

// The page's rows of the column map: file column -> table field ("" when none).
QStringList MapRows(QTableWidget* grid);
// The grid's header texts.
QStringList HeaderTexts(QTableWidget* grid);
