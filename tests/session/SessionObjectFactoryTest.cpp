/*
 * Checks the session object factory's file-type lookups, its class lookups and their exact error
 * texts, and its creators, which check both class and multiplicity. Also checks the order of the
 * most-recently-used list and how the workspace file reader splits and decodes its lines. ErrorOf
 * turns a thrown Exception into its message so that whole error texts can be compared.
 */
#include <gtest/gtest.h>

#include "app/UTavrineSessionObjectFactory.h"
#include "engine/UConvertSessionExecutor.h"
#include "engine/UOutputer.h"
#include "session/UConvertSession.h"
#include "session/UMruList.h"
#include "session/UWorkspaceFile.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/EngineDoubles.h"

namespace {
// Returns an empty string when the action does not throw, so a missing error shows up as a
// mismatch against the expected text.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

class TNotASourceOptions : public TObject {};
}  // namespace

TEST(SessionObjectFactory, RegistrationsAndLookups) {
    TTavrineSessionObjectFactory factory;
    // Session files are recognised by the extension of the file name alone, and letter case
    // matters, so ".LDR" and a ".ldr" folder are both rejected.
    EXPECT_TRUE(factory.IsSessionFile("/jobs/a.ldr"));
    EXPECT_TRUE(factory.IsSessionFile("/jobs/a.ldm"));
    EXPECT_FALSE(factory.IsSessionFile("/jobs/a.LDR"));
    EXPECT_FALSE(factory.IsSessionFile("/jobs.ldr/a"));
    EXPECT_EQ(factory.GetConvertTypeByExt(".ldm"), "TxtSetToTable");
    EXPECT_EQ(factory.GetSessionFileSetting("TxtToTable").FileFilter, "Load File(*.ldr)|*.ldr");
    EXPECT_EQ(factory.GetSessionFileSetting("TxtSetToTable").MruListName, "FolderSessionList");
    // An unknown convert type gives a setting with an empty extension instead of an error.
    EXPECT_TRUE(factory.GetSessionFileSetting("Other").FileExt.isEmpty());
    EXPECT_EQ(factory.GetSourceTypeClass("Csv", "SourceOptions"), "TxtSourceOptions");
    EXPECT_EQ(factory.GetSourceTypeClass("Tsv", "SourceSetChoiceOptions"), "FolderChoiceOptions");
    EXPECT_EQ(factory.GetDestTypeClass("Table", "DestController"), "TableDestController");
    // QualifiedName adds "U" for the unit name and "T" for the type name, so "TxtSourceOptions"
    // becomes "UTxtSourceOptions.TTxtSourceOptions".
    EXPECT_EQ(TConvertSessionObjectFactory::QualifiedName("TxtSourceOptions"),
              "UTxtSourceOptions.TTxtSourceOptions");
    EXPECT_TRUE(TConvertSessionObjectFactory::IsFileType("Json"));
    EXPECT_FALSE(TConvertSessionObjectFactory::IsFileType("Table"));

    // A class type with no entry and a registered entry with no class give two different messages,
    // each naming the type pair.
    EXPECT_EQ(ErrorOf([&] { factory.GetSourceTypeClass("Txt", "Nothing"); }),
              "TConvertSessionObjectFactory.GetSourceTypeClass TryGetValue False Error "
              "SourceType/ClassType: "
              "Txt/Nothing");
    EXPECT_EQ(
        ErrorOf([&] { factory.GetDestTypeClass("Mongo", "DestOptions"); }),
        "TConvertSessionObjectFactory.GetDestTypeClass Result Empty Error DestType/ClassType: "
        "Mongo/DestOptions");
}

