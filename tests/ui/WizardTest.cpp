// The import wizards on a SQLite file: the frame (steps, pages, Back, binding by name,
// loading without change handlers), the text file page (detection, the user's settings,
// the preview, the checks of file and delimiter) and the closing rules.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "TestSupport.h"
#include "UConvertSession.h"
#include "UConvertSessionFormMapper.h"
#include "UConvertSessionViewConfiguration.h"
#include "UConvertWizardDlg.h"
#include "UDBObjectFactory.h"
#include "UDataConvertController.h"
#include "UFileNameEdit.h"
#include "URunningGuard.h"
#include "USourceSetOptions.h"
#include "USummaryDlg.h"
#include "UTavrine2.h"
#include "UTxtParseView.h"
#include "UTxtSourceOptions.h"
#include "UTxtSourceUIPackage.h"
#include "UUniConnection.h"
#include "UWizardDlg.h"
#include "WizardTestSupport.h"

namespace {

class WizardTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        App();
        Database = Files.File(QStringLiteral("shop.db"));
        std::unique_ptr<TUniConnection> connection(
            TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        connection->Database = Database;
        connection->Connect();
        connection->ExecSQL(QStringLiteral("create table orders (id integer, item text)"));
        connection->Close();
        LogonSqliteFile(Database);
    }

    QWidget* Page(TConvertWizard& wizard, int index) { return wizard.Pages().at(index); }
    TFileNameEdit* DataFile(TConvertWizard& wizard) {
        return Find<TFileNameEdit>(Page(wizard, 0), QStringLiteral("edtDataFile"));
    }
    template <class T>
    T* OnSource(TConvertWizard& wizard, const char* name) {
        return Find<T>(Page(wizard, 0), QLatin1String(name));
    }
    TTxtSourceOptions* SourceOptions(TConvertWizard& wizard) {
        return dynamic_cast<TTxtSourceOptions*>(
            wizard.Session()->GetSourceSetOptions()->GetSourceOptions());
    }

    TTestDir Files;
    QString Database;
};

// --- the frame ---

TEST_F(WizardTest, PagesStepsAndTheFirstPageWithoutBack) {
    struct TCase {
        const char* ConvertType;
        QStringList Steps;
        const char* FirstPage;
    };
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
        for (const auto& step : wizard->Steps()) steps << step.first;
        EXPECT_EQ(steps, c.Steps);
        ASSERT_EQ(int(wizard->Pages().size()), int(c.Steps.size()));
        EXPECT_EQ(wizard->CurrentPage()->objectName(), QLatin1String(c.FirstPage));
        EXPECT_EQ(wizard->Dialog()->windowTitle(), c.Steps.first());
        EXPECT_EQ(wizard->Dialog()->StepList()->count(), c.Steps.size());
        EXPECT_TRUE(wizard->Pages().front()->BackButton()->isHidden());
        for (size_t i = 1; i < wizard->Pages().size(); ++i)
            EXPECT_FALSE(wizard->Pages()[i]->BackButton()->isHidden()) << i;
    }
}

TEST_F(WizardTest, AMissingRequiredControlIsNamedWithItsPage) {
    TWizardDlg page;
    page.setObjectName(QStringLiteral("BarePage"));
    TTxtSourceUIPackage package;
    try {
        package.Bind(&page);
        FAIL() << "bound a page without controls";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Can not find 'edtFileData' in 'BarePage'");
    }
}

TEST_F(WizardTest, BackShowsTheSourcePageAsItWasLeft) {
    const QString file = Files.Write(QStringLiteral("orders.csv"), "id|item\n1|tea\n2|rice\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    ChooseFile(DataFile(*wizard), file);
    OnSource<QSpinBox>(*wizard, "edtStartRow")->setValue(2);
    ClickNext(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), wizard->DestPage())
        << Messages->Texts().join(" / ").toStdString();
    EXPECT_EQ(wizard->Dialog()->windowTitle(), "Target");
    ClickBack(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), Page(*wizard, 0));
    EXPECT_EQ(DataFile(*wizard)->text(), file);
    EXPECT_EQ(OnSource<QComboBox>(*wizard, "cbbDelimiter")->currentText(), "|");
    EXPECT_EQ(OnSource<QSpinBox>(*wizard, "edtStartRow")->value(), 2);
    EXPECT_TRUE(OnSource<QPlainTextEdit>(*wizard, "edtFileData")->toPlainText().contains("2|rice"));
}

