// The import wizards on a SQLite file: the frame (steps, pages, Back, binding by name,
// loading without change handlers), the text file page (detection, the user's settings,
// the preview, the checks of file and delimiter) and the closing rules.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/USessionManager.h"
#include "app/UTavrine2.h"
#include "base/UAppFolders.h"
#include "base/UIniFile.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "session/UConvertSession.h"
#include "session/USourceSetOptions.h"
#include "session/UTxtSourceOptions.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/WizardTestSupport.h"
#include "ui/common/UCodeEditor.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/mainwindow/UDBObjectView.h"
#include "ui/mainwindow/UMainForm.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/destination/UFieldMapView.h"
#include "ui/wizard/execution/UConvertDlg.h"
#include "ui/wizard/execution/USummaryDlg.h"
#include "ui/wizard/frame/UConvertSessionFormMapper.h"
#include "ui/wizard/frame/UConvertWizardDlg.h"
#include "ui/wizard/frame/UDataConvertController.h"
#include "ui/wizard/frame/UWizardDlg.h"
#include "ui/wizard/text/UTxtFileChoiceView.h"
#include "ui/wizard/text/UTxtParseView.h"
#include "ui/wizard/text/UTxtSourceUIPackage.h"

namespace {

// Fixture for the wizard tests: each test gets a fresh folder of files and an SQLite database with
// five tables, and is logged on to that database before the test body runs. The helpers find
// controls by object name on the source page, the destination page and the map grid, so a renamed
// control in a form makes the lookups fail rather than silently pass.
class WizardTest : public TUiTest {
protected:
    // The base set-up runs first so the UI test support is ready before the application object and
    // the database are touched.
    void SetUp() override {
        TUiTest::SetUp();
        App();
        // The database lives in the per-test folder, so each test starts from an empty file and
        // the tables below are created anew.
        Database = Files.File(QStringLiteral("shop.db"));
        // The connection is owned by a unique_ptr, so it is freed when set-up returns even though
        // it is closed by hand further down.
        std::unique_ptr<TUniConnection> connection(
            TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        connection->Database = Database;
        connection->Connect();
        // The five tables serve different tests: orders matches a two-column file by name,
        // deliveries a four-column file, contacts names that differ only by case or by "." and
        // "/", and three and four test the by-position rule (three columns against a three-column
        // file, four against it).
        connection->ExecSQL(QStringLiteral("create table orders (id integer, item text)"));
        connection->ExecSQL(QStringLiteral(
            "create table deliveries (id integer, item text, ordered_on date, note text)"));
        connection->ExecSQL(
            QStringLiteral("create table contacts (ID integer, E_MAIL text, DATE_TIME text)"));
        connection->ExecSQL(QStringLiteral("create table three (a integer, b text, c text)"));
        connection->ExecSQL(
            QStringLiteral("create table four (a integer, b text, c text, d text)"));
        // The set-up connection is closed before the fixture logs on, so the wizards work through
        // the application's own logon rather than this one.
        connection->Close();
        // Logs the application on to the new file, so the destination pages list these five tables
        // and the main window sees a logon already made.
        LogonSqliteFile(Database);
    }

    // Index 0 is the first page; for the text wizard that is the source page, for the folder
    // wizard the folder page.
    QWidget* Page(TConvertWizard& wizard, int index) { return wizard.Pages().at(index); }
    // The data file edit on the first page; the text wizard's tests choose or type their file
    // here.
    TFileNameEdit* DataFile(TConvertWizard& wizard) {
        return Find<TFileNameEdit>(Page(wizard, 0), QStringLiteral("edtDataFile"));
    }
    // Looks up a control by object name on the first page; the template type is the expected
    // widget class.
    template <class T>
    T* OnSource(TConvertWizard& wizard, const char* name) {
        return Find<T>(Page(wizard, 0), QLatin1String(name));
    }
    // The session's source options read as text options; the cast yields null when the wizard's
    // source is of another kind, so callers use it only on text wizards.
    TTxtSourceOptions* SourceOptions(TConvertWizard& wizard) {
        return dynamic_cast<TTxtSourceOptions*>(
            wizard.Session()->GetSourceSetOptions()->GetSourceOptions());
    }

    // A wizard on the destination page for the file, with the table picked.
    std::unique_ptr<TConvertWizard> AtDestination(const QString& file, const QString& table) {
        // Chooses the file and presses Next once, which puts the text wizard on its destination
        // page when the source page accepts the file.
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
        ChooseFile(DataFile(*wizard), file);
        ClickNext(*wizard);
        // EXPECT rather than ASSERT: a helper returning a value cannot use ASSERT, so a failure
        // here is reported and the caller goes on with the wizard where it stands.
        EXPECT_EQ(wizard->CurrentPage(), wizard->DestPage());
        // An empty table leaves the destination as the wizard chose it, which the tests of
        // preselection and of a missing table need.
        if (!table.isEmpty()) PickItem(Dest<QComboBox>(*wizard, "cbbDestTable"), table);
        return wizard;
    }
    // Looks up a control by object name on the destination page.
    template <class T>
    T* Dest(TConvertWizard& wizard, const char* name) {
        return Find<T>(wizard.DestPage(), QLatin1String(name));
    }
    // The field map grid of the destination page; its rows follow the file's columns, as the map
    // tests read them with MapRows.
    QTableWidget* Map(TConvertWizard& wizard) { return Dest<QTableWidget>(wizard, "grdFields"); }
    // The user's choice of a table field in a row of the map.
    static void ChooseField(QTableWidget* grid, int row, const QString& field) {
        // Writes the text straight into the table field cell, as an edit in the grid would; the
        // check on Next reads this cell.
        grid->item(row, TFieldMapView::colTableField)->setText(field);
    }
    // Sets the include cell's check state; an unticked row is left out of the map when it is
    // collected and checked.
    static void Tick(QTableWidget* grid, int row, bool on) {
        grid->item(row, TFieldMapView::colInclude)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    // The test's own folder; the files written through it are the ones the wizards open and the
    // sessions save.
    TTestDir Files;
    // Full path of the SQLite file created in SetUp, also typed into the logon dialog by the main
    // window test.
    QString Database;
};

// --- the frame ---

TEST_F(WizardTest, PagesStepsAndTheFirstPageWithoutBack) {
    // One wizard kind with the step captions it must list and the object name of the page it
    // starts on.
    struct TCase {
        const char* ConvertType;
        QStringList Steps;
        const char* FirstPage;
    };
    // The text wizard has four steps; the folder wizard has five, with the folder page before the
    // text page.
    const TCase cases[] = {
        {"TxtToTable", {"Source", "Target", "Summary", "Convert"}, "OpenTxtDlg"},
        {"TxtSetToTable",
         {"Open Source", "Source Config", "Target", "Summary", "Convert"},
         "OpenFolderDlg"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ConvertType);
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QLatin1String(c.ConvertType));
        QStringList steps;
        // Each step is a pair whose first member is its caption; only the captions are compared.
        for (const auto& step : wizard->Steps()) steps << step.first;
        EXPECT_EQ(steps, c.Steps);
        // ASSERT so that the page checks below never index past the pages when the counts differ.
        ASSERT_EQ(int(wizard->Pages().size()), int(c.Steps.size()));
        EXPECT_EQ(wizard->CurrentPage()->objectName(), QLatin1String(c.FirstPage));
        // The dialog's title is the caption of the current step, here the first.
        EXPECT_EQ(wizard->Dialog()->windowTitle(), c.Steps.first());
        EXPECT_EQ(wizard->Dialog()->StepList()->count(), c.Steps.size());
        // The first page has nowhere to go back to, so its Back button is hidden; every later page
        // shows one.
        EXPECT_TRUE(wizard->Pages().front()->BackButton()->isHidden());
        for (size_t i = 1; i < wizard->Pages().size(); ++i)
            EXPECT_FALSE(wizard->Pages()[i]->BackButton()->isHidden()) << i;
    }
}

TEST_F(WizardTest, AMissingRequiredControlIsNamedWithItsPage) {
    // A bare page with none of the controls the text source package binds to.
    TWizardDlg page;
    page.setObjectName(QStringLiteral("BarePage"));
    TTxtSourceUIPackage package;
    // Binding needs every control by name; on a page without them it must throw, so reaching FAIL
    // means the bind accepted a page it cannot use.
    try {
        package.Bind(&page);
        FAIL() << "bound a page without controls";
    } catch (const std::exception& e) {
        // The message names the first missing control and the page's object name, so a form that
        // lost a control is found from the error alone.
        EXPECT_EQ(QString::fromUtf8(e.what()), "Can not find 'edtFileData' in 'BarePage'");
    }
}

TEST_F(WizardTest, BackShowsTheSourcePageAsItWasLeft) {
    // A "|" file with a header and two data lines, so detection has a delimiter other than the
    // comma to find.
    const QString file = Files.Write(QStringLiteral("orders.csv"), "id|item\n1|tea\n2|rice\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    ChooseFile(DataFile(*wizard), file);
    // A start row set by hand, which Back must not reset by detecting again.
    OnSource<QSpinBox>(*wizard, "edtStartRow")->setValue(2);
    ClickNext(*wizard);
    // On failure the messages shown so far are printed, as they tell why Next stayed on the source
    // page.
    ASSERT_EQ(wizard->CurrentPage(), wizard->DestPage())
        << Messages->Texts().join(" / ").toStdString();
    EXPECT_EQ(wizard->Dialog()->windowTitle(), "Target");
    // Back from the destination page returns to the source page with its controls as the user left
    // them.
    ClickBack(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), Page(*wizard, 0));
    EXPECT_EQ(DataFile(*wizard)->text(), file);
    EXPECT_EQ(OnSource<QComboBox>(*wizard, "cbbDelimiter")->currentText(), "|");
    EXPECT_EQ(OnSource<QSpinBox>(*wizard, "edtStartRow")->value(), 2);
    // The preview still holds the file's text, so Back does not clear the page.
    EXPECT_TRUE(OnSource<QPlainTextEdit>(*wizard, "edtFileData")->toPlainText().contains("2|rice"));
}

// A saved session opens at its summary page with every page filled, and no change handler
// runs meanwhile (a handler would rebuild the map and lose the saved one).
TEST_F(WizardTest, LoadingASessionFiresNoChangeHandler) {
    // A comma file with a header; the saved session maps id and item by name to the orders table.
    const QString file = Files.Write(QStringLiteral("orders.csv"), "id,item\n1,tea\n2,rice\n");
    const QString path = Files.File(QStringLiteral("orders.ldr"));
    {
        // First wizard: Next twice goes from source through destination to summary, and the
        // session is saved there.
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
        ChooseFile(DataFile(*wizard), file);
        ClickNext(*wizard);
        ClickNext(*wizard);
        ASSERT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(wizard->SummaryPage()));
        // Collect copies the pages' controls into the session before Save, so the file holds what
        // the pages show.
        wizard->ViewConfiguration()->Collect();
        wizard->Session()->Save(path);
    }
    // The options are read back from the saved file and handed to a wizard built by hand, so the
    // handlers can be wrapped before the session is shown.
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromFile(path);
    T1To1Wizard wizard(std::move(options));
    wizard.Create();
    // Counts every change handler call made while the session loads.
    int changes = 0;
    for (TDataConvertController* controller :
         wizard.ViewConfiguration()->FormMapper()->Controllers()) {
        // The handler already installed is kept and called from the wrapper, so the wizard's own
        // behaviour stays as it was.
        TDataConvertController::TChangeEvent inner = controller->OnChange;
        // Captures inner by value; the counter by reference, so the test reads the count after
        // ShowSession returns.
        controller->OnChange = [&changes, inner](TDataConvertController* sender) {
            ++changes;
            if (inner) inner(sender);
        };
    }
    // Loading fills every page; any handler fired on the way would bump the counter.
    wizard.ShowSession(path);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(wizard.CurrentPage(), static_cast<TWizardDlg*>(wizard.SummaryPage()));
    EXPECT_EQ(Find<TFileNameEdit>(wizard.Pages().front(), "edtDataFile")->text(), file);
    // The saved map survives: each row reads "column->field", and a rebuild by a handler would
    // have been visible here.
    EXPECT_EQ(MapRows(Find<QTableWidget>(wizard.DestPage(), "grdFields")),
              QStringList({"id->id", "item->item"}));
    // Back from the summary shows the destination page.
    ClickBack(wizard);
    EXPECT_EQ(wizard.CurrentPage(), wizard.DestPage());
}

// --- the text file page ---

TEST_F(WizardTest, ASemicolonFileAfterACommaFileIsDetectedWithItsHeader) {
    // Two data lines of digits and letters only: the first line is not taken as a header.
    const QString comma = Files.Write(QStringLiteral("a.csv"), "1,tea\n2,rice\n");
    const QString semicolon =
        Files.Write(QStringLiteral("b.csv"), "ORDER_ID;ITEM_NAME\n1;tea\n2;rice\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    ChooseFile(DataFile(*wizard), comma);
    EXPECT_EQ(OnSource<QComboBox>(*wizard, "cbbDelimiter")->currentText(), ",");
    EXPECT_FALSE(OnSource<QCheckBox>(*wizard, "chkHeader")->isChecked());
    // A second file chosen on the same page is detected again, not read with the first file's
    // comma.
    ChooseFile(DataFile(*wizard), semicolon);
    EXPECT_EQ(OnSource<QComboBox>(*wizard, "cbbDelimiter")->currentText(), ";");
    // A header is detected here because the first line is all names and the later lines start with
    // numbers.
    EXPECT_TRUE(OnSource<QCheckBox>(*wizard, "chkHeader")->isChecked());
    // The size is the byte count of the second file: 19 bytes for the header line, 6 for "1;tea"
    // and 7 for "2;rice", each with its line break, make 32.
    EXPECT_EQ(OnSource<QLabel>(*wizard, "lblFileSize")->text(), "File Size: 32 bytes");
    // The sample grid shows the file as these settings read it.
    auto* sample = OnSource<QTableWidget>(*wizard, "grdData");
    // The grid's first column is a row number headed "#"; the file's columns follow it with the
    // header line's names.
    EXPECT_EQ(HeaderTexts(sample), QStringList({"#", "ORDER_ID", "ITEM_NAME"}));
    ASSERT_EQ(sample->rowCount(), 2);
    // Row 1 is the second data line and column 2 the second file column, since column 0 holds the
    // row number.
    EXPECT_EQ(sample->item(1, 2)->text(), "rice");
}

// Sizes read as one decimal and the exact count, in the user's locale.
TEST_F(WizardTest, FileSizesReadInTheUsersTerms) {
    // The default locale is saved so that later tests format sizes and numbers as before.
    const QLocale saved;
    const struct {
        QLocale Locale;
        qint64 Size;
        const char* Shown;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 1023, "1,023 bytes"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 48219, "47.1 KB (48,219 bytes)"},
        {QLocale(QLocale::German, QLocale::Germany), 48219, "47,1 KB (48.219 bytes)"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 3LL * 1024 * 1024 * 1024,
         "3.0 GB (3,221,225,472 bytes)"},
    };
    // Each case sets the default locale, as ShownFileSize formats with it: 1023 is under 1024 and
    // shows bytes alone, 48219 / 1024 = 47.09 and shows as 47.1 KB, and 3 * 1024^3 = 3221225472
    // shows as 3.0 GB.
    for (const auto& c : cases) {
        QLocale::setDefault(c.Locale);
        EXPECT_EQ(TTxtFileChoiceView::ShownFileSize(c.Size), QLatin1String(c.Shown));
    }
    // Restored after the loop; a failing EXPECT does not leave the loop early, so this always
    // runs.
    QLocale::setDefault(saved);
}

TEST_F(WizardTest, ADelimiterSetByHandSurvivesTogglingTheHeader) {
    // Both "," and "|" occur in each line; detection picks the comma, so a "|" set afterwards is a
    // choice made by hand.
    const QString file = Files.Write(QStringLiteral("a.csv"), "id,name|x\n1,tea|y\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    ChooseFile(DataFile(*wizard), file);
    auto* delimiter = OnSource<QComboBox>(*wizard, "cbbDelimiter");
    ASSERT_EQ(delimiter->currentText(), ",");
    // setEditText changes the text as a typed entry would, without choosing a listed item.
    delimiter->setEditText(QStringLiteral("|"));
    auto* header = OnSource<QCheckBox>(*wizard, "chkHeader");
    // Toggling the header runs the page's change handling twice; the delimiter typed by hand must
    // come through both.
    header->click();
    EXPECT_EQ(delimiter->currentText(), "|");
    header->click();
    EXPECT_EQ(delimiter->currentText(), "|");
    // Collect reads the combo box, so the parsed delimiter stored in the options is the one shown.
    wizard->ViewConfiguration()->Collect();
    EXPECT_EQ(SourceOptions(*wizard)->ParseOptions->Delimiter, u'|');
}

TEST_F(WizardTest, AMissingFileIsToldAndNextStaysWithTheFocusOnTheFile) {
    // A path in the test folder for which no file is written.
    const QString missing = Files.File(QStringLiteral("nothing.csv"));
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    // Typing rather than choosing: the check for a missing file runs on the typed name, and the
    // message names the full path.
    TypeFileName(DataFile(*wizard), missing);
    EXPECT_EQ(Messages->Last(), QStringLiteral("File ") + missing + QStringLiteral(" not exists."));
    Messages->Clear();
    // Focus is moved away from the file edit, so the check on Next can be seen to put it back.
    Page(*wizard, 1)->setFocus();
    ClickNext(*wizard);
    // Next repeats the check and shows the message once, with no other message beside it.
    EXPECT_EQ(Messages->Texts(),
              QStringList{QStringLiteral("File ") + missing + QStringLiteral(" not exists.")});
    EXPECT_EQ(wizard->CurrentPage(), Page(*wizard, 0));
    // After the refusal the focus is on the file edit, where the user must correct the name.
    EXPECT_EQ(wizard->Dialog()->focusWidget(), DataFile(*wizard));
}

TEST_F(WizardTest, UnicodeBigEndianFilesPreviewReadably) {
    struct TCase {
        const char* File;
        const char* Encoding;
    };
    // The file with a byte order mark is read right by Auto Detect; the one without must have the
    // big-endian encoding chosen by hand.
    for (const TCase& c : {TCase{"mixed_breaks_utf16be_bom.txt", "Auto Detect"},
                           TCase{"mixed_breaks_utf16be.txt", "Unicode Big Endian"}}) {
        SCOPED_TRACE(c.File);
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
        // The test data folder is found relative to the compiled-in TEST_DATA_DIR.
        ChooseFile(DataFile(*wizard), TestDataFile(TEST_DATA_DIR "/../../text/data", c.File));
        auto* encoding = OnSource<QComboBox>(*wizard, "cbbEncoding");
        // findText returns -1 when the name is not listed, which clears the choice, and the
        // preview check below would then fail.
        encoding->setCurrentIndex(encoding->findText(QLatin1String(c.Encoding)));
        const QString preview = OnSource<QPlainTextEdit>(*wizard, "edtFileData")->toPlainText();
        // The preview starts with the header and the first record with its non-ASCII characters;
        // on failure its first 40 characters are printed.
        EXPECT_TRUE(preview.startsWith(QStringLiteral("id,name\n1,h\u00e9llo w\u00f6rld \u20ac")))
            << preview.left(40).toStdString();
    }
}

TEST_F(WizardTest, ASavedSessionsSettingsWinOverDetection) {
    // The same mixed file as in the hand-set delimiter test, so detection alone would choose the
    // comma.
    const QString file =
        Files.Write(QStringLiteral("orders.csv"), "id,item|x\n1,tea|y\n2,rice|z\n");
    const QString path = Files.File(QStringLiteral("orders.ldr"));
    {
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
        // The options are set straight in the session without touching the page, then saved; the
        // session file holds settings that detection would not pick.
        TTxtSourceOptions* source = SourceOptions(*wizard);
        source->SetFileName(file);
        source->FileChoice->FileName = file;
        source->ParseOptions->EncodingName = QStringLiteral("UTF-8");
        source->ParseOptions->StartRow = 2;
        source->ParseOptions->Delimiter = u'|';
        source->ParseOptions->QuoteChar = u'\'';
        source->ParseOptions->HasHeader = false;
        // No Collect before Save: a Collect would copy the page's detected settings over the ones
        // set just above.
        wizard->Session()->Save(path);
    }
    // A wizard opened on the session starts at the summary page.
    std::unique_ptr<TConvertWizard> wizard = ShowWizardOnSession(path);
    // Two Backs: summary to destination, destination to source.
    ClickBack(*wizard);
    ClickBack(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), Page(*wizard, 0));
    auto* delimiter = OnSource<QComboBox>(*wizard, "cbbDelimiter");
    EXPECT_EQ(delimiter->currentText(), "|");
    EXPECT_EQ(OnSource<QComboBox>(*wizard, "cbbQuote")->currentText(), "'");
    EXPECT_EQ(OnSource<QComboBox>(*wizard, "cbbEncoding")->currentText(), "UTF-8");
    EXPECT_EQ(OnSource<QSpinBox>(*wizard, "edtStartRow")->value(), 2);
    // Every setting on the source page is the saved one, none the detected one.
    EXPECT_FALSE(OnSource<QCheckBox>(*wizard, "chkHeader")->isChecked());
    // A later change redoes no detection over the session's choices.
    OnSource<QCheckBox>(*wizard, "chkMultiLine")->click();
    OnSource<QCheckBox>(*wizard, "chkMultiLine")->click();
    EXPECT_EQ(delimiter->currentText(), "|");
    EXPECT_EQ(OnSource<QComboBox>(*wizard, "cbbQuote")->currentText(), "'");
}

// A custom delimiter is one character, or TAB or WHITESPACE in any letter case; anything
// else is refused (it used to be cut to its first character: "tab" became "t").
TEST_F(WizardTest, CustomDelimitersAreOneCharacterTabOrWhitespace) {
    // A plain comma file, so the delimiter before each custom entry is ",".
    const QString file = Files.Write(QStringLiteral("a.csv"), "1,tea\n2,rice\n");
    struct TCase {
        const char* Typed;
        const char* Shown;  // null: refused
        char16_t Delimiter;
    };
    // Typed text with the shown item and the delimiter code: "tab" shows as TAB with code 9,
    // "Whitespace" as WHITESPACE with code 32; "ab", the empty string and "TAB " with its trailing
    // space are refused.
    const TCase cases[] = {
        {"tab", "TAB", 9}, {"Whitespace", "WHITESPACE", 32},
        {";", ";", u';'},  {"ab", nullptr, 0},
        {"", nullptr, 0},  {"TAB ", nullptr, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
        ChooseFile(DataFile(*wizard), file);
        auto* delimiter = OnSource<QComboBox>(*wizard, "cbbDelimiter");
        // The item count before the custom entry, to show a refusal adds no item and an accepted
        // entry adds at most one.
        const int items = delimiter->count();
        Messages->Clear();
        // The queued answer is given to the text prompt the custom button opens.
        Messages->TextAnswers.push_back(QLatin1String(c.Typed));
        Click(Page(*wizard, 0), QStringLiteral("btnDelimiterCustom"));
        // Collect copies the combo box into the options, so the stored delimiter can be compared.
        wizard->ViewConfiguration()->Collect();
        // A refusal shows the invalid delimiter message for the text as typed and leaves the list,
        // the shown delimiter and the stored comma as they were.
        if (!c.Shown) {
            EXPECT_EQ(Messages->Last(),
                      TTxtParseView::InvalidDelimiterMessage(QLatin1String(c.Typed)));
            EXPECT_EQ(delimiter->count(), items);
            EXPECT_EQ(delimiter->currentText(), ",");
            EXPECT_EQ(SourceOptions(*wizard)->ParseOptions->Delimiter, u',');
            continue;
        }
        // An accepted entry is shown in upper case, whatever case was typed.
        EXPECT_EQ(delimiter->currentText(), QLatin1String(c.Shown));
        EXPECT_EQ(SourceOptions(*wizard)->ParseOptions->Delimiter, c.Delimiter);
        // Chosen again, it is not listed twice.
        const int listed = delimiter->count();
        // The same text entered a second time must select the listed item rather than add another.
        Messages->TextAnswers.push_back(QLatin1String(c.Typed));
        Click(Page(*wizard, 0), QStringLiteral("btnDelimiterCustom"));
        EXPECT_EQ(delimiter->count(), listed);
        // At most one item more than before: an entry already listed, such as ";", adds none.
        EXPECT_LE(listed, items + 1);
    }
}

TEST_F(WizardTest, ATypedDelimiterIsCheckedOnNext) {
    // Tab-delimited lines, so an edit to "tab" by hand matches the file.
    const QString file = Files.Write(QStringLiteral("a.csv"), "1\t tea\n2\trice\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    ChooseFile(DataFile(*wizard), file);
    auto* delimiter = OnSource<QComboBox>(*wizard, "cbbDelimiter");
    // A typed text, not a custom-button entry: the check must also run on Next.
    delimiter->setEditText(QStringLiteral("xy"));
    // Next with "xy" in the box shows the invalid delimiter message and stays on the source page.
    ClickNext(*wizard);
    EXPECT_EQ(Messages->Last(), TTxtParseView::InvalidDelimiterMessage(QStringLiteral("xy")));
    EXPECT_EQ(wizard->CurrentPage(), Page(*wizard, 0));
    // A word delimiter typed in lower case is accepted on Next like one entered through the custom
    // button.
    delimiter->setEditText(QStringLiteral("tab"));
    ClickNext(*wizard);
    EXPECT_EQ(wizard->CurrentPage(), wizard->DestPage());
    // Code 9 is the tab character.
    EXPECT_EQ(SourceOptions(*wizard)->ParseOptions->Delimiter, 9);
}

// An empty file gives a preview of no lines; the start row stays 1 (a start row of 0
// used to be saved).
TEST_F(WizardTest, AnEmptyFileKeepsStartRowOne) {
    // A file of zero bytes.
    const QString file = Files.Write(QStringLiteral("empty.csv"), "");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    ChooseFile(DataFile(*wizard), file);
    // Choosing the empty file shows its full path with the word empty.
    EXPECT_EQ(Messages->Last(), QStringLiteral("File ") + file + QStringLiteral(" is empty."));
    auto* startRow = OnSource<QSpinBox>(*wizard, "edtStartRow");
    // The start row's range is capped at 1 rather than at the file's line count of zero, so the
    // spin box never offers 0.
    EXPECT_EQ(startRow->maximum(), 1);
    EXPECT_EQ(startRow->value(), 1);
    wizard->ViewConfiguration()->Collect();
    // The collected options keep start row 1 as well, so a session saved now holds 1.
    EXPECT_EQ(SourceOptions(*wizard)->ParseOptions->StartRow, 1);
}

TEST_F(WizardTest, ThePreviewLimitsLinesAndWhatALineShows) {
    QByteArray lines;
    // Thirty lines of the form "row,N", each with a line break.
    for (int i = 1; i <= 30; ++i) lines += "row," + QByteArray::number(i) + "\n";
    const QString thirty = Files.Write(QStringLiteral("thirty.csv"), lines);
    // No line break at all: one line of 3 MB.
    const QString flat = Files.Write(QStringLiteral("flat.csv"), QByteArray(3 << 20, 'a'));
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    ChooseFile(DataFile(*wizard), thirty);
    // The start row's maximum follows the line count: 30 lines give 30.
    EXPECT_EQ(OnSource<QSpinBox>(*wizard, "edtStartRow")->maximum(), 30);
    // The flat file is 3 << 20 = 3145728 bytes with no line break, so it is one line.
    ChooseFile(DataFile(*wizard), flat);
    const QString preview = OnSource<QPlainTextEdit>(*wizard, "edtFileData")->toPlainText();
    // The preview cuts that line to the preview width, with no more than two characters beyond it.
    EXPECT_LE(preview.size(), TTxtParseView::PreviewLineChars + 2);
    EXPECT_TRUE(preview.startsWith(QStringLiteral("aaaa")));
}

}  // namespace

namespace {

// Every page shows its captions whole; the pictures are kept for a person to look at.
// What reading the start of the file finds about its encoding shows beside the encoding,
// without the file's name (the page shows it), with a warning icon; a clean file shows
// nothing, also after a file with a note.
TEST_F(WizardTest, TheEncodingNoteNamesTheFirstLineReadAsAnsiOrEncodedTwice) {
    // File name, bytes to write and the start of the note expected; an empty note means none is
    // shown.
    struct TCase {
        const char* Name;
        QByteArray Text;
        QString Note;
    };
    const TCase cases[] = {
        {"ansi.csv", "id,name\n1,caf\xc3\xa9\n2,caf\xe9\n3,tea\n",
         QStringLiteral("1 line is not valid UTF-8 and was read as Ansi; the first is line 3.")},
        {"twice.csv", "id,name\n1,tea\n2,caf\xc3\x83\xc2\xa9\n",
         QStringLiteral("Line 3 holds characters that look encoded twice")},
        {"clean.csv", "id,name\n1,caf\xc3\xa9\n", QString()},
    };
    // One wizard for all cases, so the clean file comes after files that showed a note and must
    // hide it.
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    // A fixed size, so the check that nothing is cut and the saved pictures do not depend on the
    // default size.
    wizard->Dialog()->resize(960, 680);
    auto* note = OnSource<QLabel>(*wizard, "lblEncodingNote");
    auto* icon = OnSource<QLabel>(*wizard, "imgEncodingNote");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = Files.Write(QLatin1String(c.Name), c.Text);
        ChooseFile(DataFile(*wizard), file);
        // Note and icon are shown together, only when there is a note.
        EXPECT_EQ(note->isVisible(), !c.Note.isEmpty());
        EXPECT_EQ(icon->isVisible(), !c.Note.isEmpty());
        if (c.Note.isEmpty()) continue;
        EXPECT_TRUE(note->text().startsWith(c.Note)) << note->text().toStdString();
        // The tooltip carries the file's path before the note, which the label leaves out.
        EXPECT_TRUE(note->toolTip().startsWith(file + QStringLiteral(": ")))
            << note->toolTip().toStdString();
        EXPECT_TRUE(note->toolTip().contains("first lines of the file"));
        // A short wait lets layout settle after the note changes, before sizes are measured.
        QTest::qWait(20);
        // Fails when any caption on the dialog is shown in part.
        ExpectNothingCut(wizard->Dialog());
        // chopped(4) drops ".csv", so each picture is named by its case.
        SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-source-encoding-note-") +
                                                QLatin1String(c.Name).chopped(4));
    }
}

TEST_F(WizardTest, PagesShowTheirCaptionsWhole) {
    // Four columns for the deliveries table, with a quoted field holding a comma, so the preview
    // and the map show full rows.
    const QString file = Files.Write(
        QStringLiteral("orders.csv"),
        "id,item,ordered_on,note\n1,tea,2024-01-31,\"green, loose\"\n2,rice,2024-02-01,\n"
        "3,salt,2024-02-03,coarse\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    // The same fixed size as the pictures of the encoding note.
    wizard->Dialog()->resize(960, 680);
    ChooseFile(DataFile(*wizard), file);
    QTest::qWait(20);
    ExpectNothingCut(wizard->Dialog());
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-source-page"));
    ClickNext(*wizard);
    // deliveries has all four of the file's columns, so the map is full when the page is pictured.
    PickItem(Find<QComboBox>(wizard->DestPage(), "cbbDestTable"), QStringLiteral("deliveries"));
    QTest::qWait(20);
    ExpectNothingCut(wizard->Dialog());
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-destination-page"));
    // With the update key and the SQL file in use.
    PickItem(Find<QComboBox>(wizard->DestPage(), "cbbLoadType"), QStringLiteral("Upsert"));
    // Index 0 is the first key listed; the pictures need one chosen, not any particular one.
    Find<QComboBox>(wizard->DestPage(), "cbbUpdateKey")->setCurrentIndex(0);
    // Ticking SQL output enables the SQL file controls, so they are pictured enabled.
    Find<QCheckBox>(wizard->DestPage(), "chkSaveToSql")->click();
    ExpectNothingCut(wizard->Dialog());
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-destination-page-upsert"));
    // Unticked again before Next; otherwise Next would ask for a SQL file name and stay.
    Find<QCheckBox>(wizard->DestPage(), "chkSaveToSql")->click();
    ClickNext(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(wizard->SummaryPage()))
        << Messages->Texts().join(" / ").toStdString();
    ExpectNothingCut(wizard->Dialog());
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-summary-page"));
    // Next from the summary goes to the execution page, which is checked and pictured as well.
    ClickNext(*wizard);
    ExpectNothingCut(wizard->Dialog());
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-execution-page"));

    // The folder wizard's first page is checked at the same size, with no folder chosen.
    std::unique_ptr<TConvertWizard> folder = ShowWizard(QStringLiteral("TxtSetToTable"));
    folder->Dialog()->resize(960, 680);
    ExpectNothingCut(folder->Dialog());
    SaveWindowPicture(folder->Dialog(), QStringLiteral("wizard-folder-page"));
}

}  // namespace

namespace {

// --- the destination page ---

// Automatic map: by name without letter case, by name with ". : \\ /" read as "_", then by
// position when the table has exactly as many columns as the file.
TEST_F(WizardTest, ColumnsMapByNameByReadNameThenByPosition) {
    // A header with a case difference ("Id"), a dot ("e.mail") and a slash ("date/time"), each
    // against a field of the contacts table.
    const QString file =
        Files.Write(QStringLiteral("people.csv"), "Id,e.mail,date/time\n1,a@b.c,2024-01-31\n");
    const struct {
        const char* Table;
        QStringList Rows;
    } cases[] = {
        {"contacts", {"Id->ID", "e.mail->E_MAIL", "date/time->DATE_TIME"}},
        // (Before "three": a table keeps the fields of the map before it that it has too.)
        {"four", {"Id->", "e.mail->", "date/time->"}},
        {"three", {"Id->a", "e.mail->b", "date/time->c"}},
    };
    // No table is picked here; each case picks one in turn on the same wizard.
    std::unique_ptr<TConvertWizard> wizard = AtDestination(file, QString());
    // The order of the cases matters: four, after contacts, has none of contacts' fields and no
    // by-name match, and its four columns against three file columns rule out the by-position map,
    // so every row is left empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Table);
        PickItem(Dest<QComboBox>(*wizard, "cbbDestTable"), QLatin1String(c.Table));
        // three has exactly three columns, so the file's columns map to a, b and c in order.
        EXPECT_EQ(MapRows(Map(*wizard)), c.Rows);
    }
}

TEST_F(WizardTest, TheMapIsCheckedOnNextWithTheRowSelected) {
    // Two columns that match orders by name, so each case starts from a full map.
    const QString file = Files.Write(QStringLiteral("lines.csv"), "id,item\n1,tea\n");
    struct TCase {
        const char* Name;
        std::function<void(QTableWidget*)> Change;
        QString Message;
        int SelectedRow;  // -1: none asked
    };
    // Field numbers in the messages count rows from one: the change to row 1 is reported as field
    // #2.
    const TCase cases[] = {
        {"two rows on one field",
         [](QTableWidget* grid) { ChooseField(grid, 1, QStringLiteral("id")); },
         QStringLiteral("field #2 should not same as field #1 please change it."), 1},
        {"no row ticked",
         [](QTableWidget* grid) {
             Tick(grid, 0, false);
             Tick(grid, 1, false);
         },
         QStringLiteral("please select table fields."), -1},
        {"a ticked row without field", [](QTableWidget* grid) { ChooseField(grid, 1, QString()); },
         QStringLiteral("please config field #2"), 1},
    };
    // A fresh wizard per case, so a change from one case cannot carry over into the next.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TConvertWizard> wizard = AtDestination(file, QStringLiteral("orders"));
        // ASSERT: each change below relies on this starting map.
        ASSERT_EQ(MapRows(Map(*wizard)), QStringList({"id->id", "item->item"}));
        // Each change makes the map fail one check: a duplicate field, no row ticked, or a ticked
        // row without a field.
        c.Change(Map(*wizard));
        // Cleared so the check shows exactly the messages of Next.
        Messages->Clear();
        ClickNext(*wizard);
        // One message per case and no other.
        EXPECT_EQ(Messages->Texts(), QStringList{c.Message});
        EXPECT_EQ(wizard->CurrentPage(), wizard->DestPage());
        // Where the message names a field, its row is selected so the user sees which one; the
        // no-row case names none.
        if (c.SelectedRow >= 0) {
            EXPECT_EQ(Map(*wizard)->currentRow(), c.SelectedRow);
        }
    }
}

