#include <gtest/gtest.h>

#include <QStringEncoder>

#include "base/UException.h"
#include "db/UTableStruct.h"
#include "tests/common/TestSupport.h"
#include "text/USqlWriter.h"

TEST(SqlWriter, ReplaceSessionFileStartsWithTheDeleteAndTakesOnlyGoodNumbers) {
    TTestDir dir;
    TTableStruct table;
    table.SetDBType("DB2");
    table.Schema = "APP";
    table.TableName = "T";
    table.WriteMode = "Replace";
    table.WriteFieldNames = {"ID", "NAME", "BORN"};
    table.FieldTypes = {{"ID", ftInteger}, {"NAME", ftString}, {"BORN", ftDate}};
    table.DateFormats.SetValue("BORN", "YYYY-MM-DD");

    TSqlWriter writer;
    writer.SetFileName(dir.File("out_#yyyy#.sql"));
    writer.SetEncoding("UTF-8");
    writer.SetTableStruct(&table);
    EXPECT_EQ(writer.GetFieldNames(), table.WriteFieldNames);
    writer.BeforeWork();
    const QList<QStringList> rows = {
        {"1", "O'Brien", "2014-01-02"}, {"1); drop table t; --", "x", ""}, {"3", "Ann", "N/A"}};
    for (const QStringList& row : rows) {
        writer.NewRecord();
        try {
            for (int i = 0; i < row.size(); ++i) writer.SetValue(i, row.at(i));
            writer.Write();
        } catch (const Exception& e) {
            // The row is rejected: no text of it reaches the file.
            EXPECT_TRUE(e.Message().contains("ID")) << e.Message().toStdString();
        }
    }
    writer.AfterWork();
    const QString head = "insert into \"APP\".\"T\" (\"ID\",\"NAME\",\"BORN\") \r\n  values ";
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(writer.FileName)),
              "delete from \"APP\".\"T\";\r\n" + head +
                  "(1,'O''Brien',TIMESTAMP_FORMAT('2014-01-02','YYYY-MM-DD')) ;\r\n" + head +
                  "(3,'Ann',null) ;\r\n");
}

