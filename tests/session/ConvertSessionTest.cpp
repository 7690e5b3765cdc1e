#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <functional>

#include "app/UTavrineSessionObjectFactory.h"
#include "base/UIniFile.h"
#include "db/db2/UDB2DBLogonOption.h"
#include "session/UConvertItem.h"
#include "session/UConvertMiscOptions.h"
#include "session/UConvertRowsSelectOptions.h"
#include "session/UConvertSession.h"
#include "session/UDestSetOptions.h"
#include "session/UFolderChoiceOptions.h"
#include "session/UItemMapOptions.h"
#include "session/USourceSetOptions.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/EngineDoubles.h"

namespace {
struct TSessionFixture {
    TTestDir Dir;
    TTavrineSessionObjectFactory Factory;
    QString Data;

    TSessionFixture() {
        RegisterTestDoubles();
        Data = Dir.Write("data.csv", "a,b,c\n1,2,3\n");
    }
    std::unique_ptr<TConvertSession> NewSession(const QString& type = "TxtToTable") {
        return Factory.CreateSession(TConvertTypeOptions::CreateFromName(type).release());
    }
    // A one-file session with a value in every model.
    std::unique_ptr<TConvertSession> FilledSession() {
        auto session = NewSession();
        session->GetConvertTypeOptions()->SourceStoreType = "File";
        TCsvSourceOptions* source = Source(session.get());
        source->SetFileName(Data);
        source->SelectedIndexes = {"2", "0"};
        source->SelectedNames = {"c", "a"};
        source->MapColumns = true;
        TMemoryDestOptions* dest = Dest(session.get());
        dest->DestTable = "T1";
        dest->AddField({"C", "", ""});
        dest->AddField({"A", "", ""});
        session->GetRowsSelectOptions()->LoadRowsType = "part";
        session->GetRowsSelectOptions()->LoadRows = 5;
        session->GetRowsSelectOptions()->SkipRows = 1;
        session->GetMiscOptions()->ErrorsToAllow = 3;
        session->GetMiscOptions()->LogFile = Dir.File("run.log");
        return session;
    }
    static TCsvSourceOptions* Source(TConvertSession* session) {
        return static_cast<TCsvSourceOptions*>(session->GetSourceSetOptions()->GetSourceOptions());
    }
    static TMemoryDestOptions* Dest(TConvertSession* session) {
        return static_cast<TMemoryDestOptions*>(session->GetDestSetOptions()->GetDestOptions());
    }
    std::unique_ptr<TConvertSession> Load(const QString& path) {
        std::unique_ptr<TTaskSession> loaded = Factory.LoadSession(path);
        return std::unique_ptr<TConvertSession>(static_cast<TConvertSession*>(loaded.release()));
    }
};
}  // namespace

