// The logon dialogs and the object tree against the PostgreSQL test server: the DB2 kind
// (pointed at it as the other integration tests do), the PostgreSQL kind through the kind
// choice, and the SSH tunnel of the test sshd.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include "app/ULogonBatchFileCreator.h"
#include "app/UTavrine2.h"
#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/ULogonOption.h"
#include "db/USSHConnection.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/mainwindow/UMDIPager.h"
#include "ui/mainwindow/UMainForm.h"
#include "ui/query/UQueryResultModel.h"
#include "ui/query/USqlForm.h"

namespace {

// Looks through the direct children only and returns the first whose column-0 caption matches. A
// null item or no match gives nullptr, so nested calls such as Child(Child(root, "Tables (2)"),
// "orders") yield nullptr for a missing folder instead of crashing.
QTreeWidgetItem* Child(QTreeWidgetItem* item, const QString& caption) {
    for (int i = 0; item && i < item->childCount(); ++i)
        if (item->child(i)->text(0) == caption) return item->child(i);
    return nullptr;
}

// Gives the direct children's captions in tree order. A null item gives an empty list, so a
// missing folder makes the comparison fail rather than crash.
QStringList Children(QTreeWidgetItem* item) {
    QStringList names;
    for (int i = 0; item && i < item->childCount(); ++i) names << item->child(i)->text(0);
    return names;
}

// Empty psql output becomes an empty list, where split would give {""}. For example,
// "customers\norders" gives {"customers", "orders"}.
QStringList Lines(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// Each test gets two schemas on the PostgreSQL server. Full holds two tables and a view; Empty
// holds nothing. TearDown drops both again.
class LogonIT : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        // Runs before any schema work or App(). The DB2 logon of these tests then reaches the
        // PostgreSQL test server.
        PointDb2AtTestServer();
        // ctest runs the cases at the same time: each process has its own two schemas.
        Full = UniqueName(QStringLiteral("ui_full"));
        // UniqueName gives each process its own pair of names. Parallel cases never drop each
        // other's schemas.
        Empty = UniqueName(QStringLiteral("ui_empty"));
        // Drops first so leftovers under the same names cannot break the create. The view keeps
        // the rows with id > 1, so it holds 2 of the 3 orders ("rice", "salt"). The tests below
        // count on that.
        TPgTestServer::Psql(
            QStringLiteral("drop schema if exists %1 cascade; drop schema if exists %2 cascade;"
                           "create schema %1; create schema %2;"
                           "create table %1.orders (id integer primary key, item text);"
                           "create table %1.customers (id integer, name text);"
                           "insert into %1.orders values (1, 'tea'), (2, 'rice'), (3, 'salt');"
                           "create view %1.big_orders as select * from %1.orders where id > 1")
                .arg(Full, Empty));
        // Called only once the schemas exist, so the server already lists them.
        App();
    }
    // gtest calls TearDown even after a failed ASSERT, so the schemas are dropped either way. "if
    // exists" keeps a half-done SetUp from failing here.
    void TearDown() override {
        TUiTest::TearDown();
        TPgTestServer::Psql(
            QStringLiteral("drop schema if exists %1 cascade; drop schema if exists %2 cascade")
                .arg(Full, Empty));
    }

    // Each pair is an edit's object name and the text typed into it. Passing a password such as
    // "wrong" gives the same logon with only the password changed.
    QList<QPair<QString, QString>> Db2Fields(const QString& password = TPgTestServer::Password()) {
        return {{QStringLiteral("edtHostname"), TPgTestServer::Host()},
                {QStringLiteral("edtPort"), QString::number(TPgTestServer::Port())},
                {QStringLiteral("edtServer"), TPgTestServer::Database()},
                {QStringLiteral("edtUsername"), TPgTestServer::User()},
                {QStringLiteral("edtPassword"), password}};
    }

    // Logs on through the DB2 dialog; the start dialog is closed.
    void Logon(TMainForm& form) {
        // The answers are taken in queue order: the DB2 logon dialog filled and connected, then
        // the start dialog rejected. form.show() is what brings the logon dialog up.
        TModalAnswers answers;
        AnswerLogon(answers, QStringLiteral("DB2"), Db2Fields());
        answers.ThenReject(QStringLiteral("StartTaskDlg"));
        form.show();
        ASSERT_TRUE(answers.WaitUntilAnswered());
        QTest::qWait(50);
    }

