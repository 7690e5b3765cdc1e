/*
 * Tests TTableStruct: which date format parser goes with which database type, what Clear resets,
 * the answers derived from the field lists, and how field types, date formats and numeric columns
 * are guessed from sample rows. Sample rows are lists of values in write-field order.
 * Auto-detected date formats are read from the column at the field's write index.
 */
#include <gtest/gtest.h>

#include "base/UException.h"
#include "db/UTableStruct.h"
#include "formats/UDateFormatParser.h"

namespace {

TEST(TableStructTest, KindChoosesTheDateFormatParser) {
    TTableStruct table;
    ASSERT_NE(table.DateFormatParser(), nullptr);
    EXPECT_EQ(table.DateFormatParser()->ClassName(), QStringLiteral("TDateFormatParser"));
    table.SetDBType(QStringLiteral("DB2"));
    EXPECT_EQ(table.DateFormatParser()->ClassName(), QStringLiteral("TDB2DateFormatParser"));
    TDateFormatParser* db2 = table.DateFormatParser();
    table.SetDBType(QStringLiteral("DB2"));
    // The pointer comparison shows that setting the same type again keeps the existing parser
    // object. An empty type returns to the default parser, and an unknown type throws.
    EXPECT_EQ(table.DateFormatParser(), db2);  // the same kind keeps its parser
    table.SetDBType(QString());
    EXPECT_EQ(table.DateFormatParser()->ClassName(), QStringLiteral("TDateFormatParser"));
    EXPECT_THROW(table.SetDBType(QStringLiteral("Informix")), Exception);
}

TEST(TableStructTest, ClearAndDerivedAnswers) {
    TTableStruct table;
    table.SetWriteFieldNames(
        {QStringLiteral("ID"), QStringLiteral("BORN"), QStringLiteral("NOTE")});
    table.FieldTypes.insert(QStringLiteral("ID"), ftInteger);
    table.FieldTypes.insert(QStringLiteral("BORN"), ftTimeStamp);
    // The text lists write fields in write order. A write field without an entry in FieldTypes
    // shows as ftUnknown.
    EXPECT_EQ(table.GetFieldTypesText(),
              (QStringList{"ID=ftInteger", "BORN=ftTimeStamp", "NOTE=ftUnknown"}));
    EXPECT_TRUE(table.IsDateField(QStringLiteral("BORN")));
    EXPECT_FALSE(table.IsDateField(QStringLiteral("ID")));
    EXPECT_FALSE(table.NeedReadSourceSample());
    table.DateFormats.SetValue(QStringLiteral("BORN"), QStringLiteral("Auto Detect"));
    // A sample read is needed only once some date format is the "Auto Detect" text.
    EXPECT_TRUE(table.NeedReadSourceSample());

    table.Schema = QStringLiteral("S");
    table.KeyField = QStringLiteral("ID");
    table.WriteMode = QStringLiteral("Upsert");
    table.NullTexts.SetValue(QStringLiteral("NOTE"), QStringLiteral("-"));
    table.Clear();
    EXPECT_TRUE(table.WriteFieldNames.isEmpty());
    EXPECT_TRUE(table.FieldTypes.isEmpty());
    EXPECT_TRUE(table.DateFormats.IsEmpty());
    EXPECT_TRUE(table.NullTexts.IsEmpty());
    EXPECT_TRUE(table.Schema.isEmpty());
    EXPECT_TRUE(table.KeyField.isEmpty());
    // Clear resets WriteMode to "Replace" rather than to an empty string.
    EXPECT_EQ(table.WriteMode, QStringLiteral("Replace"));
}

TEST(TableStructTest, FieldTypesFromSampleRows) {
    const QString long256(256, u'x');
    struct Case {
        QStringList Column;
        TFieldType Expected;
    } cases[] = {
        {{"12", "N/A", ""}, ftInteger},
        {{"N/A", "n/a"}, ftString},
        {{"", ""}, ftString},
        {{"12", "3.5"}, ftFloat},
        {{"9999999999"}, ftFloat},  // beyond 32 bits: a 64-bit integer counts as float
        {{"12", "abc"}, ftString},
        {{QString(255, u'x')}, ftString},
        {{"1", long256}, ftMemo},
        {{"2014-01-02 10:11:12"}, ftDateTime},
        {{"2012-01-01", "2012-12-31"}, ftDate},  // a date alone
        {{"02/01/2014 10:11"}, ftDateTime},      // a time of day without seconds
        {{"Jan 02, 2014"}, ftDate},
        {{"2014-01-02 10:11:12.123"}, ftTimeStamp},
        {{"201401"}, ftInteger},  // digit-only date forms are not taken as dates
    };
    for (const Case& c : cases) {
        TTableStruct table;
        table.SetWriteFieldNames({QStringLiteral("A"), QStringLiteral("B")});
        TSampleRows rows;
        // Column B always holds "x", so it must come out as ftString in every case.
        for (const QString& value : c.Column) rows.append({value, QStringLiteral("x")});
        table.ReadSourceSampleForFieldTypes(rows);
        // Comparing by FieldTypeName makes a failure print readable type names.
        EXPECT_EQ(FieldTypeName(table.FieldTypeOf(QStringLiteral("A"))), FieldTypeName(c.Expected))
            << c.Column.join(u'|').left(40).toStdString();
        EXPECT_EQ(table.FieldTypeOf(QStringLiteral("B")), ftString);
    }
    // No samples: every write field stays text.
    TTableStruct table;
    table.SetWriteFieldNames({QStringLiteral("A")});
    table.ReadSourceSampleForFieldTypes({});
    EXPECT_EQ(table.FieldTypeOf(QStringLiteral("A")), ftString);
}

TEST(TableStructTest, DateFormatsAndNumericColumnsForFiles) {
    TTableStruct table;
    table.SetWriteFieldNames({QStringLiteral("D"), QStringLiteral("N"), QStringLiteral("T")});
    table.NumericColumns.append(QStringLiteral("stale"));
    // D gets a lower-case date format, N counts as numeric despite "N/A", and T is neither because
    // it holds both "abc" and "7". The stale entry set just before is gone, so the list is
    // replaced rather than appended to.
    table.ReadSourceSampleForToFile({{"2014-01-02", "-1.5e3", "abc"}, {"2014-01-03", "N/A", "7"}});
    EXPECT_EQ(table.DateFormats.Value(QStringLiteral("D")), QStringLiteral("yyyy-mm-dd"));
    EXPECT_FALSE(table.DateFormats.Contains(QStringLiteral("N")));
    EXPECT_EQ(table.NumericColumns, QStringList{QStringLiteral("N")});
}

TEST(TableStructTest, AutoDetectedFormatsComeFromTheirWriteColumn) {
    TTableStruct table;
    table.SetDBType(QStringLiteral("DB2"));
    table.SetWriteFieldNames({QStringLiteral("ID"), QStringLiteral("BORN")});
    table.DateFormats.SetValue(QStringLiteral("BORN"), QStringLiteral("auto detect"));
    table.DateFormats.SetValue(QStringLiteral("ID"), QStringLiteral("YYYY"));
    // Only the auto-detect entry is replaced, using the DB2 parser's upper-case form. "N/A" and
    // empty values are skipped, and ID's explicit "YYYY" is left alone.
    table.ReadSourceSample({{"1", "2014-01-02"}, {"2", "N/A"}, {"3", ""}});
    EXPECT_EQ(table.DateFormats.Value(QStringLiteral("BORN")), QStringLiteral("YYYY-MM-DD"));
    EXPECT_EQ(table.DateFormats.Value(QStringLiteral("ID")), QStringLiteral("YYYY"));

    table.DateFormats.SetValue(QStringLiteral("BORN"), QStringLiteral("auto detect"));
    try {
        // BORN has write index 1, but this row has only one column, so the read throws instead of
        // guessing.
        table.ReadSourceSample({{"1"}});
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(
            e.Message(),
            QStringLiteral("TTableStruct.ReadSourceSample, FieldName: BORN FieldIndex: 1 >  Source "
                           "Column Count: 1"));
    }
}

}  // namespace