TEST(ConvertSession, SavedLoadedAndCompared) {
    TSessionFixture f;
    const QString path = f.Dir.File("job.ldr");
    auto session = f.FilledSession();
    session->Save(path);
    EXPECT_EQ(session->FileName, path);
    // Other tests may add to the same list at the same time.
    EXPECT_TRUE(session->RecentList().Items().contains(path));

    // The keys of the six models, in model order.
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadSections(), QStringList({"Load"}));
    EXPECT_EQ(ini.ReadSection("Load"),
              QStringList({"ConvertType", "SourceType", "DestType", "SourceStoreType", "Columns",
                           "SelectedColumnNames", "MapColumns", "SourceFile", "SourceUrl",
                           "DestTable", "DestFields", "LoadRowsType", "LoadRows", "SkipRows",
                           "ErrorsToAllow", "LogFile"}));

    auto loaded = f.Load(path);
    EXPECT_TRUE(loaded->SameAs(session.get()));
    EXPECT_TRUE(session->SameAs(loaded.get()));
    EXPECT_FALSE(session->IsModified());
    // Loading read the source and prepared the destination.
    EXPECT_EQ(TSessionFixture::Source(loaded.get())->OriginNames, QStringList({"a", "b", "c"}));
    EXPECT_EQ(TSessionFixture::Dest(loaded.get())->AfterLoadCount, 1);

    // Any saved value of any model, changed, makes the session modified.
    const std::vector<std::function<void(TConvertSession*)>> changes = {
        [](TConvertSession* s) { s->GetConvertTypeOptions()->SourceStoreType = "Url"; },
        [](TConvertSession* s) { TSessionFixture::Source(s)->SelectedNames[0] = "b"; },
        [](TConvertSession* s) { TSessionFixture::Source(s)->SelectedIndexes[1] = "1"; },
        [](TConvertSession* s) { TSessionFixture::Source(s)->MapColumns = false; },
        [](TConvertSession* s) { TSessionFixture::Dest(s)->DestTable = "T2"; },
        [](TConvertSession* s) { TSessionFixture::Dest(s)->NullIfs.SetValue("A", "-"); },
        [](TConvertSession* s) { s->GetRowsSelectOptions()->LoadRowsType = "all"; },
        [](TConvertSession* s) { s->GetRowsSelectOptions()->LoadRows = 6; },
        [](TConvertSession* s) { s->GetRowsSelectOptions()->SkipRows = 0; },
        [](TConvertSession* s) { s->GetMiscOptions()->ErrorsToAllow = 0; },
        [](TConvertSession* s) { s->GetMiscOptions()->LogFile = "other.log"; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        auto changed = f.Load(path);
        changes[i](changed.get());
        EXPECT_TRUE(changed->IsModified()) << "change " << i;
    }
    // A session never saved is modified.
    EXPECT_TRUE(f.FilledSession()->IsModified());
}

TEST(ConvertSession, SecondSaveKeepsTheFirstAsBak) {
    TSessionFixture f;
    const QString path = f.Dir.File("job.ldr");
    auto session = f.FilledSession();
    session->Save(path);
    EXPECT_FALSE(QFileInfo::exists(path + ".bak"));
    const QByteArray first = ReadFileBytes(path);
    session->GetMiscOptions()->ErrorsToAllow = 77;
    session->Save(path);
    EXPECT_EQ(ReadFileBytes(path + ".bak"), first);
    EXPECT_TRUE(QString::fromLatin1(ReadFileBytes(path)).contains("ErrorsToAllow=77"));
}

// A session file that holds a logon (a batch file puts it there) is its owner's alone from
// before the password goes in, and stays so when it is written again: by a key, by a save of
// the session (a copy that takes its place), and in the ".bak" of the save.
TEST(ConvertSession, SessionFileWithALogonStaysItsOwnersAlone) {
    const auto mode = [](const QString& path) {
        struct stat info = {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info.st_mode & 0777;
    };
    TSessionFixture f;
    const QString path = f.Dir.File("job.ldr");
    auto session = f.FilledSession();
    session->Save(path);
    ::chmod(QFile::encodeName(path).constData(), 0644);
    TDB2DBLogonOption logon;
    logon.Username = "ann";
    logon.Password = "s3cret-pw";
    logon.Database = "SALES";
    logon.SaveToIni(path, "TargetDB");
    EXPECT_EQ(mode(path), 0600u);
    TIniFile(path).WriteString("Load", "LogFile", "other.log");
    EXPECT_EQ(mode(path), 0600u);
    session->GetMiscOptions()->ErrorsToAllow = 9;
    session->Save(path);
    EXPECT_EQ(mode(path), 0600u);
    EXPECT_EQ(mode(path + ".bak"), 0600u);
    TDB2DBLogonOption loaded;
    loaded.LoadFromIni(path, "TargetDB");
    EXPECT_EQ(loaded.Password, "s3cret-pw");
    // A logon written into a new file: the file is made for its owner alone.
    const QString fresh = f.Dir.File("fresh.ldr");
    logon.SaveToIni(fresh, "TargetDB");
    EXPECT_EQ(mode(fresh), 0600u);
}

// A save that cannot finish (here the disk fills up halfway) leaves the session file whole
// as it was, with its other sections, and no half-written file beside it; the next save
// goes through and keeps those sections.
TEST(ConvertSession, ASaveCutOffLeavesTheSessionFileAsItWas) {
    TSessionFixture f;
    const QString path = f.Dir.File("job.ldr");
    auto session = f.FilledSession();
    session->Save(path);
    TIniFile(path).WriteString("TargetDB", "Username", "ann");
    const QByteArray saved = ReadFileBytes(path);
    // The columns come before the table in the file, and keep its size.
    TSessionFixture::Source(session.get())->SelectedIndexes = {"0", "2"};
    TSessionFixture::Source(session.get())->SelectedNames = {"a", "c"};
    TSessionFixture::Dest(session.get())->DestTable = QString(400, u't');
    {
        TFileSizeLimit limit(saved.size() + 64);
        EXPECT_THROW(session->Save(path), Exception);
    }
    EXPECT_EQ(ReadFileBytes(path), saved);
    EXPECT_EQ(QDir(f.Dir.Path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"data.csv", "job.ldr", "job.ldr.bak"}));
    session->Save(path);
    auto loaded = f.Load(path);
    EXPECT_EQ(TSessionFixture::Dest(loaded.get())->DestTable, QString(400, u't'));
    EXPECT_EQ(TSessionFixture::Source(loaded.get())->SelectedNames, QStringList({"a", "c"}));
    EXPECT_EQ(TIniFile(path).ReadString("TargetDB", "Username", ""), "ann");
}

