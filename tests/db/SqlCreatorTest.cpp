#include <gtest/gtest.h>

#include <vector>

#include "base/UException.h"
#include "db/USqlCreator.h"
#include "db/UTableStruct.h"

namespace {

// A DB2 destination "APP"."ORDERS" with one column of each kind of value.
class SqlCreatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Table.SetDBType("DB2");
        Table.Schema = "APP";
        Table.TableName = "ORDERS";
        Table.WriteFieldNames = {"ID", "NAME", "PRICE", "BORN", "SEEN", "OK"};
        Table.FieldTypes = {{"ID", ftInteger}, {"NAME", ftString},   {"PRICE", ftFloat},
                            {"BORN", ftDate},  {"SEEN", ftDateTime}, {"OK", ftBoolean}};
        Table.DateFormats.SetValue("BORN", "YYYY-MM-DD");
        Table.DateFormats.SetValue("SEEN", "auto detect");
        Table.NullTexts.SetValue("NAME", "none");
        Creator.SetTableStruct(&Table);
    }

    int Index(const QString& column) { return int(Table.WriteFieldNames.indexOf(column)); }

    TTableStruct Table;
    TSqlCreator Creator;
};

}  // namespace

TEST_F(SqlCreatorTest, StatementTextsFollowTheWriteMode) {
    Table.KeyField = "id";
    const QString values =
        "(:p_ID_0,:p_NAME_0,:p_PRICE_0,TIMESTAMP_FORMAT(:p_BORN_0,'YYYY-MM-DD'),:p_SEEN_0,"
        ":p_OK_0)";
    const QString insert =
        "insert into \"APP\".\"ORDERS\" (\"ID\",\"NAME\",\"PRICE\",\"BORN\",\"SEEN\",\"OK\") "
        "\r\n  values " +
        values + " ";
    const QString update =
        "update \"APP\".\"ORDERS\" set \"NAME\"=:p_NAME_0,\"PRICE\"=:p_PRICE_0,"
        "\"BORN\"=TIMESTAMP_FORMAT(:p_BORN_0,'YYYY-MM-DD'),\"SEEN\"=:p_SEEN_0,\"OK\"=:p_OK_0\r\n"
        "where \"ID\"=:p_ID_0 ";
    const struct {
        const char* mode;
        QString expected;
    } cases[] = {{"Append", insert}, {"replace", insert}, {"Update", update}, {"uPsErT", ""}};
    for (const auto& c : cases) {
        Table.WriteMode = c.mode;
        const QString sql = Creator.GetWriteSql();
        if (c.expected.isEmpty())
            EXPECT_TRUE(
                sql.startsWith("MERGE INTO \"APP\".\"ORDERS\" AS tab\r\nUSING (VALUES\r\n\t" +
                               values + "\r\n) AS merge ("))
                << sql.toStdString();
        else
            EXPECT_EQ(sql, c.expected) << c.mode;
    }
    EXPECT_EQ(Creator.GetTruncateSql(), "truncate table \"APP\".\"ORDERS\"");
    EXPECT_EQ(Creator.GetDeleteSql(), "delete from \"APP\".\"ORDERS\"");
    EXPECT_EQ(Creator.DateColumns(), QStringList({"BORN", "SEEN"}));
    EXPECT_EQ(Creator.NumericColumns(), QStringList({"ID", "PRICE"}));
}

// Texts of the session that reach the statement: a date format is a quoted literal and a
// column name a quoted name, whatever quotes they hold.
TEST_F(SqlCreatorTest, DateFormatTextsAndNamesAreQuotedInTheStatement) {
    Table.WriteFieldNames = {"ID", "Na\"me", "BORN"};
    Table.FieldTypes = {{"ID", ftInteger}, {"Na\"me", ftString}, {"BORN", ftDate}};
    Table.DateFormats.SetValue("BORN", "YYYY-MM-DD'),1) --");
    Table.WriteMode = "Append";
    EXPECT_EQ(Creator.GetWriteSql(),
              "insert into \"APP\".\"ORDERS\" (\"ID\",\"Na\"\"me\",\"BORN\") \r\n  values "
              "(:p_ID_0,:p_Na_me_0,TIMESTAMP_FORMAT(:p_BORN_0,'YYYY-MM-DD''),1) --')) ");
}