TEST_F(WizardTest, TheTableCheckAndTheUpdateKeyMustBeMapped) {
    const QString file = Files.Write(QStringLiteral("lines.csv"), "id,item\n1,tea\n");
    // No table is picked, and a file named lines preselects none.
    std::unique_ptr<TConvertWizard> wizard = AtDestination(file, QString());
    // Next without a table is refused first, before any check of the map.
    ClickNext(*wizard);
    EXPECT_EQ(Messages->Last(), "select table name");
    // The focus goes to the table combo box the user must fill.
    EXPECT_EQ(wizard->Dialog()->focusWidget(), Dest<QComboBox>(*wizard, "cbbDestTable"));
    PickItem(Dest<QComboBox>(*wizard, "cbbDestTable"), QStringLiteral("orders"));
    auto* loadType = Dest<QComboBox>(*wizard, "cbbLoadType");
    auto* key = Dest<QComboBox>(*wizard, "cbbUpdateKey");
    // The update key is hidden while the load type is the default.
    EXPECT_FALSE(key->isVisible());
    // An update load needs a key, so the key and its label appear.
    PickItem(loadType, QStringLiteral("Update"));
    EXPECT_TRUE(key->isVisible());
    EXPECT_TRUE(Dest<QLabel>(*wizard, "lblUpdateKey")->isVisible());
    ClickNext(*wizard);
    EXPECT_EQ(Messages->Last(), "select update key");
    // The key is set to item, and the item row is then unticked, so the key names a column left
    // out of the map.
    key->setEditText(QStringLiteral("item"));
    Tick(Map(*wizard), 1, false);
    ClickNext(*wizard);
    // The message names the key, which must be a ticked column of the map.
    EXPECT_EQ(Messages->Last(), "Please check Update Key: item");
    EXPECT_EQ(wizard->CurrentPage(), wizard->DestPage());
    // Back to an append load, which hides the key again.
    PickItem(loadType, QStringLiteral("Append"));
    EXPECT_FALSE(key->isVisible());
    auto* sql = Dest<QCheckBox>(*wizard, "chkSaveToSql");
    // The SQL file edit stays disabled until SQL output is ticked.
    EXPECT_FALSE(Dest<TFileNameEdit>(*wizard, "edtSqlFile")->isEnabled());
    sql->click();
    EXPECT_TRUE(Dest<TFileNameEdit>(*wizard, "edtSqlFile")->isEnabled());
    EXPECT_TRUE(Dest<QComboBox>(*wizard, "cbbEncoding")->isEnabled());
    // With SQL output ticked, Next needs a SQL file name.
    ClickNext(*wizard);
    EXPECT_EQ(Messages->Last(), "enter SQL file name");
    EXPECT_EQ(wizard->CurrentPage(), wizard->DestPage());
}