TEST(ConvertSession, SectionHeaderInCapitalsLoads) {
    TSessionFixture f;
    const QString path =
        f.Dir.Write("caps.ldr", ("[LOAD]\r\nCONVERTTYPE=TxtToTable\r\nSourceType=Txt\r\n"
                                 "DestType=Table\r\nSourceFile=" +
                                 f.Data + "\r\nDestTable=T9\r\nErrorsToAllow=4\r\n")
                                    .toUtf8());
    auto session = f.Load(path);
    EXPECT_EQ(session->GetConvertTypeOptions()->ConvertType, "TxtToTable");
    EXPECT_EQ(TSessionFixture::Dest(session.get())->DestTable, "T9");
    EXPECT_EQ(session->GetMiscOptions()->ErrorsToAllow, 4);
}

TEST(ConvertSession, FolderSessionWithoutKnownSectionComesFromItsExtension) {
    TSessionFixture f;
    const QString path =
        f.Dir.Write("old.ldm", "[Job]\r\nDataFolder=/nowhere\r\nErrorsToAllow=4\r\n");
    auto session = f.Load(path);
    EXPECT_EQ(session->GetConvertTypeOptions()->ConvertType, "TxtSetToTable");
    EXPECT_TRUE(session->GetConvertTypeOptions()->IsNTo1());
    EXPECT_NE(dynamic_cast<TNItemSourceSetOptions*>(session->GetSourceSetOptions()), nullptr);
    EXPECT_NE(dynamic_cast<TNTo1ItemMapOptions*>(session->GetItemMapOptions()), nullptr);
    // The models are read from "Load": every option keeps its default.
    EXPECT_EQ(session->GetMiscOptions()->ErrorsToAllow, 50);
    EXPECT_EQ(session->GetItemCount(), 0);
    // Other tests may add to the same list at the same time.
    EXPECT_TRUE(session->RecentList().Items().contains(path));
}

// A file without a convert type is of the type its session's parts were made for: the one
// its types make (its options read from that type's section), else its extension's (a type
// the file names alone is not taken); saved and loaded again it is the same session.
TEST(ConvertSession, AFileWithoutConvertTypeIsOfTheTypeItsPartsWereMadeFor) {
    TSessionFixture f;
    const struct {
        const char* File;
        QString Text;
        QStringList Types;  // convert type, source type, destination type
        const char* Table;
    } cases[] = {
        {"types.ldr",
         "[Load]\r\nSourceType=Txt\r\nDestType=Table\r\nSourceFile=" + f.Data +
             "\r\nDestTable=T5\r\n",
         {"TxtToTable", "Txt", "Table"},
         "T5"},
        {"set_types.ldr",
         "[Load]\r\nSourceType=TxtSet\r\nDestType=Table\r\nDataFolder=/nowhere\r\n"
         "DestTable=T6\r\n",
         {"TxtSetToTable", "TxtSet", "Table"},
         "T6"},
        {"odd.ldm",
         "[Load]\r\nSourceType=TxtSel\r\nDataFolder=/nowhere\r\nDestTable=T7\r\n",
         {"TxtSetToTable", "TxtSet", "Table"},
         "T7"},
    };
    for (const auto& c : cases) {
        auto session = f.Load(f.Dir.Write(c.File, c.Text.toUtf8()));
        const TConvertTypeOptions* type = session->GetConvertTypeOptions();
        EXPECT_EQ(QStringList({type->ConvertType, type->SourceType, type->DestType}), c.Types)
            << c.File;
        EXPECT_EQ(TSessionFixture::Dest(session.get())->DestTable, c.Table) << c.File;
        const QString saved = f.Dir.File(QStringLiteral("saved_") + c.File);
        session->Save(saved);
        EXPECT_TRUE(f.Load(saved)->SameAs(session.get())) << c.File;
    }
}

