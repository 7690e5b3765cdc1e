// The update check's version comparison and the exception report's texts and form,
// without a server.
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

#include "diagnostics/UExceptionReport.h"
#include "diagnostics/UUpdateCheck.h"
#include "tests/common/TestSupport.h"

// Versions are dotted numbers compared part by part, never texts read as numbers in the
// user's locale: "newer" only when greater, and never for what is no version.
TEST(DiagnosticsTest, NewerOnlyForAGreaterDottedVersion) {
    struct {
        const char* Latest;
        const char* Current;
        bool Newer;
    } cases[] = {
        {"3.1", "3.0", true},   {"3.0", "3.0", false},   {"2.9", "3.0", false},
        {"3.10", "3.9", true},  {"10.0", "9.9", true},   {"3.0.1", "3.0", true},
        {"3", "3.0", false},    {"3.0.0", "3.0", false}, {" 3.1\r\n", "3.0", true},
        {"abc", "3.0", false},  {"", "3.0", false},      {"0", "3.0", false},
        {"3,1", "3,0", false},  {"3.1a", "3.0", false},  {"-4", "3.0", false},
        {"3..1", "3.0", false}, {"3.1", "abc", false},
    };
    const QLocale before;
    for (const char* locale : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        std::setlocale(LC_NUMERIC, locale);
        for (const auto& c : cases)
            EXPECT_EQ(TUpdateCheck::IsNewer(QLatin1String(c.Latest), QLatin1String(c.Current)),
                      c.Newer)
                << c.Latest << " against " << c.Current << " in " << locale;
    }
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
    // This build's own version is major.minor of the project's.
    EXPECT_TRUE(TUpdateCheck::CurrentVersion().contains(u'.'));
    EXPECT_TRUE(TUpdateCheck::FileVersion().startsWith(TUpdateCheck::CurrentVersion() + u'.'));
    EXPECT_TRUE(TUpdateCheck::IsNewer(QStringLiteral("99.0"), TUpdateCheck::CurrentVersion()));
}

TEST(DiagnosticsTest, ShortMessages) {
    struct {
        const char* Message;
        const char* Short;
    } cases[] = {
        {"Access violation at address 00000000", "Memory Error"},
        {"Assertion failure (x.cpp, line 3)", "Assertion failure"},
        {"[unixODBC][Driver Manager]Data source name not found", "Database Error"},
        {"[IBM][CLI Driver] SQL30081N  A communication error", "Database Error"},
        {"Cannot open \"orders.csv\"", "Cannot open \"orders.csv\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TExceptionReport::ShortMessage(QString::fromUtf8(c.Message)),
                  QLatin1String(c.Short));
}

// The form: the fields in order, then the screenshot (a JPEG file part when ticked and
// present) and the log (empty when unticked).
TEST(DiagnosticsTest, ReportFormFollowsTheTicks) {
    TTestDir dir;
    const QString shot = dir.Write(QStringLiteral("screenshot.jpg"), "\xFF\xD8\xFF\xE0");
    TExceptionReport report(QStringLiteral("Access violation at address 0"));
    report.CollectFields(QStringLiteral("Debian\r\nSystem Language: German"));
    QStringList names;
    for (const auto& field : report.Fields()) names << field.first;
    EXPECT_EQ(names, (QStringList{"app_name", "os_version", "app_version", "info", "msg"}));
    EXPECT_EQ(report.Fields()[0].second, QStringLiteral("Tavrine2"));
    EXPECT_EQ(
        report.Fields()[3].second,
        QStringLiteral("Exception: Access violation at address 0\r\n\r\nSystem Info: Debian\r\n"
                       "System Language: German"));
    EXPECT_EQ(report.Fields()[4].second, QStringLiteral("Access violation at address 0"));

    QList<TFormPart> parts = report.FormParts(true, shot, true, QStringLiteral("log text"));
    ASSERT_EQ(parts.size(), 7);
    EXPECT_TRUE(parts[5].IsFile);
    EXPECT_EQ(parts[5].Name, QStringLiteral("screenshot"));
    EXPECT_EQ(parts[5].ContentType, QStringLiteral("mime/jpeg"));
    EXPECT_EQ(parts[6].Value, QStringLiteral("log text"));
    parts = report.FormParts(false, shot, false, QStringLiteral("log text"));
    EXPECT_FALSE(parts[5].IsFile);
    EXPECT_EQ(parts[5].Value, QString());
    EXPECT_EQ(parts[6].Value, QString());
    // A screenshot that was never taken is no file part.
    parts = report.FormParts(true, dir.File(QStringLiteral("missing.jpg")), true, QString());
    EXPECT_FALSE(parts[5].IsFile);
}