// The SQL file would overwrite the source, its bad file or the log file: refused, also when
// the path names the file another way.
TEST_F(WizardTest, TheSqlFileMayNotBeTheSourceTheBadFileOrTheLogFile) {
    // The source is a .txt file, so its bad file's name differs from the source's own extension.
    const QString file = Files.Write(QStringLiteral("lines.txt"), "id,item\n1,tea\n");
    // The sub folder exists so "sub/../lines.txt" resolves to the source file.
    QDir().mkpath(Files.File(QStringLiteral("sub")));
    // The log path is set on the summary page below; it need not exist.
    const QString log = Files.File(QStringLiteral("run.log"));
    const struct {
        QString Sql;
        const char* Says;  // null: accepted
    } cases[] = {
        {Files.File(QStringLiteral("sub/../lines.txt")), "is the source file"},
        {Files.File(QStringLiteral("lines_bad.csv")), "is the bad file of the source"},
        {log, "is the log file"},
        {Files.File(QStringLiteral("lines.sql")), nullptr},
    };
    // Each case starts a fresh wizard at the destination with orders picked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql.toStdString());
        std::unique_ptr<TConvertWizard> wizard = AtDestination(file, QStringLiteral("orders"));
        wizard->ViewConfiguration()->MiscController();
        // The log edit is on the summary page but filled before Next, so the check on the
        // destination page compares against it.
        Find<TFileNameEdit>(wizard->SummaryPage(), "edtLogFile")->setText(log);
        Dest<QCheckBox>(*wizard, "chkSaveToSql")->click();
        // Typed, so the path is taken as written, with its "sub/.." still in it.
        TypeFileName(Dest<TFileNameEdit>(*wizard, "edtSqlFile"), c.Sql);
        Messages->Clear();
        ClickNext(*wizard);
        // The accepted path: Next goes on to the summary.
        if (!c.Says) {
            EXPECT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(wizard->SummaryPage()))
                << Messages->Texts().join(" / ").toStdString();
            continue;
        }
        EXPECT_EQ(wizard->CurrentPage(), wizard->DestPage());
        // A refused path gives one message, naming which file it would overwrite.
        ASSERT_EQ(Messages->Entries.size(), 1);
        EXPECT_TRUE(Messages->Last().contains(QLatin1String(c.Says)))
            << Messages->Last().toStdString();
        // After a refusal the focus is on the SQL file edit.
        EXPECT_EQ(wizard->Dialog()->focusWidget(), Dest<TFileNameEdit>(*wizard, "edtSqlFile"));
    }
}

