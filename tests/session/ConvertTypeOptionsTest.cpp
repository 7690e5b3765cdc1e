/*
 * Checks three option classes of a convert session. TConvertTypeOptions derives source and
 * destination types and their set multiplicity from a convert-type name, reads them from a
 * detected INI section, and round-trips, compares and copies them. TConvertMiscOptions and
 * TConvertRowsSelectOptions are checked for the values they take when a key is absent or
 * unreadable, and for save and load round trips that end in SameAs.
 */
#include <gtest/gtest.h>

#include "session/UConvertMiscOptions.h"
#include "session/UConvertRowsSelectOptions.h"
#include "session/UConvertTypeOptions.h"
#include "tests/common/TestSupport.h"

// A name splits at "To" into its two types. It counts as one-to-one only when neither side ends in
// "Set", and as N-to-one only when just the source does, so both "TableSet" names are neither.
// "Txtset" has no "To", gives empty types, and is still reported as one-to-one.
TEST(ConvertTypeOptions, NameGivesTypesAndMultiplicity) {
    struct {
        const char* Name;
        const char* Source;
        const char* Dest;
        bool OneToOne;
        bool NToOne;
    } cases[] = {
        {"TxtToTable", "Txt", "Table", true, false},
        {"TxtSetToTable", "TxtSet", "Table", false, true},
        {"TxtToTableSet", "Txt", "TableSet", false, false},
        {"TxtSetToTableSet", "TxtSet", "TableSet", false, false},
        {"Txtset", "", "", true, false},  // no "To": no types
    };
    for (const auto& c : cases) {
        auto options = TConvertTypeOptions::CreateFromName(c.Name);
        EXPECT_EQ(options->SourceType, c.Source) << c.Name;
        EXPECT_EQ(options->DestType, c.Dest) << c.Name;
        EXPECT_EQ(options->Is1To1(), c.OneToOne) << c.Name;
        EXPECT_EQ(options->IsNTo1(), c.NToOne) << c.Name;
        // No name supplies a store type, so it stays empty in every case.
        EXPECT_TRUE(options->SourceStoreType.isEmpty());
    }
}

// StripSet returns what comes before a trailing "Set", or empty when there is none. GetItemNoun
// maps a set type to the plural word for its items.
TEST(ConvertTypeOptions, StripSetAndItemNoun) {
    EXPECT_EQ(TConvertTypeOptions::StripSet("TxtSet"), "Txt");
    EXPECT_EQ(TConvertTypeOptions::StripSet("Txt"), "");
    EXPECT_EQ(TConvertTypeOptions::StripSet("Txtset"), "");  // letter case significant
    EXPECT_EQ(TConvertTypeOptions::GetItemNoun("TxtSet"), "files");
    EXPECT_EQ(TConvertTypeOptions::GetItemNoun("TableSet"), "tables");
    EXPECT_EQ(TConvertTypeOptions::GetItemNoun("MongoCollectionSet"), "collections");
}

// The section is written "[LOAD]" and is still found, so section detection ignores letter case.
// GetDescription lists the four keys in a fixed order.
TEST(ConvertTypeOptions, FromFileUsesDetectedSectionInAnyLetterCase) {
    TTestDir dir;
    const QString caps = dir.Write("caps.ldr",
                                   "[LOAD]\r\nConvertType=TxtToTable\r\nSourceType=Txt\r\n"
                                   "DestType=Table\r\nSourceStoreType=File\r\n");
    auto options = TConvertTypeOptions::CreateFromFile(caps);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->GetDescription(),
              "ConvertType: TxtToTable, SourceType: Txt, DestType: Table, SourceStoreType: File");

    // No known section, or a section without both types: no options.
    EXPECT_FALSE(TConvertTypeOptions::CreateFromFile(dir.Write(
        "other.ldr", "[Job]\r\nConvertType=TxtToTable\r\nSourceType=Txt\r\nDestType=Table\r\n")));
    // This file has no DestType, so it yields no options even though its section differs from the
    // unknown "[Job]" above.
    EXPECT_FALSE(TConvertTypeOptions::CreateFromFile(
        dir.Write("half.ldr", "[Import]\r\nConvertType=TxtToTable\r\nSourceType=Txt\r\n")));
}

