// What the wizard shows is what runs, on a SQLite file, driven by keys and clicks as a user
// does: the column map is made again only for another table or other columns and keeps the
// user's work; the folder page's settings and the column choice by position go into the
// session; texts of any kind round-trip through the session file; a session whose file,
// folder or table is gone opens where it is chosen again; closing asks exactly when the
// session changed; and a folder session built here runs unattended as it ran here.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "base/UIniFile.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "session/UConvertSession.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/WizardTestSupport.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/destination/UFieldMapView.h"
#include "ui/wizard/execution/UConvertDlg.h"
#include "ui/wizard/execution/USummaryDlg.h"
#include "ui/wizard/frame/UConvertWizardDlg.h"
#include "ui/wizard/frame/UWizardDlg.h"

namespace {

using TCol = TFieldMapView::TColumn;

class WizardSessionTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        App();
        Database = Files.File(QStringLiteral("shop.db"));
        Sql({"create table sales (id integer primary key, region text, amount numeric, "
             "source text)",
             "create table sales2 (id integer, region text, amount numeric, note text)",
             "create table people (id integer, name text)",
             "create table keyed (code text, id integer primary key)",
             "create table uniq (a integer, b text unique)",
             "create table plain (a integer, b text)",
             "create table odd (\"A#B\" text, \"x|y\" text, c text)"});
        LogonSqliteFile(Database);
        Folder = Files.File(QStringLiteral("in"));
        QDir().mkpath(Folder);
    }

    void Sql(const QStringList& statements) const {
        std::unique_ptr<TUniConnection> connection(
            TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        connection->Database = Database;
        connection->Connect();
        for (const QString& sql : statements) connection->ExecSQL(sql);
        connection->Close();
    }
    // The rows of a query, each as its values joined by "|" ("<null>" for a null).
    QStringList Rows(const QString& sql) const {
        std::unique_ptr<TUniConnection> connection(
            TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        connection->Database = Database;
        connection->Connect();
        return QueryRows(connection.get(), sql, QStringLiteral("<null>"));
    }

    template <class T>
    static T* On(QWidget* page, const char* name) {
        return Find<T>(page, QLatin1String(name));
    }
    static QTableWidget* Map(TConvertWizard& wizard) {
        return On<QTableWidget>(wizard.DestPage(), "grdFields");
    }
    // Every row of the map: include mark, file column, table field, format, NULLIF.
    static QStringList MapState(TConvertWizard& wizard) {
        QTableWidget* grid = Map(wizard);
        QStringList rows;
        for (int row = 0; row < grid->rowCount(); ++row) {
            QStringList cells;
            cells << (grid->item(row, TCol::colInclude)->checkState() == Qt::Checked
                          ? QStringLiteral("x")
                          : QStringLiteral("-"));
            for (int c : {TCol::colFileColumn, TCol::colTableField, TCol::colFormat,
                          TCol::colNullIf})
                cells << grid->item(row, c)->text();
            rows << cells.join(u'|');
        }
        return rows;
    }

    // The folder wizard on the folder with the filter typed, at its first file's page.
    std::unique_ptr<TConvertWizard> FolderAtFirstFile(const QString& filter) {
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtSetToTable"));
        wizard->Dialog()->resize(960, 680);
        QWidget* page = wizard->Pages().front();
        TypeFileName(On<TFileNameEdit>(page, "edtDataFolder"), Folder);
        TypeIntoBox(On<QComboBox>(page, "cbbFilter"), filter);
        ClickNext(*wizard);
        EXPECT_EQ(wizard->CurrentPage(), wizard->Pages().at(1))
            << Messages->Texts().join(" / ").toStdString();
        return wizard;
    }
    // The one-file wizard on the file, at the destination page with the table chosen.
    std::unique_ptr<TConvertWizard> FileAtDestination(const QString& file, const QString& table) {
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
        wizard->Dialog()->resize(960, 680);
        TypeFileName(On<TFileNameEdit>(wizard->Pages().front(), "edtDataFile"), file);
        ClickNext(*wizard);
        EXPECT_EQ(wizard->CurrentPage(), wizard->DestPage())
            << Messages->Texts().join(" / ").toStdString();
        ChooseWithKeys(On<QComboBox>(wizard->DestPage(), "cbbDestTable"), table);
        return wizard;
    }
    // From the destination page through the summary: the session saved to the path.
    void SaveFromDestination(TConvertWizard& wizard, const QString& path) {
        ClickNext(wizard);
        ASSERT_EQ(wizard.CurrentPage(), static_cast<TWizardDlg*>(wizard.SummaryPage()))
            << Messages->Texts().join(" / ").toStdString();
        TModalAnswers answers;
        answers.Then(QStringLiteral("SessionSaveDlg"), [path](QDialog* dialog) {
            TypeInto(dialog, QStringLiteral("edtSessionFile"), path);
            Click(dialog, QStringLiteral("btnOK"));
        });
        ClickNext(wizard);
        Click(wizard.ExecutePage(), QStringLiteral("btnSaveSession"));
    }

    TTestDir Files;
    QString Database;
    QString Folder;
};

// --- the map is made again only for another table or other columns ---

// A typed NULLIF, a column left out and a format chosen stay while the load type, the
// update key (each keystroke), the SQL file and its encoding change, also in a loaded
// session; another table keeps them where its fields still fit.
TEST_F(WizardSessionTest, TheMapKeepsTheUsersWorkUnlessTheTableOrColumnsChange) {
    WriteFileBytes(Folder + QStringLiteral("/a.csv"),
                   "id,region,amount\n1,north,#N/A\n2,south,3.5\n");
    std::unique_ptr<TConvertWizard> wizard = FolderAtFirstFile(QStringLiteral("*.csv"));
    ClickNext(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), wizard->DestPage());
    QWidget* dest = wizard->DestPage();
    ChooseWithKeys(On<QComboBox>(dest, "cbbDestTable"), QStringLiteral("sales"));
    QTableWidget* grid = Map(*wizard);
    TypeIntoCell(grid, 2, TCol::colNullIf, QStringLiteral("#N/A"));
    ToggleCell(grid, 1, TCol::colInclude);
    const QStringList set = {"x|id|id||NULL", "-|region|region||NULL", "x|amount|amount||#N/A"};
    ASSERT_EQ(MapState(*wizard), set);
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-map-kept-nullif"));

    const QString sqlFile = Files.File(QStringLiteral("out.sql"));
    const struct {
        const char* Change;
        std::function<void()> Do;
    } changes[] = {
        {"load type Upsert",
         [&] { ChooseWithKeys(On<QComboBox>(dest, "cbbLoadType"), QStringLiteral("Upsert")); }},
        {"update key typed",
         [&] { TypeIntoBox(On<QComboBox>(dest, "cbbUpdateKey"), QStringLiteral("id")); }},
        {"save to SQL file", [&] { On<QCheckBox>(dest, "chkSaveToSql")->click(); }},
        {"SQL file typed", [&] { TypeFileName(On<TFileNameEdit>(dest, "edtSqlFile"), sqlFile); }},
        {"SQL file encoding",
         [&] { ChooseWithKeys(On<QComboBox>(dest, "cbbEncoding"), QStringLiteral("UTF-8")); }},
        {"no SQL file", [&] { On<QCheckBox>(dest, "chkSaveToSql")->click(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.Change);
        c.Do();
        EXPECT_EQ(MapState(*wizard), set);
    }
    // Another table: the file columns keep Include and NULLIF; the fields follow the table.
    ChooseWithKeys(On<QComboBox>(dest, "cbbDestTable"), QStringLiteral("sales2"));
    EXPECT_EQ(MapState(*wizard),
              QStringList({"x|id|id||NULL", "-|region|region||NULL", "x|amount|amount||#N/A"}));
    ChooseWithKeys(On<QComboBox>(dest, "cbbDestTable"), QStringLiteral("people"));
    EXPECT_EQ(MapState(*wizard),
              QStringList({"x|id|id||NULL", "-|region|||NULL", "x|amount|||#N/A"}));
    ChooseWithKeys(On<QComboBox>(dest, "cbbDestTable"), QStringLiteral("sales"));
    ASSERT_EQ(MapState(*wizard), set);

    // Saved and loaded: the same map (a column left out is saved without its field), and it
    // stays through the load type.
    const QString path = Files.File(QStringLiteral("sales.ldm"));
    SaveFromDestination(*wizard, path);
    wizard.reset();
    const QStringList saved = {"x|id|id||NULL", "-|region|||NULL", "x|amount|amount||#N/A"};
    std::unique_ptr<TConvertWizard> loaded = ShowWizardOnSession(path);
    EXPECT_EQ(MapState(*loaded), saved);
    ClickBack(*loaded);
    ASSERT_EQ(loaded->CurrentPage(), loaded->DestPage());
    ChooseWithKeys(On<QComboBox>(loaded->DestPage(), "cbbLoadType"), QStringLiteral("Append"));
    ChooseWithKeys(On<QComboBox>(loaded->DestPage(), "cbbLoadType"), QStringLiteral("Update"));
    EXPECT_EQ(MapState(*loaded), saved);
}

// The folder page and the first file's page: Back and Next keep the first file's page as
// the user set it, also in a loaded session; "FileName As Column" and "Move files" do not
// scan the folder again nor reset that page; the new file name column joins the map, which
// keeps the rest. Both boxes are saved and come back ticked.
TEST_F(WizardSessionTest, TheFolderPagesKeepTheUsersSettingsAndSaveTheFileNameColumn) {
    // Named like a table, which is proposed at first; the user's other choice stays.
    WriteFileBytes(Folder + QStringLiteral("/sales2.csv"),
                   "export of 2024\nid;region;amount\n1;north;#N/A\n2;north;3.5\n");
    QDir().mkpath(Files.File(QStringLiteral("done")));
    std::unique_ptr<TConvertWizard> wizard = FolderAtFirstFile(QStringLiteral("*.csv"));
    QWidget* folderPage = wizard->Pages().at(0);
    QWidget* text = wizard->Pages().at(1);
    // The user's settings on the first file's page: start row, header, delimiter, encoding.
    auto* startRow = On<QSpinBox>(text, "edtStartRow");
    startRow->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(startRow, Qt::Key_Up);
    ChooseWithKeys(On<QComboBox>(text, "cbbEncoding"), QStringLiteral("UTF-8"));
    TypeIntoBox(On<QComboBox>(text, "cbbDelimiter"), QStringLiteral(";"));
    if (!On<QCheckBox>(text, "chkHeader")->isChecked()) On<QCheckBox>(text, "chkHeader")->click();
    auto textPage = [&] {
        return QStringList{QString::number(startRow->value()),
                           On<QComboBox>(text, "cbbEncoding")->currentText(),
                           On<QComboBox>(text, "cbbDelimiter")->currentText(),
                           On<QCheckBox>(text, "chkHeader")->isChecked() ? "header" : "none"};
    };
    const QStringList byHand = {"2", "UTF-8", ";", "header"};
    ASSERT_EQ(textPage(), byHand);
    ClickNext(*wizard);
    ASSERT_EQ(On<QComboBox>(wizard->DestPage(), "cbbDestTable")->currentText(), "sales2");
    ChooseWithKeys(On<QComboBox>(wizard->DestPage(), "cbbDestTable"), QStringLiteral("sales"));
    TypeIntoCell(Map(*wizard), 2, TCol::colNullIf, QStringLiteral("#N/A"));

    // Back to the folder page; "Move files" and "FileName As Column" ticked; Next.
    ClickBack(*wizard);
    ClickBack(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), folderPage);
    QTest::mouseClick(On<QCheckBox>(folderPage, "chkMoveFiles"), Qt::LeftButton);
    TypeFileName(On<TFileNameEdit>(folderPage, "edtMoveToFolder"), Files.File("done"));
    QTest::mouseClick(On<QCheckBox>(folderPage, "chkFileNameAsColumn"), Qt::LeftButton);
    QTest::mouseClick(On<QCheckBox>(folderPage, "chkWithoutExt"), Qt::LeftButton);
    EXPECT_EQ(textPage(), byHand);
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-folder-page-file-name-column"));
    ClickNext(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), text) << Messages->Texts().join(" / ").toStdString();
    EXPECT_EQ(textPage(), byHand);
    ClickNext(*wizard);
    // The new column takes the table's field that is left (the automatic map by position).
    const QStringList mapped = {"x|id|id||NULL", "x|region|region||NULL",
                                "x|amount|amount||#N/A", "x|FileName|source||NULL"};
    ASSERT_EQ(MapState(*wizard), mapped);

    const QString path = Files.File(QStringLiteral("north.ldm"));
    SaveFromDestination(*wizard, path);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Load", "ShowFileNameColumn", ""), "1");
    EXPECT_EQ(ini.ReadString("Load", "FileNameWithoutExt", ""), "1");
    wizard.reset();

    // The run moved the file; back in the folder, the loaded session reads it again.
    ASSERT_TRUE(QFile::rename(Files.File(QStringLiteral("done/sales2.csv")),
                              Folder + QStringLiteral("/sales2.csv")));
    std::unique_ptr<TConvertWizard> loaded = ShowWizardOnSession(path);
    EXPECT_EQ(MapState(*loaded), mapped);
    folderPage = loaded->Pages().at(0);
    text = loaded->Pages().at(1);
    startRow = On<QSpinBox>(text, "edtStartRow");
    EXPECT_TRUE(On<QCheckBox>(folderPage, "chkFileNameAsColumn")->isChecked());
    EXPECT_TRUE(On<QCheckBox>(folderPage, "chkWithoutExt")->isChecked());
    EXPECT_TRUE(On<QCheckBox>(folderPage, "chkWithoutExt")->isEnabled());
    for (int i = 0; i < 3; ++i) ClickBack(*loaded);
    ASSERT_EQ(loaded->CurrentPage(), folderPage);
    ClickNext(*loaded);
    EXPECT_EQ(textPage(), byHand);
    ClickNext(*loaded);
    EXPECT_EQ(On<QComboBox>(loaded->DestPage(), "cbbDestTable")->currentText(), "sales");
    EXPECT_EQ(MapState(*loaded), mapped);
}

