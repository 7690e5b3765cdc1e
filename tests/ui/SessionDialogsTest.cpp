// Saving a session from the execution page, the rows selection and log file of the
// summary page, and the batch file dialog's checks (on a SQLite file).
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>

#include "app/UConvertApp.h"
#include "app/ULogonBatchFileCreator.h"
#include "app/UTavrine2.h"
#include "base/UAppFolders.h"
#include "base/UIniFile.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "session/UConvertSession.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/WizardTestSupport.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/wizard/execution/UConvertDlg.h"
#include "ui/wizard/execution/USummaryDlg.h"
#include "ui/wizard/frame/UConvertWizardDlg.h"
#include "ui/wizard/frame/UWizardDlg.h"

namespace {

// The user's home (and so the documents folder) inside the test's folder while it lives.
class THomeInside {
public:
    explicit THomeInside(const QString& home)
        : FHome(qgetenv("HOME")), FConfig(qgetenv("XDG_CONFIG_HOME")) {
        QDir().mkpath(home);
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    }
    ~THomeInside() {
        qputenv("HOME", FHome);
        if (FConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", FConfig);
    }

private:
    QByteArray FHome;
    QByteArray FConfig;
};

class SessionDialogsTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        App();
        const QString database = Files.File(QStringLiteral("shop.db"));
        std::unique_ptr<TUniConnection> connection(
            TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        connection->Database = database;
        connection->Connect();
        connection->ExecSQL(QStringLiteral("create table orders (id integer, item text)"));
        connection->Close();
        LogonSqliteFile(database);
        Source = Files.Write(QStringLiteral("orders.csv"), "id,item\n1,tea\n2,rice\n");
    }

    std::unique_ptr<TConvertWizard> AtSummary() {
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
        ChooseFile(Find<TFileNameEdit>(wizard->Pages().front(), "edtDataFile"), Source);
        ClickNext(*wizard);
        PickItem(Find<QComboBox>(wizard->DestPage(), "cbbDestTable"), QStringLiteral("orders"));
        ClickNext(*wizard);
        EXPECT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(wizard->SummaryPage()));
        return wizard;
    }
    template <class T>
    static T* OnSummary(TConvertWizard& wizard, const char* name) {
        return Find<T>(wizard.SummaryPage(), QLatin1String(name));
    }
    // "Save Session" of the execution page, the dialog answered with the name and OK.
    static void SaveAs(TConvertWizard& wizard, const QString& name) {
        TModalAnswers answers;
        answers.Then(QStringLiteral("SessionSaveDlg"), [name](QDialog* dialog) {
            TypeInto(dialog, QStringLiteral("edtSessionFile"), name);
            Click(dialog, QStringLiteral("btnOK"));
        });
        Click(wizard.ExecutePage(), QStringLiteral("btnSaveSession"));
    }

    TTestDir Files;
    QString Source;
};