TEST(SessionObjectFactory, CreatorsCheckClassAndMultiplicity) {
    RegisterTestDoubles();
    TTavrineSessionObjectFactory factory;
    // "Odd" is mapped to a class that exists but is not source options, so NewSourceOptions
    // reports a cast error naming both types.
    factory.AddSourceClass("Odd", "SourceOptions", "NotASourceOptions");
    TRttiUtil::RegisterClass<TNotASourceOptions>();
    EXPECT_EQ(ErrorOf([&] { factory.NewSourceOptions("Odd"); }),
              "Cast Error: TSourceOptions to TNotASourceOptions, Real type: TNotASourceOptions");

    // "TxtToTableSet" is neither one-to-one nor N-to-one, and creating its session fails with the
    // full type description. release() means the unique_ptr no longer owns the object passed in.
    auto tableSet = TConvertTypeOptions::CreateFromName("TxtToTableSet");
    EXPECT_EQ(
        ErrorOf([&] { factory.CreateSession(tableSet.release()); }),
        "TConvertSessionObjectFactory.NewSourceSetOptions Error ConvertTypeOptions: ConvertType: "
        "TxtToTableSet, SourceType: Txt, DestType: TableSet, SourceStoreType: ");

    // NewExecutor must return a TConvertSessionExecutor, and NewLogOutputer a TLogConvertOutputer
    // that keeps the given log path.
    auto executor = factory.NewExecutor("a.ldr");
    EXPECT_NE(dynamic_cast<TConvertSessionExecutor*>(executor.get()), nullptr);
    auto outputer = factory.NewLogOutputer("a.ldr", "/tmp/run.log");
    EXPECT_NE(dynamic_cast<TLogConvertOutputer*>(outputer.get()), nullptr);
    EXPECT_EQ(outputer->FileName, "/tmp/run.log");
}

// With three items at most, a re-added path moves to the front and the oldest one falls off.
// Adding /a, /b, /c gives [/c,/b,/a]; adding /a again gives [/a,/c,/b]; adding /d gives
// [/d,/a,/c]. The list is cleared before and after so no earlier state leaks in.
TEST(MruList, MostRecentFirstWithoutDuplicates) {
    TMruList list;
    list.RegistryKey = "Software\\Quorvane\\Tavrine2\\TestList";
    list.MaxItems = 3;
    list.Clear();
    for (const char* path : {"/a", "/b", "/c", "/a", "/d"}) list.Add(path);
    EXPECT_EQ(list.Items(), QStringList({"/d", "/a", "/c"}));
    // GroupOfKey keeps the last two key parts and joins them with a slash.
    EXPECT_EQ(TMruList::GroupOfKey(list.RegistryKey), "Tavrine2/TestList");
    list.Clear();
}

// Lines come back as they stand: a blank line stays and a leading space is kept. Both CRLF and LF
// end a line, an empty file gives no lines, and a missing file throws.
TEST(WorkspaceFile, OneSessionPathPerLineAsTheyStand) {
    TTestDir dir;
    EXPECT_EQ(ReadWorkspaceFile(dir.Write("w.tsw", "/a.ldr\r\n\r\n /c.ldm\n/d.ldr\r\n")),
              QStringList({"/a.ldr", "", " /c.ldm", "/d.ldr"}));
    EXPECT_EQ(ReadWorkspaceFile(dir.Write("e.tsw", "")), QStringList());
    EXPECT_THROW(ReadWorkspaceFile(dir.File("missing.tsw")), Exception);
    // Without a byte-order mark: UTF-8 when valid throughout, else ANSI.
    EXPECT_EQ(ReadWorkspaceFile(dir.Write("u.tsw",
                                          "/donn\xC3\xA9"
                                          "es.ldr\r\n")),
              QStringList({QString::fromUtf16(u"/données.ldr")}));
    // These bytes are not valid UTF-8, so they are read as ANSI and must give the same path as the
    // UTF-8 file above.
    EXPECT_EQ(ReadWorkspaceFile(dir.Write("a.tsw",
                                          "/donn\xE9"
                                          "es.ldr\r\n")),
              QStringList({QString::fromUtf16(u"/données.ldr")}));
}