// --- the column choice by position ---

// Two columns of one name: the one the user chose is imported. Files without a header
// whose first rows differ: each file imports by position.
TEST_F(WizardSessionTest, ColumnsAreChosenByPosition) {
    WriteFileBytes(Folder + QStringLiteral("/a.csv"), "1,north,first,2.5\n2,south,second,3\n");
    WriteFileBytes(Folder + QStringLiteral("/b.csv"), "3,east,third,4\n");
    std::unique_ptr<TConvertWizard> wizard = FolderAtFirstFile(QStringLiteral("*.csv"));
    ASSERT_FALSE(On<QCheckBox>(wizard->Pages().at(1), "chkHeader")->isChecked());
    ClickNext(*wizard);
    ChooseWithKeys(On<QComboBox>(wizard->DestPage(), "cbbDestTable"), QStringLiteral("sales2"));
    QTableWidget* grid = Map(*wizard);
    ToggleCell(grid, 2, TCol::colInclude);
    ChooseInCell(grid, 0, TCol::colTableField, QStringLiteral("id"));
    ChooseInCell(grid, 1, TCol::colTableField, QStringLiteral("region"));
    ChooseInCell(grid, 3, TCol::colTableField, QStringLiteral("amount"));
    ClickNext(*wizard);
    ClickNext(*wizard);
    EXPECT_EQ(Rows("select id, region, amount from sales2 order by id"),
              QStringList({"1|north|2.5", "2|south|3", "3|east|4"}))
        << On<QPlainTextEdit>(wizard->ExecutePage(), "memOutput")->toPlainText().toStdString();
    wizard.reset();

    const QString file = Files.Write(QStringLiteral("people.csv"),
                                     "id,name,name\n1,Ann,Anna\n2,Bob,Robert\n");
    std::unique_ptr<TConvertWizard> twice = FileAtDestination(file, QStringLiteral("people"));
    ASSERT_EQ(MapState(*twice), QStringList({"x|id|id||NULL", "x|name|name||NULL",
                                             "x|name|name||NULL"}));
    ToggleCell(Map(*twice), 1, TCol::colInclude);
    ClickNext(*twice);
    ClickNext(*twice);
    EXPECT_EQ(Rows("select id, name from people order by id"),
              QStringList({"1|Anna", "2|Robert"}));
}