// A saved session opens at its summary page with every page filled, and no change handler
// runs meanwhile (a handler would rebuild the map and lose the saved one).
TEST_F(WizardTest, LoadingASessionFiresNoChangeHandler) {
    const QString file = Files.Write(QStringLiteral("orders.csv"), "id,item\n1,tea\n2,rice\n");
    const QString path = Files.File(QStringLiteral("orders.ldr"));
    {
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
        ChooseFile(DataFile(*wizard), file);
        ClickNext(*wizard);
        ClickNext(*wizard);
        ASSERT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(wizard->SummaryPage()));
        wizard->ViewConfiguration()->Collect();
        wizard->Session()->Save(path);
    }
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromFile(path);
    T1To1Wizard wizard(std::move(options));
    wizard.Create();
    int changes = 0;
    for (TDataConvertController* controller :
         wizard.ViewConfiguration()->FormMapper()->Controllers()) {
        TDataConvertController::TChangeEvent inner = controller->OnChange;
        controller->OnChange = [&changes, inner](TDataConvertController* sender) {
            ++changes;
            if (inner) inner(sender);
        };
    }
    wizard.ShowSession(path);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(wizard.CurrentPage(), static_cast<TWizardDlg*>(wizard.SummaryPage()));
    EXPECT_EQ(Find<TFileNameEdit>(wizard.Pages().front(), "edtDataFile")->text(), file);
    EXPECT_EQ(MapRows(Find<QTableWidget>(wizard.DestPage(), "grdFields")),
              QStringList({"id->id", "item->item"}));
    // Back from the summary shows the destination page.
    ClickBack(wizard);
    EXPECT_EQ(wizard.CurrentPage(), wizard.DestPage());
}

// --- the text file page ---

