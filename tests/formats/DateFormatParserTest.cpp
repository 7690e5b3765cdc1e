/*
 * Checks TDateFormatParser and its TDB2DateFormatParser subclass. It covers creation by class
 * name, the catalogue of format names, and conversion of table names to catalogue and SQL forms.
 * It also covers PrepareValue's rewriting of values into text the SQL format reads, column-wide
 * detection, and ParseDateTime. Locale-dependent tests run under en_US and de_DE, whose month
 * names and decimal separators differ, and one runs under zh_CN for its day-half designators.
 * Spreadsheet numbers count days from 1899-12-30, with the fraction as part of a day, and the
 * worked cases below rely on that.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include <memory>

#include "base/UException.h"
#include "base/URttiUtil.h"
#include "db/db2/UDB2DateFormatParser.h"
#include "formats/UDateFormatParser.h"
#include "formats/UDateLocaleTranslator.h"

namespace {

// Turns UTF-16 literals into QString.
QString S(const char16_t* text) {
    return QString::fromUtf16(text);
}
// Renders a date-time down to milliseconds so results compare as text.
QString Text(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

TEST(DateFormatParserTest, CreatedByNameWithTheKindsCatalogue) {
    // TRttiUtil creates the parser from a qualified class name string and returns it as the base
    // type; the unique_ptr owns it.
    std::unique_ptr<TDateFormatParser> parser(TRttiUtil::CreateInstanceAs<TDateFormatParser>(
        QStringLiteral("UDB2DateFormatParser.TDB2DateFormatParser")));
    ASSERT_TRUE(dynamic_cast<TDB2DateFormatParser*>(parser.get()));
    const QStringList& catalogue = parser->Catalogue();
    // 89 entries: Auto Detect at 0, then one per table row in table order. Index 88 is therefore
    // the last row, Excel DateTime, upper-cased by the DB2 parser.
    ASSERT_EQ(catalogue.size(), 89);
    EXPECT_EQ(catalogue.at(0), QStringLiteral("Auto Detect"));
    EXPECT_EQ(catalogue.at(1), QStringLiteral("DD/MON/YYYY:HH24:MI:SS TZR"));
    EXPECT_EQ(catalogue.at(88), QStringLiteral("EXCEL DATETIME"));
    // CatalogueNames maps a catalogue name, here given in lower case with ff6 for six fraction
    // digits, back to the table's own row name.
    EXPECT_EQ(parser->CatalogueNames().Value(QStringLiteral("yyyy-mm-dd hh24:mi:ss.ff6")),
              QStringLiteral("yyyy-mm-dd hh24:mi:ss.ffffff"));
    EXPECT_EQ(parser->DefaultFormat(), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));

    // The base parser keeps table names in their own case. Its ToSqlFormat returns the format
    // unchanged, T separator and all.
    TDateFormatParser plain;
    EXPECT_EQ(plain.Catalogue().at(1), QStringLiteral("dd/mon/yyyy:hh24:mi:ss TZR"));
    EXPECT_EQ(plain.DefaultFormat(), QStringLiteral("yyyy-mm-dd hh24:mi:ss"));
    EXPECT_EQ(plain.ToSqlFormat(QStringLiteral("yyyy-mm-ddThh24:mi:ss"), ftDateTime),
              QStringLiteral("yyyy-mm-ddThh24:mi:ss"));
}

TEST(DB2DateFormatParserTest, CatalogueAndSqlFormats) {
    TDB2DateFormatParser parser;
    struct {
        const char16_t* Format;
        const char16_t* Catalogue;
    } const catalogue[] = {
        {u"yyyy-mm-dd hh24:mi:ss.ffffff", u"YYYY-MM-DD HH24:MI:SS.FF6"},
        {u"yyyy-mm-dd hh24:mi:ss.fffffffff", u"YYYY-MM-DD HH24:MI:SS.FF9"},
        {u"dd mon yyyy", u"DD MON YYYY"},
        {u"mon dd yyyy hh:mi:ss:fffAM", u"MON DD YYYY HH:MI:SS:FF3AM"},
        {u"ss.fffffffffffff", u"SS.FF12FF1"},
    };
    // ToCatalogueFormat upper-cases the name and writes each run of f as FF plus the run's length.
    // Runs longer than 12 are split, so 13 f become FF12FF1.
    for (const auto& c : catalogue)
        EXPECT_EQ(parser.ToCatalogueFormat(S(c.Format)), S(c.Catalogue));

    // ToSqlFormat turns settings into formats the database reads. Excel settings become plain
    // date, time or date-time formats. TZR and Z are dropped, and the ISO T becomes a space.
    // ISODate reads as a date-time with three fraction digits. Detection settings are only
    // upper-cased.
    struct {
        const char16_t* Setting;
        const char16_t* Sql;
    } const sql[] = {
        {u"Excel Date", u"YYYY-MM-DD"},
        {u"Excel Time", u"HH24:MI:SS"},
        {u"EXCEL DATETIME", u"YYYY-MM-DD HH24:MI:SS"},
        {u"yyyy-mm-dd hh24:mi:ssTZR", u"YYYY-MM-DD HH24:MI:SS"},
        {u"dd/mon/yyyy:hh24:mi:ss TZR", u"DD/MON/YYYY:HH24:MI:SS"},
        {u"Auto Detect", u"AUTO DETECT"},
        {u"Detect Per Record", u"DETECT PER RECORD"},
        {u"yyyy-mm-ddThh24:mi:ss.fffZ", u"YYYY-MM-DD HH24:MI:SS.FF3"},
        {u"YYYY-MM-DDTHH24:MI:SS.FF6Z", u"YYYY-MM-DD HH24:MI:SS.FF6"},
        {u"ISODate", u"YYYY-MM-DD HH24:MI:SS.FF3"},
        {u"dy, dd mon yyyy", u"DY, DD MON YYYY"},
        // GMT and UTC are cut from the values, so they leave the format too (their "T"
        // is no ISO separator).
        {u"yyyy-mm-dd hh24:mi:ss UTC", u"YYYY-MM-DD HH24:MI:SS"},
        {u"dy mon dd yyyy hh24:mi:ss GMTTZR", u"DY MON DD YYYY HH24:MI:SS"},
    };
    // Each setting is converted for a date-time column type.
    for (const auto& c : sql) EXPECT_EQ(parser.ToSqlFormat(S(c.Setting), ftDateTime), S(c.Sql));
}

// PrepareValue: setting, value, result under each locale (null: same as the English one).
struct TPrepareCase {
    // Setting may be a table name, a catalogue name or a detection setting, in either case.
    const char16_t* Setting;
    const char16_t* Value;
    const char16_t* English;
    const char16_t* German;  // the value and result on a German locale, where they differ
    const char16_t* GermanValue;
};

// Results keep the separators around removed parts: dropping the offset from 10/Oct/2000:13:55:36
// -0700 leaves the space before it. Excel day counts start at 1899-12-30, so 1 gives 1899-12-31
// and 21 gives 1900-01-20. On de_DE, Okt and Mär are rewritten as lower-case English
// abbreviations, and 0,5 is read with its comma. Values that need no change come back as given,
// and an empty value stays empty.
const TPrepareCase PrepareCases[] = {
    {u"Excel Date", u"41640", u"2014-01-01", nullptr, nullptr},
    {u"EXCEL DATE", u"1", u"1899-12-31", nullptr, nullptr},
    // Quotes around the number are taken off, as detection takes them off; fraction digits
    // past what a double holds change nothing.
    {u"Excel DateTime", u"41640.7500000000000000000000000000000000000000000000000000000000000001",
     u"2014-01-01 18:00:00", nullptr, nullptr},
    {u"Excel Date", u"'21'", u"1900-01-20", nullptr, nullptr},
    {u"Excel DateTime", u" \"41640.75\" ", u"2014-01-01 18:00:00", nullptr, nullptr},
    {u"Excel Time", u"0.5", u"12:00:00", u"12:00:00", u"0,5"},
    {u"Excel DateTime", u"41640.75", u"2014-01-01 18:00:00", u"2014-01-01 18:00:00", u"41640,75"},
    // A "." is read on a decimal-comma system too: the detection table only knows ".".
    {u"Excel DateTime", u"41640.25", u"2014-01-01 06:00:00", nullptr, nullptr},
    {u"dd/mon/yyyy:hh24:mi:ss TZR", u"10/Oct/2000:13:55:36 -0700", u"10/Oct/2000:13:55:36 ",
     u"10/oct/2000:13:55:36 ", u"10/Okt/2000:13:55:36 -0700"},
    {u"DD MON YYYY", u"02 Mar 2014", u"02 Mar 2014", u"02 mar 2014", u"02 Mär 2014"},
    {u"yyyy-mm-ddThh24:mi:ss.fffZ", u"2014-01-02T03:04:05.678Z", u"2014-01-02 03:04:05.678",
     nullptr, nullptr},
    {u"YYYY-MM-DDTHH24:MI:SS.FF3Z", u"2014-01-02T03:04:05.678Z", u"2014-01-02 03:04:05.678",
     nullptr, nullptr},
    // The format's letters in either case, as detection takes them.
    {u"yyyy-mm-ddThh24:mi:ss.fffZ", u"2014-01-02t03:04:05.678z", u"2014-01-02 03:04:05.678",
     nullptr, nullptr},
    {u"yyyy-mm-dd hh24:mi:ss UTC", u"2014-01-02 10:11:12 utc", u"2014-01-02 10:11:12 ", nullptr,
     nullptr},
    {u"yyyy-mm-ddThh24:mi:ssTZR", u"2014-01-02T10:11:12+02:00", u"2014-01-02 10:11:12", nullptr,
     nullptr},
    {u"ISODATE", u"ISODate(\"2014-01-02T10:11:12.123Z\")", u"2014-01-02 10:11:12.123", nullptr,
     nullptr},
    {u"ISODate", u"ISODate(\"2014-01-02T10:11:12.123+0200\")", u"2014-01-02 10:11:12.123", nullptr,
     nullptr},
    {u"ISODate", u"2014-01-02T10:11:12Z", u"2014-01-02 10:11:12", nullptr, nullptr},
    {u"Auto Detect", u"2014-01-02T10:11:12", u"2014-01-02 10:11:12", nullptr, nullptr},
    {u"Detect Per Record", u"2014-01-02T10:11:12Z", u"2014-01-02 10:11:12", nullptr, nullptr},
    {u"Detect Per Record", u"Tue, 10 Oct 2000 13:55:36 +0700", u"Tue, 10 Oct 2000 13:55:36 ",
     nullptr, nullptr},
    {u"yyyy-mm-dd hh24:mi:ss UTC", u"2014-01-02 10:11:12 UTC", u"2014-01-02 10:11:12 ", nullptr,
     nullptr},
    {u"dy mon dd yyyy hh24:mi:ss GMTTZR", u"Tue Oct 10 2000 13:55:36 GMT+0700",
     u"Tue Oct 10 2000 13:55:36 ", nullptr, nullptr},
    // The offset is taken where the format puts it: never the year, never fraction digits.
    {u"dy mon dd hh24:mi:ss TZR yyyy", u"Tue Oct 10 13:55:36 +0700 2000",
     u"Tue Oct 10 13:55:36  2000", nullptr, nullptr},
    {u"yyyy-mm-dd hh24:mi:ss.ffffffTZR", u"2014-01-02 10:11:12.123456+0200",
     u"2014-01-02 10:11:12.123456", nullptr, nullptr},
    {u"yyyy-mm-ddThh24:mi:ssTZR", u"2014-01-02T10:11:12", u"2014-01-02 10:11:12", nullptr, nullptr},
    // A format text of the user's that is not in the table: a trailing offset is dropped.
    {u"YYYY-MM-DD HH24:MI:SS TZR", u"2014-01-02 10:11:12 +02:00", u"2014-01-02 10:11:12 ", nullptr,
     nullptr},
    // The "T" of a day or month name is no ISO separator.
    {u"dy, dd mon yyyy", u"Thu, 02 Oct 2014", u"Thu, 02 Oct 2014", nullptr, nullptr},
    {u"DD-MON-YY", u"02-OCT-14", u"02-OCT-14", nullptr, nullptr},
    {u"mm/dd/yyyy hh:mi:ss AM", u"12/31/2014 10:11:12 PM", u"12/31/2014 10:11:12 PM", nullptr,
     nullptr},
    {u"YYYY-MM-DD", u"", u"", nullptr, nullptr},
};

class DB2PrepareValueTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DB2PrepareValueTest, ValuesBecomeWhatTheFormatStringReads) {
    // Derived from the locale name, so each case can take its German value and result where given.
    const bool german = QString::fromLatin1(GetParam()).startsWith(u"de");
    TDB2DateFormatParser parser{QLocale(QString::fromLatin1(GetParam()))};
    for (const TPrepareCase& c : PrepareCases) {
        // Cases with no German column fall back to the English value and result.
        const QString value = S(german && c.GermanValue ? c.GermanValue : c.Value);
        const QString expected = S(german && c.German ? c.German : c.English);
        EXPECT_EQ(parser.PrepareValue(value, S(c.Setting)), expected)
            << qPrintable(S(c.Setting) + QStringLiteral(" | ") + value);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, DB2PrepareValueTest, ::testing::Values("en_US", "de_DE"));

// After translating a local designator, PrepareValue records the resolved format and lists the
// format in AmPmFormats; a later DetectFormat empties that list. Likewise the German parser
// records the lower-case table name of a format whose local month it translated, and ClearCaches
// empties MonthFormats.
TEST(DB2DateFormatParserTest, LocalDesignatorsAndMonthsAreTranslatedUntilCachesAreCleared) {
    TDB2DateFormatParser parser{QLocale(QStringLiteral("zh_CN"))};
    // AmPm index 1 is the afternoon designator.
    const QString pm = parser.Translator().AmPm().at(1);
    const QString format = QStringLiteral("mm/dd/yyyy hh:mi:ss AM");
    EXPECT_EQ(parser.PrepareValue(QStringLiteral("12/31/2014 10:11:12 ") + pm, format),
              QStringLiteral("12/31/2014 10:11:12 PM"));
    EXPECT_EQ(parser.ResolvedFormat(), format);
    EXPECT_EQ(parser.AmPmFormats(), QStringList{format});
    parser.DetectFormat(QStringLiteral("2014-01-02"));
    EXPECT_TRUE(parser.AmPmFormats().isEmpty());

    TDB2DateFormatParser german{QLocale(QStringLiteral("de_DE"))};
    german.PrepareValue(QStringLiteral("02 Mär 2014"), QStringLiteral("DD MON YYYY"));
    EXPECT_EQ(german.MonthFormats(), QStringList{QStringLiteral("dd mon yyyy")});
    german.ClearCaches();
    EXPECT_TRUE(german.MonthFormats().isEmpty());
}

// PrepareValue raises Exception with these messages for Excel day counts too large or too far
// negative, and for text that is not a number. 1.2.3 fails as a whole rather than being read up to
// its second point.
TEST(DateFormatParserTest, SpreadsheetNumbersOutOfRangeOrUnreadableRaise) {
    TDateFormatParser parser{QLocale(QStringLiteral("en_US"))};
    struct {
        const char16_t* Setting;
        const char16_t* Value;
        const char16_t* Message;
    } const cases[] = {
        {u"Excel Date", u"3000000", u"'3000000' is not a valid date and time"},
        {u"Excel Date", u"-700000", u"'-700000' is not a valid date and time"},
        // More digits than a day count has: read in full, not summed past its range.
        {u"Excel Date", u"26314536312210240131", u"'26314536312210240131' is not a valid date and time"},
        {u"Excel Time", u"abc", u"'abc' is not a valid floating point value"},
        {u"Excel DateTime", u"1.2.3", u"'1.2.3' is not a valid floating point value"},
    };
    // Each case must throw; reaching ADD_FAILURE means PrepareValue returned normally.
    for (const auto& c : cases) {
        try {
            parser.PrepareValue(S(c.Value), S(c.Setting));
            ADD_FAILURE() << "no error for " << qPrintable(S(c.Value));
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), S(c.Message));
        }
    }
    // The base parser converts spreadsheet numbers and passes every other value on.
    EXPECT_EQ(parser.PrepareValue(QStringLiteral("41640.5"), QStringLiteral("Excel DateTime")),
              QStringLiteral("2014-01-01 12:00:00"));
    // The base parser leaves ISO text as it is, T and Z included, whereas the DB2 parser rewrites
    // it as the PrepareValue cases show.
    EXPECT_EQ(parser.PrepareValue(QStringLiteral("2014-01-02T10:11:12Z"),
                                  QStringLiteral("yyyy-mm-ddThh24:mi:ssZ")),
              QStringLiteral("2014-01-02T10:11:12Z"));
}

// DetectColumnFormat reads one column index across the sample rows, skipping empty values and N/A
// in any case, and answers with the catalogue name. DefaultFormat is the answer when nothing is
// left, a value is undetectable, the index is past the rows' width, or there are no rows. With
// 2014-01-02 and 41640 the answer is EXCEL DATE, so two different detected formats do not by
// themselves fall back to the default.
TEST(DateFormatParserTest, ColumnFormats) {
    TDB2DateFormatParser parser;
    // Each row is a label plus one value, so the values sit at index 1.
    auto column = [](std::initializer_list<const char16_t*> values) {
        TSampleRows rows;
        for (const char16_t* v : values) rows << QStringList{QStringLiteral("x"), S(v)};
        return rows;
    };
    EXPECT_EQ(parser.DetectColumnFormat(column({u"2014-01-02", u"N/A", u""}), 1),
              QStringLiteral("YYYY-MM-DD"));
    EXPECT_EQ(parser.DetectColumnFormat(column({u"n/a", u""}), 1),
              QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
    EXPECT_EQ(parser.DetectColumnFormat(column({u"2014-01-02", u"hello"}), 1),
              QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
    EXPECT_EQ(parser.DetectColumnFormat(column({u"2014-01-02", u"41640"}), 1),
              QStringLiteral("EXCEL DATE"));
    EXPECT_EQ(parser.DetectColumnFormat(column({u"2014-01-02"}), 2),
              QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
    EXPECT_EQ(parser.DetectColumnFormat({}, 0), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));

    // DetectColumnRawFormat answers with the table's own row name. It skips empty values but not
    // N/A, which makes the result Cannot Detect. With no rows it gives the upper-case CANNOT
    // DETECT.
    EXPECT_EQ(parser.DetectColumnRawFormat(column({u"2014-01-02", u""}), 1),
              QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(parser.DetectColumnRawFormat(column({u"2014-01-02", u"N/A"}), 1),
              QStringLiteral("Cannot Detect"));
    EXPECT_EQ(parser.DetectColumnRawFormat({}, 0), QStringLiteral("CANNOT DETECT"));

    // DetectCatalogueFormat reads a single value and falls back to DefaultFormat when no row
    // matches.
    EXPECT_EQ(parser.DetectCatalogueFormat(QStringLiteral("31.12.2014")),
              QStringLiteral("DD.MM.YYYY"));
    EXPECT_EQ(parser.DetectCatalogueFormat(QStringLiteral("?")),
              QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
}

class ParseDateTimeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ParseDateTimeTest, ValuesReadIntoDateTimes) {
    TDB2DateFormatParser parser{QLocale(QString::fromLatin1(GetParam()))};
    // ParseDateTime trims blanks and quotes, reads 12 PM as 12 and 12 AM as 0, and accepts
    // lower-case pm. It takes catalogue names and detection settings as formats. An unknown month
    // name reads as January, and an offset leaves the clock time as written. It gives 1900-01-01
    // 00:00 when the format is unknown, the value does not fit it, or an Excel value is not a
    // number.
    struct {
        const char16_t* Format;
        const char16_t* Value;
        const char* Expected;
    } const cases[] = {
        {u"mm/dd/yyyy", u"05/31/2014", "2014-05-31 00:00:00.000"},
        {u"dd-mm-yy hh24:mi", u"31-05-14 10:20", "2014-05-31 10:20:00.000"},
        {u"yyyymmdd", u"19991231", "1999-12-31 00:00:00.000"},
        {u"YYYYMMDD", u"  19991231 ", "1999-12-31 00:00:00.000"},
        {u"yyyymmdd", u"\"19991231\"", "1999-12-31 00:00:00.000"},
        {u"yyyy-mm-dd hh24:mi:ss.ffffff", u"2014-01-02 03:04:05.123456", "2014-01-02 03:04:05.123"},
        {u"mm/dd/yy hh:mi AM", u"12/01/14 12:30 PM", "2014-12-01 12:30:00.000"},
        {u"mm/dd/yy hh:mi AM", u"12/01/14 12:30 AM", "2014-12-01 00:30:00.000"},
        {u"mm/dd/yy hh:mi AM", u"12/01/14 01:30 pm", "2014-12-01 13:30:00.000"},
        // Full month names read as their month, not as January.
        {u"mon dd, yyyy", u"September 05, 2014", "2014-09-05 00:00:00.000"},
        {u"dd mon yyyy", u"02 Xyz 2014", "2014-01-02 00:00:00.000"},
        // A day name that holds "am" does not turn the 24-hour clock into a 12-hour one.
        {u"dy, dd mon yyyy hh24:mi:ss TZR", u"Sam, 10 Oct 2000 12:30:00 +0200",
         "2000-10-10 12:30:00.000"},
        {u"ISODate", u"ISODate(\"2014-01-02T10:11:12+02:00\")", "2014-01-02 10:11:12.000"},
        // Without an offset the seconds' digits stay the seconds (an offset has a sign).
        {u"yyyy-mm-ddThh24:mi:ssTZR", u"2014-01-02T10:11:12", "2014-01-02 10:11:12.000"},
        {u"Excel DateTime", u"-1.25", "1899-12-29 06:00:00.000"},
        {u"Excel Date", u"x", "1900-01-01 00:00:00.000"},
        {u"yyyy-mm-dd", u"2014/01/02", "1900-01-01 00:00:00.000"},
        {u"no such format", u"2014-01-02", "1900-01-01 00:00:00.000"},
        // Catalogue names and detection settings, as a column's date format holds them.
        {u"YYYY-MM-DD HH24:MI:SS.FF6", u"2014-01-02 03:04:05.123456", "2014-01-02 03:04:05.123"},
        {u"Detect Per Record", u"31.12.2014 10:11:12", "2014-12-31 10:11:12.000"},
        {u"auto detect", u"Jan 02, 2014", "2014-01-02 00:00:00.000"},
    };
    // Excel DateTime -1.25 gives 1899-12-29 06:00. The whole part, -1, moves one day back from
    // 1899-12-30, and the fraction 0.25 adds six hours rather than going further back.
    for (const auto& c : cases)
        EXPECT_EQ(Text(parser.ParseDateTime(S(c.Value), S(c.Format))),
                  QString::fromLatin1(c.Expected))
            << qPrintable(S(c.Format) + QStringLiteral(" | ") + S(c.Value));
}

// Runs the cases once per locale, so none of them may depend on the locale.
INSTANTIATE_TEST_SUITE_P(Locales, ParseDateTimeTest, ::testing::Values("en_US", "de_DE"));

// The base parser reads German month abbreviations such as Mär and Dez as their months. Impossible
// values (30 February, hour 24, a too-large Excel day count) raise Exception, unlike unreadable
// text, which gives 1900-01-01.
TEST(ParseDateTimeTest, LocalMonthNamesAndImpossibleDates) {
    TDateFormatParser german{QLocale(QStringLiteral("de_DE"))};
    EXPECT_EQ(
        Text(german.ParseDateTime(QStringLiteral("02 Mär 2014"), QStringLiteral("dd mon yyyy"))),
        QStringLiteral("2014-03-02 00:00:00.000"));
    EXPECT_EQ(Text(german.ParseDateTime(QStringLiteral("02-Dez-14"), QStringLiteral("dd-mon-yy"))),
              QStringLiteral("2014-12-02 00:00:00.000"));
    EXPECT_THROW(german.ParseDateTime(QStringLiteral("2014-02-30"), QStringLiteral("yyyy-mm-dd")),
                 Exception);
    EXPECT_THROW(german.ParseDateTime(QStringLiteral("24:00:00"), QStringLiteral("hh24:mi:ss")),
                 Exception);
    EXPECT_THROW(german.ParseDateTime(QStringLiteral("9999999"), QStringLiteral("Excel Date")),
                 Exception);
}

}  // namespace