TEST_F(WizardTest, AFileNamedLikeATablePreselectsIt) {
    // The file's base name differs from the orders table only in letter case.
    const QString file = Files.Write(QStringLiteral("Orders.csv"), "id,item\n1,tea\n");
    std::unique_ptr<TConvertWizard> wizard = AtDestination(file, QString());
    // The table is preselected from the file name without regard to case, and its map follows by
    // name.
    EXPECT_EQ(Dest<QComboBox>(*wizard, "cbbDestTable")->currentText(), "orders");
    EXPECT_EQ(MapRows(Map(*wizard)), QStringList({"id->id", "item->item"}));
    // The user's pick stays while the source's other settings change.
    PickItem(Dest<QComboBox>(*wizard, "cbbDestTable"), QStringLiteral("three"));
    ClickBack(*wizard);
    // A change on the source page that makes the destination page reload its data when shown
    // again.
    OnSource<QCheckBox>(*wizard, "chkMultiLine")->click();
    ClickNext(*wizard);
    // The user's pick outlives the change, rather than the preselection from the file name coming
    // back.
    EXPECT_EQ(Dest<QComboBox>(*wizard, "cbbDestTable")->currentText(), "three");
}

// The map a session saved comes back as saved, and is saved again unchanged.
TEST_F(WizardTest, ASavedMapLoadsAndSavesTheSameColumnsAndDestFields) {
    // Four columns matching the deliveries table by name.
    const QString file = Files.Write(QStringLiteral("deliveries.csv"),
                                     "id,item,ordered_on,note\n1,tea,2024-01-31,x\n");
    const QString first = Files.File(QStringLiteral("first.ldr"));
    const QString second = Files.File(QStringLiteral("second.ldr"));
    {
        std::unique_ptr<TConvertWizard> wizard = AtDestination(file, QStringLiteral("deliveries"));
        QTableWidget* grid = Map(*wizard);
        // Row 1 (item) is left out, row 2 (ordered_on) gets a date format, and row 3 (note) gets a
        // null-if value and is mapped to the item field.
        Tick(grid, 1, false);
        grid->item(2, TFieldMapView::colFormat)->setText(QStringLiteral("YYYY-MM-DD"));
        grid->item(3, TFieldMapView::colNullIf)->setText(QStringLiteral("-"));
        ChooseField(grid, 3, QStringLiteral("item"));
        ClickNext(*wizard);
        ASSERT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(wizard->SummaryPage()))
            << Messages->Texts().join(" / ").toStdString();
        wizard->ViewConfiguration()->Collect();
        // Saved after Collect, so the file holds the map as edited.
        wizard->Session()->Save(first);
    }
    std::unique_ptr<TConvertWizard> wizard = ShowWizardOnSession(first);
    // The loaded map has the unticked row without field and the note column on item, as saved.
    EXPECT_EQ(MapRows(Map(*wizard)),
              QStringList({"id->id", "item->", "ordered_on->ordered_on", "note->item"}));
    EXPECT_EQ(Map(*wizard)->item(1, TFieldMapView::colInclude)->checkState(), Qt::Unchecked);
    wizard->ViewConfiguration()->Collect();
    wizard->Session()->Save(second);
    TIniFile a(first), b(second);
    // Each of the four keys must be present and identical in both files, so loading and saving
    // again changes nothing.
    for (const char* key : {"Columns", "SelectedColumnNames", "DestFields", "DestTable"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(a.ReadString("Load", QLatin1String(key), QString()).isEmpty());
        EXPECT_EQ(a.ReadString("Load", QLatin1String(key), QString()),
                  b.ReadString("Load", QLatin1String(key), QString()));
    }
    // Columns lists the ticked columns counted from one: with item unticked they are 1, 3 and 4.
    EXPECT_EQ(a.ReadString("Load", "Columns", QString()), "1|3|4");
    // One record per ticked column in the Columns order, fields split by "#": name, type, format
    // and null-if; ordered_on carries the format, and item, from the note row, carries "-".
    EXPECT_EQ(a.ReadString("Load", "DestFields", QString()),
              "id#integer##NULL|ordered_on#date#YYYY-MM-DD#NULL|item#text##-");
}