    // ASSERT in a void helper only returns from it, so the calling test goes on with the old
    // schema and fails on its own checks.
    void PickSchema(TMainForm& form, const QString& schema) {
        auto* box = Find<QComboBox>(&form, QStringLiteral("cbbSchema"));
        const int index = box->findText(schema);
        ASSERT_GE(index, 0) << schema.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices. Emitting
        // it by hand runs the form's schema switch.
        Q_EMIT box->activated(index);
    }

    // Returns one kind of object ("BASE TABLE" or "VIEW") of a schema, sorted by name. The tree's
    // folders are compared with it, so they must list their children in the same order.
    QStringList Catalogue(const QString& schema, const char* type) {
        return Lines(TPgTestServer::Psql(
            QStringLiteral(
                "select table_name from information_schema.tables where table_schema = '%1' "
                "and table_type = '%2' order by table_name")
                .arg(schema, QLatin1String(type))));
    }

    // Set anew in each SetUp and used by TearDown to drop the same two schemas.
    QString Full;
    QString Empty;
};

// The DB2 dialog: each missing input is named with the focus on it, a wrong password
// leaves the dialog open with "Cannot Connect.", the right one connects and is remembered
// (its password enciphered, the store readable by its owner only).
TEST_F(LogonIT, Db2DialogValidatesConnectsAndRemembersTheLogon) {
    TMainForm form;
    TModalAnswers answers;
    // Runs while the DB2 dialog is modal. Every check below happens before the dialog closes.
    answers.Then(QStringLiteral("DB2LogonForm"), [this](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Logon - Tavrine2");
        EXPECT_EQ(Find<QLabel>(dialog, QStringLiteral("lblConnect"))->text(), "Not Connected.");
        EXPECT_EQ(Find<QComboBox>(dialog, QStringLiteral("cbbRecentDatabases"))->count(), 0);
        EXPECT_EQ(Find<QLineEdit>(dialog, QStringLiteral("edtPort"))->text(), "50000");
        EXPECT_EQ(Find<QComboBox>(dialog, QStringLiteral("edtServer"))->currentText(), "sample");
        EXPECT_TRUE(Find<QRadioButton>(dialog, QStringLiteral("rbTCPIP"))->isChecked());
        // Each case refills every field, clears one, and expects the message naming it, with the
        // focus moved to that edit.
        const struct {
            const char* Cleared;
            const char* Message;
        } cases[] = {{"edtHostname", "Please input Hostname."},
                     {"edtPort", "Please input Port."},
                     {"edtServer", "Please input Database."},
                     {"edtUsername", "Please input Username."},
                     {"edtPassword", "Please input edtPassword."}};
        for (const auto& check : cases) {
            // Refilling first leaves exactly one empty field per round. Otherwise the field
            // cleared in an earlier round would be reported instead.
            for (const auto& [name, text] : Db2Fields()) TypeInto(dialog, name, text);
            TypeInto(dialog, QLatin1String(check.Cleared), QString());
            Click(dialog, QStringLiteral("btnConnect"));
            EXPECT_EQ(Messages->Last(), check.Message);
            ASSERT_TRUE(dialog->focusWidget());
            EXPECT_EQ(dialog->focusWidget()->objectName(), check.Cleared);
        }
        // "Standard" needs no host name: the host name and port are hidden.
        Click(dialog, QStringLiteral("rbStandard"));
        // isVisibleTo is used because it does not depend on whether the dialog itself is mapped on
        // screen.
        EXPECT_FALSE(Find<QWidget>(dialog, QStringLiteral("edtHostname"))->isVisibleTo(dialog));
        Click(dialog, QStringLiteral("rbTCPIP"));
        EXPECT_TRUE(Find<QWidget>(dialog, QStringLiteral("edtHostname"))->isVisibleTo(dialog));

        for (const auto& [name, text] : Db2Fields(QStringLiteral("wrong")))
            TypeInto(dialog, name, text);
        // Cleared so the failed connect's messages can be counted: exactly one entry, of kind
        // "error".
        Messages->Clear();
        Click(dialog, QStringLiteral("btnConnect"));
        auto* status = Find<QLabel>(dialog, QStringLiteral("lblConnect"));
        EXPECT_EQ(status->text(), "Cannot Connect.");
        // Dark red for the failure; 0, 0x80, 0 green follows on success.
        EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(0xc0, 0, 0));
        ASSERT_EQ(Messages->Entries.size(), 1);
        EXPECT_EQ(Messages->Entries.first().Kind, "error");
        EXPECT_TRUE(dialog->isVisible());
        SaveWindowPicture(dialog, QStringLiteral("logon-dialog-db2"));

        // Only the password is retyped; the other fields keep the values typed in the loop above.
        TypeInto(dialog, QStringLiteral("edtPassword"), TPgTestServer::Password());
        // With this checked the password is stored, which is checked below.
        Find<QCheckBox>(dialog, QStringLiteral("chkSavePassword"))->setChecked(true);
        Click(dialog, QStringLiteral("btnConnect"));
        EXPECT_EQ(status->text(), "Connected.");
        EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
    });
    answers.ThenReject(QStringLiteral("StartTaskDlg"));
    form.show();
    // Fails the test if any queued dialog never appeared.
    ASSERT_TRUE(answers.WaitUntilAnswered());
    QTest::qWait(50);

    // The remembered entry has the form user@host:port:database, for example "u@h:5432:db". It is
    // both the single list entry and LastServer.
    const QString entry = TPgTestServer::User() + u'@' + TPgTestServer::Host() + u':' +
                          QString::number(TPgTestServer::Port()) + u':' + TPgTestServer::Database();
    EXPECT_EQ(LogonEntries(QStringLiteral("Software\\Quorvane\\DB2List")), QStringList{entry});
    auto store = OpenLogonListSettings(QStringLiteral("Software\\Quorvane\\DB2List"));
    EXPECT_EQ(store->value(QStringLiteral("LastServer")).toString(), entry);
    // The password lives under the encoded entry name. It must be present but must differ from the
    // typed text.
    const QString stored =
        store->value(EncodeLogonEntryName(entry) + QStringLiteral("/Password")).toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, TPgTestServer::Password());
    // Owner read and write must be set, and every group and other bit must be clear.
    const QFile::Permissions mode = QFile::permissions(store->fileName());
    EXPECT_TRUE(mode.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(mode &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    // Logged on: the caption, the commands, the schemas of the server.
    EXPECT_EQ(form.windowTitle(), "Tavrine2");
    EXPECT_FALSE(Find<QAction>(&form, QStringLiteral("actLogon"))->isEnabled());
    EXPECT_TRUE(Find<QAction>(&form, QStringLiteral("actLogoff"))->isEnabled());
    auto* box = Find<QComboBox>(&form, QStringLiteral("cbbSchema"));
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_GE(box->findText(Full), 0);
    EXPECT_GE(box->findText(Empty), 0);

    // A schema: its tables and views as the catalogue lists them; an empty schema: both
    // categories empty, the root expanded.
    QTreeWidget* tree = Find<QTreeWidget>(&form, QStringLiteral("tvDatabase"));
    // Before a schema is picked, the root is captioned with the database name.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), TPgTestServer::Database());
    PickSchema(form, Full);
    // Read after the pick, and its caption is now the schema.
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), Full);
    EXPECT_EQ(App()->DestDBObjectFactory()->GetDictionary()->SelectedSchema, Full);
    // The counts in the captions come from the schema: orders and customers give 2, big_orders
    // gives 1.
    ASSERT_EQ(Children(root), (QStringList{"Tables (2)", "Views (1)"}));
    EXPECT_EQ(Children(Child(root, QStringLiteral("Tables (2)"))), Catalogue(Full, "BASE TABLE"));
    EXPECT_EQ(Children(Child(root, QStringLiteral("Views (1)"))), Catalogue(Full, "VIEW"));
    Child(root, QStringLiteral("Tables (2)"))->setExpanded(true);
    Child(root, QStringLiteral("Views (1)"))->setExpanded(true);
    // The selection and the open tab are only there for the screenshot taken below.
    tree->setCurrentItem(
        Child(Child(root, QStringLiteral("Tables (2)")), QStringLiteral("orders")));
    form.OpenQueryWindow(
        QStringLiteral(" select * from \"") + Full + QStringLiteral("\".\"orders\""),
        QStringLiteral("select * from \"") + Full + QStringLiteral("\".\"orders\""), true);
    QTest::qWait(50);
    SaveWindowPicture(&form, QStringLiteral("main-window-after-logon"));

    // The empty schema still shows both folders, each with a count of 0.
    PickSchema(form, Empty);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), Empty);
    EXPECT_EQ(Children(tree->topLevelItem(0)), (QStringList{"Tables (0)", "Views (0)"}));
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
}

