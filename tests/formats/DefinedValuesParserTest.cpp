/*
 * Tests the parser that reads "DEFINE name=value" lines from a script held as a list of lines and
 * substitutes "&&name" uses in place. ReadDefinitions records the definitions and ApplyDefinitions
 * rewrites the lines. Resolve goes further: it empties the DEFINE lines and asks a callback for
 * each macro still left. The parser keeps a pointer to the caller's list, so the list must outlive
 * it, and changes made to the list are seen by the next call. The asking callback is either the
 * parser's own or a default that every parser shares.
 */
#include <gtest/gtest.h>

#include "formats/UDefinedValuesParser.h"

namespace {

// Turns UTF-8 literals into a QStringList so cases can be written as brace lists; Lines({}) gives
// an empty list.
QStringList Lines(std::initializer_list<const char*> lines) {
    QStringList result;
    for (const char* l : lines) result << QString::fromUtf8(l);
    return result;
}

// Each case gives a script, the definitions expected as "name=value" texts (a bare name has no
// "="), and the script expected after ApplyDefinitions; the DEFINE lines themselves stay
// unchanged.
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
        // The cases are const and the parser edits the list it points at, so each case works on
        // its own copy.
        QStringList script = c.Script;
        TDefinedValuesParser parser(&script);
        parser.ReadDefinitions();
        // On failure the whole script is printed, one line per row, so the failing case can be
        // found.
        EXPECT_EQ(parser.Definitions(), c.Definitions) << qPrintable(c.Script.join(u'\n'));
        parser.ApplyDefinitions();
        EXPECT_EQ(script, c.Applied) << qPrintable(c.Script.join(u'\n'));
    }
}

TEST(DefinedValuesParserTest, ReadingAgainStartsAfresh) {
    QStringList script = Lines({"DEFINE a=1"});
    TDefinedValuesParser parser(&script);
    parser.ReadDefinitions();
    // Assigning to the same object the parser points at, so the second read sees "select 1" and
    // must drop the earlier "a=1".
    script = Lines({"select 1"});
    parser.ReadDefinitions();
    EXPECT_TRUE(parser.Definitions().isEmpty());
}

// The caption is "Set Value" and the prompt quotes the name. A false return gives a null result
// even though the callback wrote "42" into the value.
TEST(DefinedValuesParserTest, AskValueUsesTheCallback) {
    QStringList script;
    TDefinedValuesParser parser(&script);
    // Before SetAskValueFunc is called, AskValue answers a null string.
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
    // The callback still writes "42", so an empty result shows that the parser throws the value
    // away on a cancel.
    answer = false;
    EXPECT_EQ(parser.AskValue(QStringLiteral("dept")), QString());
}

}  // namespace

// What reaches the server: the DEFINE commands leave (their lines stay, empty), the
// definitions are in, and each macro left is asked once (by name, any case) and replaced;
// quoted texts and comments keep their ampersands.
TEST(DefinedValuesParserTest, ResolveLeavesOnlyTheSqlToRun) {
    // Answers are used up in order by the callback below. Asked holds the names taken from the
    // prompts, in the order they were asked.
    struct {
        QStringList Script;
        QStringList Answers;  // in the order asked; "-" cancels
        QStringList Asked;
        QStringList Result;
    } const cases[] = {
        {Lines({"DEFINE tab = orders", "select * from &&tab"}),
         {},
         {},
         Lines({"", "select * from orders"})},
        {Lines({"  DEFINE a=1 b=2", "select &&a, &&b"}), {}, {}, Lines({"", "select 1, 2"})},
        {Lines({"select * from &&tab where id = &id or id = &ID"}),
         {"orders", "7"},
         {"tab", "id"},
         Lines({"select * from orders where id = 7 or id = 7"})},
        {Lines({"select &&x"}), {"-"}, {"x"}, Lines({"select "})},
        {Lines({"select 'AT&T', \"a&b\" from t -- &c", "/* &d", "*/ where x = 5&3"}),
         {},
         {},
         Lines({"select 'AT&T', \"a&b\" from t -- &c", "/* &d", "*/ where x = 5&3"})},
        // Only a line that begins with the keyword is a DEFINE command.
        {Lines({"insert into t values ('UNDEFINED')", "DEFINED x"}),
         {},
         {},
         Lines({"insert into t values ('UNDEFINED')", "DEFINED x"})},
    };
    for (const auto& c : cases) {
        QStringList script = c.Script;
        TDefinedValuesParser parser(&script);
        QStringList asked;
        QStringList answers = c.Answers;
        parser.SetAskValueFunc([&](const QString&, const QString& prompt, QString& value) {
            // The prompt is `Enter value for "tab"`, so the part between the first two quotes is
            // the name, here tab.
            asked << prompt.section(u'"', 1, 1);
            // When the answers run out, the callback accepts with an empty value.
            const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
            if (answer == QStringLiteral("-")) return false;
            value = answer;
            return true;
        });
        // In the third case, &&tab, &id and &ID give two questions, tab then id, and both id uses
        // take "7". In the fourth case, cancelling x replaces "&&x" with nothing, which leaves
        // "select ".
        parser.Resolve();
        EXPECT_EQ(asked, c.Asked) << qPrintable(c.Script.join(u'\n'));
        EXPECT_EQ(script, c.Result) << qPrintable(c.Script.join(u'\n'));
    }
}

// The user interface installs one way of asking; a parser with its own uses that instead.
TEST(DefinedValuesParserTest, TheDefaultWayOfAskingServesEveryParser) {
    // Saves the shared default and puts it back in the destructor, so the default installed here
    // does not reach other tests, even when an expectation fails.
    struct TRestore {
        TDefinedValuesParser::TAskValueFunc Saved = TDefinedValuesParser::DefaultAskValue();
        ~TRestore() { TDefinedValuesParser::DefaultAskValue() = Saved; }
    } restore;
    // DefaultAskValue returns a reference, so assigning to it installs the default for every
    // parser that has no callback of its own.
    TDefinedValuesParser::DefaultAskValue() = [](const QString&, const QString&, QString& value) {
        value = QStringLiteral("default");
        return true;
    };
    QStringList script = Lines({"select &&v"});
    TDefinedValuesParser parser(&script);
    // This parser has no callback of its own yet, so it asks through the default.
    EXPECT_EQ(parser.AskValue(QStringLiteral("v")), QStringLiteral("default"));
    parser.SetAskValueFunc([](const QString&, const QString&, QString& value) {
        value = QStringLiteral("own");
        return true;
    });
    // Once the parser has its own callback, Resolve uses that one instead of the default.
    parser.Resolve();
    EXPECT_EQ(script, Lines({"select own"}));
}