// --- texts of any kind through the session file ---

// Column and field names with "#", "|" and "\", and NULLIF texts such as "#N/A", "a|b" and
// "\N" between blanks, come back from the saved session as they were typed.
TEST_F(WizardSessionTest, TypedTextsComeBackFromTheSessionFileAsTyped) {
    const QString file = Files.Write(QStringLiteral("odd.csv"),
                                     "\"A#B\",\"x|y\",c\\\n1,2,3\n");
    std::unique_ptr<TConvertWizard> wizard = FileAtDestination(file, QStringLiteral("odd"));
    QTableWidget* grid = Map(*wizard);
    ASSERT_EQ(MapState(*wizard), QStringList({"x|A#B|A#B||NULL", "x|x|y|x|y||NULL",
                                              "x|c\\|c||NULL"}));
    TypeIntoCell(grid, 0, TCol::colNullIf, QStringLiteral("#N/A"));
    TypeIntoCell(grid, 1, TCol::colNullIf, QStringLiteral("a|b"));
    TypeIntoCell(grid, 2, TCol::colNullIf, QStringLiteral(" \\N "));
    const QStringList typed = MapState(*wizard);
    ASSERT_EQ(typed, QStringList({"x|A#B|A#B||#N/A", "x|x|y|x|y||a|b", "x|c\\|c|| \\N "}));
    const QString path = Files.File(QStringLiteral("odd.ldr"));
    SaveFromDestination(*wizard, path);
    wizard.reset();
    std::unique_ptr<TConvertWizard> loaded = ShowWizardOnSession(path);
    EXPECT_TRUE(Messages->Texts().filter("Error").isEmpty())
        << Messages->Texts().join(" / ").toStdString();
    EXPECT_EQ(MapState(*loaded), typed);
}