// The sample rows of the source decide only the date formats that the user left open: a
// format the user set (here the day first, where the samples look like the month first) is
// never replaced by detection.
TEST(SqlWriter, DateFormatsTheUserSetAreKeptAndDetectionFillsOnlyTheOthers) {
    TTestDir dir;
    TTableStruct table;
    table.SetDBType("DB2");
    table.Schema = "APP";
    table.TableName = "T";
    table.WriteMode = "Append";
    table.WriteFieldNames = {"ID", "SET", "OPEN", "AUTO"};
    table.DateFormats.SetValue("SET", "DD/MM/YYYY");
    table.DateFormats.SetValue("AUTO", "auto detect");

    TSqlWriter writer;
    writer.SetFileName(dir.File("out.sql"));
    writer.SetEncoding("UTF-8");
    writer.SetTableStruct(&table);
    const QList<QStringList> rows = {{"1", "01/03/2024", "01/03/2024", "2024-03-01"},
                                     {"2", "12/03/2024", "12/03/2024", "2024-03-12"}};
    ASSERT_TRUE(writer.NeedReadSourceSample());
    writer.ReadSourceSample(rows);
    EXPECT_EQ(table.DateFormats.Value("SET"), "DD/MM/YYYY");
    EXPECT_FALSE(table.DateFormats.Value("OPEN").isEmpty());
    EXPECT_FALSE(table.DateFormats.Value("AUTO").isEmpty());
    EXPECT_NE(table.DateFormats.Value("AUTO").toLower(), "auto detect");
    writer.BeforeWork();
    for (const QStringList& row : rows) {
        writer.NewRecord();
        for (int i = 0; i < row.size(); ++i) writer.SetValue(i, row.at(i));
        writer.Write();
    }
    writer.AfterWork();
    const QString text = QString::fromUtf8(ReadFileBytes(writer.FileName));
    EXPECT_TRUE(text.contains("(1,TIMESTAMP_FORMAT('01/03/2024','DD/MM/YYYY'),"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("(2,TIMESTAMP_FORMAT('12/03/2024','DD/MM/YYYY'),"))
        << text.toStdString();
}

// A UTF-8 file gets its rows built straight into bytes; the other encodings go through the
// row's text. Both must give the same statements for every value: texts with apostrophes,
// the null word and the column's null text, characters beyond ASCII (a surrogate pair and
// an unpaired surrogate among them), line breaks, numbers in and out of the plain notation,
// rejected numbers, dates that stand for no date or hold an apostrophe.
TEST(SqlWriter, Utf8RowsAreTheStatementsOfTheOtherEncodings) {
    const QString unpaired = QString(QChar(0xD800)) + "x";
    const QList<QStringList> rows = {
        {"1", "plain", "2014-01-02", "12.5", "no"},
        {"2", "O'Brien '& co", "2014-01-03", "-0.25", "yes"},
        {"3", "null", "", "NULL", ""},
        {"4", "NONE", "N/A", "", ""},
        {"5", "caf\u00e9 \u20ac \U0001F600 end", " 2014-01-04 ", "1e3", "1"},
        {"6", "two\r\nlines", "2014-01-05", "(7.5)", "0"},
        {"7", unpaired, "1900-01-01", "2", "no"},
        {"7b", "x", "2014-01-08", "abc", "no"},
        {"8", "", "2014-01-06\r\n", "1,234.50", "no"},
        {"9", "\u00e9'\u00e9", "2014-01-07", "3.", "yes"},
        {"10", "x", "2014-'01-09", "4", "no"},
        {"11", "y", "  ", "5", "no"},
    };
    auto write = [&rows](const QString& encoding, int& rejected) {
        TTestDir dir;
        TTableStruct table;
        table.SetDBType("DB2");
        table.Schema = "APP";
        table.TableName = "T\u00e9";
        table.WriteMode = "Append";
        table.WriteFieldNames = {"ID", "NAME", "BORN", "AMOUNT", "OK"};
        table.FieldTypes = {{"ID", ftInteger},
                            {"NAME", ftString},
                            {"BORN", ftDate},
                            {"AMOUNT", ftFloat},
                            {"OK", ftBoolean}};
        table.DateFormats.SetValue("BORN", "YYYY-MM-DD");
        table.NullTexts.SetValue("NAME", "none");
        TSqlWriter writer;
        writer.SetFileName(dir.File("out.sql"));
        writer.SetEncoding(encoding);
        writer.SetTableStruct(&table);
        writer.BeforeWork();
        rejected = 0;
        for (const QStringList& row : rows) {
            writer.NewRecord();
            try {
                for (int i = 0; i < row.size(); ++i) writer.SetValueView(i, row.at(i));
                writer.Write();
            } catch (const Exception&) {
                ++rejected;
            }
        }
        writer.AfterWork();
        const QByteArray bytes = ReadFileBytes(writer.FileName);
        if (encoding == "Unicode")
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                      (bytes.size() - 2) / 2);
        return QString::fromLatin1(bytes);
    };
    int rejected8 = 0, rejected16 = 0;
    const QString bytes8 = write("UTF-8", rejected8);
    const QString utf16 = write("Unicode", rejected16);
    // The bytes the row's text gives through the file's encoder.
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray expected = encoder.encode(utf16);
    EXPECT_EQ(bytes8.toLatin1(), expected);
    const QString utf8 = QString::fromUtf8(bytes8.toLatin1());
    EXPECT_EQ(rejected8, rejected16);
    EXPECT_GT(rejected8, 0);
    // A few statements spelled out, so that both paths going wrong alike shows too.
    EXPECT_TRUE(
        utf8.contains("(2,'O''Brien & co',TIMESTAMP_FORMAT('2014-01-03','YYYY-MM-DD'),-0.25,1)"))
        << utf8.toStdString();
    EXPECT_TRUE(utf8.contains("(3,null,null,null,null)")) << utf8.toStdString();
    EXPECT_TRUE(utf8.contains("(4,null,null,null,null)")) << utf8.toStdString();
    EXPECT_TRUE(utf8.contains("'caf\u00e9 \u20ac \U0001F600 end'")) << utf8.toStdString();
}
