#include <gtest/gtest.h>

#include "TestSupport.h"
#include "UException.h"
#include "USqlWriter.h"
#include "UTableStruct.h"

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
