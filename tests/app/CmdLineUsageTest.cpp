#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <memory>

#include "app/UCmdLineUsage.h"
#include "db/UDBKinds.h"
#include "db/UDBObjectFactory.h"
#include "db/ULogonOption.h"

// Which arguments ask for the usage or the version, and which hand a file to the
// interactive tool; everything else stays an unattended run.
TEST(CmdLineUsage, InfoOptionsAndTheFileToOpen) {
    struct TCase {
        QStringList Arguments;
        TInfoOption Info;
        QString FileToOpen;  // relative to the working directory; empty: none
    };
    const TCase cases[] = {
        {{}, TInfoOption::None, {}},
        {{"--help"}, TInfoOption::Help, {}},
        {{"-h"}, TInfoOption::Help, {}},
        {{"--version"}, TInfoOption::Version, {}},
        {{"session=a.ldr", "--version"}, TInfoOption::Version, {}},
        {{"--version", "-h"}, TInfoOption::Help, {}},
        // A value is never an option, and options are spelt exactly.
        {{"session=--help"}, TInfoOption::None, {}},
        {{"--HELP"}, TInfoOption::None, {}},
        {{"-version"}, TInfoOption::None, {}},
        {{"daily.ldr"}, TInfoOption::None, "daily.ldr"},
        {{"Folder.LDM"}, TInfoOption::None, "Folder.LDM"},
        {{"nightly.tsw"}, TInfoOption::None, "nightly.tsw"},
        {{"session=daily.ldr"}, TInfoOption::None, {}},
        {{"daily.ldr", "logfile=x.log"}, TInfoOption::None, {}},
        {{"orders.csv"}, TInfoOption::None, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        EXPECT_EQ(InfoOptionOf(c.Arguments), c.Info);
        EXPECT_EQ(FileToOpenOf(c.Arguments),
                  c.FileToOpen.isEmpty() ? QString() : QDir::current().absoluteFilePath(c.FileToOpen));
    }
    EXPECT_EQ(FileToOpenOf({"/data/jobs/daily.ldr"}), "/data/jobs/daily.ldr");
}

// The usage names every argument of a run and every logon argument that a registered
// kind reads, so that a kind or key added later cannot be left out of "--help".
TEST(CmdLineUsage, NamesEveryRunArgumentAndEveryLogonArgumentOfEachKind) {
    const QString usage = CmdLineUsageText();
    QStringList keys = {"session", "workspace", "sql", "dest_sql", "source_sql",
                        "check",   "logfile",   "dbtype"};
    ASSERT_FALSE(TDBKinds::All().empty());
    const QRegularExpression key(QStringLiteral("(?:^|\\s)([a-z0-9_]+)="));
    for (const TDBKind& kind : TDBKinds::All()) {
        std::unique_ptr<TDBLogonOption> option(TDBObjectFactory::CreateDBLogonOption(kind.Name));
        ASSERT_NE(option, nullptr) << kind.Name.toStdString();
        const QString params = option->GetCmdParams();
        int found = 0;
        for (auto it = key.globalMatch(params); it.hasNext(); ++found) keys << it.next().captured(1);
        EXPECT_GT(found, 0) << kind.Name.toStdString();
        // The kind is named as dbtype takes it.
        EXPECT_TRUE(usage.contains(kind.Name)) << kind.Name.toStdString();
    }
    for (const QString& name : keys)
        EXPECT_TRUE(usage.contains(u' ' + name + u'=')) << name.toStdString();
    // The plain forms of the logon arguments.
    for (const char* plain : {"server", "database", "hostname", "port", "protocol", "username",
                              "password"})
        EXPECT_TRUE(usage.contains(QLatin1String(plain) + u'=')) << plain;
}

TEST(CmdLineUsage, VersionLineIsTheProgramAndTheProjectVersion) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^tavrine2 \\d+\\.\\d+\\.\\d+\\n$"))
                    .match(CmdLineVersionText())
                    .hasMatch())
        << CmdLineVersionText().toStdString();
}
