#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "base/UIniFile.h"
#include "tests/common/TestSupport.h"
#include "text/ULineTextParser.h"
#include "text/UTxtParseOptions.h"
#include "text/UTxtReadParser.h"

TEST(LineTextParser, SplitsByDelimiterAndQuote) {
    struct Case {
        char16_t Delimiter;
        char16_t Quote;
        QString Text;
        QStringList Fields;
    };
    const Case cases[] = {
        {u',', u'"', "a,\"b,c\",d", {"a", "b,c", "d"}},
        {u',', u'"', "\"x\"\"y\"", {"x\"y"}},
        {u',', u'"', "a,\"bc,d", {"a", "bc,d"}},  // no closing quote: the rest of the record
        {u',', u'"', "\"l1\r\nl2\",x", {"l1\r\nl2", "x"}},
        {u',', u'"', "a,b,", {"a", "b", ""}},
        {u',', u'"', ",a", {"", "a"}},
        {u',', u'"', "a,,b", {"a", "", "b"}},
        {u',', u'"', " a , b ", {"a ", "b "}},
        {u',', u'"', "a,b\"c", {"a", "b\"c"}},  // a quote inside a plain field is plain
        {u',', u'"', "\"ab\"cd", {"ab", "cd"}},
        {u',', u'"', "", {}},
        {u',', u'"', " \t", {"\t"}},
        {u',', u'"', "   ", {}},
        {u',', 0, "\"a,b\"", {"\"a", "b\""}},
        {0, u'"', "a,b c", {"a,b c"}},
        {u' ', u'"', "a   b", {"a", "b"}},
        {u'\t', 0, "a\t\tb", {"a", "", "b"}},
        // A NUL is a character like any other: never a field or text end.
        {u',', u'"', QString::fromLatin1("a,b\0,c", 6), {"a", QString::fromLatin1("b\0", 2), "c"}},
        {u',',
         u'"',
         QString::fromLatin1("\"x\0y\",\0z", 8),
         {QString::fromLatin1("x\0y", 3), QString::fromLatin1("\0z", 2)}},
        {0, u'"', QString::fromLatin1("a\0b", 3), {QString::fromLatin1("a\0b", 3)}},
        {u',', 0, QString::fromLatin1("a,\0", 3), {"a", QString::fromLatin1("\0", 1)}},
        {u',',
         u'"',
         QString::fromLatin1("a,\x01x", 4),
         {"a", "x"}},  // other control characters end a field
    };
    for (const Case& c : cases) {
        TLineTextParser parser;
        parser.Text = c.Text;
        parser.Delimiter = c.Delimiter;
        parser.QuoteChar = c.Quote;
        parser.Parse();
        EXPECT_EQ(parser.Fields, c.Fields) << c.Text.toStdString();
    }
}

// The field count of a text that grows (a multi-line record), resumed at every point where
// the text so far may end, is the count of the whole split each time.
TEST(LineTextParser, FieldCounterResumedAnywhereCountsAsTheSplit) {
    QRandomGenerator random(1405);
    const char16_t alphabet[] = {u'a', u'b', u',', u'"', u' ', u'\r', u'\n', u'\t', 0, 1};
    const struct {
        char16_t Delimiter;
        char16_t Quote;
    } settings[] = {{u',', u'"'}, {u'\t', u'"'}, {u' ', u'"'}, {u',', 0}, {0, u'"'}};
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int length = 1 + int(random.bounded(24));
        for (int i = 0; i < length; ++i)
            text += QChar(alphabet[random.bounded(int(std::size(alphabet)))]);
        for (const auto& s : settings) {
            auto countOf = [&](QStringView t) {
                qsizetype fields = 0;
                LineSplit::SplitFields(t, s.Delimiter, s.Quote,
                                       [&](QStringView, bool) { ++fields; });
                return fields;
            };
            for (qsizetype cut = 0; cut <= text.size(); ++cut) {
                LineSplit::TFieldCounter counter;
                const QStringView head = QStringView(text).left(cut);
                counter.Scan(head, s.Delimiter, s.Quote);
                ASSERT_EQ(counter.Count(head, s.Delimiter), countOf(head))
                    << round << " head " << cut << " of " << text.toStdString();
                counter.Scan(text, s.Delimiter, s.Quote);
                ASSERT_EQ(counter.Count(text, s.Delimiter), countOf(text))
                    << round << " resumed at " << cut << " in " << text.toStdString();
            }
        }
    }
}