// A session whose file lost columns since it was saved: the map reads no further than
// the saved lists reach; rows without a saved column or record stay unmapped.
TEST_F(WizardTest, ASavedMapOverAFileWithOtherColumnsLeavesTheMissingOnesUnmapped) {
    // The session is saved over a four-column file; each case below rewrites the file's content
    // under the same name.
    const QString file = Files.Write(QStringLiteral("deliveries.csv"),
                                     "id,item,ordered_on,note\n1,tea,2024-01-31,x\n");
    const QString path = Files.File(QStringLiteral("deliveries.ldr"));
    {
        std::unique_ptr<TConvertWizard> wizard = AtDestination(file, QStringLiteral("deliveries"));
        // Next takes the default map by name to the summary before the save.
        ClickNext(*wizard);
        wizard->ViewConfiguration()->Collect();
        wizard->Session()->Save(path);
    }
    struct TCase {
        const char* Name;
        QByteArray File;
        QString Columns, Names, Fields;  // empty: as saved
        QStringList Rows;
    };
    // Fewer columns keep the names still present; a new column stays unmapped; saved lists of four
    // columns with one field record leave all but the first row unmapped.
    const TCase cases[] = {
        {"fewer columns", "id,note\n1,x\n", {}, {}, {}, {"id->id", "note->note"}},
        {"a new column",
         "id,extra,item,ordered_on,note\n1,e,tea,2024-01-31,x\n",
         {},
         {},
         {},
         {"id->id", "extra->", "item->item", "ordered_on->ordered_on", "note->note"}},
        {"more columns than records",
         "id,item,ordered_on,note\n1,tea,2024-01-31,x\n",
         QStringLiteral("1|2|3|4"),
         QStringLiteral(""),
         QStringLiteral("id#INTEGER##NULL"),
         {"id->id", "item->", "ordered_on->", "note->"}},
    };
    // Cases run in order over the same session file; only the last one rewrites the saved lists.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The file is rewritten before the session is opened, so loading meets the new columns.
        WriteFileBytes(file, c.File);
        // The session file is opened afresh for each case, so the lists are written to the file
        // the wizard loads.
        TIniFile ini(path);
        // Empty lists in a case mean the session is read as it was saved.
        if (!c.Columns.isEmpty()) {
            ini.WriteString("Load", "Columns", c.Columns);
            ini.WriteString("Load", "SelectedColumnNames", c.Names);
            ini.WriteString("Load", "DestFields", c.Fields);
        }
        std::unique_ptr<TConvertWizard> wizard = ShowWizardOnSession(path);
        EXPECT_EQ(MapRows(Map(*wizard)), c.Rows);
        // The preview's headers follow the same rule.
        auto* preview = Find<QTableWidget>(wizard->SummaryPage(), "grdPreview");
        // The preview grid has one column per map row plus one more.
        EXPECT_EQ(preview->columnCount(), c.Rows.size() + 1);
    }
}

