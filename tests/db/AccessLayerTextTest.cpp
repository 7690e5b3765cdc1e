// The text handling of the access layer: connection strings, named parameters, scripts.
#include <gtest/gtest.h>

#include "db/odbc/UConnectionString.h"
#include "db/odbc/UUniQuery.h"
#include "db/odbc/UUniScript.h"

namespace {

// Each password goes into the PWD slot of the template. A value with ";", "}", "{" or a leading
// space is wrapped in braces, with each "}" doubled, so "x;UID=admin" stays one PWD value and
// cannot add a keyword.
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
        // DRIVER already sits inside braces in the template, so the value is not wrapped again.
        // Only its "}" is doubled: "My }Driver" becomes "{My }}Driver}".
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
        // Masking must hide the whole braced value, or the "UID=admin" carried by the third case
        // would still be readable.
        EXPECT_FALSE(MaskConnectionString(result).contains(QStringLiteral("UID=admin")));
        // An empty password leaves "PWD=" with nothing to hide, so the masked form is checked only
        // for non-empty ones.
        if (!c.Password.isEmpty()) {
            EXPECT_TRUE(MaskConnectionString(result).endsWith(QStringLiteral("PWD=***")))
                << result.toStdString();
        }
    }
}

// Each ":name" outside quotes and comments becomes "?". Names are listed in order of appearance,
// repeats included ("a,b,a"), with their case kept ("Z_1"). The "::" of a cast, ":" inside
// '12:30', ": a" with a space and ":1" starting with a digit are not markers. A "--" comment ends
// at the newline, so ":d" after it is one.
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
        // A fresh list each case. An empty one joins to an empty string, which compares equal to
        // the QString() of the last case.
        QStringList names;
        EXPECT_EQ(TranslateNamedParams(c.Sql, names), c.Translated) << c.Sql.toStdString();
        EXPECT_EQ(names.join(u','), c.Names) << c.Sql.toStdString();
    }
}

// Setting the text rebuilds the parameters. A name used twice gives one parameter, and lookup
// ignores case ("A" finds "a"). A new text orders parameters by where they appear, keeps the value
// of a name it still uses, starts a new name as null and drops a name it no longer has, so asking
// for that name throws.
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
    // The null view replaces "abc" with an empty text that is not null. The next SetAsText shows
    // the parameter still works after it.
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
    // There are five pieces, but the lone " ; " yields no empty statement, hence four. Each
    // statement is trimmed of surrounding whitespace.
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0], QStringLiteral("create table t (a varchar(5))"));
    EXPECT_EQ(statements[1], QStringLiteral("insert into t values ('a;b')"));
    // Comments after a delimiter are kept at the head of the next statement, and the ";" inside
    // them ends nothing.
    EXPECT_EQ(statements[2],
              QStringLiteral("-- note; here\n/* block; */ insert into t values (\"x;\")"));
    EXPECT_EQ(statements[3], QStringLiteral("select 1"));
    // A delimiter at the very end leaves no empty statement after it.
    EXPECT_EQ(SplitSqlScript(QStringLiteral("a @ b @"), QStringLiteral("@")),
              (QStringList{"a", "b"}));
    // A delimiter that could open a dollar quote is a delimiter; one that ends in a letter
    // is no part of the word or dollar quote after it.
    EXPECT_EQ(SplitSqlScript(QStringLiteral("a $$ b $$\n$$c"), QStringLiteral("$$")),
              (QStringList{"a", "b", "c"}));
    // Traced: "a" ends at the "GO" just before "$q$". "$q$ GO $q$" is one dollar-quoted piece
    // whose inner GO splits nothing. The "GO" right after the closing "$q$" ends it, leaving "b".
    EXPECT_EQ(SplitSqlScript(QStringLiteral("a GO$q$ GO $q$GO b"), QStringLiteral("GO")),
              (QStringList{"a", "$q$ GO $q$", "b"}));
}

// Compound bodies stay whole: a ";" inside BEGIN ... END (CASE ... END and END IF among
// them) or inside a dollar-quoted body ends nothing; BEGIN alone starts a transaction;
// "--#SET TERMINATOR x" chooses the delimiter from its line on.
TEST(ScriptSplitTest, CompoundBodiesStayWholeAndTheTerminatorCanChange) {
    // Without a BEGIN body, as with "begin;" alone or a trigger that only executes a function,
    // each ";" ends a statement. The terminator line stays at the head of the statement it
    // precedes, and under "@" the text "select 2; select 3" is one statement.
    const struct {
        const char* Script;
        QStringList Statements;
    } cases[] = {
        {"create procedure p() begin atomic insert into t values (1); "
         "if x = 1 then set y = case when a then 1 else 2 end; end if; end; call p()",
         {"create procedure p() begin atomic insert into t values (1); if x = 1 then set y = "
          "case when a then 1 else 2 end; end if; end",
          "call p()"}},
        {"CREATE OR REPLACE TRIGGER tr AFTER INSERT ON t FOR EACH ROW BEGIN ATOMIC "
         "CASE WHEN 1 = 1 THEN UPDATE u SET c = 1; END CASE; END;\nselect 2",
         {"CREATE OR REPLACE TRIGGER tr AFTER INSERT ON t FOR EACH ROW BEGIN ATOMIC CASE WHEN "
          "1 = 1 THEN UPDATE u SET c = 1; END CASE; END",
          "select 2"}},
        {"create function f() returns int as $body$ begin return 1; end; $body$ language "
         "plpgsql; select $$a;b$$, $1; select 3",
         {"create function f() returns int as $body$ begin return 1; end; $body$ language plpgsql",
          "select $$a;b$$, $1", "select 3"}},
        {"begin; insert into t values (1); commit", {"begin", "insert into t values (1)", "commit"}},
        {"begin\n declare x int;\n set x = 1;\nend;\nselect 4",
         {"begin\n declare x int;\n set x = 1;\nend", "select 4"}},
        {"create trigger tr after insert on t for each row execute function f(); select 5",
         {"create trigger tr after insert on t for each row execute function f()", "select 5"}},
        {"select 1;\n--#SET TERMINATOR @\ncreate procedure p() begin x; y; end@\n"
         "select 2; select 3@\n--#set terminator ;\nselect 4;",
         {"select 1", "--#SET TERMINATOR @\ncreate procedure p() begin x; y; end",
          "select 2; select 3", "--#set terminator ;\nselect 4"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitSqlScript(QString::fromUtf8(c.Script)), c.Statements) << c.Script;
}

}  // namespace