// --- a session whose file, folder or table is gone ---

TEST_F(WizardSessionTest, ASessionWhoseFileFolderOrTableIsGoneOpensWhereItIsChosen) {
    const QString file = Files.Write(QStringLiteral("sales.csv"),
                                     "id,region,amount\n1,north,#N/A\n");
    const QString oneFile = Files.File(QStringLiteral("one.ldr"));
    {
        std::unique_ptr<TConvertWizard> wizard = FileAtDestination(file, QStringLiteral("sales"));
        TypeIntoCell(Map(*wizard), 2, TCol::colNullIf, QStringLiteral("#N/A"));
        SaveFromDestination(*wizard, oneFile);
    }
    WriteFileBytes(Folder + QStringLiteral("/a.csv"), "id,region,amount\n2,south,3\n");
    const QString folderSession = Files.File(QStringLiteral("folder.ldm"));
    {
        std::unique_ptr<TConvertWizard> wizard = FolderAtFirstFile(QStringLiteral("*.csv"));
        ClickNext(*wizard);
        ChooseWithKeys(On<QComboBox>(wizard->DestPage(), "cbbDestTable"),
                       QStringLiteral("sales"));
        SaveFromDestination(*wizard, folderSession);
    }
    const QStringList kept = {"x|id|id||NULL", "x|region|region||NULL",
                              "x|amount|amount||#N/A"};

    // The data file is gone: the file's page, which takes it again; the map is as saved.
    QFile::rename(file, file + QStringLiteral(".away"));
    Messages->Clear();
    {
        std::unique_ptr<TConvertWizard> wizard = ShowWizardOnSession(oneFile);
        ASSERT_EQ(wizard->CurrentPage(), wizard->Pages().front());
        ASSERT_EQ(Messages->Entries.size(), 1) << Messages->Texts().join(" / ").toStdString();
        EXPECT_TRUE(Messages->Last().contains(file)) << Messages->Last().toStdString();
        EXPECT_TRUE(Messages->Last().contains("Choose the file again"));
        EXPECT_EQ(wizard->Dialog()->focusWidget(),
                  On<TFileNameEdit>(wizard->Pages().front(), "edtDataFile"));
        SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-session-file-gone"));
        QFile::rename(file + QStringLiteral(".away"), file);
        TypeFileName(On<TFileNameEdit>(wizard->Pages().front(), "edtDataFile"), file);
        ClickNext(*wizard);
        ASSERT_EQ(wizard->CurrentPage(), wizard->DestPage());
        EXPECT_EQ(MapState(*wizard), kept);
    }

    // The table is gone: the destination page, where another is chosen.
    Sql({"alter table sales rename to sales_old"});
    Messages->Clear();
    {
        std::unique_ptr<TConvertWizard> wizard = ShowWizardOnSession(oneFile);
        ASSERT_EQ(wizard->CurrentPage(), wizard->DestPage());
        ASSERT_EQ(Messages->Entries.size(), 1) << Messages->Texts().join(" / ").toStdString();
        EXPECT_TRUE(Messages->Last().startsWith("The table \"") &&
                    Messages->Last().contains("sales\" of this session cannot be read: "))
            << Messages->Last().toStdString();
        EXPECT_EQ(wizard->Dialog()->focusWidget(),
                  On<QComboBox>(wizard->DestPage(), "cbbDestTable"));
        SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-session-table-gone"));
        ChooseWithKeys(On<QComboBox>(wizard->DestPage(), "cbbDestTable"),
                       QStringLiteral("sales2"));
        EXPECT_EQ(MapState(*wizard), kept);
    }
    Sql({"alter table sales_old rename to sales"});

    // The folder is gone: the folder page.
    QDir(Folder).rename(Folder, Folder + QStringLiteral("_away"));
    Messages->Clear();
    {
        std::unique_ptr<TConvertWizard> wizard = ShowWizardOnSession(folderSession);
        ASSERT_EQ(wizard->CurrentPage(), wizard->Pages().front());
        ASSERT_EQ(Messages->Entries.size(), 1) << Messages->Texts().join(" / ").toStdString();
        EXPECT_EQ(Messages->Last(), QStringLiteral("The data folder \"") + Folder +
                                        QStringLiteral("\" of this session is not there.\n"
                                                       "Choose the folder again on this page."));
        EXPECT_EQ(wizard->Dialog()->focusWidget(),
                  On<TFileNameEdit>(wizard->Pages().front(), "edtDataFolder"));
        SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-session-folder-gone"));
    }
}