// The values are saved under "Load" and read back into a default-constructed object, which must
// then compare equal to the original.
TEST(ConvertTypeOptions, SaveLoadCompareAndCopy) {
    TTestDir dir;
    const QString path = dir.File("s.ldr");
    auto options = TConvertTypeOptions::CreateFromName("TxtToTable");
    options->SourceStoreType = "Url";
    options->SaveToIni(path, "Load");
    TConvertTypeOptions loaded;
    loaded.LoadFromIni(path, "Load");
    EXPECT_TRUE(loaded.SameAs(options.get()));
    // Lower-casing one type breaks SameAs, so the comparison is case-sensitive.
    loaded.DestType = "table";
    EXPECT_FALSE(loaded.SameAs(options.get()));

    TConvertTypeOptions onlyName;
    onlyName.ConvertType = "TxtSetToTable";
    // Only ConvertType is set, yet the copy has both types, so Copy fills them in from the name.
    auto copy = onlyName.Copy();
    EXPECT_EQ(copy->SourceType, "TxtSet");
    EXPECT_EQ(copy->DestType, "Table");
}

// An absent ErrorsToAllow resets to 50 and overwrites the 7 already held, but an explicit 0 is
// kept, so zero is not treated as missing.
TEST(ConvertMiscOptions, ErrorsToAllowDefaultsTo50WhenAbsent) {
    TTestDir dir;
    TConvertMiscOptions misc;
    misc.ErrorsToAllow = 7;
    misc.LoadFromIni(dir.Write("a.ldr", "[Load]\r\nLogFile=/tmp/x.log\r\n"), "Load");
    EXPECT_EQ(misc.ErrorsToAllow, 50);
    EXPECT_EQ(misc.LogFile, "/tmp/x.log");
    misc.LoadFromIni(dir.Write("b.ldr", "[Load]\r\nErrorsToAllow=0\r\n"), "Load");
    EXPECT_EQ(misc.ErrorsToAllow, 0);

    const QString path = dir.File("c.ldr");
    misc.ErrorsToAllow = 3;
    misc.SaveToIni(path, "Load");
    TConvertMiscOptions back;
    back.LoadFromIni(path, "Load");
    EXPECT_TRUE(back.SameAs(&misc));
    // LogFile is empty here because loading b.ldr, which has no LogFile key, cleared it. It is
    // still written as an empty key after ErrorsToAllow.
    EXPECT_EQ(ReadFileBytes(path),
              QByteArray("\xEF\xBB\xBF[Load]\r\nErrorsToAllow=3\r\nLogFile=\r\n"));
}

// IsPart accepts "part" in any letter case and nothing else, so empty, "all" and the near miss
// "parts" are all rejected.
TEST(ConvertRowsSelectOptions, PartInAnyLetterCaseAndRoundTrip) {
    TConvertRowsSelectOptions rows;
    for (const char* type : {"part", "Part", "PART"}) {
        rows.LoadRowsType = type;
        EXPECT_TRUE(rows.IsPart()) << type;
    }
    for (const char* type : {"", "all", "parts"}) {
        rows.LoadRowsType = type;
        EXPECT_FALSE(rows.IsPart()) << type;
    }
    TTestDir dir;
    const QString path = dir.File("r.ldr");
    rows.LoadRowsType = "Part";
    // 5,000,000,000 is larger than any 32-bit value, so the round trip shows LoadRows keeps its
    // full width through save and load.
    rows.LoadRows = 5000000000LL;  // beyond 32 bits
    rows.SkipRows = 10;
    rows.SaveToIni(path, "Load");
    TConvertRowsSelectOptions back;
    back.LoadFromIni(path, "Load");
    EXPECT_TRUE(back.SameAs(&rows));
    // An unparsable count loads as 0 instead of raising an error.
    back.LoadFromIni(dir.Write("bad.ldr", "[Load]\r\nLoadRows=x\r\n"), "Load");
    EXPECT_EQ(back.LoadRows, 0);
}