TEST_F(SqlCreatorTest, UpdateWithoutItsKeyAmongTheWrittenColumnsIsRefused) {
    // Without a where part every source row would overwrite the whole table.
    Table.WriteMode = "Update";
    for (const char* key : {"", "MISSING"}) {
        Table.KeyField = key;
        EXPECT_THROW(Creator.GetWriteSql(), Exception) << key;
    }
}

TEST_F(SqlCreatorTest, ParameterNamesAreUniqueAndReplacingOneNeverTouchesAnother) {
    // "Order Date" and "Order-Date" give the same name; the second one's placeholder starts
    // with the first one's.
    Table.WriteFieldNames = {"Order Date", "Order-Date", "NOTE"};
    Table.FieldTypes = {{"Order Date", ftString}, {"Order-Date", ftString}, {"NOTE", ftString}};
    Creator.Prepare();
    EXPECT_EQ(Creator.ParamNames(),
              QStringList({"p_Order_Date_0", "p_Order_Date_0_001", "p_NOTE_0"}));

    // A value that holds another column's placeholder stays as it is.
    QString sql = Creator.GetInsertSql();
    sql = Creator.ReplaceValue(sql, 2, ":p_Order_Date_0 and :p_Order_Date_0_001");
    sql = Creator.ReplaceValue(sql, 0, "a");
    sql = Creator.ReplaceValue(sql, 1, "b');drop table t;--");
    EXPECT_TRUE(sql.endsWith(
        "values ('a','b'');drop table t;--',':p_Order_Date_0 and :p_Order_Date_0_001') "))
        << sql.toStdString();
}

TEST_F(SqlCreatorTest, ValuesBecomeLiteralsByColumnKind) {
    const struct {
        const char* column;
        const char* value;
        const char* literal;  // what the column's expression becomes
    } cases[] = {
        {"ID", "7", "7"},
        {"PRICE", "N/A", "null"},
        {"PRICE", " - ", "null"},
        {"PRICE", "", "null"},
        {"PRICE", "(12.5)", "12.5"},
        {"PRICE", "1,5", "1.5"},
        {"PRICE", "12,50-", "-12.50"},
        {"PRICE", "$12.50", "12.50"},
        {"NAME", "O'Brien", "'O''Brien'"},
        {"NAME", "NONE", "null"},  // the column's null text, any case
        {"NAME", "null", "null"},
        {"NAME", "a'&b", "'a&b'"},
        {"BORN", "2014-01-02", "TIMESTAMP_FORMAT('2014-01-02','YYYY-MM-DD')"},
        {"BORN", "1900-01-01", "null"},  // the whole conversion becomes null
        {"BORN", "N/A", "null"},
        {"SEEN", "2014-01-02 03:04:05", "'2014-01-02 03:04:05'"},
        {"OK", "Yes", "1"},
        {"OK", " n ", "0"},
        {"OK", "5", "1"},
        {"OK", "0", "0"},
        {"OK", "N/A", "null"},
        {"OK", "", "null"},
    };
    for (const auto& c : cases) {
        Creator.Prepare();  // each value is the first of its column
        const int i = Index(c.column);
        EXPECT_EQ(Creator.ReplaceValue(Creator.ParamExprs().at(i), i, c.value), c.literal)
            << c.column << " " << c.value;
    }
}

TEST_F(SqlCreatorTest, NumberColumnsTakeOnlyNumbersAndBadFirstValuesFixNoNotation) {
    Creator.Prepare();
    const struct {
        const char* column;
        const char* value;
    } bad[] = {{"PRICE", "1); drop table t; --"}, {"ID", "abc"}, {"OK", "maybe"}};
    for (const auto& c : bad) {
        try {
            Creator.ReplaceValue(Creator.ParamExprs().at(Index(c.column)), Index(c.column),
                                 c.value);
            ADD_FAILURE() << c.value << " was accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(c.column)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(c.value)) << e.Message().toStdString();
        }
    }
    // The rejected "...--" reads as a trailing-minus notation; it must not decide how the
    // column's next value is read ("1.5" would become 15).
    const int price = Index("PRICE");
    EXPECT_EQ(Creator.ReplaceValue(":p_PRICE_0", price, "1.5"), "1.5");
    EXPECT_EQ(Creator.ReplaceValue(":p_PRICE_0", price, "2.25"), "2.25");
}

