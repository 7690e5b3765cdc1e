#include <gtest/gtest.h>

#include "app/UTavrineSessionObjectFactory.h"
#include "base/UIniFile.h"
#include "engine/UConvertSessionExecutor.h"
#include "engine/UIterativeConverter.h"
#include "engine/UOutputer.h"
#include "session/UConvertRowsSelectOptions.h"
#include "session/UConvertSession.h"
#include "session/UDestSetOptions.h"
#include "session/USourceSetOptions.h"
#include "session/UTxtSourceOptions.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/EngineDoubles.h"
#include "text/UBlockTextReader.h"

namespace {
// A one-file session of `data` (comma-separated, a header, the columns id and name) into
// the memory table T; null when the session's source is not the text source.
std::unique_ptr<TConvertSession> IdNameSession(TTavrineSessionObjectFactory& factory,
                                               const QString& data) {
    auto session =
        factory.CreateSession(TConvertTypeOptions::CreateFromName("TxtToTable").release());
    auto* source =
        dynamic_cast<TTxtSourceOptions*>(session->GetSourceSetOptions()->GetSourceOptions());
    if (!source) return nullptr;
    source->FileChoice->FileName = data;
    source->SetFileName(data);
    source->ParseOptions->Delimiter = u',';
    source->ParseOptions->HasHeader = true;
    auto* dest = static_cast<TMemoryDestOptions*>(session->GetDestSetOptions()->GetDestOptions());
    dest->DestTable = "T";
    dest->AddField({"ID", "", ""});
    dest->AddField({"NAME", "", ""});
    return session;
}
}  // namespace

