// The text handling of the access layer: connection strings, named parameters, scripts.
#include <gtest/gtest.h>

#include "db/odbc/UConnectionString.h"
#include "db/odbc/UUniQuery.h"
#include "db/odbc/UUniScript.h"

namespace {

TEST(ConnectionStringTest, ValuesNeverAddKeywords) {
    const QString tmpl = QStringLiteral(
        "DRIVER={%DRIVER%};SERVER=%HOSTNAME%;PORT=%PORT%;UID=%USERNAME%;PWD=%PASSWORD%");
    struct Case {
        QString Password, Expected;
    } cases[] = {
        {QStringLiteral("plain"), QStringLiteral("PWD=plain")},
        {QStringLiteral("te;s}t"), QStringLiteral("PWD={te;s}}t}")},
        {QStringLiteral("x;UID=admin"), QStringLiteral("PWD={x;UID=admin}")},
        {QStringLiteral(" padded"), QStringLiteral("PWD={ padded}")},
        {QStringLiteral("{braced}"), QStringLiteral("PWD={{braced}}}")},
        {QStringLiteral("%PORT%"), QStringLiteral("PWD=%PORT%")},  // values are not expanded again
        {QString(), QStringLiteral("PWD=")},
    };
    for (const Case& c : cases) {
        const QString result =
            BuildConnectionString(tmpl, {{QStringLiteral("DRIVER"), QStringLiteral("My }Driver")},
                                         {QStringLiteral("HOSTNAME"), QStringLiteral("db.example")},
                                         {QStringLiteral("PORT"), QStringLiteral("5432")},
                                         {QStringLiteral("USERNAME"), QStringLiteral("u")},
                                         {QStringLiteral("PASSWORD"), c.Password}});
        EXPECT_EQ(
            result,
            QStringLiteral("DRIVER={My }}Driver};SERVER=db.example;PORT=5432;UID=u;") + c.Expected)
            << c.Password.toStdString();
        EXPECT_FALSE(MaskConnectionString(result).contains(QStringLiteral("UID=admin")));
        if (!c.Password.isEmpty()) {
            EXPECT_TRUE(MaskConnectionString(result).endsWith(QStringLiteral("PWD=***")))
                << result.toStdString();
        }
    }
}

TEST(NamedParamsTest, MarkersOutsideQuotesAndComments) {
    struct Case {
        QString Sql, Translated, Names;
    } cases[] = {
        {QStringLiteral("insert into t values (:a, :b, :a)"),
         QStringLiteral("insert into t values (?, ?, ?)"), QStringLiteral("a,b,a")},
        {QStringLiteral("select ':x', \":y\" from t where c = :Z_1"),
         QStringLiteral("select ':x', \":y\" from t where c = ?"), QStringLiteral("Z_1")},
        {QStringLiteral("select 'it''s :x' -- :c\n, :d /* :e */"),
         QStringLiteral("select 'it''s :x' -- :c\n, ? /* :e */"), QStringLiteral("d")},
        {QStringLiteral("select x::text, '12:30' from t where t = :p"),
         QStringLiteral("select x::text, '12:30' from t where t = ?"), QStringLiteral("p")},
        {QStringLiteral("values (: a, :1)"), QStringLiteral("values (: a, :1)"), QString()},
    };
    for (const Case& c : cases) {
        QStringList names;
        EXPECT_EQ(TranslateNamedParams(c.Sql, names), c.Translated) << c.Sql.toStdString();
        EXPECT_EQ(names.join(u','), c.Names) << c.Sql.toStdString();
    }
}

TEST(NamedParamsTest, ParametersFollowTheTextAndKeepValuesByName) {
    TUniQuery query;
    query.SetSQL(QStringLiteral("select :a, :b, :a"));
    ASSERT_EQ(query.Params().Count(), 2);
    query.ParamByName(QStringLiteral("A"))->SetAsString(QStringLiteral("kept"));
    query.SetSQL(QStringLiteral("select :c, :a"));
    ASSERT_EQ(query.Params().Count(), 2);
    EXPECT_EQ(query.Params().Items(0)->Name, QStringLiteral("c"));
    EXPECT_EQ(query.ParamByName(QStringLiteral("a"))->AsString(), QStringLiteral("kept"));
    EXPECT_TRUE(query.ParamByName(QStringLiteral("c"))->IsNull());
    EXPECT_THROW(query.ParamByName(QStringLiteral("b")), Exception);
}

// A text copied into a parameter's own buffer: also an empty one that has no data at all (a
// field cut off by the end of the file inside quotes), which must not be copied from.
TEST(NamedParamsTest, TextParameterTakesAnEmptyViewWithoutData) {
    TUniParam param(QStringLiteral("p"));
    param.SetAsText(u"abc", ftString);
    param.SetAsText(QStringView(), ftString);
    EXPECT_EQ(param.AsString(), QString());
    EXPECT_FALSE(param.IsNull());
    param.SetAsText(u"de", ftString);
    EXPECT_EQ(param.AsString(), QStringLiteral("de"));
}

TEST(ScriptSplitTest, StatementsEndAtDelimitersOutsideQuotesAndComments) {
    const QStringList statements =
        SplitSqlScript(QStringLiteral("create table t (a varchar(5));\n"
                                      "insert into t values ('a;b'); -- note; here\n"
                                      "/* block; */ insert into t values (\"x;\");\n"
                                      " ; \n"
                                      "select 1"));
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0], QStringLiteral("create table t (a varchar(5))"));
    EXPECT_EQ(statements[1], QStringLiteral("insert into t values ('a;b')"));
    EXPECT_EQ(statements[2],
              QStringLiteral("-- note; here\n/* block; */ insert into t values (\"x;\")"));
    EXPECT_EQ(statements[3], QStringLiteral("select 1"));
    EXPECT_EQ(SplitSqlScript(QStringLiteral("a @ b @"), QStringLiteral("@")),
              (QStringList{"a", "b"}));
}

}  // namespace
