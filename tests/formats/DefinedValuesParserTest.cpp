#include <gtest/gtest.h>

#include "UDefinedValuesParser.h"

namespace {

QStringList Lines(std::initializer_list<const char*> lines) {
    QStringList result;
    for (const char* l : lines) result << QString::fromUtf8(l);
    return result;
}

TEST(DefinedValuesParserTest, DefinitionsReplaceTheirUses) {
    struct {
        QStringList Script;
        QStringList Definitions;
        QStringList Applied;
    } const cases[] = {
        {Lines({"DEFINE tab = orders", "select * from &&tab"}), Lines({"tab=orders"}),
         Lines({"DEFINE tab = orders", "select * from orders"})},
        {Lines({"DEFINE a=1 b=2", "select &&a, &&b from t"}), Lines({"a=1", "b=2"}),
         Lines({"DEFINE a=1 b=2", "select 1, 2 from t"})},
        // Keywords are case-sensitive; names are not.
        {Lines({"define x=1", "select &&x"}), Lines({}), Lines({"define x=1", "select &&x"})},
        {Lines({"DEFINE tab=orders", "select * from &&TAB, &&tab"}), Lines({"tab=orders"}),
         Lines({"DEFINE tab=orders", "select * from orders, orders"})},
        {Lines({"DEFINE tab=orders", "select &&undefined from &&tab"}), Lines({"tab=orders"}),
         Lines({"DEFINE tab=orders", "select &&undefined from orders"})},
        // A name that begins another name replaces only its own uses.
        {Lines({"DEFINE a=1 ab=2", "select &&a, &&ab"}), Lines({"a=1", "ab=2"}),
         Lines({"DEFINE a=1 ab=2", "select 1, 2"})},
        // Several blanks around "=", tabs, quoted values with blanks, empty quotes skipped.
        {Lines({"DEFINE tab  =\torders", "-- &&tab"}), Lines({"tab=orders"}),
         Lines({"DEFINE tab  =\torders", "-- orders"})},
        {Lines({"DEFINE msg=\"hello world\" \"\"n=5", "select '&&msg', &&n"}),
         Lines({"msg=hello world", "n=5"}),
         Lines({"DEFINE msg=\"hello world\" \"\"n=5", "select 'hello world', 5"})},
        // A bare name defines nothing to substitute; an empty value substitutes nothing.
        {Lines({"DEFINE bare e=", "&&bare,&&e,"}), Lines({"bare", "e="}),
         Lines({"DEFINE bare e=", "&&bare,,"})},
    };
    for (const auto& c : cases) {
        QStringList script = c.Script;
        TDefinedValuesParser parser(&script);
        parser.ReadDefinitions();
        EXPECT_EQ(parser.Definitions(), c.Definitions) << qPrintable(c.Script.join(u'\n'));
        parser.ApplyDefinitions();
        EXPECT_EQ(script, c.Applied) << qPrintable(c.Script.join(u'\n'));
    }
}

TEST(DefinedValuesParserTest, ReadingAgainStartsAfresh) {
    QStringList script = Lines({"DEFINE a=1"});
    TDefinedValuesParser parser(&script);
    parser.ReadDefinitions();
    script = Lines({"select 1"});
    parser.ReadDefinitions();
    EXPECT_TRUE(parser.Definitions().isEmpty());
}

TEST(DefinedValuesParserTest, AskValueUsesTheCallback) {
    QStringList script;
    TDefinedValuesParser parser(&script);
    EXPECT_EQ(parser.AskValue(QStringLiteral("x")), QString());
    QString caption, prompt;
    bool answer = true;
    parser.SetAskValueFunc([&](const QString& c, const QString& p, QString& value) {
        caption = c;
        prompt = p;
        value = QStringLiteral("42");
        return answer;
    });
    EXPECT_EQ(parser.AskValue(QStringLiteral("dept")), QStringLiteral("42"));
    EXPECT_EQ(caption, QStringLiteral("Set Value"));
    EXPECT_EQ(prompt, QStringLiteral("Enter value for \"dept\""));
    answer = false;
    EXPECT_EQ(parser.AskValue(QStringLiteral("dept")), QString());
}

}  // namespace