// --- closing ---

// The close box, Escape, Cancel and Close ask exactly when the session differs from what
// was loaded or saved: not for a session only looked at, run, or set to Append with the
// update key still in its hidden box; yes after a typed NULLIF.
TEST_F(WizardSessionTest, ClosingAsksExactlyWhenTheSessionChanged) {
    WriteFileBytes(Folder + QStringLiteral("/a.csv"), "id,region,amount\n1,north,2\n");
    const QString path = Files.File(QStringLiteral("close.ldm"));
    {
        std::unique_ptr<TConvertWizard> wizard = FolderAtFirstFile(QStringLiteral("*.csv"));
        ClickNext(*wizard);
        ChooseWithKeys(On<QComboBox>(wizard->DestPage(), "cbbDestTable"),
                       QStringLiteral("sales2"));
        SaveFromDestination(*wizard, path);
    }
    const struct {
        const char* Name;
        std::function<void(TConvertWizard&)> Change;  // null: none
        bool Asked;
    } cases[] = {
        {"looked at", nullptr, false},
        {"run",
         [](TConvertWizard& w) {
             ClickNext(w);
         },
         false},
        {"Append with the key box filled",
         [](TConvertWizard& w) {
             ClickBack(w);
             QWidget* dest = w.DestPage();
             ChooseWithKeys(On<QComboBox>(dest, "cbbLoadType"), QStringLiteral("Upsert"));
             TypeIntoBox(On<QComboBox>(dest, "cbbUpdateKey"), QStringLiteral("note"));
             ChooseWithKeys(On<QComboBox>(dest, "cbbLoadType"), QStringLiteral("Append"));
         },
         false},
        {"NULLIF typed",
         [](TConvertWizard& w) {
             ClickBack(w);
             TypeIntoCell(Map(w), 2, TCol::colNullIf, QStringLiteral("-"));
         },
         true},
    };
    const struct {
        const char* Name;
        std::function<void(TConvertWizard&)> Close;
    } ways[] = {
        {"close box", [](TConvertWizard& w) { w.Dialog()->close(); }},
        {"Escape", [](TConvertWizard& w) { QTest::keyClick(w.Dialog(), Qt::Key_Escape); }},
        {"Cancel",
         [](TConvertWizard& w) {
             QTest::mouseClick(w.CurrentPage()->CancelButton(), Qt::LeftButton);
         }},
    };
    for (const auto& c : cases) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(c.Name) + " / " + way.Name);
            std::unique_ptr<TConvertWizard> wizard = ShowWizardOnSession(path);
            if (c.Change) c.Change(*wizard);
            // The execution page has no Cancel; its Close does the same.
            auto close = way.Close;
            if (wizard->CurrentPage() == wizard->ExecutePage() && std::string(way.Name) == "Cancel")
                close = [](TConvertWizard& w) {
                    QTest::mouseClick(w.ExecutePage()->CloseButton(), Qt::LeftButton);
                };
            Messages->Clear();
            if (c.Asked) Messages->Answers.push_back(false);
            close(*wizard);
            EXPECT_TRUE(wizard->IsClosed());
            EXPECT_EQ(Messages->Texts().filter("Save changed session now?").size(), c.Asked ? 1 : 0)
                << Messages->Texts().join(" / ").toStdString();
        }
    }
}

