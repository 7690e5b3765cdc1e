/*
 * Tests the logon options, mostly those of the DB2 kind: how they round-trip through ini session
 * sections, through the per-user settings store of remembered logons and through command line
 * keys, and how they become shell-quoted text, entry names, validation messages and connection
 * settings. Further tests cover the PostgreSQL password file lookup, the order of the logon
 * dialog's input checks and the SSH tunnel's search for a free local port. Tests that touch the
 * settings store use the LogonListTest fixture, which points the user-scope store at a temporary
 * directory for each test. FillSample gives the shared sample values.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>

#include "base/UException.h"
#include "base/UIniFile.h"
#include "db/UDBLogonForm.h"
#include "db/ULogonOption.h"
#include "db/UPasswordCipher.h"
#include "db/USSHConnection.h"
#include "db/db2/UDB2DBLogonOption.h"
#include "db/db2/UDB2LogonInput.h"
#include "db/odbc/UUniConnection.h"
#include "db/postgres/UPostgresDBLogonOption.h"
#include "tests/common/TestSupport.h"

namespace {

// The password holds ';', '"' and '$', so shell quoting and enciphering are both exercised; the
// protocol is TCPIP, so host and port count.
void FillSample(TDB2DBLogonOption& option) {
    option.Username = QStringLiteral("db2inst1");
    option.Password = QStringLiteral("pa;ss\"w$rd");
    option.Database = QStringLiteral("SAMPLE");
    option.Protocol = QStringLiteral("TCPIP");
    option.Hostname = QStringLiteral("db.local");
    option.Port = QStringLiteral("50000");
    option.UseUnicode = QStringLiteral("True");
}

// Each test that uses the settings store gets a store of its own: other test programs
// running at the same time remember logons in the shared one.
class LogonListTest : public ::testing::Test {
protected:
    // Redirects user-scope native settings into this test's own directory; this has to happen
    // before any option reads or writes the store.
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FStore.Path());
    }
    void TearDown() override {
        // Points the store back at the directory named by XDG_CONFIG_HOME, so later tests in this
        // program use the usual location.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")));
    }
    // Temporary directory that holds this test's settings store; it lives as long as the fixture
    // does.
    TTestDir FStore;
};

TEST(LogonOptionTest, IniSectionKeepsEveryValueAndAlwaysEnciphersThePassword) {
    TTestDir dir;
    const QString file = dir.File(QStringLiteral("job.ldr"));
    TDB2DBLogonOption option;
    FillSample(option);
    option.SavePassword = false;  // the ini section stores the password all the same
    option.UseSSH = true;
    option.SSHOption()->SSHHost = QStringLiteral("gate");
    option.SSHOption()->SSHPort = 2222;
    option.SSHOption()->SSHUserName = QStringLiteral("tunnel");
    option.SSHOption()->SSHSavePassword = true;
    option.SSHOption()->SSHPassword = QStringLiteral("ssh-pw");
    option.SaveToIni(file, QStringLiteral("TargetDB"));

    TIniFile ini(file);
    const QString stored =
        ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("Password"), QString());
    // The stored text equals EncryptPassword of the plain password, so the same input enciphers to
    // the same text here.
    EXPECT_EQ(stored, EncryptPassword(option.Password));
    EXPECT_EQ(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("DBType"), QString()),
              QStringLiteral("DB2"));
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("PasswordEncrypted"), QString()),
        QStringLiteral("1"));
    // The raw bytes are searched so that the SSH password does not appear in clear text anywhere
    // in the file, while it still loads back below.
    EXPECT_FALSE(ReadFileBytes(file).contains("ssh-pw"));

    TDB2DBLogonOption loaded;
    loaded.LoadFromIni(file, QStringLiteral("TargetDB"));
    EXPECT_EQ(loaded.Password, option.Password);
    EXPECT_EQ(loaded.Username, option.Username);
    EXPECT_EQ(loaded.Database, option.Database);
    EXPECT_EQ(loaded.Protocol, option.Protocol);
    EXPECT_EQ(loaded.Hostname, option.Hostname);
    EXPECT_EQ(loaded.Port, option.Port);
    EXPECT_EQ(loaded.UseUnicode, QStringLiteral("True"));
    EXPECT_TRUE(loaded.UseSSH);
    EXPECT_EQ(loaded.SSHOption()->SSHHost, QStringLiteral("gate"));
    EXPECT_EQ(loaded.SSHOption()->SSHPort, 2222);
    EXPECT_EQ(loaded.SSHOption()->SSHPassword, QStringLiteral("ssh-pw"));

    // A section without "Port" reads 3306; a plain (unenciphered) password reads as is.
    WriteFileBytes(file, "[SourceDB]\r\nUsername=u\r\nPassword=plain\r\n");
    loaded.LoadFromIni(file, QStringLiteral("SourceDB"));
    EXPECT_EQ(loaded.Port, QStringLiteral("3306"));
    EXPECT_EQ(loaded.Password, QStringLiteral("plain"));
    // With no UseUnicode key, the ini section reads "False".
    EXPECT_EQ(loaded.UseUnicode, QStringLiteral("False"));
    EXPECT_FALSE(loaded.UseSSH);
}

TEST_F(LogonListTest, RemembersLogonsWithThePasswordOnlyWhenAsked) {
    const QString listKey = QStringLiteral("Software\\Quorvane\\DB2List");
    TDB2DBLogonOption option;
    FillSample(option);
    EXPECT_EQ(option.GetRegistryListKey(), listKey);
    option.SavePassword = true;
    option.SaveToRegistry(QStringLiteral("with"));
    option.SavePassword = false;
    option.SaveToRegistry(QStringLiteral("without"));
    option.Username = QStringLiteral("back\\slash");
    option.SaveToRegistry(QStringLiteral("dom\\user@SAMPLE"));

    EXPECT_EQ(LogonEntries(listKey),
              (QStringList{QStringLiteral("dom\\user@SAMPLE"), QStringLiteral("with"),
                           QStringLiteral("without")}));
    TDB2DBLogonOption with, without;
    with.LoadFromRegistry(QStringLiteral("with"));
    without.LoadFromRegistry(QStringLiteral("without"));
    EXPECT_TRUE(with.SavePassword);
    EXPECT_EQ(with.Password, QStringLiteral("pa;ss\"w$rd"));
    EXPECT_EQ(with.Database, QStringLiteral("SAMPLE"));
    EXPECT_EQ(with.Hostname, QStringLiteral("db.local"));
    EXPECT_EQ(with.Port, QStringLiteral("50000"));
    EXPECT_EQ(with.Protocol, QStringLiteral("TCPIP"));
    EXPECT_EQ(with.UseUnicode, QStringLiteral("True"));
    EXPECT_FALSE(without.SavePassword);
    EXPECT_TRUE(without.Password.isEmpty());
    EXPECT_EQ(without.Username, QStringLiteral("db2inst1"));
    {
        // Kept in a block so this settings handle is gone before the option reads the store again.
        auto settings = OpenLogonListSettings(listKey);
        EXPECT_EQ(settings->value(QStringLiteral("with/Password")).toString(),
                  EncryptPassword(with.Password));
        EXPECT_TRUE(settings->value(QStringLiteral("without/Password")).toString().isEmpty());
        // An entry of an older layout: "Server" instead of "Database", no UseUnicode.
        settings->setValue(QStringLiteral("old/Server"), QStringLiteral("LEGACY"));
        // A "LastTime" group is written only to check that the listing of entries skips it.
        settings->setValue(QStringLiteral("LastTime/x"), 1);
    }
    TDB2DBLogonOption old;
    old.LoadFromRegistry(QStringLiteral("old"));
    EXPECT_EQ(old.Database, QStringLiteral("LEGACY"));
    // A registry entry without UseUnicode reads "0", whereas an ini section without it reads
    // "False".
    EXPECT_EQ(old.UseUnicode, QStringLiteral("0"));
    EXPECT_FALSE(LogonEntries(listKey).contains(QStringLiteral("LastTime")));
}

TEST_F(LogonListTest, RecentLogonsSelectTheLastOfTheRole) {
    const QString listKey = QStringLiteral("Software\\Quorvane\\DB2List");
    // An empty store gives no entries and no selection.
    EXPECT_TRUE(TRecentLogons::Read(listKey, QString()).Entries.isEmpty());
    EXPECT_TRUE(TRecentLogons::Read(listKey, QString()).Selected.isEmpty());

    TDB2DBLogonOption option;
    FillSample(option);
    TUniConnection connection;
    option.Protocol = QStringLiteral("Standard");
    // With the Standard protocol the entry name is user@database; TCPIP below gives
    // user@host:port:database.
    EXPECT_EQ(TDBLogonForm::RememberLogon(&option, &connection, QString()),
              QStringLiteral("db2inst1@SAMPLE"));
    option.Protocol = QStringLiteral("TCPIP");
    EXPECT_EQ(TDBLogonForm::RememberLogon(&option, &connection, QStringLiteral("Dest")),
              QStringLiteral("db2inst1@db.local:50000:SAMPLE"));
    EXPECT_EQ(TRecentLogons::Read(listKey, QString()).Entries.size(), 2);
    // The empty role selects the entry last remembered with the empty role, not the one saved most
    // recently.
    EXPECT_EQ(TRecentLogons::Read(listKey, QString()).Selected, QStringLiteral("db2inst1@SAMPLE"));
    EXPECT_EQ(TRecentLogons::Read(listKey, QStringLiteral("Dest")).Selected,
              QStringLiteral("db2inst1@db.local:50000:SAMPLE"));
    // No last entry of the role: the first one.
    EXPECT_EQ(TRecentLogons::Read(listKey, QStringLiteral("Source")).Selected,
              TRecentLogons::Read(listKey, QStringLiteral("Source")).Entries.first());
}

TEST(LogonOptionTest, CommandLineKeysWithFallbacksAndDefaults) {
    TDB2DBLogonOption option;
    // "session" is not a logon key; the username is trimmed, "db2_password" wins over "password",
    // "server" fills Database, Protocol falls back to "Standard" and "TRUE" reads as "true".
    option.LoadFromCmdParams({QStringLiteral("session=x.ldr"), QStringLiteral("username= plain "),
                              QStringLiteral("db2_password=pw"), QStringLiteral("password=ignored"),
                              QStringLiteral("server=SAMPLE"), QStringLiteral("db2_unicode=TRUE")});
    EXPECT_EQ(option.Username, QStringLiteral("plain"));
    EXPECT_EQ(option.Password, QStringLiteral("pw"));
    EXPECT_EQ(option.Database, QStringLiteral("SAMPLE"));
    EXPECT_EQ(option.Protocol, QStringLiteral("Standard"));
    EXPECT_EQ(option.UseUnicode, QStringLiteral("true"));
    // A second load resets the keys it does not get: UseUnicode goes back to "False"; "port"
    // without the prefix is accepted as well.
    option.LoadFromCmdParams({QStringLiteral("db2_hostname=h"), QStringLiteral("port=1"),
                              QStringLiteral("protocol=TCPIP")});
    EXPECT_EQ(option.Hostname, QStringLiteral("h"));
    EXPECT_EQ(option.Port, QStringLiteral("1"));
    EXPECT_EQ(option.Protocol, QStringLiteral("TCPIP"));
    EXPECT_EQ(option.UseUnicode, QStringLiteral("False"));
}

// PostgreSQL's password file: the first line that fits the logon ("*" fits anything, "\:"
// and "\\" stand for ":" and "\" inside a field, "#" starts a comment).
TEST(LogonOptionTest, PostgresPasswordFileGivesTheFirstLineThatFits) {
    TTestDir dir;
    // The first line is a comment, the second fits only the database "other", the third uses
    // escapes for the database "sales:2024" and the password "p:w\d:x", and the last fits
    // anything.
    const QString file = dir.Write("pgpass",
                                   "# a comment:*:*:*:no\n"
                                   "db.local:5432:other:*:not-this\n"
                                   "db.local:*:sales\\:2024:ann:p\\:w\\\\d:x\n"
                                   "*:*:*:*:any\n");
    ::chmod(QFile::encodeName(file).constData(), 0600);
    // Points the lookup at this file; it is unset at the end so that later tests do not read it.
    qputenv("PGPASSFILE", QFile::encodeName(file));
    TPostgresDBLogonOption option;
    option.Hostname = "db.local";
    option.Port = "5432";
    option.Username = "ann";
    const struct {
        const char* Database;
        const char* Password;
    } cases[] = {{"sales:2024", "p:w\\d:x"}, {"other", "not-this"}, {"third", "any"}};
    for (const auto& c : cases) {
        option.Database = c.Database;
        EXPECT_EQ(option.PasswordFromKindFile(), c.Password) << c.Database;
    }
    qunsetenv("PGPASSFILE");
}

TEST(LogonOptionTest, CommandLineTextQuotesEachValueForTheShell) {
    TDB2DBLogonOption option;
    FillSample(option);
    // Each key carries the db2_ prefix and a leading space, Database goes out as db2_server, and
    // each value is wrapped in double quotes with '"' and '$' escaped by a backslash.
    EXPECT_EQ(
        option.GetCmdParams(),
        QStringLiteral(
            " db2_username=\"db2inst1\" db2_password=\"pa;ss\\\"w\\$rd\" db2_server=\"SAMPLE\""
            " db2_protocol=\"TCPIP\" db2_hostname=\"db.local\" db2_port=\"50000\" "
            "db2_unicode=\"True\""));
}

TEST(LogonOptionTest, EntryNamesDescriptionAndValidation) {
    TDB2DBLogonOption option;
    FillSample(option);
    EXPECT_EQ(option.GetEntryName(nullptr), QStringLiteral("db2inst1@db.local:50000:SAMPLE"));
    option.Protocol = QStringLiteral("Standard");
    EXPECT_EQ(option.GetEntryName(nullptr), QStringLiteral("db2inst1@SAMPLE"));
    // UseSSH is shown as 0 when off and -1 when on.
    EXPECT_EQ(option.Describe(), QStringLiteral("DBType: DB2, UseSSH: 0, UseUnicode: True"));
    option.UseSSH = true;
    EXPECT_EQ(option.Describe(), QStringLiteral("DBType: DB2, UseSSH: -1, UseUnicode: True"));

    struct Case {
        const char *Username, *Password, *Database, *Message;
    } cases[] = {{"", "p", "d", "Please enter Username."},
                 {"u", "", "d", "Please enter Password."},
                 {"u", "p", "", "Please choose/enter Server."},
                 {"u", "p", "d", ""}};
    // Username, Password and Database are checked in that order; Validate is true only for the
    // last case, and ErrorMessage is then empty.
    for (const Case& c : cases) {
        option.Username = QLatin1String(c.Username);
        option.Password = QLatin1String(c.Password);
        option.Database = QLatin1String(c.Database);
        EXPECT_EQ(option.Validate(), *c.Message == 0) << c.Message;
        EXPECT_EQ(option.ErrorMessage, QLatin1String(c.Message));
    }
}

TEST(LogonOptionTest, ConnectionTakesHostPortAndProtocol) {
    TDB2DBLogonOption option;
    FillSample(option);
    TUniConnection connection;
    option.AssignToConnection(&connection);
    EXPECT_EQ(connection.Server, QStringLiteral("db.local"));
    EXPECT_EQ(connection.Port, 50000);
    EXPECT_EQ(connection.Database, QStringLiteral("SAMPLE"));
    EXPECT_EQ(connection.Username, QStringLiteral("db2inst1"));
    EXPECT_EQ(connection.Password, option.Password);
    EXPECT_EQ(connection.SpecificOptions.Value(QStringLiteral("UseUnicode")),
              QStringLiteral("True"));
    EXPECT_EQ(connection.SpecificOptions.Value(QStringLiteral("Protocol")),
              QStringLiteral("TCPIP"));
    // A catalogued database needs no port.
    option.Port.clear();
    option.AssignToConnection(&connection);
    // An empty port gives port 0 on the connection instead of an error.
    EXPECT_EQ(connection.Port, 0);
    option.Port = QStringLiteral("5x");
    try {
        // A port that is not a whole number throws, and the message quotes the text that was
        // given.
        option.AssignToConnection(&connection);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'5x' is not a valid integer value"));
    }

    TDB2DBLogonOption back;
    // The Server text is read as ';'-separated Key=Value pairs; Username still comes from the
    // connection's own field.
    connection.Server = QStringLiteral("Database=D2;Protocol=TCPIP;Hostname=h2;Port=7");
    back.AssignFromConnection(&connection);
    EXPECT_EQ(back.Username, QStringLiteral("db2inst1"));
    EXPECT_EQ(back.Database, QStringLiteral("D2"));
    EXPECT_EQ(back.Hostname, QStringLiteral("h2"));
    EXPECT_EQ(back.Port, QStringLiteral("7"));
}

TEST(LogonFormLogicTest, InputIsCheckedInTheDialogsOrder) {
    struct Case {
        // Each case leaves exactly one field wrong. Hostname and Port are required only for TCPIP,
        // a Port of " " counts as empty, and the order is Hostname, Port, Database, Username,
        // Password.
        const char *Protocol, *Host, *Port, *Database, *User, *Password, *Message, *Control;
    } cases[] = {
        {"TCPIP", "", "50000", "d", "u", "p", "Please input Hostname.", "edtHostname"},
        {"TCPIP", "h", " ", "d", "u", "p", "Please input Port.", "edtPort"},
        {"Standard", "", "", "", "u", "p", "Please input Database.", "edtServer"},
        {"Standard", "", "", "d", "", "p", "Please input Username.", "edtUsername"},
        {"TCPIP", "h", "1", "d", "u", "", "Please input edtPassword.", "edtPassword"},
        {"Standard", "", "", "d", "u", "p", "", ""},
    };
    for (const Case& c : cases) {
        TDB2LogonInput input;
        input.Protocol = QLatin1String(c.Protocol);
        input.Hostname = QLatin1String(c.Host);
        input.Port = QLatin1String(c.Port);
        input.Database = QLatin1String(c.Database);
        input.Username = QLatin1String(c.User);
        input.Password = QLatin1String(c.Password);
        const auto problem = input.ValidateInput();
        EXPECT_EQ(problem.Message, QLatin1String(c.Message));
        EXPECT_EQ(problem.Control, QLatin1String(c.Control));
    }
    TDB2LogonInput input;
    input.Username = QStringLiteral(" u ");
    input.Password = QStringLiteral("p");
    input.Port = QStringLiteral("0050000");
    TDB2DBLogonOption option;
    // ReadInto trims the username, turns "0050000" into "50000", fills an empty database with
    // "sample" and sets UseUnicode to "True".
    input.ReadInto(&option);
    EXPECT_EQ(option.Username, QStringLiteral("u"));
    EXPECT_EQ(option.Port, QStringLiteral("50000"));
    EXPECT_EQ(option.UseUnicode, QStringLiteral("True"));
    EXPECT_EQ(option.Database, QStringLiteral("sample"));
}

TEST(SSHConnectionTest, AllTwentyLocalPortsBusyFailsBeforeConnecting) {
    // Find 20 free consecutive loopback ports and hold them.
    std::vector<int> sockets;
    int start = 0;
    // Tries blocks of 20 ports, starting 37 apart. Each round first frees the sockets held from
    // the round before, and the loop stops once 20 sockets are held.
    for (int base = 43100; base < 60000 && sockets.size() < 20; base += 37) {
        for (int s : sockets) ::close(s);
        sockets.clear();
        for (int port = base; port < base + 20; ++port) {
            const int s = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(quint16(port));
            // If a port cannot be bound or listened on, this block is given up and the next base
            // is tried.
            if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                ::listen(s, 1) != 0) {
                ::close(s);
                break;
            }
            sockets.push_back(s);
        }
        // When the loop ends with 20 sockets held, start is the first port of the held block.
        start = base;
    }
    ASSERT_EQ(sockets.size(), 20u);
    TSSHConnection ssh;
    ssh.Host = QStringLiteral("127.0.0.1");
    // The tunnel tries LocalPort and the 19 ports after it; all of them are held, so it fails
    // before connecting.
    ssh.LocalPort = start;
    try {
        ssh.OpenTunnel();
        FAIL() << "opened";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Can not use SSH tunneling: bing listen port error."));
    }
    // LocalPort is left one past the last port tried, e.g. with start 43100 it ends at 43120.
    EXPECT_EQ(ssh.LocalPort, start + 20);
    EXPECT_FALSE(ssh.Connected());
    for (int s : sockets) ::close(s);
}

}  // namespace