TEST(ConvertSession, BlankAndDescription) {
    TSessionFixture f;
    QDir().mkpath(f.Dir.File("in"));
    f.Dir.Write("in/a.csv", "a\n1\n");
    f.Dir.Write("in/b.csv", "a\n2\n");
    auto session = f.NewSession("TxtSetToTable");
    auto* folder = static_cast<TFolderChoiceOptions*>(
        static_cast<TNItemSourceSetOptions*>(session->GetSourceSetOptions())->GetChoiceOptions());
    EXPECT_TRUE(session->IsBlank());  // no destination yet
    TSessionFixture::Dest(session.get())->DestTable = "T";
    EXPECT_TRUE(session->IsBlank());  // no items
    folder->DataFolder = f.Dir.File("in");
    folder->Filter = "*.csv";
    folder->AfterLoad();
    EXPECT_FALSE(session->IsBlank());
    EXPECT_EQ(session->GetDescription(), "From : " + f.Dir.File("in") + "\r\nTo : Table: T");
}

TEST(ConvertSession, ConfigOneRefusesTheSourceAsLogFile) {
    TSessionFixture f;
    auto session = f.FilledSession();
    session->ConfigOne(0);
    EXPECT_EQ(session->GetConvertItem()->SourceOptions, TSessionFixture::Source(session.get()));
    EXPECT_FALSE(session->GetConvertItem()->IsMultiItem);
    session->GetMiscOptions()->LogFile = f.Data;
    try {
        session->ConfigOne(0);
        FAIL() << "the source was accepted as log file";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Log File can not set to Source Data File.");
    }
}

TEST(SourceOptions, ColumnsAreOneBasedInTheFile) {
    TTestDir dir;
    const QString path = dir.Write(
        "c.ldr", "[Load]\r\nColumns=2|1|3\r\nSelectedColumnNames=b|a|c\r\nMapColumns=1\r\n");
    TCsvSourceOptions source;
    source.LoadFromIni(path, "Load");
    EXPECT_EQ(source.SelectedIndexes, QStringList({"1", "0", "2"}));
    EXPECT_EQ(source.SelectedNames, QStringList({"b", "a", "c"}));
    EXPECT_TRUE(source.MapColumns);
    const QString saved = dir.File("saved.ldr");
    source.SaveToIni(saved, "Load");
    EXPECT_EQ(TIniFile(saved).ReadString("Load", "Columns", ""), "2|1|3");

    // An absent or empty key leaves the choice; a value that is no number is refused.
    source.LoadFromIni(dir.Write("none.ldr", "[Load]\r\nColumns=\r\n"), "Load");
    EXPECT_EQ(source.SelectedIndexes, QStringList({"1", "0", "2"}));
    EXPECT_THROW(source.LoadFromIni(dir.Write("bad.ldr", "[Load]\r\nColumns=1|x\r\n"), "Load"),
                 Exception);
    // "DataFile" stands in for an empty "SourceFile".
    source.LoadFromIni(dir.Write("old.ldr", "[Load]\r\nSourceFile=\r\nDataFile=/in/d.txt\r\n"),
                       "Load");
    EXPECT_EQ(source.SourceFile, "/in/d.txt");
}