// --- the update key ---

TEST_F(WizardSessionTest, UpdateAndUpsertProposeThePrimaryOrTheOneUniqueKey) {
    const QString file = Files.Write(QStringLiteral("k.csv"), "a,b\n1,x\n");
    const struct {
        const char* Table;
        const char* Key;
    } cases[] = {{"keyed", "id"}, {"uniq", "b"}, {"plain", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Table);
        std::unique_ptr<TConvertWizard> wizard = FileAtDestination(file, QLatin1String(c.Table));
        auto* key = On<QComboBox>(wizard->DestPage(), "cbbUpdateKey");
        ChooseWithKeys(On<QComboBox>(wizard->DestPage(), "cbbLoadType"), QStringLiteral("Upsert"));
        EXPECT_TRUE(key->isVisible());
        EXPECT_EQ(key->currentText(), QLatin1String(c.Key));
    }
}

// --- the rows to convert ---

// "Part" of no rows is refused on Next and on Check, with the focus on the row count.
TEST_F(WizardSessionTest, APartOfNoRowsIsRefused) {
    const QString file = Files.Write(QStringLiteral("people.csv"), "id,name\n1,Ann\n");
    std::unique_ptr<TConvertWizard> wizard = FileAtDestination(file, QStringLiteral("people"));
    ClickNext(*wizard);
    QWidget* summary = wizard->SummaryPage();
    ChooseWithKeys(On<QComboBox>(summary, "cbbConvertRows"), QStringLiteral("Part"));
    auto* rows = On<QSpinBox>(summary, "edtConvertRows");
    ASSERT_TRUE(rows->isVisible());
    ASSERT_EQ(rows->value(), 0);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(summary->findChild<QPushButton*>("btnCheck")),
          static_cast<QAbstractButton*>(wizard->SummaryPage()->NextButton())}) {
        SCOPED_TRACE(button->objectName().toStdString());
        Messages->Clear();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(Messages->Texts(), QStringList{"Rows to convert must be at least 1."});
        EXPECT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(wizard->SummaryPage()));
        EXPECT_EQ(wizard->Dialog()->focusWidget(), rows);
    }
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-summary-part-of-no-rows"));
    EXPECT_TRUE(Rows("select * from people").isEmpty());
    rows->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(rows, Qt::Key_Up);
    ClickNext(*wizard);
    EXPECT_EQ(Rows("select * from people"), QStringList{"1|Ann"});
}

