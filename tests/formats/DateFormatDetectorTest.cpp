/*
 * Checks the date-format table and the detection, parsing and locale translation built on it.
 * TableCases pairs each table row, in table order, with a sample value and the date-time that
 * sample should read as. The table tests pin the row count, the order and the kind of each pattern
 * group. The rows test runs every sample through TDateFormatDetector and TDateFormatParser under
 * two locales. Further tests cover which row wins when several could match, how quoting is undone,
 * how TDateLocaleTranslator maps month names and day-half designators, and that DetectRow answers
 * as DetectRowByEveryPattern does on thousands of mutated samples.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "formats/UDateFormatDetector.h"
#include "formats/UDateFormatParser.h"
#include "formats/UDateFormatTable.h"
#include "formats/UDateLocaleTranslator.h"

namespace {

// One value of every format of the table, in table order, and the date-time it denotes.
struct TTableCase {
    // Format is the row's name, the same string detection returns and the parser takes as its
    // format. Value must match no earlier row, because the first matching row in table order is
    // the answer.
    const char16_t* Format;
    const char16_t* Value;
    // Parts a row does not read take defaults: a time-only row reads as 1900-01-01, yyyymm reads
    // as day 1, and fraction digits past three are cut rather than rounded, so .987654321 gives
    // .987.
    const char* Expected;  // yyyy-MM-dd hh:mm:ss.zzz
};

// Samples are chosen so no earlier row takes them. 13/02/2014 cannot be mm/dd/yyyy because 13 is
// no month, so it falls to dd/mm/yyyy. Offsets such as -0700 are read past without moving the
// clock, so 13:55:36 stays 13:55:36. Excel values count days from 1899-12-30 with the fraction as
// part of a day: 41640.75 is 2014-01-01 plus 0.75 × 24 = 18 hours.
const TTableCase TableCases[] = {
    {u"dd/mon/yyyy:hh24:mi:ss TZR", u"10/Oct/2000:13:55:36 -0700", "2000-10-10 13:55:36.000"},
    {u"mon dd yyyy hh:miAM", u"Jan 02 2014 10:11pm", "2014-01-02 22:11:00.000"},
    {u"mm/dd/yyyy", u"05/31/2014", "2014-05-31 00:00:00.000"},
    {u"yyyy.mm.dd", u"2014.01.02", "2014-01-02 00:00:00.000"},
    {u"dd/mm/yyyy", u"13/02/2014", "2014-02-13 00:00:00.000"},
    {u"dd.mm.yyyy", u"31.12.2014", "2014-12-31 00:00:00.000"},
    {u"dd-mm-yyyy", u"31-12-2014", "2014-12-31 00:00:00.000"},
    {u"dd mon yyyy", u"02 Jan 2014", "2014-01-02 00:00:00.000"},
    {u"mon dd, yyyy", u"Feb 03, 2014", "2014-02-03 00:00:00.000"},
    {u"hh24:mi:ss", u"10:11:12", "1900-01-01 10:11:12.000"},
    {u"mon dd yyyy hh:mi:ss:fffAM", u"Jan 02 2014 10:11:12:123PM", "2014-01-02 22:11:12.123"},
    {u"mm-dd-yyyy", u"05-31-2014", "2014-05-31 00:00:00.000"},
    {u"yyyy/mm/dd", u"2014/01/02", "2014-01-02 00:00:00.000"},
    {u"yyyymmdd", u"19991231", "1999-12-31 00:00:00.000"},
    {u"yyyymmddhh24miss", u"20140102101112", "2014-01-02 10:11:12.000"},
    {u"dd mon yyyy hh24:mi:ss:fff", u"02 Mar 2014 10:11:12:123", "2014-03-02 10:11:12.123"},
    {u"hh24:mi:ss:fff", u"10:11:12:123", "1900-01-01 10:11:12.123"},
    {u"hh24:mi:ss AM", u"10:11:12 PM", "1900-01-01 22:11:12.000"},
    {u"yyyy-mm-dd hh24:mi:ss", u"2014-01-02 10:11:12", "2014-01-02 10:11:12.000"},
    {u"yyyy-mm-dd hh24:mi", u"2014-01-02 10:11", "2014-01-02 10:11:00.000"},
    {u"yyyymmdd hh24:mi:ss", u"20140102 10:11:12", "2014-01-02 10:11:12.000"},
    {u"yyyy-mm-dd hh24:mi:ss.f", u"2014-01-02 10:11:12.1", "2014-01-02 10:11:12.100"},
    {u"yyyy-mm-dd hh24:mi:ss.ff", u"2014-01-02 10:11:12.12", "2014-01-02 10:11:12.120"},
    {u"yyyy-mm-dd hh24:mi:ss.fff", u"2014-01-02 10:11:12.123", "2014-01-02 10:11:12.123"},
    {u"yyyy-mm-ddThh24:mi:ss.fff", u"2014-01-02T10:11:12.123", "2014-01-02 10:11:12.123"},
    {u"yyyy.mm.dd hh24:mi:ss.fff", u"2014.01.02 10:11:12.123", "2014-01-02 10:11:12.123"},
    {u"yyyy mm dd hh24:mi:ss", u"2014 01 02 10:11:12", "2014-01-02 10:11:12.000"},
    {u"mm/dd/yy", u"05/31/14", "2014-05-31 00:00:00.000"},
    {u"yy.mm.dd", u"14.01.02", "2014-01-02 00:00:00.000"},
    {u"dd/mm/yy", u"13/02/14", "2014-02-13 00:00:00.000"},
    {u"dd.mm.yy", u"13.12.45", "2045-12-13 00:00:00.000"},
    {u"dd-mm-yy", u"31-05-14", "2014-05-31 00:00:00.000"},
    {u"dd mon yy", u"02 Apr 14", "2014-04-02 00:00:00.000"},
    {u"mon dd, yy", u"May 02, 14", "2014-05-02 00:00:00.000"},
    {u"mm-dd-yy", u"05-31-14", "2014-05-31 00:00:00.000"},
    {u"yy/mm/dd", u"45/12/31", "2045-12-31 00:00:00.000"},
    {u"yymmdd", u"140102", "2014-01-02 00:00:00.000"},
    {u"yyyymm", u"201411", "2014-11-01 00:00:00.000"},
    {u"yyyy-mm", u"2014-11", "2014-11-01 00:00:00.000"},
    {u"mm/dd/yy hh:mi:ss AM", u"12/31/14 10:11:12 PM", "2014-12-31 22:11:12.000"},
    {u"yyyy-mm-dd", u"2014-01-02", "2014-01-02 00:00:00.000"},
    {u"dd/mm/yyyy hh24:mi:ss", u"31/12/2014 10:11:12", "2014-12-31 10:11:12.000"},
    {u"mm.dd.yyyy hh24.mi.ss", u"12.31.2014 10.11.12", "2014-12-31 10:11:12.000"},
    {u"yyyy/mm/dd hh24:mi", u"2014/01/02 10:11", "2014-01-02 10:11:00.000"},
    {u"dd/mm/yyyy hh24:mi", u"31/12/2014 10:11", "2014-12-31 10:11:00.000"},
    {u"dd-mon-yy", u"02-Jun-14", "2014-06-02 00:00:00.000"},
    {u"yyyy/mm/dd AM hh:mi:ss", u"2014/01/02 PM 10:11:12", "2014-01-02 22:11:12.000"},
    {u"yyyy-mm-dd AM hh:mi:ss", u"2014-01-02 AM 12:11:12", "2014-01-02 00:11:12.000"},
    {u"yyyy-mm-dd-hh24.mi.ss.ffffff", u"2014-01-02-10.11.12.123456", "2014-01-02 10:11:12.123"},
    {u"yyyy-mm-dd hh24:mi:ss.ffffff", u"2014-01-02 10:11:12.123456", "2014-01-02 10:11:12.123"},
    {u"yyyy-mm-dd hh24:mi:ss.fffffff", u"2014-01-02 10:11:12.1234567", "2014-01-02 10:11:12.123"},
    {u"yyyy-mm-dd hh24:mi:ss.fffffffff", u"2014-01-02 10:11:12.987654321",
     "2014-01-02 10:11:12.987"},
    {u"yyyy-mm-dd hh24:mi:ss.fffffff TZR", u"2014-01-02 10:11:12.1234567 +02:00",
     "2014-01-02 10:11:12.123"},
    {u"yyyy-mm-dd hh24:mi:ss.ffffffTZR", u"2014-01-02 10:11:12.123456-0530",
     "2014-01-02 10:11:12.123"},
    {u"dy, dd mon yyyy", u"Tue, 10 Oct 2000", "2000-10-10 00:00:00.000"},
    {u"dy, dd mon yyyy hh24:mi:ss TZR", u"Tue, 10 Oct 2000 13:55:36 +0700",
     "2000-10-10 13:55:36.000"},
    {u"dy mon dd yyyy hh24:mi:ss GMTTZR", u"Tue Oct 10 2000 13:55:36 GMT+0700",
     "2000-10-10 13:55:36.000"},
    {u"dy mon dd hh24:mi:ss TZR yyyy", u"Tue Oct 10 13:55:36 +0700 2000",
     "2000-10-10 13:55:36.000"},
    {u"ISODate", u"ISODate(\"2014-01-02T10:11:12.123Z\")", "2014-01-02 10:11:12.123"},
    {u"yyyy-mm-dd hh24:mi:ssTZR", u"2014-01-02 10:11:12+02:00", "2014-01-02 10:11:12.000"},
    {u"yyyy-mm-dd hh24:mi:ssZ", u"2014-01-02 10:11:12Z", "2014-01-02 10:11:12.000"},
    {u"yyyy-mm-ddThh24:mi:ssZ", u"2014-01-02T10:11:12Z", "2014-01-02 10:11:12.000"},
    {u"yyyy-mm-ddThh24:mi:ss.fffZ", u"2014-01-02T10:11:12.123Z", "2014-01-02 10:11:12.123"},
    {u"yyyy-mm-ddThh24:mi:ss.ffffffZ", u"2014-01-02T10:11:12.123456Z", "2014-01-02 10:11:12.123"},
    {u"yyyy-mm-ddThh24:mi:ss.ffffff", u"2014-01-02T10:11:12.123456", "2014-01-02 10:11:12.123"},
    {u"yyyy-mm-ddThh24:mi:ss", u"2014-01-02T10:11:12", "2014-01-02 10:11:12.000"},
    {u"yyyy-mm-ddThh24:mi:ssTZR", u"2014-01-02T10:11:12+02:00", "2014-01-02 10:11:12.000"},
    {u"yyyy-mm-ddThh24:mi:ss.fffTZR", u"2014-01-02T10:11:12.123+02:00", "2014-01-02 10:11:12.123"},
    {u"dd.mm.yyyy.", u"31.12.2014.", "2014-12-31 00:00:00.000"},
    {u"dd.mm.yyyy. hh24:mi:ss", u"31.12.2014. 10:11:12", "2014-12-31 10:11:12.000"},
    {u"dd.mm.yyyy hh24:mi:ss", u"31.12.2014 10:11:12", "2014-12-31 10:11:12.000"},
    {u"yyyy/mm/dd hh24:mi:ss", u"2014/01/02 10:11:12", "2014-01-02 10:11:12.000"},
    {u"mm/dd/yy hh24:mi:ss", u"12/31/14 10:11:12", "2014-12-31 10:11:12.000"},
    {u"dd-mm-yy hh24:mi", u"31-05-14 10:20", "2014-05-31 10:20:00.000"},
    {u"mm/dd/yyyy hh:mi:ss AM", u"12/31/2014 10:11:12 PM", "2014-12-31 22:11:12.000"},
    {u"dd/mm/yyyy hh:mi:ss AM", u"31/12/2014 10:11:12 PM", "2014-12-31 22:11:12.000"},
    {u"mm/dd/yy hh:mi AM", u"12/01/14 12:30 PM", "2014-12-01 12:30:00.000"},
    {u"dd/mm/yyyy hh24.mi", u"31/12/2014 10.11", "2014-12-31 10:11:00.000"},
    {u"yyyy_mm_dd_hh24:mi:ss", u"2014_01_02_10:11:12", "2014-01-02 10:11:12.000"},
    {u"yyyy_mm_dd hh24:mi:ss", u"2014_01_02 10:11:12", "2014-01-02 10:11:12.000"},
    {u"yyyy_mm_dd hh24_mi_ss", u"2014_01_02 10_11_12", "2014-01-02 10:11:12.000"},
    {u"yyyy:mm:dd", u"2014:01:02", "2014-01-02 00:00:00.000"},
    {u"yyyy:mm:dd hh24:mi:ss", u"2014:01:02 10:11:12", "2014-01-02 10:11:12.000"},
    {u"yyyy:mm:dd hh24:mi:ssTZR", u"2014:01:02 10:11:12+02:00", "2014-01-02 10:11:12.000"},
    {u"yyyy-mm-dd hh24:mi:ss UTC", u"2014-01-02 10:11:12 UTC", "2014-01-02 10:11:12.000"},
    {u"Excel Time", u"0.5", "1899-12-30 12:00:00.000"},
    {u"Excel Date", u"41640", "2014-01-01 00:00:00.000"},
    {u"Excel DateTime", u"41640.75", "2014-01-01 18:00:00.000"},
};

// Turns the table's UTF-16 literals into QString for comparisons and for the detector and parser
// calls.
QString S(const char16_t* text) {
    return QString::fromUtf16(text);
}
// Renders a date-time down to milliseconds in the same layout as Expected, so results compare as
// text.
QString Text(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

// Both the table and TableCases must hold exactly 88 entries, and row i's Name must equal case i's
// Format. Adding or moving a table row therefore needs the same change here. Failure messages
// count rows from 1.
TEST(DateFormatTableTest, OneCasePerRowInTableOrder) {
    const TDateFormatTable& table = TDateFormatTable::Instance();
    // ASSERT rather than EXPECT, so the loop below never indexes TableCases past its end.
    ASSERT_EQ(table.Count(), 88);
    ASSERT_EQ(int(std::size(TableCases)), 88);
    for (int i = 0; i < table.Count(); ++i)
        EXPECT_EQ(table.Row(i).Name, S(TableCases[i].Format)) << "row " << i + 1;
}

// Each capturing-group text of each row's pattern is looked up with KindOfGroup. Any group that
// yields None must be one of the listed texts, so a new row with a new kindless group also needs
// its text added to this list.
TEST(DateFormatTableTest, GroupsOfEveryPatternHaveKnownKindsOrAreDeliberatelyKindless) {
    // A group text that is misspelt in the table would silently lose its kind; only
    // these kindless groups exist.
    const QStringList kindless = {QStringLiteral("([^\\d\\s]*)"), QStringLiteral("(19|20)"),
                                  QStringLiteral("(GMT)"),        QStringLiteral("(UTC)"),
                                  QStringLiteral("(\\d)"),        QStringLiteral("(\\d*)"),
                                  QStringLiteral("(\\d{1,5})")};
    const TDateFormatTable& table = TDateFormatTable::Instance();
    for (int i = 0; i < table.Count(); ++i)
        for (const QString& group : table.Row(i).GroupTexts)
            if (TDateFormatTable::KindOfGroup(group) == TDateGroupKind::None) {
                // The message names the row and the group text that has no kind.
                EXPECT_TRUE(kindless.contains(group))
                    << qPrintable(table.Row(i).Name + u' ' + group);
            }
}

// Every row: its sample is detected as that row (the order decides) and reads into the
// expected date-time, under a decimal-point English locale and a decimal-comma German one.
class DateFormatRowsTest : public ::testing::TestWithParam<const char*> {};

// Under each locale, every sample must detect as exactly its own row and then parse, with that
// row's name as the format, into the expected text. The de_DE run shows that samples with a '.'
// fraction, such as 0.5 and 41640.75, still read on a decimal-comma locale.
TEST_P(DateFormatRowsTest, EverySampleIsDetectedAsItsRowAndParsed) {
    TDateFormatDetector detector;
    // Only the parser takes the locale from the test parameter; the detector is built without one.
    TDateFormatParser parser{QLocale(QString::fromLatin1(GetParam()))};
    for (const TTableCase& c : TableCases) {
        const QString value = S(c.Value);
        EXPECT_EQ(detector.DetectValueFormat(value), S(c.Format)) << qPrintable(value);
        EXPECT_EQ(Text(parser.ParseDateTime(value, S(c.Format))), QString::fromLatin1(c.Expected))
            << qPrintable(S(c.Format) + u' ' + value);
    }
}

// Runs the suite once per locale name. GetParam yields the name, which is handed to QLocale as
// Latin-1 text.
INSTANTIATE_TEST_SUITE_P(Locales, DateFormatRowsTest, ::testing::Values("en_US", "de_DE"));

// 01/02/2014 is mm/dd/yyyy because that row comes before dd/mm/yyyy. 140102 reads as yymmdd, but
// 201401 does not even though yymmdd comes first, so it falls to yyyymm. Lower-case month names,
// t, z and isodate are still detected as their upper-case rows.
TEST(DateFormatDetectorTest, OrderAndPreparationDecide) {
    struct {
        const char16_t* Value;
        const char16_t* Format;
    } const cases[] = {
        {u"01/02/2014", u"mm/dd/yyyy"},
        {u"13/02/2014", u"dd/mm/yyyy"},
        {u"20140102", u"yyyymmdd"},
        {u"140102", u"yymmdd"},
        {u"201401", u"yyyymm"},
        {u"41640", u"Excel Date"},
        {u"0.5", u"Excel Time"},
        {u"41640.5", u"Excel DateTime"},
        {u"  2014-01-02 10:11:12\t", u"yyyy-mm-dd hh24:mi:ss"},
        {u"\"2014-01-02 10:11:12\"", u"yyyy-mm-dd hh24:mi:ss"},
        {u"'2014-01-02'", u"yyyy-mm-dd"},
        {u"\"'2014-01-02'\"", u"yyyy-mm-dd"},
        {u"jan 02 2014 10:11am", u"mon dd yyyy hh:miAM"},
        {u"2014-01-02t10:11:12z", u"yyyy-mm-ddThh24:mi:ssZ"},
        {u"2014-01-02 10:11:12+02:00", u"yyyy-mm-dd hh24:mi:ssTZR"},
        {u"isodate(\"2014-01-02T10:11:12Z\")", u"ISODate"},
        {u"10/Oct/2000:13:55:36 -0700", u"dd/mon/yyyy:hh24:mi:ss TZR"},
        {u"31-05-14 10:20", u"dd-mm-yy hh24:mi"},
        {u"99-05-14 10:20", u"Cannot Detect"},
        {u"", u"Cannot Detect"},
        {u"\"\"", u"Cannot Detect"},
        {u"\"2014-01-02", u"Cannot Detect"},
        {u"hello", u"Cannot Detect"},
    };
    // Spaces and tabs around a value, and one or two layers of double or single quotes, are
    // removed before matching. An empty value, an empty quoted value, an opening quote without a
    // closing one, plain words, and 99-05-14 10:20 (which no row reads) all give the literal text
    // Cannot Detect, not an empty string.
    TDateFormatDetector detector;
    for (const auto& c : cases)
        EXPECT_EQ(detector.DetectValueFormat(S(c.Value)), S(c.Format)) << qPrintable(S(c.Value));
}

// Dequoted drops the outer quote pair only when the inside is well formed. A doubled quote inside
// counts as one literal quote. A lone inner quote leaves the whole text as it was, outer quotes
// included. A single quote character alone is not taken as a pair.
TEST(DateFormatDetectorTest, DoubledQuoteInsideQuotedValueStandsForOne) {
    // One buffer is reused by every call, and each result is turned into a QString at once, before
    // the next call.
    QString buffer;
    EXPECT_EQ(DateText::Dequoted(u"\"a\"\"b\"", u'"', buffer).toString(), QStringLiteral("a\"b"));
    EXPECT_EQ(DateText::Dequoted(u"\"a\"b\"", u'"', buffer).toString(), QStringLiteral("\"a\"b\""));
    EXPECT_EQ(DateText::Dequoted(u"\"", u'"', buffer).toString(), QStringLiteral("\""));
}

// Designator and month checks match the locale's own text case-sensitively, so pm and OCT are not
// found. MonthNumber ignores case, takes full names as well as abbreviations, and returns unknown
// text unchanged, as a string like the numbers it gives.
TEST(DateLocaleTranslatorTest, EnglishLocale) {
    TDateLocaleTranslator tr{QLocale(QStringLiteral("en_US"))};
    EXPECT_EQ(tr.AmPm(), (QStringList{QStringLiteral("AM"), QStringLiteral("PM")}));
    // One entry per month.
    EXPECT_EQ(tr.LocalMonths().size(), 12);
    EXPECT_TRUE(tr.ContainsLocalAmPm(u"10:00 PM"));
    EXPECT_FALSE(tr.ContainsLocalAmPm(u"10:00 pm"));
    // English designators are already AM and PM, so translation leaves the text as it is.
    EXPECT_EQ(tr.TranslateAmPm(QStringLiteral("10:00 PM")), QStringLiteral("10:00 PM"));
    EXPECT_TRUE(tr.ContainsLocalMonth(u"10/Oct/2000"));
    EXPECT_FALSE(tr.ContainsLocalMonth(u"10/OCT/2000"));
    // English abbreviations are already what the database reads.
    EXPECT_EQ(tr.TranslateMonths(QStringLiteral("10/Oct/2000")), QStringLiteral("10/Oct/2000"));
    // MonthNumber gives the month's number as text without a leading zero, e.g. 2 for Feb.
    EXPECT_EQ(tr.MonthNumber(QStringLiteral("Feb")), QStringLiteral("2"));
    EXPECT_EQ(tr.MonthNumber(QStringLiteral("DEC")), QStringLiteral("12"));
    EXPECT_EQ(tr.MonthNumber(QStringLiteral("September")), QStringLiteral("9"));
    EXPECT_EQ(tr.MonthNumber(QStringLiteral("xyz")), QStringLiteral("xyz"));
}

// LocalMonths is indexed from zero, so March is at 2. MonthNumber reads the German abbreviation,
// the full German name, and English abbreviations alike, so a value in either language gets a
// number.
TEST(DateLocaleTranslatorTest, GermanLocale) {
    TDateLocaleTranslator tr{QLocale(QStringLiteral("de_DE"))};
    EXPECT_EQ(tr.LocalMonths().at(2), QStringLiteral("Mär"));
    EXPECT_EQ(tr.MonthNumber(QStringLiteral("Mär")), QStringLiteral("3"));
    EXPECT_EQ(tr.MonthNumber(QStringLiteral("März")), QStringLiteral("3"));
    EXPECT_EQ(tr.MonthNumber(QStringLiteral("Mai")), QStringLiteral("5"));
    EXPECT_EQ(tr.MonthNumber(QStringLiteral("Dez")), QStringLiteral("12"));
    EXPECT_EQ(tr.MonthNumber(QStringLiteral("Oct")), QStringLiteral("10"));  // English still read
    // Okt is this locale's own October abbreviation, so it is found. When translated below, it
    // becomes lower-case oct, not Oct, and Dez becomes dec.
    EXPECT_TRUE(tr.ContainsLocalMonth(u"02 Okt 2014"));
    // Each month at its first occurrence.
    EXPECT_EQ(tr.TranslateMonths(QStringLiteral("02 Okt 2014 - 03 Dez 2014 Okt")),
              QStringLiteral("02 oct 2014 - 03 dec 2014 Okt"));
}

// For zh_CN the designators differ from the English ones; the ASSERT makes sure of that, since
// otherwise the test would check nothing. Both designators are found in text and both are replaced
// by AM or PM in one translation.
TEST(DateLocaleTranslatorTest, DesignatorsOfAnotherLocaleBecomeAmPm) {
    TDateLocaleTranslator tr{QLocale(QStringLiteral("zh_CN"))};
    // AmPm lists the morning designator first and the afternoon one second.
    const QString am = tr.AmPm().at(0), pm = tr.AmPm().at(1);
    ASSERT_NE(am, QStringLiteral("AM"));
    EXPECT_TRUE(tr.ContainsLocalAmPm(QStringLiteral("10:00 ") + pm));
    EXPECT_EQ(tr.TranslateAmPm(am + QStringLiteral(" 10:00, ") + pm + QStringLiteral(" 11:00")),
              QStringLiteral("AM 10:00, PM 11:00"));
}

}  // namespace

namespace {

// The characters detection passes over rows with must never change its answer: values
// made from every sample by replacing, dropping or cutting characters are detected as
// trying every pattern in turn detects them.
TEST(DateFormatDetectorTest, PassingOverRowsNeverChangesTheAnswer) {
    // One detector serves every comparison.
    TDateFormatDetector detector;
    // Each sample is varied at every position in three ways: deleting one character, cutting the
    // sample there, or putting one of these characters in its place. The set mixes digits with
    // separators and letters the table's patterns use.
    const QString replacements = QStringLiteral("09/-:.T Z+,A_$");
    int compared = 0;
    auto compare = [&](const QString& value) {
        // Values are upper-cased, and those that are empty or start or end with a space are
        // skipped. Only text of that form is compared between the two detection paths.
        const QString prepared = value.toUpper();
        if (prepared.isEmpty() || prepared.front() == u' ' || prepared.back() == u' ') return;
        ++compared;
        // DetectRowByEveryPattern tries each row's pattern in order and is the reference. Any
        // difference shows DetectRow passed over a row it should have tried.
        EXPECT_EQ(detector.DetectRow(prepared), detector.DetectRowByEveryPattern(prepared))
            << qPrintable(prepared);
    };
    for (const TTableCase& c : TableCases) {
        const QString sample = S(c.Value);
        compare(sample);
        // sample.left(i) yields every proper prefix, from the empty one (which is skipped) to all
        // but the last character.
        for (qsizetype i = 0; i < sample.size(); ++i) {
            compare(QString(sample).remove(i, 1));
            compare(sample.left(i));
            for (QChar r : replacements) {
                QString mutated = sample;
                // A replacement may put back the same character, which just repeats the unchanged
                // sample.
                mutated[i] = r;
                compare(mutated);
            }
        }
    }
    // The lower bound catches a loop that stops early or a filter that skips most values, which
    // would let the test pass while comparing little.
    EXPECT_GT(compared, 20000);
}

}  // namespace
