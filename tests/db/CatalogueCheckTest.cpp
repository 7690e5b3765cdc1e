// What a column's declared type takes, and which column a database's refusal is about.
#include <gtest/gtest.h>

#include "db/UCatalogueCheck.h"
#include "db/URefusedColumn.h"
#include "db/USqlCreator.h"
#include "db/UTableStruct.h"

namespace {

// Builds a value as the check sees it. A null `text` leaves Text untouched, for a null value, and
// Set marks the literal as given in every case.
TSqlLiteral Literal(const char* text, TSqlLiteral::TForm form) {
    TSqlLiteral literal;
    literal.Form = form;
    if (text) literal.Text = QString::fromUtf8(text);
    literal.Set = true;
    return literal;
}

}  // namespace

// Check answers an empty reason when the column takes the value and sets `rounded` when it fits
// only after losing digits. Traced for decimal(5,2), three digits before the point and two after:
// "-999.994" becomes -999.99 and is rounded, "1000" needs four digits and is refused, "0.00012"
// rounds, and "00012.50" fits because leading zeros do not count. "Grüße" fits varchar(5) as five
// characters.
TEST(CatalogueCheck, ValuesAgainstTheirDeclaredTypes) {
    struct TCase {
        const char* Type;
        bool NotNull;
        const char* Value;  // null: a null value
        TSqlLiteral::TForm Form;
        bool Refused;
        bool Rounded;
    };
    // -32769 is one below the smallint range and 2147483648 one above int4's. 12.5 in an integer
    // is rounded, not refused. A null is refused only where the column is not null.
    const TCase cases[] = {
        {"varchar(5)", false, "abcde", TSqlLiteral::fmQuoted, false, false},
        {"varchar(5)", false, "abcdef", TSqlLiteral::fmQuoted, true, false},
        {"character varying(5)", false, "Grüße", TSqlLiteral::fmQuoted, false, false},
        {"varchar(MAX)", false, "a long text of any length", TSqlLiteral::fmQuoted, false, false},
        {"decimal(5,2)", false, "999.99", TSqlLiteral::fmBare, false, false},
        {"decimal(5,2)", false, "-999.994", TSqlLiteral::fmBare, false, true},
        {"numeric(5,2)", false, "1000", TSqlLiteral::fmBare, true, false},
        {"decimal(5,2)", false, "0.00012", TSqlLiteral::fmBare, false, true},
        {"decimal(5,2)", false, "1.2E3", TSqlLiteral::fmBare, true, false},
        {"decimal(5,2)", false, "00012.50", TSqlLiteral::fmBare, false, false},
        {"smallint", false, "32767", TSqlLiteral::fmBare, false, false},
        {"smallint", false, "-32769", TSqlLiteral::fmBare, true, false},
        {"int4", false, "2147483648", TSqlLiteral::fmBare, true, false},
        {"integer", false, "12.5", TSqlLiteral::fmBare, false, true},
        {"bigint", false, "99999999999999999999", TSqlLiteral::fmBare, true, false},
        {"integer", true, nullptr, TSqlLiteral::fmNull, true, false},
        {"integer", false, nullptr, TSqlLiteral::fmNull, false, false},
        {"date", false, "2024-01-01", TSqlLiteral::fmQuoted, false, false},
    };
    for (const TCase& c : cases) {
        const TCatalogueCheck check =
            TCatalogueCheck::FromCatalogue(QString::fromUtf8(c.Type), c.NotNull, false);
        // Reset for each case, so a rounding from one value cannot show up in the next.
        bool rounded = false;
        const QString reason = check.Check(Literal(c.Value, c.Form), rounded);
        EXPECT_EQ(!reason.isEmpty(), c.Refused) << c.Type << " " << (c.Value ? c.Value : "null")
                                                << ": " << reason.toStdString();
        EXPECT_EQ(rounded, c.Rounded) << c.Type << " " << (c.Value ? c.Value : "null");
    }
    // A default fills a null.
    bool rounded = false;
    // This is the same not-null integer that refuses a null above, but with the third flag set the
    // null is taken.
    EXPECT_TRUE(TCatalogueCheck::FromCatalogue("integer", true, true)
                    .Check(Literal(nullptr, TSqlLiteral::fmNull), rounded)
                    .isEmpty());
}

// FindRefusedColumn answers the index in `columns` of the column an error message is about, or -1
// when nothing ties it to one. With the row's values and the table's declared types, it can also
// point at a column through a value the message quotes or a value its type cannot take.
TEST(CatalogueCheck, TheColumnARefusalIsAbout) {
    TTableStruct table;
    table.DBFieldTypes.SetValue("id", "integer");
    table.DBFieldTypes.SetValue("name", "varchar(5)");
    table.DBFieldTypes.SetValue("amount", "decimal(5,2)");
    table.DBFieldTypes.SetValue("born", "date");
    const QStringList columns = {"id", "name", "amount", "born"};
    // There are two bad values: 12345.5 overflows decimal(5,2), and "31/04/2024" is no date. So
    // "numeric field overflow" points at amount (2) and the quoted date at born (3).
    const std::vector<TSqlLiteral> row = {
        Literal("7", TSqlLiteral::fmBare), Literal("Lee", TSqlLiteral::fmQuoted),
        Literal("12345.5", TSqlLiteral::fmBare), Literal("31/04/2024", TSqlLiteral::fmQuoted)};
    // "Leeward" is seven characters, too long for varchar(5), and the other values fit, so the
    // type in the message leads to name (1).
    const std::vector<TSqlLiteral> tooLong = {
        Literal("7", TSqlLiteral::fmBare), Literal("Leeward", TSqlLiteral::fmQuoted),
        Literal("1", TSqlLiteral::fmBare), Literal("2024", TSqlLiteral::fmQuoted)};
    // Every value fits its type, so only a word in the message can point at a column.
    const std::vector<TSqlLiteral> clean = {
        Literal("7", TSqlLiteral::fmBare), Literal("Lee", TSqlLiteral::fmQuoted),
        Literal("-1", TSqlLiteral::fmBare), Literal("2024", TSqlLiteral::fmQuoted)};
    struct TCase {
        const char* Message;
        const std::vector<TSqlLiteral>* Row;
        int Column;
    };
    const TCase cases[] = {
        // named in quotes, in brackets, after the table's name; the statement's own column
        // list does not count
        {"ERROR: null value in column \"id\" violates not-null constraint", &tooLong, 0},
        {"ERROR: duplicate key value\nDETAIL: Key (id)=(7) already exists.", &tooLong, 0},
        {"insert into \"t\" (\"id\",\"name\",\"amount\",\"born\")\r\nvalues (:p_id)\r\n"
         "UNIQUE constraint failed: t.born",
         &tooLong, 3},
        // a value it quotes
        {"ERROR: date/time field value out of range: \"31/04/2024\"", &row, 3},
        // the value its column's declared type cannot take
        {"ERROR: value too long for type character varying(5)", &tooLong, 1},
        {"ERROR: numeric field overflow", &row, 2},
        // a bare word, last
        {"CHECK constraint failed: amount > 0", &clean, 2},
        {"connection lost", &clean, -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FindRefusedColumn(QString::fromUtf8(c.Message), columns, *c.Row, &table),
                  c.Column)
            << c.Message;
}
