/*
 * Tests TTableDestOptions end to end: saving to and loading back from one INI section, reading the
 * "DestFields" value in its older layouts, writing any text so that it reads back unchanged,
 * clearing the table structure when the table name is blank, and picking the SQL file writer.
 * Options are saved with SaveToIni, read into a fresh object with LoadFromIni, then compared with
 * SameAs and the field getters. Field indexes passed to GetDataFormat and GetNullIf follow the
 * order in which the fields were added.
 */
#include <gtest/gtest.h>

#include "base/UException.h"
#include "base/UIniFile.h"
#include "base/URttiUtil.h"
#include "db/UDestSchemaOptions.h"
#include "db/UDestTableOptions.h"
#include "db/UTableStruct.h"
#include "session/UTableDestOptions.h"
#include "session/UTxtSourceOptions.h"
#include "tests/common/TestSupport.h"
#include "text/USqlWriter.h"

TEST(TableDestOptions, SavedAndLoadedFromASessionSection) {
    TTestDir dir;
    const QString file = dir.File("s.ldr");
    std::unique_ptr<TTableDestOptions> saved(
        TRttiUtil::CreateInstanceAs<TTableDestOptions>("UTableDestOptions.TTableDestOptions"));
    saved->SetSchema("APP");
    saved->SetTableName("ORDERS");
    saved->SetLoadType("Upsert");
    saved->SetUpdateKey("ID");
    saved->AddField({"ID", "", ""});
    saved->AddFieldAsStored({"BORN", "YYYY-MM-DD", "NULL"});
    saved->SaveToIni(file, "Load");

    const TIniFile ini(file);
    // The load type is stored as a number: "Upsert" gives "3", and an empty type gives "1" further
    // down.
    EXPECT_EQ(ini.ReadString("Load", "LoadType", ""), "3");
    EXPECT_EQ(ini.ReadString("Load", "UpdateKey", ""), "ID");
    EXPECT_EQ(ini.ReadString("Load", "DestSchema", ""), "APP");
    // Each field is written as four "#"-separated parts: name, an empty second part, date format
    // and null text. Fields are joined by "|", so ID with no format or null gives "ID###".
    EXPECT_EQ(ini.ReadString("Load", "DestFields", ""), "ID###|BORN##YYYY-MM-DD#NULL");

    TTableDestOptions loaded(nullptr, nullptr);
    loaded.LoadFromIni(file, "Load");
    EXPECT_TRUE(loaded.SameAs(saved.get()));
    EXPECT_EQ(loaded.GetLoadType(), "Upsert");
    EXPECT_EQ(loaded.GetUpdateKey(), "ID");
    EXPECT_EQ(loaded.TableOptions()->Schema, "APP");
    // Index 1 is BORN, the second field added, which is the only one with a format and a null
    // text.
    EXPECT_EQ(loaded.GetDataFormat(1), "YYYY-MM-DD");
    EXPECT_EQ(loaded.GetNullIf(1), "NULL");
    // Under "Upsert" the update key takes part in SameAs, so changing it alone makes the two
    // objects differ.
    loaded.SetUpdateKey("OTHER");
    EXPECT_FALSE(loaded.SameAs(saved.get()));

    // An empty load type is saved as, and becomes, "Replace"; no update key is written then.
    TTableDestOptions empty(nullptr, nullptr);
    empty.SetLoadType("");
    empty.SetUpdateKey("ID");
    const QString second = dir.File("t.ldr");
    empty.SaveToIni(second, "Load");
    EXPECT_EQ(empty.GetLoadType(), "Replace");
    EXPECT_EQ(TIniFile(second).ReadString("Load", "LoadType", ""), "1");
    EXPECT_FALSE(TIniFile(second).ValueExists("Load", "UpdateKey"));
    // Loaded again it is the same destination: a key that its load type does not use
    // counts for nothing.
    TTableDestOptions again(nullptr, nullptr);
    again.LoadFromIni(second, "Load");
    // Both directions are checked, because the saved side keeps an unused key "ID" and the loaded
    // side has none.
    EXPECT_TRUE(again.SameAs(&empty));
    EXPECT_TRUE(empty.SameAs(&again));
}

TEST(TableDestOptions, DestFieldsOfOlderFilesAndBadItems) {
    // Each case gives a stored value, the names it should yield, and the date format and null text
    // expected for field 0.
    const struct {
        const char* value;
        QStringList names;
        const char* format1;
        const char* null1;
    } cases[] = {
        {"A#varchar(10)#yyyy-mm-dd#NULL|B#integer#", {"A", "B"}, "yyyy-mm-dd", "NULL"},
        {"A#date#NULL", {"A"}, "", "NULL"},  // three parts: the third is the null text
        {"A,date,dd.mm.yyyy,-|B,int,", {"A", "B"}, "dd.mm.yyyy", "-"},
        {"A*date*x|B*int*y", {"A", "B"}, "", "x"},
        // Older files: a backslash before any other character is kept as it stands.
        {"C:\\data#date#dd.mm.yyyy#\\N", {"C:\\data"}, "dd.mm.yyyy", "\\N"},
    };
    for (const auto& c : cases) {
        TTableDestOptions options(nullptr, nullptr);
        // All three separators ("#", "," and "*") are accepted. Four parts mean name, type, format
        // and null; three parts mean name, type and null.
        options.ParseDestFields(c.value);
        EXPECT_EQ(options.FieldNames, c.names) << c.value;
        EXPECT_EQ(options.GetDataFormat(0), c.format1) << c.value;
        EXPECT_EQ(options.GetNullIf(0), c.null1) << c.value;
    }
    TTableDestOptions options(nullptr, nullptr);
    try {
        // Here the second item has only two parts, so the whole value is rejected and the parse
        // error is raised.
        options.ParseDestFields("A#date#x|B#int");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TTableDestOptions.LoadFromFile, Parse Fields Error.");
    }
}