// The real text source of a one-file session, saved, loaded and run into the memory
// destination: rejected rows land in the source's bad file.
TEST(TextSourceRun, SavedSessionRunsWithItsBadFile) {
    RegisterTestDoubles();
    TRttiUtil::RegisterClass<TTxtSourceOptions>();  // the real text source again
    TTestDir dir;
    const QString data = dir.Write("data.txt", "id,name\r\n1,ann\r\n2,BAD\r\n3,cy\r\n");
    const QString path = dir.File("job.ldr");
    TTavrineSessionObjectFactory factory;
    {
        std::unique_ptr<TConvertSession> session = IdNameSession(factory, data);
        ASSERT_TRUE(session);
        session->Save(path);
    }
    std::unique_ptr<TTaskSession> loaded = factory.LoadSession(path);
    auto* session = static_cast<TConvertSession*>(loaded.get());
    TLogConvertOutputer outputer;
    outputer.FileName = dir.File("run.log");
    TConvertSessionExecutor executor;
    executor.SetSession(session);
    executor.SetOutputer(&outputer);
    ASSERT_TRUE(executor.Execute());

    auto* dest = static_cast<TMemoryDestOptions*>(session->GetDestSetOptions()->GetDestOptions());
    EXPECT_EQ(dest->Writer.Written, QList<QStringList>({{"1", "ann"}, {"3", "cy"}}));
    const QString bad = dir.File("data_bad.csv");
    EXPECT_EQ(ReadFileBytes(bad), QByteArray("\xEF\xBB\xBF\"id\",\"name\"\r\n\"2\",\"BAD\"\r\n"));
    const QString log = QString::fromUtf8(ReadFileBytes(outputer.FileName));
    EXPECT_TRUE(log.contains("Set Value Error, at  Line 3, Col: 1 [name], Value: BAD"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("Please see the Bad File: " + bad + "."));
    EXPECT_TRUE(log.contains("2 records    Elapsed: "));
    EXPECT_TRUE(log.contains("1 rows can not convert."));
    EXPECT_TRUE(log.contains("Total Convert Records: 2"));
    ExpectEveryRowAccountedFor(SourceFileRows(data, true), dest->Writer.Written.size(), {bad},
                               true);
}

// The row window over a real text file: only rows after the skipped ones, at most as many
// as asked for; none when none are asked for (the skipped rows are never written either).
TEST(TextSourceRun, RowWindowDeliversOnlyTheRowsAfterTheSkippedOnes) {
    RegisterTestDoubles();
    TRttiUtil::RegisterClass<TTxtSourceOptions>();
    TTestDir dir;
    QByteArray text = "id,name\r\n";
    for (int r = 1; r <= 8; ++r)
        text += QByteArray::number(r) + ",n" + QByteArray::number(r) + "\r\n";
    const QString data = dir.Write("data.txt", text);
    const struct {
        qint64 Skip;
        qint64 Load;
        QStringList Ids;
    } cases[] = {{5, 0, {}}, {2, 2, {"3", "4"}}, {6, 5, {"7", "8"}}, {0, 1, {"1"}}};
    for (const auto& c : cases) {
        TTavrineSessionObjectFactory factory;
        std::unique_ptr<TConvertSession> session = IdNameSession(factory, data);
        ASSERT_TRUE(session);
        auto* dest =
            static_cast<TMemoryDestOptions*>(session->GetDestSetOptions()->GetDestOptions());
        session->GetRowsSelectOptions()->LoadRowsType = "part";
        session->GetRowsSelectOptions()->SkipRows = c.Skip;
        session->GetRowsSelectOptions()->LoadRows = c.Load;
        TLogConvertOutputer outputer;
        outputer.FileName = dir.File("run.log");
        QFile::remove(outputer.FileName);
        TConvertSessionExecutor executor;
        executor.SetSession(session.get());
        executor.SetOutputer(&outputer);
        ASSERT_TRUE(executor.Execute());
        QStringList ids;
        for (const QStringList& row : dest->Writer.Written) ids << row.value(0);
        EXPECT_EQ(ids, c.Ids) << c.Skip << "/" << c.Load;
        const QString log = QString::fromUtf8(ReadFileBytes(outputer.FileName));
        EXPECT_TRUE(log.contains("Total Convert Records: " + QString::number(c.Ids.size())))
            << log.toStdString();
    }
}

namespace {
// A one-file session over data.txt (id,name,city) into the memory destination, saved with
// the given column choice and destination fields, then loaded from its file.
std::unique_ptr<TTaskSession> SavedColumnSession(TTavrineSessionObjectFactory& factory,
                                                 const TTestDir& dir, const QString& columns,
                                                 const QString& names, const QStringList& fields) {
    const QString data = dir.Write("data.txt", "id,name,city\r\n1,ann,Oslo\r\n2,bo,Rome\r\n");
    const QString path = dir.File("job.ldr");
    {
        auto session =
            factory.CreateSession(TConvertTypeOptions::CreateFromName("TxtToTable").release());
        auto* source =
            dynamic_cast<TTxtSourceOptions*>(session->GetSourceSetOptions()->GetSourceOptions());
        source->FileChoice->FileName = data;
        source->SetFileName(data);
        source->ParseOptions->Delimiter = u',';
        source->ParseOptions->HasHeader = true;
        auto* dest =
            static_cast<TMemoryDestOptions*>(session->GetDestSetOptions()->GetDestOptions());
        dest->DestTable = "T";
        for (const QString& field : fields) dest->AddField({field, "", ""});
        session->Save(path);
    }
    TIniFile ini(path);
    ini.WriteString("Load", "Columns", columns);
    ini.WriteString("Load", "SelectedColumnNames", names);
    return factory.LoadSession(path);
}
}  // namespace

// A session that kept the chosen columns' numbers but no names reads those columns; a
// chosen name that the file's header does not have fails the item and names the column.
TEST(TextSourceRun, ChosenColumnsByNumberOrByNameThatTheFileLacks) {
    RegisterTestDoubles();
    TRttiUtil::RegisterClass<TTxtSourceOptions>();
    const struct {
        const char* Columns;
        const char* Names;
        QList<QStringList> Written;
        const char* Error;  // in the log, when the item fails
    } cases[] = {
        {"3|1", "", {{"Oslo", "1"}, {"Rome", "2"}}, nullptr},
        {"3|1", "city|id", {{"Oslo", "1"}, {"Rome", "2"}}, nullptr},
        {"3|1", "town|id", {}, "3 (\"town\")"},
        {"4|1", "", {}, "4"},
    };
    for (const auto& c : cases) {
        TTestDir dir;
        TTavrineSessionObjectFactory factory;
        std::unique_ptr<TTaskSession> loaded = SavedColumnSession(
            factory, dir, QLatin1String(c.Columns), QLatin1String(c.Names), {"CITY", "ID"});
        auto* session = static_cast<TConvertSession*>(loaded.get());
        TLogConvertOutputer outputer;
        outputer.FileName = dir.File("run.log");
        TConvertSessionExecutor executor;
        executor.SetSession(session);
        executor.SetOutputer(&outputer);
        executor.Execute();
        auto* dest =
            static_cast<TMemoryDestOptions*>(session->GetDestSetOptions()->GetDestOptions());
        EXPECT_EQ(dest->Writer.Written, c.Written) << c.Columns << " " << c.Names;
        const QString log = QString::fromUtf8(ReadFileBytes(outputer.FileName));
        if (c.Error) {
            EXPECT_TRUE(log.contains("Convert Failed")) << log.toStdString();
            EXPECT_TRUE(log.contains("Column " + QLatin1String(c.Error))) << log.toStdString();
        } else {
            EXPECT_FALSE(log.contains("Convert Failed")) << log.toStdString();
        }
    }
}

namespace {
// The run's log, and a call after every row (the row loop reports its progress there).
struct TAfterRowOutputer : TLogConvertOutputer {
    std::function<void()> AfterRow;
    void OnStatusProgress() override {
        if (AfterRow) AfterRow();
    }
};
}  // namespace

// The source file is cut short or written anew by another program during the run (here
// after the fifth row): the item stops at the next block instead of rejecting the same
// unreadable row again and again, the rows read before the change are written, the log
// says how far the file was read and stays short, and no row of the new text is written.
TEST(TextSourceRun, FileChangedDuringTheRunEndsTheItemWithTheRowsReadBefore) {
    RegisterTestDoubles();
    TRttiUtil::RegisterClass<TTxtSourceOptions>();
    QByteArray original = "id,name\r\n", other = "id,name\r\n";
    for (int r = 1; r <= 400; ++r) {
        original += QByteArray::number(r) + ",old\r\n";
        other += QByteArray::number(r) + ",new\r\n";
    }
    const struct {
        const char* Name;
        bool FromDisk;
        QByteArray After;  // what the file holds after the change
        const char* What;
    } cases[] = {
        {"cut short, read from disk", true, original.left(original.size() / 2), "cut short"},
        // The same size: the time it was written or the bytes read before tell.
        {"written anew, read from disk", true, other, "("},
        {"written anew, longer, read from memory", false, other + "401,new\r\n", "grew"},
    };
    for (const auto& c : cases) {
        TTestDir dir;
        const QString data = dir.Write("data.txt", original);
        TTavrineSessionObjectFactory factory;
        std::unique_ptr<TConvertSession> session = IdNameSession(factory, data);
        ASSERT_TRUE(session);
        auto* dest =
            static_cast<TMemoryDestOptions*>(session->GetDestSetOptions()->GetDestOptions());
        TBlockTextReader::SetDefaultBlockSize(256);
        TBlockTextReader::SetDefaultMemoryLimit(c.FromDisk ? 0 : TBlockTextReader::StandardMemoryLimit);
        TAfterRowOutputer outputer;
        outputer.FileName = dir.File("run.log");
        TConvertSessionExecutor executor;
        int rows = 0;
        outputer.AfterRow = [&] {
            if (++rows == 5) WriteFileBytes(data, c.After);
            if (rows > 1000) executor.Stop();  // never more rows than the file had
        };
        executor.SetSession(session.get());
        executor.SetOutputer(&outputer);
        executor.Execute();
        TBlockTextReader::SetDefaultBlockSize(TBlockTextReader::StandardBlockSize);
        TBlockTextReader::SetDefaultMemoryLimit(TBlockTextReader::StandardMemoryLimit);

        // Blocks of 256 bytes hold about 30 rows: the change is seen at the next one.
        const QList<QStringList>& written = dest->Writer.Written;
        EXPECT_GE(written.size(), 5) << c.Name;
        EXPECT_LT(written.size(), 70) << c.Name;
        for (qsizetype i = 0; i < written.size(); ++i)
            EXPECT_EQ(written[i], QStringList({QString::number(i + 1), "old"})) << c.Name;
        const QByteArray logBytes = ReadFileBytes(outputer.FileName);
        const QString log = QString::fromUtf8(logBytes);
        EXPECT_LT(logBytes.size(), 4000) << c.Name << "\n" << log.toStdString();
        EXPECT_TRUE(log.contains("Convert Failed")) << log.toStdString();
        EXPECT_TRUE(log.contains("Reading " + data + " stopped: the file changed while it was read"))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QLatin1String(c.What))) << log.toStdString();
        EXPECT_TRUE(log.contains("Its records up to line " + QString::number(written.size() + 1) +
                                 " were read, the rest was not. " +
                                 QString::number(written.size()) + " rows were read: " +
                                 QString::number(written.size()) + " written, 0 rejected."))
            << log.toStdString();
        EXPECT_FALSE(QFile::exists(dir.File("data_bad.csv")));
    }
}