TEST(TxtParseOptions, DelimiterAndQuoteTextForms) {
    EXPECT_EQ(TTxtParseOptions::DelimiterToText(9), "TAB");
    EXPECT_EQ(TTxtParseOptions::DelimiterToText(32), "WHITESPACE");
    EXPECT_EQ(TTxtParseOptions::DelimiterToText(0), "");
    EXPECT_EQ(TTxtParseOptions::DelimiterToText(u';'), ";");
    EXPECT_EQ(TTxtParseOptions::TextToDelimiter("TAB"), 9);
    EXPECT_EQ(TTxtParseOptions::TextToDelimiter("tab"), u't');  // case-sensitive
    EXPECT_EQ(TTxtParseOptions::TextToDelimiter("WHITESPACE"), 32);
    EXPECT_EQ(TTxtParseOptions::TextToDelimiter(""), 0);
    EXPECT_EQ(TTxtParseOptions::TextToQuote("'x"), u'\'');
}

TEST(TxtParseOptions, SavesItsKeysInOrderAndReadsOlderKeys) {
    TTestDir dir;
    TTxtParseOptions options;
    options.EncodingName = "UTF-8";
    options.StartRow = 3;
    options.Delimiter = 9;
    options.QuoteChar = u'"';
    options.HasHeader = true;
    options.ColumnCount = 4;
    const QString path = dir.File("s.ldr");
    options.SaveToIni(path, "Load");
    EXPECT_EQ(
        ReadFileBytes(path),
        "\xEF\xBB\xBF[Load]\r\nSourceEncodingName=UTF-8\r\nTxtStartRow=3\r\nSourceDelimiter=TAB\r\n"
        "SourceQuotedBy=\"\r\nSourceHeader=-1\r\nSourceMultiLine=0\r\nSourceColumnCount=4\r\n");
    TTxtParseOptions loaded;
    loaded.LoadFromIni(path, "Load");
    EXPECT_TRUE(loaded.SameAs(&options));

    // Older keys, read when the new ones are empty, false or 0; defaults otherwise.
    const QString older =
        dir.Write("old.ldr",
                  "[Load]\r\nDataFile=/in/a.txt\r\nDelimiter=TAB\r\nHeader=1\r\n"
                  "QuotedBy='\r\nEncodingName=Unicode\r\nColumnCount=7\r\nMultiLine=x\r\n");
    loaded.LoadFromIni(older, "Load");
    EXPECT_EQ(loaded.FileName, "/in/a.txt");
    EXPECT_EQ(loaded.Delimiter, 9);
    EXPECT_TRUE(loaded.HasHeader);
    EXPECT_EQ(loaded.QuoteChar, u'\'');
    EXPECT_EQ(loaded.EncodingName, "Unicode");
    EXPECT_EQ(loaded.ColumnCount, 7);
    EXPECT_FALSE(loaded.MultiLine);
    EXPECT_EQ(loaded.StartRow, 1);

    const QString spaced = dir.Write("ws.ldr", "[Load]\r\nSourceDelimiter=WHITESPACE\r\n");
    loaded.LoadFromIni(spaced, "Load");
    EXPECT_EQ(loaded.Delimiter, 32);
    EXPECT_EQ(loaded.EncodingName, "Auto Detect");

    // Encoding names written by hand: as the reader knows them; an unknown one as written,
    // for the reader to refuse by its name.
    for (const auto& [written, read] : {std::pair{"utf8", "UTF-8"}, {"UNICODE-big-endian",
                                        "Unicode Big Endian"}, {"latin1", "latin1"}}) {
        const QString named = dir.Write(
            "enc.ldr", "[Load]\r\nSourceEncodingName=" + QByteArray(written) + "\r\n");
        loaded.LoadFromIni(named, "Load");
        EXPECT_EQ(loaded.EncodingName, QLatin1String(read)) << written;
    }
}