// --- closing ---

// A save that fails while the wizard closes is shown, and the wizard stays open with its
// session (it used to close and lose it).
TEST_F(WizardTest, AFailedSaveOnClosingKeepsTheWizardOpen) {
    // The file and the orders table match, so Next goes through without messages.
    const QString file = Files.Write(QStringLiteral("lines.csv"), "id,item\n1,tea\n");
    const QString blocked = Files.File(QStringLiteral("blocked.ldr"));
    // A folder at the session's path makes writing the session file fail.
    QDir().mkpath(blocked);  // a folder where the session file should go
    std::unique_ptr<TConvertWizard> wizard = AtDestination(file, QStringLiteral("orders"));
    ClickNext(*wizard);
    ClickNext(*wizard);
    // Two Nexts lead from the destination through the summary to the execution page.
    ASSERT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(wizard->ExecutePage()));
    Messages->Clear();
    // Answers the question whether to save the changed session with yes.
    Messages->Answers.push_back(true);  // "Save changed session now?"
    {
        // Answers the save dialog when it opens: the blocked path is typed and OK pressed.
        TModalAnswers answers;
        answers.Then(QStringLiteral("SessionSaveDlg"), [&](QDialog* dialog) {
            TypeInto(dialog, QStringLiteral("edtSessionFile"), blocked);
            Click(dialog, QStringLiteral("btnOK"));
        });
        // Close is clicked inside the scope, so the answers are in place while the modal dialogs
        // open.
        Click(wizard->ExecutePage(), QStringLiteral("btnClose"));
    }
    // Exactly two messages: the question and the error.
    ASSERT_EQ(Messages->Entries.size(), 2) << Messages->Texts().join(" / ").toStdString();
    EXPECT_TRUE(Messages->Entries[0].Text.startsWith("Save changed session now?"));
    EXPECT_EQ(Messages->Entries[1].Kind, "error");
    EXPECT_TRUE(Messages->Entries[1].Text.contains(blocked)) << Messages->Last().toStdString();
    // The failed save keeps the wizard open with its dialog shown.
    EXPECT_FALSE(wizard->IsClosed());
    EXPECT_TRUE(wizard->Dialog()->isVisible());
}

}  // namespace