// On the server: a view's data in a tab, Drop Table with OK removes the table from the
// catalogue.
TEST_F(LogonIT, ViewDataAndDropTableOnTheServer) {
    TMainForm form;
    Logon(form);
    PickSchema(form, Full);
    QTreeWidget* tree = Find<QTreeWidget>(&form, QStringLiteral("tvDatabase"));
    QTreeWidgetItem* root = tree->topLevelItem(0);

    QTreeWidgetItem* view =
        Child(Child(root, QStringLiteral("Views (1)")), QStringLiteral("big_orders"));
    ASSERT_TRUE(view);
    tree->setCurrentItem(view);
    // Emitted directly rather than clicked, so no item geometry is needed.
    Q_EMIT tree->itemDoubleClicked(view, 0);
    ASSERT_EQ(form.Pager()->Count(), 1);
    const QString select =
        QStringLiteral("select * from \"") + Full + QStringLiteral("\".\"big_orders\"");
    // The caption is the generated select with one leading blank.
    EXPECT_EQ(form.Pager()->Captions(), QStringList{u' ' + select});
    auto* data = qobject_cast<TSqlForm*>(form.ChildArea()->activeSubWindow()->widget());
    ASSERT_TRUE(data);
    data->WaitForRun();  // the statement runs on the tab's own thread
    ASSERT_TRUE(data->Result()) << data->MessageText().toStdString();
    // The view keeps ids 2 and 3, so there are 2 rows, and row 0's second column is "rice".
    EXPECT_EQ(data->Result()->rowCount(), 2);
    EXPECT_EQ(data->Result()->data(data->Result()->index(0, 1), Qt::DisplayRole).toString(),
              "rice");

    tree->setCurrentItem(
        Child(Child(root, QStringLiteral("Tables (2)")), QStringLiteral("customers")));
    // The one queued answer is OK to the drop question.
    Messages->Answers = {true};
    Find<QAction>(&form, QStringLiteral("actDropTable"))->trigger();
    EXPECT_EQ(Messages->Last(), "Drop table customers?");
    // The catalogue is read straight from the server. The folder caption now counts 1, so it is
    // looked up under "Tables (1)".
    EXPECT_EQ(Catalogue(Full, "BASE TABLE"), QStringList{"orders"});
    EXPECT_EQ(Children(Child(root, QStringLiteral("Tables (1)"))), QStringList{"orders"});
}