namespace {
// The parser after the wizard page's first look at a file: the page's starting values.
TTxtReadParser Detected(const QString& path, char16_t delimiter = u',', char16_t quote = u'"') {
    TTxtReadParser parser;
    TTxtParseParams params;
    params.FileName = path;
    params.EncodingName = "Auto Detect";
    params.StartRow = 1;
    params.Delimiter = delimiter;
    params.QuoteChar = quote;
    parser.Update(params);
    return parser;
}
}  // namespace

TEST(TxtReadParser, DetectsDelimiterQuoteHeaderAndColumnCount) {
    struct Case {
        QByteArray Lines;
        char16_t Delimiter;
        char16_t Quote;
        bool Header;
        int Columns;
    };
    // Without a quote in the sample the double quote stays: a quoted value further down
    // the file is then read as one value.
    const Case cases[] = {
        {"1,5;2,5\n", u';', u'"', false, 2},  // a semicolon anywhere wins
        {"a|b|c\n", u'|', u'"', false, 3},
        {"a\tb\n", u'\t', u'"', false, 2},
        {"a b c\n", u' ', u'"', false, 3},
        {"abc\n", u',', u'"', false, 1},
        {"x#y\n", u'#', u'"', false, 2},
        {"CUSTOMER_ID,QTY\n1,2\n", u',', u'"', true, 2},
        {"ISODATE(X),Y\n", u',', u'"', false, 2},
        {"ORDER_DATE\n", u',', u'"', true, 1},
        {"\"Name\",x\n", u',', u'"', true, 2},
        {"'a','b'\n", u',', u'\'', false, 2},
        {"id,text\n1,\"x\"\n", u',', u'"', true, 2},  // the quote is looked for below the header
        {"id,text\n'1','x'\n", u',', u'\'', true, 2},
    };
    TTestDir dir;
    for (const Case& c : cases) {
        const QString path = dir.Write("sample.txt", c.Lines);
        const TTxtReadParser parser = Detected(path);
        EXPECT_EQ(parser.DetectedDelimiter, c.Delimiter) << c.Lines.constData();
        EXPECT_EQ(parser.DetectedQuote, c.Quote) << c.Lines.constData();
        EXPECT_EQ(parser.DetectedHeader, c.Header) << c.Lines.constData();
        EXPECT_EQ(parser.DetectedColumnCount, c.Columns) << c.Lines.constData();
    }
}

TEST(TxtReadParser, UserChoicesStickUntilFileEncodingOrStartRowChange) {
    TTestDir dir;
    const QString path = dir.Write("choice.txt", "skip\nORDER_ID;NAME;QTY\n1;a;2\n");
    TTxtReadParser parser = Detected(path);
    EXPECT_EQ(parser.DetectedDelimiter, u',');  // line 1 has no delimiter at all

    TTxtParseParams params;
    params.FileName = path;
    params.EncodingName = "Auto Detect";
    params.StartRow = 2;  // a new start row redoes every detection
    params.Delimiter = u',';
    params.QuoteChar = u'"';
    parser.Update(params);
    EXPECT_EQ(parser.DetectedDelimiter, u';');
    EXPECT_TRUE(parser.DetectedHeader);
    EXPECT_EQ(parser.DetectedColumnCount, 3);

    // The page takes the detected values over; the reader's column names follow.
    params.Delimiter = parser.DetectedDelimiter;
    params.HasHeader = parser.DetectedHeader;
    params.QuoteChar = parser.DetectedQuote;
    params.ColumnCount = parser.DetectedColumnCount;
    parser.Update(params);
    EXPECT_EQ(parser.Fields, QStringList({"ORDER_ID", "NAME", "QTY"}));

    // The user picks "|": detection keeps it although ";" is in the line.
    params.Delimiter = u'|';
    parser.Update(params);
    EXPECT_FALSE(parser.NeedDelimiter);
    parser.Update(params);
    EXPECT_EQ(parser.DetectedDelimiter, u'|');

    // No line 9: nothing changes.
    params.StartRow = 9;
    parser.Update(params);
    EXPECT_EQ(parser.DetectedDelimiter, u'|');
    EXPECT_EQ(parser.SampleLine, "ORDER_ID;NAME;QTY");
}