// A bare name goes into the documents folder with blanks as "_", and the user is told
// where; an empty one is refused with the focus on the field; the first save keeps no
// backup (there was no file), saving again keeps the first version as ".bak".
TEST_F(SessionDialogsTest, SaveSessionProposesTheDocumentsFolderAndKeepsABackup) {
    THomeInside home(Files.File(QStringLiteral("home")));
    const QString expected = GetDocumentsTavrineFolder() + QStringLiteral("my_job.ldr");
    ASSERT_TRUE(expected.startsWith(Files.Path()));
    std::unique_ptr<TConvertWizard> wizard = AtSummary();
    OnSummary<QSpinBox>(*wizard, "edtErrorsToAllow")->setValue(7);
    ClickNext(*wizard);
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("SessionSaveDlg"), [&](QDialog* dialog) {
            auto* file = Find<TFileNameEdit>(dialog, QStringLiteral("edtSessionFile"));
            EXPECT_TRUE(Find<QLabel>(dialog, QStringLiteral("lblSessionTitle"))
                            ->text()
                            .startsWith("Save Session (From : "));
            file->clear();
            Click(dialog, QStringLiteral("btnOK"));
            EXPECT_EQ(Messages->Last(), "Please choose/enter Sessoin file.");
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->focusWidget(), file);
            TypeInto(dialog, QStringLiteral("edtSessionFile"), QStringLiteral("my job"));
            Click(dialog, QStringLiteral("btnOK"));
        });
        Click(wizard->ExecutePage(), QStringLiteral("btnSaveSession"));
    }
    ASSERT_TRUE(QFileInfo::exists(expected));
    EXPECT_EQ(wizard->Session()->FileName, expected);
    EXPECT_EQ(TIniFile(expected).ReadString("Load", "ErrorsToAllow", ""), "7");
    EXPECT_EQ(Messages->Last(), QStringLiteral("Session saved as \"") + expected + u'"');
    EXPECT_FALSE(QFileInfo::exists(expected + ".bak"));

    // The second save proposes the same file; the first version goes to ".bak".
    ClickBack(*wizard);
    OnSummary<QSpinBox>(*wizard, "edtErrorsToAllow")->setValue(9);
    ClickNext(*wizard);
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("SessionSaveDlg"), [&](QDialog* dialog) {
            EXPECT_EQ(Find<TFileNameEdit>(dialog, QStringLiteral("edtSessionFile"))->text(),
                      expected);
            Click(dialog, QStringLiteral("btnOK"));
        });
        Click(wizard->ExecutePage(), QStringLiteral("btnSaveSession"));
    }
    EXPECT_EQ(TIniFile(expected).ReadString("Load", "ErrorsToAllow", ""), "9");
    EXPECT_EQ(TIniFile(expected + ".bak").ReadString("Load", "ErrorsToAllow", ""), "7");
}

// "Part" with 100 rows and 5 skipped, saved and loaded again: the three controls show
// with those values.
TEST_F(SessionDialogsTest, PartOfTheRowsLoadsWithItsControlsAndValues) {
    std::unique_ptr<TConvertWizard> wizard = AtSummary();
    EXPECT_FALSE(OnSummary<QSpinBox>(*wizard, "edtConvertRows")->isVisible());
    PickItem(OnSummary<QComboBox>(*wizard, "cbbConvertRows"), QStringLiteral("Part"));
    OnSummary<QSpinBox>(*wizard, "edtConvertRows")->setValue(100);
    OnSummary<QSpinBox>(*wizard, "edtSkipRows")->setValue(5);
    ClickNext(*wizard);
    const QString path = Files.File(QStringLiteral("part.ldr"));
    SaveAs(*wizard, path);
    wizard.reset();

    std::unique_ptr<TConvertWizard> loaded = ShowWizardOnSession(path);
    ASSERT_EQ(loaded->CurrentPage(), static_cast<TWizardDlg*>(loaded->SummaryPage()));
    EXPECT_EQ(OnSummary<QComboBox>(*loaded, "cbbConvertRows")->currentText(), "Part");
    for (const char* name : {"edtConvertRows", "edtSkipRows", "lblSkipRows"})
        EXPECT_TRUE(OnSummary<QWidget>(*loaded, name)->isVisible()) << name;
    EXPECT_EQ(OnSummary<QSpinBox>(*loaded, "edtConvertRows")->value(), 100);
    EXPECT_EQ(OnSummary<QSpinBox>(*loaded, "edtSkipRows")->value(), 5);
}