// The kind choice: the DB2 dialog gives way to the PostgreSQL one, whose logon is
// remembered under its kind; the next logon opens that kind's dialog with it.
TEST_F(LogonIT, PostgresThroughTheKindChoice) {
    TMainForm form;
    {
        TModalAnswers answers;
        // "Postgres" makes AnswerLogon choose that kind before filling the same fields the DB2
        // logon uses.
        AnswerLogon(answers, QStringLiteral("Postgres"),
                    {{QStringLiteral("edtHostname"), TPgTestServer::Host()},
                     {QStringLiteral("edtPort"), QString::number(TPgTestServer::Port())},
                     {QStringLiteral("edtServer"), TPgTestServer::Database()},
                     {QStringLiteral("edtUsername"), TPgTestServer::User()},
                     {QStringLiteral("edtPassword"), TPgTestServer::Password()}});
        answers.ThenReject(QStringLiteral("StartTaskDlg"));
        form.show();
        ASSERT_TRUE(answers.WaitUntilAnswered());
        QTest::qWait(50);
    }
    EXPECT_EQ(App()->DestDBObjectFactory()->GetKind(), "Postgres");
    // The batch file creator holds the same destination logon option as the application.
    EXPECT_EQ(App()->BatchFileCreator()->DestLogonOption(), App()->GetDestLogonOption());
    EXPECT_EQ(Find<QComboBox>(&form, QStringLiteral("cbbSchema"))->currentText(), "public");
    // The PostgreSQL logon is remembered under its own list, not under DB2List.
    EXPECT_EQ(LogonEntries(QStringLiteral("Software\\Quorvane\\PostgresList")).size(), 1);

    Find<QAction>(&form, QStringLiteral("actLogoff"))->trigger();
    TModalAnswers answers;
    // After the logoff, the next logon opens the PostgreSQL dialog directly, with the one
    // remembered entry and its user filled in.
    answers.Then(QStringLiteral("PostgresLogonForm"), [](QDialog* dialog) {
        EXPECT_EQ(Find<QComboBox>(dialog, QStringLiteral("cbbRecentDatabases"))->count(), 1);
        EXPECT_EQ(Find<QLineEdit>(dialog, QStringLiteral("edtUsername"))->text(),
                  TPgTestServer::User());
        SaveWindowPicture(dialog, QStringLiteral("logon-dialog-postgres"));
        // Rejecting leaves the form logged off, as the title check shows.
        dialog->reject();
    });
    Find<QAction>(&form, QStringLiteral("actLogon"))->trigger();
    EXPECT_EQ(form.windowTitle(), "Tavrine2 -- Not Logged On");
}

