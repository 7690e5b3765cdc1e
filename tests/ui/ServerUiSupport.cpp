/*
 * Fixture steps for GUI tests against the PostgreSQL test server. SetUp aims DB2 at that server,
 * creates a fresh schema of its own through psql, then starts the app; TearDown drops the schema
 * again. Logon answers the logon dialog with the server's settings, then selects that schema in
 * the main form.
 */
#include "tests/ui/ServerUiSupport.h"

#include <QComboBox>
#include <QTest>

#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"
#include "ui/mainwindow/UMainForm.h"

void TServerUiTest::SetUp() {
    TUiTest::SetUp();
    PointDb2AtTestServer();
    Schema = UniqueName(QStringLiteral("ui_q"));
    // Dropping first clears any leftover schema of the same name.
    TPgTestServer::Psql(
        QStringLiteral("drop schema if exists %1 cascade; create schema %1").arg(Schema));
    App();
}

void TServerUiTest::TearDown() {
    TUiTest::TearDown();
    TPgTestServer::Psql(QStringLiteral("drop schema if exists %1 cascade").arg(Schema));
}

void TServerUiTest::Logon(TMainForm& form, const QString& kind) {
    TModalAnswers answers;
    AnswerLogon(answers, kind,
                {{QStringLiteral("edtHostname"), TPgTestServer::Host()},
                 {QStringLiteral("edtPort"), QString::number(TPgTestServer::Port())},
                 {QStringLiteral("edtServer"), TPgTestServer::Database()},
                 {QStringLiteral("edtUsername"), TPgTestServer::User()},
                 {QStringLiteral("edtPassword"), TPgTestServer::Password()}});
    // The start task dialog that follows the logon is closed unanswered.
    answers.ThenReject(QStringLiteral("StartTaskDlg"));
    form.show();
    ASSERT_TRUE(answers.WaitUntilAnswered());
    QTest::qWait(50);
    PickSchema(form, Schema);
}

void TServerUiTest::PickSchema(TMainForm& form, const QString& schema) {
    auto* box = Find<QComboBox>(&form, QStringLiteral("cbbSchema"));
    const int index = box->findText(schema);
    ASSERT_GE(index, 0) << schema.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so it is emitted by hand for the form to react as
    // to a user's pick.
    Q_EMIT box->activated(index);
}

QStringList TServerUiTest::PsqlLines(const QString& sql) {
    QString text = TPgTestServer::Psql(sql);
    while (text.endsWith(u'\n')) text.chop(1);
    // For "a\nb\n\n" the loop leaves "a\nb", giving ["a", "b"]; empty output gives an empty list,
    // not one empty line.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}