TEST_F(WizardTest, ASemicolonFileAfterACommaFileIsDetectedWithItsHeader) {
    const QString comma = Files.Write(QStringLiteral("a.csv"), "1,tea\n2,rice\n");
    const QString semicolon =
        Files.Write(QStringLiteral("b.csv"), "ORDER_ID;ITEM_NAME\n1;tea\n2;rice\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    ChooseFile(DataFile(*wizard), comma);
    EXPECT_EQ(OnSource<QComboBox>(*wizard, "cbbDelimiter")->currentText(), ",");
    EXPECT_FALSE(OnSource<QCheckBox>(*wizard, "chkHeader")->isChecked());
    ChooseFile(DataFile(*wizard), semicolon);
    EXPECT_EQ(OnSource<QComboBox>(*wizard, "cbbDelimiter")->currentText(), ";");
    EXPECT_TRUE(OnSource<QCheckBox>(*wizard, "chkHeader")->isChecked());
    EXPECT_TRUE(OnSource<QLabel>(*wizard, "lblFileSize")->text().startsWith("File Size: "));
    // The sample grid shows the file as these settings read it.
    auto* sample = OnSource<QTableWidget>(*wizard, "grdData");
    EXPECT_EQ(HeaderTexts(sample), QStringList({"#", "ORDER_ID", "ITEM_NAME"}));
    ASSERT_EQ(sample->rowCount(), 2);
    EXPECT_EQ(sample->item(1, 2)->text(), "rice");
}

TEST_F(WizardTest, ADelimiterSetByHandSurvivesTogglingTheHeader) {
    const QString file = Files.Write(QStringLiteral("a.csv"), "id,name|x\n1,tea|y\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    ChooseFile(DataFile(*wizard), file);
    auto* delimiter = OnSource<QComboBox>(*wizard, "cbbDelimiter");
    ASSERT_EQ(delimiter->currentText(), ",");
    delimiter->setEditText(QStringLiteral("|"));
    auto* header = OnSource<QCheckBox>(*wizard, "chkHeader");
    header->click();
    EXPECT_EQ(delimiter->currentText(), "|");
    header->click();
    EXPECT_EQ(delimiter->currentText(), "|");
    wizard->ViewConfiguration()->Collect();
    EXPECT_EQ(SourceOptions(*wizard)->ParseOptions->Delimiter, u'|');
}

TEST_F(WizardTest, AMissingFileIsToldAndNextStaysWithTheFocusOnTheFile) {
    const QString missing = Files.File(QStringLiteral("nothing.csv"));
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    TypeFileName(DataFile(*wizard), missing);
    EXPECT_EQ(Messages->Last(), QStringLiteral("File ") + missing + QStringLiteral(" not exists."));
    Messages->Clear();
    Page(*wizard, 1)->setFocus();
    ClickNext(*wizard);
    EXPECT_EQ(Messages->Texts(),
              QStringList{QStringLiteral("File ") + missing + QStringLiteral(" not exists.")});
    EXPECT_EQ(wizard->CurrentPage(), Page(*wizard, 0));
    EXPECT_EQ(wizard->Dialog()->focusWidget(), DataFile(*wizard));
}

TEST_F(WizardTest, UnicodeBigEndianFilesPreviewReadably) {
    struct TCase {
        const char* File;
        const char* Encoding;
    };
    for (const TCase& c : {TCase{"mixed_breaks_utf16be_bom.txt", "Auto Detect"},
                           TCase{"mixed_breaks_utf16be.txt", "Unicode Big Endian"}}) {
        SCOPED_TRACE(c.File);
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
        ChooseFile(DataFile(*wizard), TestDataFile(TEST_DATA_DIR "/../../text/data", c.File));
        auto* encoding = OnSource<QComboBox>(*wizard, "cbbEncoding");
        encoding->setCurrentIndex(encoding->findText(QLatin1String(c.Encoding)));
        const QString preview = OnSource<QPlainTextEdit>(*wizard, "edtFileData")->toPlainText();
        EXPECT_TRUE(preview.startsWith(QStringLiteral("id,name\n1,h\u00e9llo w\u00f6rld \u20ac")))
            << preview.left(40).toStdString();
    }
}

TEST_F(WizardTest, ASavedSessionsSettingsWinOverDetection) {
    const QString file =
        Files.Write(QStringLiteral("orders.csv"), "id,item|x\n1,tea|y\n2,rice|z\n");
    const QString path = Files.File(QStringLiteral("orders.ldr"));
    {
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
        TTxtSourceOptions* source = SourceOptions(*wizard);
        source->SetFileName(file);
        source->FileChoice->FileName = file;
        source->ParseOptions->EncodingName = QStringLiteral("UTF-8");
        source->ParseOptions->StartRow = 2;
        source->ParseOptions->Delimiter = u'|';
        source->ParseOptions->QuoteChar = u'\'';
        source->ParseOptions->HasHeader = false;
        wizard->Session()->Save(path);
    }
    std::unique_ptr<TConvertWizard> wizard = ShowWizardOnSession(path);
    ClickBack(*wizard);
    ClickBack(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), Page(*wizard, 0));
    auto* delimiter = OnSource<QComboBox>(*wizard, "cbbDelimiter");
    EXPECT_EQ(delimiter->currentText(), "|");
    EXPECT_EQ(OnSource<QComboBox>(*wizard, "cbbQuote")->currentText(), "'");
    EXPECT_EQ(OnSource<QComboBox>(*wizard, "cbbEncoding")->currentText(), "UTF-8");
    EXPECT_EQ(OnSource<QSpinBox>(*wizard, "edtStartRow")->value(), 2);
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
    const QString file = Files.Write(QStringLiteral("a.csv"), "1,tea\n2,rice\n");
    struct TCase {
        const char* Typed;
        const char* Shown;  // null: refused
        char16_t Delimiter;
    };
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
        const int items = delimiter->count();
        Messages->Clear();
        Messages->TextAnswers.push_back(QLatin1String(c.Typed));
        Click(Page(*wizard, 0), QStringLiteral("btnDelimiterCustom"));
        wizard->ViewConfiguration()->Collect();
        if (!c.Shown) {
            EXPECT_EQ(Messages->Last(),
                      TTxtParseView::InvalidDelimiterMessage(QLatin1String(c.Typed)));
            EXPECT_EQ(delimiter->count(), items);
            EXPECT_EQ(delimiter->currentText(), ",");
            EXPECT_EQ(SourceOptions(*wizard)->ParseOptions->Delimiter, u',');
            continue;
        }
        EXPECT_EQ(delimiter->currentText(), QLatin1String(c.Shown));
        EXPECT_EQ(SourceOptions(*wizard)->ParseOptions->Delimiter, c.Delimiter);
        // Chosen again, it is not listed twice.
        const int listed = delimiter->count();
        Messages->TextAnswers.push_back(QLatin1String(c.Typed));
        Click(Page(*wizard, 0), QStringLiteral("btnDelimiterCustom"));
        EXPECT_EQ(delimiter->count(), listed);
        EXPECT_LE(listed, items + 1);
    }
}