// The log file: an existing one keeps its lines when chosen (it is only opened for
// appending), and neither the log file nor the session file may be the other.
TEST_F(SessionDialogsTest, TheLogFileIsNeverTheSessionFileAndKeepsItsLines) {
    std::unique_ptr<TConvertWizard> wizard = AtSummary();
    auto* log = OnSummary<TFileNameEdit>(*wizard, "edtLogFile");
    EXPECT_EQ(log->text(), GetTavrineDataFolder() +
                               QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                               QStringLiteral(".log"));
    const QString old = Files.Write(QStringLiteral("old.log"), "earlier run\r\n");
    ChooseFile(log, old);
    EXPECT_EQ(log->text(), old);
    EXPECT_EQ(ReadFileBytes(old), "earlier run\r\n");

    // The session file may not be the log file ...
    ClickNext(*wizard);
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("SessionSaveDlg"), [&](QDialog* dialog) {
            TypeInto(dialog, QStringLiteral("edtSessionFile"),
                     Files.Path() + QStringLiteral("/./old.log"));
            Click(dialog, QStringLiteral("btnOK"));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(Messages->Last(),
                      QStringLiteral("The session file can not be the log file \"") + Files.Path() +
                          QStringLiteral("/./old.log\", please "
                                         "select another file."));
            TypeInto(dialog, QStringLiteral("edtSessionFile"), Files.File("job.ldr"));
            Click(dialog, QStringLiteral("btnOK"));
        });
        Click(wizard->ExecutePage(), QStringLiteral("btnSaveSession"));
    }
    EXPECT_EQ(ReadFileBytes(old).left(13), "earlier run\r\n");
    // ... nor the log file the session file.
    ClickBack(*wizard);
    ChooseFile(log, Files.File("job.ldr"));
    EXPECT_EQ(log->text(), "");
    EXPECT_EQ(Messages->Last(), QStringLiteral("The log file can not be the session file \"") +
                                    Files.File("job.ldr") +
                                    QStringLiteral("\", please select another file."));
    EXPECT_TRUE(TIniFile(Files.File("job.ldr")).ReadString("Load", "ConvertType", "").size() > 0);
}

// A refused check in the batch file dialog keeps it open with the input and the focus on
// the field; equal files are refused whatever way they are written.
TEST_F(SessionDialogsTest, TheBatchFileDialogStaysOpenOnARefusedCheck) {
    TLogonBatchFileCreator* creator = TConvertApp::ConvertApp()->BatchFileCreator();
    const QString session = Files.Write(QStringLiteral("daily.ldr"), "[Load]\r\n");
    QFile::link(session, Files.File(QStringLiteral("link.ldr")));
    const struct {
        const char* Session;
        const char* Log;
        const char* Batch;
        const char* Message;
        const char* Focus;
    } cases[] = {
        {"", "", "", "Please enter sessoin file name.", "edtSessionFile"},
        {"daily.ldr", "", "", "Please enter log file name.", "edtLogFile"},
        {"daily.ldr", "daily.log", "sub/../daily.ldr",
         "The batch file can not be the session file.", "edtBatchFile"},
        {"daily.ldr", "link.ldr", "daily.sh", "The log file can not be the session file.",
         "edtLogFile"},
        {"daily.ldr", "daily.sh", "./daily.sh", "The log file can not be the batch file.",
         "edtLogFile"},
    };
    QDir().mkpath(Files.File(QStringLiteral("sub")));
    const auto path = [&](const char* name) {
        return *name ? Files.Path() + u'/' + QLatin1String(name) : QString();
    };
    TModalAnswers answers;
    answers.Then(QStringLiteral("LogonBatchFileCreateDlg"), [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Create Batch File");
        // The scheduled tasks are installed with the user interface.
        EXPECT_TRUE(Find<QWidget>(dialog, QStringLiteral("btnCreateAndSchedule"))->isEnabled());
        for (const auto& c : cases) {
            TypeInto(dialog, QStringLiteral("edtSessionFile"), path(c.Session));
            TypeInto(dialog, QStringLiteral("edtLogFile"), path(c.Log));
            TypeInto(dialog, QStringLiteral("edtBatchFile"), path(c.Batch));
            Click(dialog, QStringLiteral("btnOK"));
            EXPECT_TRUE(dialog->isVisible()) << c.Message;
            EXPECT_EQ(Messages->Last(), c.Message);
            EXPECT_EQ(dialog->focusWidget()->objectName(), c.Focus) << c.Message;
            EXPECT_EQ(Find<TFileNameEdit>(dialog, QStringLiteral("edtBatchFile"))->text(),
                      path(c.Batch));
        }
        dialog->reject();
    });
    creator->ShowDialog();
    EXPECT_EQ(ReadFileBytes(session), "[Load]\r\n");
    EXPECT_FALSE(QFileInfo::exists(Files.File(QStringLiteral("daily.sh"))));
}

}  // namespace