namespace {

// --- the folder wizard ---

TEST_F(WizardTest, TheFolderPageGivesItsFirstFileToTheTextPage) {
    // The data folder holds two .csv files and one .txt file.
    const QString folder = Files.File(QStringLiteral("in"));
    QDir().mkpath(folder);
    WriteFileBytes(folder + QStringLiteral("/a.csv"), "ORDER_ID;ITEM_NAME\n1;tea\n");
    WriteFileBytes(folder + QStringLiteral("/b.csv"), "ORDER_ID;ITEM_NAME\n2;rice\n");
    WriteFileBytes(folder + QStringLiteral("/c.txt"), "other\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtSetToTable"));
    QWidget* page = Page(*wizard, 0);
    // Choosing the folder shows the hint to press Preview before any count is made.
    ChooseFile(Find<TFileNameEdit>(page, "edtDataFolder"), folder);
    EXPECT_TRUE(Find<QLabel>(page, "hintPreview")->isVisible());
    EXPECT_EQ(Find<QLabel>(page, "hintPreview")->text(),
              "Click \"Preview\" button to see the chanage");
    // The filter leaves out c.txt, so two files remain.
    Find<QComboBox>(page, "cbbFilter")->setEditText(QStringLiteral("*.csv"));
    // Preview counts the matching files, shows the first one and hides the hint.
    Click(page, QStringLiteral("btnPreview"));
    EXPECT_FALSE(Find<QLabel>(page, "hintPreview")->isVisible());
    // a.csv and b.csv match "*.csv"; a.csv is first.
    EXPECT_EQ(Find<QLabel>(page, "lblFileCount")->text(), "Files : 2");
    EXPECT_EQ(Find<QLabel>(page, "lblFirstFile")->text(),
              QStringLiteral("First File : ") + folder + QStringLiteral("/a.csv"));
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-folder-page-after-preview"));
    // A change of the filter forgets the preview.
    Find<QComboBox>(page, "cbbFilter")->setEditText(QStringLiteral("*.tsv"));
    // Any change of the filter clears the count, here to "Files :" with no number.
    EXPECT_EQ(Find<QLabel>(page, "lblFileCount")->text(), "Files :");
    // Set back to "*.csv" so Next finds files.
    Find<QComboBox>(page, "cbbFilter")->setEditText(QStringLiteral("*.csv"));
    ClickNext(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), Page(*wizard, 1))
        << Messages->Texts().join(" / ").toStdString();
    // The second step of the folder wizard is the text page.
    EXPECT_EQ(wizard->Dialog()->windowTitle(), "Source Config");
    QWidget* first = Page(*wizard, 1);
    auto* file = Find<TFileNameEdit>(first, "edtDataFile");
    // The text page's file is taken from the folder page, so the user cannot change it there.
    EXPECT_FALSE(file->isEnabled());
    EXPECT_EQ(file->text(), folder + QStringLiteral("/a.csv"));
    // The size label is hidden, as the files of the folder may differ in size.
    EXPECT_FALSE(Find<QLabel>(first, "lblFileSize")->isVisible());
    // Detection runs on the first file: ";" with a header.
    EXPECT_EQ(Find<QComboBox>(first, "cbbDelimiter")->currentText(), ";");
    EXPECT_TRUE(Find<QCheckBox>(first, "chkHeader")->isChecked());
    ClickNext(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), wizard->DestPage());
    PickItem(Find<QComboBox>(wizard->DestPage(), "cbbDestTable"), QStringLiteral("three"));
    // three has three columns against the file's two and no matching name, so neither rule maps
    // any row.
    EXPECT_EQ(MapRows(Find<QTableWidget>(wizard->DestPage(), "grdFields")),
              QStringList({"ORDER_ID->", "ITEM_NAME->"}));
}

TEST_F(WizardTest, AFolderSessionLoadsItsFolderFirstFileAndMap) {
    // One file in the folder, so the loaded folder page shows a count of one.
    const QString folder = Files.File(QStringLiteral("in"));
    QDir().mkpath(folder);
    WriteFileBytes(folder + QStringLiteral("/a.csv"), "id;item\n1;tea\n");
    // A folder wizard session, saved under the .ldm name.
    const QString path = Files.File(QStringLiteral("folder.ldm"));
    {
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtSetToTable"));
        QWidget* page = Page(*wizard, 0);
        // No Preview is pressed; Next still takes the first matching file.
        ChooseFile(Find<TFileNameEdit>(page, "edtDataFolder"), folder);
        Find<QComboBox>(page, "cbbFilter")->setEditText(QStringLiteral("*.csv"));
        ClickNext(*wizard);
        ClickNext(*wizard);
        PickItem(Find<QComboBox>(wizard->DestPage(), "cbbDestTable"), QStringLiteral("orders"));
        ClickNext(*wizard);
        ASSERT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(wizard->SummaryPage()))
            << Messages->Texts().join(" / ").toStdString();
        wizard->ViewConfiguration()->Collect();
        wizard->Session()->Save(path);
    }
    Messages->Clear();
    std::unique_ptr<TConvertWizard> wizard = ShowWizardOnSession(path);
    EXPECT_EQ(wizard->Dialog()->windowTitle(), "Summary");
    EXPECT_EQ(Find<TFileNameEdit>(Page(*wizard, 0), "edtDataFolder")->text(), folder);
    // Loading counts the files, with no Preview pressed.
    EXPECT_EQ(Find<QLabel>(Page(*wizard, 0), "lblFileCount")->text(), "Files : 1");
    EXPECT_EQ(Find<QComboBox>(Page(*wizard, 1), "cbbDelimiter")->currentText(), ";");
    EXPECT_EQ(MapRows(Find<QTableWidget>(wizard->DestPage(), "grdFields")),
              QStringList({"id->id", "item->item"}));
    // Loading shows no message at all.
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();
}

