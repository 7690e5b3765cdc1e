#pragma once

// The GUI tests against the PostgreSQL test server: a schema of their own, and the main
// window logged on through the DB2 dialog (the DB2 kind pointed at the server) or the
// PostgreSQL kind's dialog.

#include <QPair>
#include <QString>
#include <QStringList>

#include "tests/ui/UiTestSupport.h"

class TMainForm;

class TServerUiTest : public TUiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs on with the kind ("DB2" or "Postgres"), the start dialog closed, and picks the
    // test's schema.
    void Logon(TMainForm& form, const QString& kind = QStringLiteral("DB2"));
    void PickSchema(TMainForm& form, const QString& schema);
    // psql's answer, lines without the trailing empty one.
    static QStringList PsqlLines(const QString& sql);

    // The test's own schema (ctest runs test cases at the same time).
    QString Schema;
};