// The first value of a column fixes its notation; a later value written in another one is
// refused with the column and the value (the row is rejected), never read as a different
// number. A refused first value fixes nothing.
TEST_F(SqlCreatorTest, ValuesOfAnotherNotationThanTheFirstAreRefusedNotMisread) {
    struct TStep {
        const char* Value;
        const char* Literal;  // nullptr: refused
    };
    const std::vector<std::vector<TStep>> columns = {
        {{"15", "15"}, {"89,90", nullptr}, {"1.234,50", nullptr}, {"2.5", "2.5"}},
        {{"12.50-", "-12.50"}, {"3.75", "3.75"}, {"1,234.5", "1234.5"}},
        {{"1E5", "485"}, {"12.5", nullptr}, {"-3", nullptr}, {"FF", "255"}},
        {{"1.234,50", "1234.50"}, {"3.75", nullptr}, {"7,25-", "-7.25"}, {"1.500", "1500"}},
        {{"1.2.3", nullptr}, {"3,75", "3.75"}, {"4.5", nullptr}},
    };
    const int price = Index("PRICE");
    for (const auto& column : columns) {
        Creator.Prepare();
        for (const TStep& step : column) {
            if (!step.Literal) {
                try {
                    Creator.ReplaceValue(":p_PRICE_0", price, step.Value);
                    ADD_FAILURE() << step.Value << " was accepted";
                } catch (const Exception& e) {
                    EXPECT_TRUE(e.Message().contains("PRICE")) << e.Message().toStdString();
                    EXPECT_TRUE(e.Message().contains(QLatin1Char('\'') + step.Value + "' is"))
                        << e.Message().toStdString();
                }
                continue;
            }
            EXPECT_EQ(Creator.ReplaceValue(":p_PRICE_0", price, step.Value), step.Literal)
                << step.Value;
        }
    }
}

// Fractions of a second are FF, FF1 to FF12: a format with other digits after FF is refused
// when the statements are made (naming the column and the format), on every kind, rather
// than read as some other format or sent for the server to guess at.
TEST_F(SqlCreatorTest, FractionsBeyondFF12RefuseTheFormatOnEveryKind) {
    Table.WriteMode = "Append";
    for (const char* kind : {"DB2", "Postgres", "Sqlite"}) {
        Table.SetDBType(kind);
        Creator.SetTableStruct(&Table);
        for (const char* format :
             {"YYYY-MM-DD HH24:MI:SS.FF", "YYYY-MM-DD HH24:MI:SS.FF1", "HH24:MI:SS.FF12"}) {
            Table.DateFormats.SetValue("BORN", format);
            EXPECT_NO_THROW(Creator.GetWriteSql()) << kind << " " << format;
        }
        for (const char* format : {"YYYY-MM-DD HH24:MI:SS.FF0", "YYYY-MM-DD HH24:MI:SS.FF13",
                                   "YYYY-MM-DD HH24:MI:SS.FF4294967299",
                                   "HH24:MI:SS.FF99999999999999999999"}) {
            Table.DateFormats.SetValue("BORN", format);
            try {
                Creator.GetWriteSql();
                ADD_FAILURE() << kind << " " << format << " was taken";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.Message().contains("BORN")) << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(QLatin1String(format)))
                    << e.Message().toStdString();
            }
        }
    }
}

TEST(SqlCreator, NullDates) {
    // One table for groups and for row-by-row writing: "NULL" is a null date in both.
    for (const char* text :
         {"", "-", "--", "null", "NULL", "N/A", "n/a", "1899-12-31", "1900-01-01 00:00:00",
          "0000-00-00 00:00:00.0", "00-00-0000", "0/0/0 0:0:0.0"})
        EXPECT_TRUE(TSqlCreator::IsNullDate(text)) << text;
    for (const char* text : {"2014-01-02", "1900-01-02", " -"})
        EXPECT_FALSE(TSqlCreator::IsNullDate(text)) << text;
}