TEST_F(WizardTest, TheFolderPageIsCheckedOnNext) {
    // A folder with one .txt file, an empty folder and, created below, a done folder inside the
    // data folder.
    const QString folder = Files.File(QStringLiteral("in"));
    const QString empty = Files.File(QStringLiteral("empty"));
    QDir().mkpath(folder);
    QDir().mkpath(empty);
    WriteFileBytes(folder + QStringLiteral("/a.txt"), "1,tea\n");
    struct TCase {
        const char* Name;
        QString Folder, MoveTo;
        bool Move;
        QString Message;  // empty: none
        const char* Focus;
    };
    // Each case names the message expected and the control that must have the focus after Next; an
    // empty folder gives no message and still keeps the page.
    const TCase cases[] = {
        {"no folder", QString(), QString(), false, QStringLiteral("Please select data folder."),
         "edtDataFolder"},
        {"no matching file", empty, QString(), false, QString(), "edtDataFolder"},
        {"move without folder", folder, QString(), true,
         QStringLiteral("Please select Move To Folder."), "edtMoveToFolder"},
        {"move into a missing folder", folder, Files.File(QStringLiteral("gone")), true,
         QStringLiteral("The Move To Folder \"") + Files.File(QStringLiteral("gone")) +
             QStringLiteral("\" not exists."),
         "edtMoveToFolder"},
        {"move into the data folder", folder, folder, true,
         QStringLiteral("The Move To Folder can not same to Data Folder."), "edtMoveToFolder"},
        {"move into the data folder spelt with a slash", folder, folder + QStringLiteral("/"), true,
         QStringLiteral("The Move To Folder can not same to Data Folder."), "edtMoveToFolder"},
        {"move into a folder inside the data folder", folder, folder + QStringLiteral("/done"),
         true, QStringLiteral("The Move To Folder can not be inside the Data Folder."),
         "edtMoveToFolder"},
    };
    // Created after the cases are built, before any wizard is shown, so the inside-folder case
    // names a folder that exists.
    QDir().mkpath(folder + QStringLiteral("/done"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtSetToTable"));
        QWidget* page = Page(*wizard, 0);
        // The no-folder case leaves the folder edit empty.
        if (!c.Folder.isEmpty()) ChooseFile(Find<TFileNameEdit>(page, "edtDataFolder"), c.Folder);
        if (c.Move) Find<QCheckBox>(page, "chkMoveFiles")->click();
        // The move-to folder edit is enabled only with moving ticked.
        EXPECT_EQ(Find<TFileNameEdit>(page, "edtMoveToFolder")->isEnabled(), c.Move);
        if (!c.MoveTo.isEmpty()) ChooseFile(Find<TFileNameEdit>(page, "edtMoveToFolder"), c.MoveTo);
        Messages->Clear();
        ClickNext(*wizard);
        EXPECT_EQ(wizard->CurrentPage(), page);
        // At most one message per case.
        EXPECT_EQ(Messages->Texts(), c.Message.isEmpty() ? QStringList() : QStringList{c.Message});
        // The focus is on the control the user must correct, the data folder or the move-to
        // folder.
        EXPECT_EQ(wizard->Dialog()->focusWidget(), Find<QWidget>(page, QLatin1String(c.Focus)));
    }
}

// --- the main window's commands ---

QTreeWidgetItem* TreeNode(QTreeWidget* tree, const QStringList& path) {
    // Starts from the first top-level item and follows the captions down one level each.
    QTreeWidgetItem* item = tree->topLevelItem(0);
    for (const QString& caption : path) {
        QTreeWidgetItem* next = nullptr;
        // The last child with the caption wins; a missing caption gives null and every later step
        // stays null.
        for (int i = 0; item && i < item->childCount(); ++i)
            if (item->child(i)->text(0) == caption) next = item->child(i);
        item = next;
    }
    // Null when the path is not found; an empty path gives the first top-level item.
    return item;
}

TEST_F(WizardTest, TheMainWindowOpensTheWizardsOnATableAndOnASessionFile) {
    // A session saved first, for the main window to load later.
    const QString file = Files.Write(QStringLiteral("lines.csv"), "id,item\n1,tea\n");
    const QString session = Files.File(QStringLiteral("lines.ldr"));
    {
        std::unique_ptr<TConvertWizard> wizard = AtDestination(file, QStringLiteral("orders"));
        ClickNext(*wizard);
        wizard->ViewConfiguration()->Collect();
        wizard->Session()->Save(session);
    }
    // The main window shown without a logon of its own; the logon below names the test's database.
    TMainForm form;
    form.show();
    {
        TModalAnswers answers;
        // The logon dialog is answered by typing the test's database and pressing connect.
        answers.Then(QStringLiteral("SqliteLogonForm"), [this](QDialog* dialog) {
            TypeInto(dialog, QStringLiteral("edtDatabase"), Database);
            Click(dialog, QStringLiteral("btnConnect"));
        });
        // The start dialog that follows the logon is rejected, so the test goes on with the
        // window.
        answers.ThenReject(QStringLiteral("StartTaskDlg"));
        // Logon opens modal dialogs, answered in order by the queued answers.
        form.Logon();
    }
    auto* tree = Find<QTreeWidget>(&form, QStringLiteral("tvDatabase"));
    // Five tables created in SetUp make the caption "Tables (5)"; the item three is selected.
    tree->setCurrentItem(TreeNode(tree, {QStringLiteral("Tables (5)"), QStringLiteral("three")}));
    ASSERT_TRUE(tree->currentItem());
    // Import From File on a table: the table is the destination.
    {
        TModalAnswers answers;
        // The choice of source type is accepted as offered.
        answers.ThenAccept(QStringLiteral("SelectSourceFileTypeDlg"));
        // The wizard opens with the selected table as destination; it is rejected once checked.
        answers.Then(QStringLiteral("ConvertWizardDlg"), [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Source");
            EXPECT_EQ(Find<QComboBox>(dialog, "cbbDestTable")->currentText(), "three");
            dialog->reject();
        });
        // Triggering the action runs the dialogs, and the answers handle them before trigger
        // returns.
        Find<QAction>(&form, QStringLiteral("actImportFromFile"))->trigger();
    }
    // A session file opens at its summary.
    TFileNameEdit::TOpenChooser previous = TFileNameEdit::OpenChooser();
    // The dialog starts where sessions are saved.
    TFileNameEdit::OpenChooser() = [session](QWidget*, const QString&, const QString& filter,
                                             const QString& folder) {
        // The chooser is asked for session files only, with this filter.
        EXPECT_EQ(filter, "Load File Session(*.ldr)|*.ldr");
        // The folder offered is the application's documents folder.
        EXPECT_EQ(folder, GetDocumentsTavrineFolder());
        // Returns the saved session as if the user had chosen it.
        return session;
    };
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("ConvertWizardDlg"), [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Summary");
            EXPECT_EQ(Find<QComboBox>(dialog, "cbbDestTable")->currentText(), "orders");
            dialog->reject();
        });
        Find<QAction>(&form, QStringLiteral("actLoadFileSession"))->trigger();
    }
    // The previous chooser is put back so later tests use it, not this one with its checks.
    TFileNameEdit::OpenChooser() = previous;
    // No message was shown through the whole test.
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();
}

// A file handed to the main window at start, as a file manager does: once logged on a
// session opens at its summary in place of the start dialog; a workspace is shown in the
// file viewer even without a logon; a session is not opened when the logon was cancelled.
TEST_F(WizardTest, TheMainWindowOpensAFileHandedOverAtStart) {
    // A session saved for orders, handed to each main window below.
    const QString file = Files.Write(QStringLiteral("lines.csv"), "id,item\n1,tea\n");
    const QString session = Files.File(QStringLiteral("lines.ldr"));
    {
        std::unique_ptr<TConvertWizard> wizard = AtDestination(file, QStringLiteral("orders"));
        ClickNext(*wizard);
        wizard->ViewConfiguration()->Collect();
        wizard->Session()->Save(session);
    }
    // A workspace file, whose content is one line naming the session.
    const QString workspace = Files.Write(QStringLiteral("nightly.tsw"), "lines.ldr\n");
    {
        // Logged on already (the fixture): no logon dialog.
        TMainForm form;
        // Set before show, since the start file is acted on when the window is shown.
        form.SetStartFile(session);
        TModalAnswers answers;
        answers.Then(QStringLiteral("ConvertWizardDlg"), [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Summary");
            EXPECT_EQ(Find<QComboBox>(dialog, "cbbDestTable")->currentText(), "orders");
            dialog->reject();
        });
        form.show();
        // Waits until the wizard was answered; a start file that never opens it fails here.
        ASSERT_TRUE(answers.WaitUntilAnswered());
        // The session opened in place of the start dialog.
        EXPECT_FALSE(form.StartDialogShown());
    }
    // Logged off, so the next windows ask for a logon.
    App()->DestDBObjectFactory()->GetLogon()->Logoff();
    {
        TMainForm form;
        // A workspace is shown in the file viewer even when the logon is rejected.
        form.SetStartFile(workspace);
        TModalAnswers answers;
        // The logon is rejected first; the viewer then opens.
        answers.ThenReject(QStringLiteral("SqliteLogonForm"));
        // The viewer shows the workspace's text unchanged.
        answers.Then(QStringLiteral("FileViewerForm"), [](QDialog* dialog) {
            EXPECT_EQ(Find<TCodeEditor>(dialog, "edtFile")->text(), "lines.ldr\n");
            dialog->reject();
        });
        form.show();
        ASSERT_TRUE(answers.WaitUntilAnswered());
    }
    {
        TMainForm form;
        form.SetStartFile(session);
        TModalAnswers answers;
        // The logon is cancelled; no wizard should open after it.
        answers.ThenReject(QStringLiteral("SqliteLogonForm"));
        form.show();
        ASSERT_TRUE(answers.WaitUntilAnswered());
        // Any dialog still to come would be reported by the answers when they end.
        QTest::qWait(300);
        // Only the logon dialog was answered, so the session was not opened.
        EXPECT_EQ(answers.Answered(), QStringList{"SqliteLogonForm"});
    }
    // No message was shown in any of the three starts.
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();
}

}  // namespace