// Through the SSH tunnel of the test sshd, by password and then by key file: the unknown
// server key is asked about, with its fingerprint, the first time only.
TEST_F(LogonIT, SshTunnelAsksAboutAnUnknownServerKeyOnce) {
    // The sshd is not available on every machine, so the test is skipped there rather than failed.
    if (!TSshdTestServer::Available()) GTEST_SKIP() << "no test sshd here (needs root)";
    // The order matters. The password run accepts the unknown server key and is asked about it.
    // The key-file run after it expects no question, and, with the kind now remembered, opens the
    // PostgreSQL dialog directly.
    const struct {
        const char* Name;
        QString Password;
        QString KeyFile;
        bool Asked;
    } cases[] = {{"password", TSshdTestServer::Password(), QString(), true},
                 {"key file", QString(), TSshdTestServer::ClientKeyFile(), false}};
    for (const auto& tunnel : cases) {
        SCOPED_TRACE(tunnel.Name);
        TMainForm form;
        Messages->Clear();
        // The one queued answer accepts the okcancel question about the server key.
        Messages->Answers = {true};
        TModalAnswers answers;
        if (tunnel.Asked)  // the first logon of the test starts with the DB2 dialog
            answers.Then(QStringLiteral("DB2LogonForm"), [](QDialog* dialog) {
                ChooseLogonKind(dialog, QStringLiteral("Postgres"));
            });
        // Captures tunnel by reference, which stays valid because the answers are used within this
        // iteration. Each case leaves one of the SSH password and key file empty.
        answers.Then(QStringLiteral("PostgresLogonForm"), [&](QDialog* dialog) {
            for (const auto& [name, text] : QList<QPair<QString, QString>>{
                     {QStringLiteral("edtHostname"), TPgTestServer::Host()},
                     {QStringLiteral("edtPort"), QString::number(TPgTestServer::Port())},
                     {QStringLiteral("edtServer"), TPgTestServer::Database()},
                     {QStringLiteral("edtUsername"), TPgTestServer::User()},
                     {QStringLiteral("edtPassword"), TPgTestServer::Password()},
                     {QStringLiteral("edtSSHHost"), QStringLiteral("127.0.0.1")},
                     {QStringLiteral("edtSSHPort"), QString::number(TSshdTestServer::Port())},
                     {QStringLiteral("edtSSHUserName"), TSshdTestServer::User()},
                     {QStringLiteral("edtSSHPassword"), tunnel.Password},
                     {QStringLiteral("edtSSHKeyFile"), tunnel.KeyFile}})
                TypeInto(dialog, name, text);
            // The SSH fields are typed first, and the tunnel is switched on only once they are all
            // filled.
            Find<QCheckBox>(dialog, QStringLiteral("chkUseSSH"))->setChecked(true);
            if (tunnel.Asked)
                SaveWindowPicture(dialog, QStringLiteral("logon-dialog-postgres-ssh"));
            Click(dialog, QStringLiteral("btnConnect"));
        });
        answers.ThenReject(QStringLiteral("StartTaskDlg"));
        form.show();
        ASSERT_TRUE(answers.WaitUntilAnswered());
        QTest::qWait(30);
        // Taken while connected, so the same object can be checked again after the logoff.
        TDBLogon* logon = App()->DestDBObjectFactory()->GetLogon();
        EXPECT_TRUE(logon->IsConnected()) << Messages->Last().toStdString();
        EXPECT_TRUE(logon->SSHConnection()->Connected());
        if (tunnel.Asked) {
            // In the password run, exactly one message: the key question, carrying the sshd's
            // fingerprint.
            ASSERT_EQ(Messages->Entries.size(), 1);
            EXPECT_EQ(Messages->Entries.first().Kind, "okcancel");
            EXPECT_TRUE(Messages->Entries.first().Text.startsWith(
                "The authenticity of server can not be verified."));
            EXPECT_TRUE(
                Messages->Entries.first().Text.contains(TSshdTestServer::HostKeyFingerprint()));
        } else {
            EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Last().toStdString();
        }
        // The logoff must also close the SSH connection, not only the database logon.
        Find<QAction>(&form, QStringLiteral("actLogoff"))->trigger();
        EXPECT_FALSE(logon->SSHConnection()->Connected());
    }
}

}  // namespace
