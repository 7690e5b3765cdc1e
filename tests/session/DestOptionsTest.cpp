/*
 * Checks field handling in TDestOptions through a subclass whose save, load and writer hooks do
 * nothing. AddField asks an installed date-format matcher whether to keep a field's format, while
 * AddFieldAsStored keeps it as given. Per-field formats and null texts live in DataFormats and
 * NullIfs, keyed by field name.
 */
#include <gtest/gtest.h>

#include "formats/UDateFormatMatcher.h"
#include "session/UDestOptions.h"

namespace {
class TPlainDestOptions : public TDestOptions {
public:
    void SaveToIni(const QString&, const QString&) override {}
    void LoadFromIni(const QString&, const QString&) override {}
    void PrepareDataWriter() override {}
};

// Takes the field "D" as the only date field.
class TOneDateFieldMatcher : public TDateFormatMatcher {
public:
    // Only the field named "D" counts as a date field; every other name is rejected.
    bool IsDateField(const QString& fieldName) override { return fieldName == "D"; }
};
}  // namespace

// With no matcher installed, AddField keeps every format. Index 7 is past the three fields and
// gives an empty name rather than an error.
TEST(DestOptions, FieldsFormatsAndNullTexts) {
    TPlainDestOptions dest;
    dest.AddField({"A", "yyyy-mm-dd", "NULL"});
    dest.AddField({"B", "", ""});
    dest.AddFieldAsStored({"C", "dd.mm.yyyy", ""});
    EXPECT_EQ(dest.GetFieldCount(), 3);
    EXPECT_EQ(dest.FieldNames, QStringList({"A", "B", "C"}));
    EXPECT_EQ(dest.GetDataFormat(0), "yyyy-mm-dd");
    EXPECT_EQ(dest.GetNullIf(0), "NULL");
    EXPECT_EQ(dest.GetDataFormat(1), "");
    EXPECT_EQ(dest.GetNullIf(1), "");
    EXPECT_EQ(dest.GetDataFormat(2), "dd.mm.yyyy");
    EXPECT_EQ(dest.GetFieldName(7), "");

    TPlainDestOptions same;
    same.AddFieldAsStored({"A", "yyyy-mm-dd", "NULL"});
    same.AddFieldAsStored({"B", "", ""});
    same.AddFieldAsStored({"C", "dd.mm.yyyy", ""});
    // SameAs compares names, formats and null texts, so fields added as stored match ones added
    // through AddField. Changing only B's null text is enough to break equality.
    EXPECT_TRUE(same.SameAs(&dest));
    same.NullIfs.SetValue("B", "-");
    EXPECT_FALSE(same.SameAs(&dest));

    dest.ClearFields();
    EXPECT_EQ(dest.GetFieldCount(), 0);
    EXPECT_TRUE(dest.DataFormats.IsEmpty());
    EXPECT_TRUE(dest.NullIfs.IsEmpty());
}

// "N" is not a date field, so its format is dropped but its null text "x" stays. "S" keeps its
// format because AddFieldAsStored skips the matcher.
TEST(DestOptions, MatcherDecidesWhichNewFieldsKeepAFormat) {
    TPlainDestOptions dest;
    dest.SetDateFormatMatcher(new TOneDateFieldMatcher());
    dest.AddField({"D", "yyyy-mm-dd", ""});
    dest.AddField({"N", "auto detect", "x"});
    dest.AddFieldAsStored({"S", "dd.mm.yyyy", ""});  // as stored: no check
    EXPECT_EQ(dest.GetDataFormat(0), "yyyy-mm-dd");
    EXPECT_EQ(dest.GetDataFormat(1), "");
    EXPECT_EQ(dest.GetNullIf(1), "x");
    EXPECT_EQ(dest.GetDataFormat(2), "dd.mm.yyyy");
}