TEST_F(WizardTest, ATypedDelimiterIsCheckedOnNext) {
    const QString file = Files.Write(QStringLiteral("a.csv"), "1\t tea\n2\trice\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    ChooseFile(DataFile(*wizard), file);
    auto* delimiter = OnSource<QComboBox>(*wizard, "cbbDelimiter");
    delimiter->setEditText(QStringLiteral("xy"));
    ClickNext(*wizard);
    EXPECT_EQ(Messages->Last(), TTxtParseView::InvalidDelimiterMessage(QStringLiteral("xy")));
    EXPECT_EQ(wizard->CurrentPage(), Page(*wizard, 0));
    delimiter->setEditText(QStringLiteral("tab"));
    ClickNext(*wizard);
    EXPECT_EQ(wizard->CurrentPage(), wizard->DestPage());
    EXPECT_EQ(SourceOptions(*wizard)->ParseOptions->Delimiter, 9);
}

// An empty file gives a preview of no lines; the start row stays 1 (a start row of 0
// used to be saved).
TEST_F(WizardTest, AnEmptyFileKeepsStartRowOne) {
    const QString file = Files.Write(QStringLiteral("empty.csv"), "");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    ChooseFile(DataFile(*wizard), file);
    EXPECT_EQ(Messages->Last(), QStringLiteral("File ") + file + QStringLiteral(" is empty."));
    auto* startRow = OnSource<QSpinBox>(*wizard, "edtStartRow");
    EXPECT_EQ(startRow->maximum(), 1);
    EXPECT_EQ(startRow->value(), 1);
    wizard->ViewConfiguration()->Collect();
    EXPECT_EQ(SourceOptions(*wizard)->ParseOptions->StartRow, 1);
}

TEST_F(WizardTest, ThePreviewLimitsLinesAndWhatALineShows) {
    QByteArray lines;
    for (int i = 1; i <= 30; ++i) lines += "row," + QByteArray::number(i) + "\n";
    const QString thirty = Files.Write(QStringLiteral("thirty.csv"), lines);
    // No line break at all: one line of 3 MB.
    const QString flat = Files.Write(QStringLiteral("flat.csv"), QByteArray(3 << 20, 'a'));
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    ChooseFile(DataFile(*wizard), thirty);
    EXPECT_EQ(OnSource<QSpinBox>(*wizard, "edtStartRow")->maximum(), 30);
    ChooseFile(DataFile(*wizard), flat);
    const QString preview = OnSource<QPlainTextEdit>(*wizard, "edtFileData")->toPlainText();
    EXPECT_LE(preview.size(), TTxtParseView::PreviewLineChars + 2);
    EXPECT_TRUE(preview.startsWith(QStringLiteral("aaaa")));
}

}  // namespace