// --- the round trip ---

// A folder session built here (the file's name as a column, a typed NULLIF, Upsert on a
// key) runs in the wizard, is saved, and the saved file run unattended gives the same rows,
// value for value, and rejects the same row: every row is in the table or a bad file.
TEST_F(WizardSessionTest, AFolderSessionRunsUnattendedAsItRanInTheWizard) {
    WriteFileBytes(Folder + QStringLiteral("/north.csv"),
                   "id;region;amount\n1;north;#N/A\n2;north;3.5\n");
    WriteFileBytes(Folder + QStringLiteral("/south.csv"),
                   "id;region;amount\n3;south;12.25\n4;south;#N/A\n5;south;1;9\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtSetToTable"));
    wizard->Dialog()->resize(960, 680);
    QWidget* folderPage = wizard->Pages().front();
    TypeFileName(On<TFileNameEdit>(folderPage, "edtDataFolder"), Folder);
    TypeIntoBox(On<QComboBox>(folderPage, "cbbFilter"), QStringLiteral("*.csv"));
    QTest::mouseClick(On<QCheckBox>(folderPage, "chkFileNameAsColumn"), Qt::LeftButton);
    QTest::mouseClick(On<QCheckBox>(folderPage, "chkWithoutExt"), Qt::LeftButton);
    ClickNext(*wizard);
    ClickNext(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), wizard->DestPage())
        << Messages->Texts().join(" / ").toStdString();
    QWidget* dest = wizard->DestPage();
    ChooseWithKeys(On<QComboBox>(dest, "cbbDestTable"), QStringLiteral("sales"));
    TypeIntoCell(Map(*wizard), 2, TCol::colNullIf, QStringLiteral("#N/A"));
    ChooseInCell(Map(*wizard), 3, TCol::colTableField, QStringLiteral("source"));
    ChooseWithKeys(On<QComboBox>(dest, "cbbLoadType"), QStringLiteral("Upsert"));
    EXPECT_EQ(On<QComboBox>(dest, "cbbUpdateKey")->currentText(), "id");
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-round-trip-destination"));
    ClickNext(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(wizard->SummaryPage()))
        << Messages->Texts().join(" / ").toStdString();
    const QString log = Files.File(QStringLiteral("wizard.log"));
    ChooseFile(On<TFileNameEdit>(wizard->SummaryPage(), "edtLogFile"), log);
    ClickNext(*wizard);
    const QStringList expected = {"1|north|<null>|north", "2|north|3.5|north",
                                  "3|south|12.25|south", "4|south|<null>|south"};
    const QString query = QStringLiteral("select id, region, amount, source from sales order by id");
    ASSERT_EQ(Rows(query), expected)
        << On<QPlainTextEdit>(wizard->ExecutePage(), "memOutput")->toPlainText().toStdString();
    // The row with a value more than the header's columns is the one in the bad file, whole,
    // in both runs.
    const QString badFile = Folder + QStringLiteral("/south_bad.txt");
    const auto accounted = [&] {
        const QStringList bad = BadFileRows(badFile, true);
        EXPECT_EQ(bad.size(), 1) << bad.join(" / ").toStdString();
        if (!bad.isEmpty())
            // Its columns, the file name column, then the value past the columns.
            EXPECT_EQ(bad.front().toStdString(), "\"5\",\"south\",\"1\",\"south\",\"9\"");
        ExpectEveryRowAccountedFor(5, Rows(query).size(),
                                   {badFile, Folder + QStringLiteral("/north_bad.txt")}, true);
    };
    accounted();
    const QString path = Files.File(QStringLiteral("sales.ldm"));
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("SessionSaveDlg"), [path](QDialog* dialog) {
            TypeInto(dialog, QStringLiteral("edtSessionFile"), path);
            Click(dialog, QStringLiteral("btnOK"));
        });
        Click(wizard->ExecutePage(), QStringLiteral("btnSaveSession"));
    }
    wizard.reset();

    Sql({"delete from sales"});
    QProcess run;
    run.setWorkingDirectory(QDir::rootPath());
    run.start(qEnvironmentVariable("TAVRINE_BINARY"),
              {QStringLiteral("dbtype=Sqlite"), QStringLiteral("sqlite_database=") + Database,
               QStringLiteral("session=") + path,
               QStringLiteral("logfile=") + Files.File(QStringLiteral("run.log"))});
    ASSERT_TRUE(run.waitForFinished(120000));
    // 1: a file was only partly imported (its rejected row).
    EXPECT_EQ(run.exitCode(), 1) << ReadFileBytes(Files.File(QStringLiteral("run.log"))).constData();
    EXPECT_EQ(Rows(query), expected);
    accounted();
}

}  // namespace