// Any text is written so that it reads back as it was: a "#" or "|" in a name, a NULLIF
// such as "#N/A" or "a|b", backslashes, line breaks, blanks and quotes at either end of the
// value. The source's chosen column names likewise.
TEST(TableDestOptions, EveryTextRoundTripsThroughTheSessionFile) {
    // These texts hold the separators, backslash sequences, line breaks, blanks at the ends,
    // quotes and non-ASCII characters.
    const QStringList texts = {"#N/A", "a|b", "A#B", "\\N", "c\\", "\\\\", "x\\|y", "\\n",
                               "two\nlines\r\n", " lead", "trail ", "\"q\"", "'", "NULL",
                               "\u00e4\u20ac", "|#|"};
    TTestDir dir;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& text = texts.at(i);
        SCOPED_TRACE(text.toStdString());
        const QString file = dir.File(QStringLiteral("s%1.ldr").arg(i));
        TTableDestOptions saved(nullptr, nullptr);
        saved.SetTableName("T");
        // The text first, in the middle and last of the value.
        saved.AddFieldAsStored({text, text, text});
        saved.AddFieldAsStored({"plain", "", text});
        // The third name gets a "2" appended so that it differs from the first name while still
        // holding the text.
        saved.AddFieldAsStored({text + "2", text, text});
        saved.SaveToIni(file, "Load");
        TTableDestOptions loaded(nullptr, nullptr);
        loaded.LoadFromIni(file, "Load");
        ASSERT_EQ(loaded.FieldNames, saved.FieldNames);
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(loaded.GetDataFormat(f), saved.GetDataFormat(f)) << f;
            EXPECT_EQ(loaded.GetNullIf(f), saved.GetNullIf(f)) << f;
        }
        EXPECT_TRUE(loaded.SameAs(&saved));

        TTxtSourceOptions source;
        source.SelectedIndexes = {"0", "1", "2"};
        source.SelectedNames = {text, "plain", text};
        // The text source options are written to the same file and section as the destination, so
        // both sets of keys must coexist there.
        source.SaveToIni(file, "Load");
        TTxtSourceOptions back;
        back.LoadFromIni(file, "Load");
        EXPECT_EQ(back.SelectedNames, source.SelectedNames);
    }
    // Texts without these characters are written as they stand, as before.
    TTableDestOptions plain(nullptr, nullptr);
    plain.AddFieldAsStored({"C:\\data", "YYYY-MM-DD", "\\N"});
    // A backslash alone does not change the form: the value keeps the plain four-part layout.
    EXPECT_EQ(plain.FormatDestFields(), "C:\\data##YYYY-MM-DD#\\N");
}

TEST(TableDestOptions, EmptyTableLeavesTheStructureClearedAndDescribes) {
    TTableDestOptions options(nullptr, nullptr);
    options.SetSchema(" APP ");
    options.SetTableName("  ");
    options.AddField({"A", "", ""});
    options.TableStruct()->TableName = "OLD";
    options.TableStruct()->WriteFieldNames = {"X"};
    // AfterLoad with a blank table name empties TableName and WriteFieldNames, which were filled
    // with stale values just before.
    options.AfterLoad();
    EXPECT_TRUE(options.TableStruct()->TableName.isEmpty());
    EXPECT_TRUE(options.TableStruct()->WriteFieldNames.isEmpty());
    options.SetTableName(" ORDERS ");
    // Schema and table name are trimmed here: " APP " and " ORDERS " give "APP.ORDERS". The DB
    // part is empty.
    EXPECT_EQ(options.GetDestDescription(), "DB: , Table: APP.ORDERS");
    EXPECT_EQ(options.GetItemDestName(), "ORDERS");
}

TEST(TableDestOptions, SaveToSqlChoosesTheSqlFileWriter) {
    TTableDestOptions options(nullptr, nullptr);
    options.EnsureWriters();
    options.TableOptions()->SaveToSql = true;
    options.TableOptions()->SaveToSqlFile = "/tmp/out.sql";
    options.TableOptions()->SqlToSqlEncoding = "UTF-8";
    // With SaveToSql set, the SQL writer becomes the data writer and receives the file name and
    // encoding. EnsureWriters runs first so that the writers exist.
    options.PrepareDataWriter();
    ASSERT_EQ(options.GetDataWriter(), options.SqlWriter());
    EXPECT_EQ(options.SqlWriter()->FileName, "/tmp/out.sql");
    EXPECT_EQ(options.SqlWriter()->EncodingName, "UTF-8");
}
