#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "base/UDataReader.h"
#include "tests/common/TestSupport.h"
#include "text/UBadFileCreator.h"
#include "text/UTxtWriter.h"

namespace {
// A reader standing in for the text reader: fixed rows, a bad file name.
class TRowsReader : public TDataReader {
public:
    QStringList Names;
    QList<QStringList> Rows;
    int Current = 0;
    QString BadFile;

    void Open() override { Current = 0; }
    void Close() override {}
    qint64 GotoIndex(qint64 row) override { return Current = int(row - 1); }
    bool HasNext() override { return Current < Rows.size(); }
    void Next() override { ++Current; }
    QString GetFieldName(int i) override { return Names[i]; }
    QString GetValue(int i) override { return Rows[Current][i]; }
    qint64 GetRecordCount() override { return Rows.size(); }
    int GetFieldCount() override { return int(Names.size()); }
    QString GetSourceDesc() override { return QString(); }
    QString GetBadFileName() override { return BadFile; }
};

const QByteArray Bom("\xEF\xBB\xBF");

// One run of the converter's calls: the rows at the given indexes are rejected.
void RunItem(TRowsReader& reader, const QList<int>& rejected) {
    TBadFileCreator creator;
    creator.Init(&reader);
    creator.StartCreate();
    for (reader.Open(); reader.HasNext(); reader.Next())
        if (rejected.contains(reader.Current)) creator.WriteCurrentRow();
    creator.Finish();
}
}  // namespace

TEST(TxtWriter, QuotesEscapesAndDelimitsValues) {
    TTestDir dir;
    TTxtWriter writer;
    writer.SetEncoding("UTF-8");
    writer.SetFileName(dir.File("out.csv"));
    writer.SetFieldNames({"id", "say \"x\"", "amount"});
    writer.SetSourceFieldNames({"id", "text", "amount"});
    writer.FieldTypes = {{"id", ftInteger}, {"text", ftString}, {"amount", ftFloat}};
    writer.SetWriteHeader(true);
    writer.BeforeWork();
    writer.NewRecord();
    writer.SetValue(0, "1");
    writer.SetValue(1, "he said \"hi\"\r\nthen left");
    writer.SetValue(2, "2.5");
    writer.Write();
    writer.QuoteAll = false;  // numeric source fields go unquoted
    writer.TrailingDelimiter = true;
    writer.NewRecord();
    writer.SetValue(0, "2");
    writer.SetValue(1, "a,b");
    writer.SetValue(2, "3");
    writer.Write();
    writer.AfterWork();
    EXPECT_EQ(ReadFileBytes(writer.FileName),
              QByteArray("\"id\",\"say \"\"x\"\"\",\"amount\"\r\n"
                         "\"1\",\"he said \"\"hi\"\" then left\",\"2.5\"\r\n"
                         "2,\"a,b\",3,\r\n"));
}

TEST(FlatFileWriter, WritesByteOrderMarkAndEncodingOfEachName) {
    struct Case {
        const char* Encoding;
        QByteArray Expected;
    };
    const QString text = QStringLiteral("\u00e9\u20ac");  // e acute, euro sign
    const Case cases[] = {
        {"ANSI", QByteArray("\xE9\x80")},
        {"UTF-8", QByteArray("\xC3\xA9\xE2\x82\xAC")},
        {"UTF-8 + BOM", QByteArray("\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC")},
        {"Unicode", QByteArray("\xFF\xFE\xE9\x00\xAC\x20", 6)},
        {"Unicode Big Endian", QByteArray("\xFE\xFF\x00\xE9\x20\xAC", 6)},
    };
    TTestDir dir;
    for (const Case& c : cases) {
        TTxtWriter writer;
        writer.SetEncoding(c.Encoding);
        writer.SetFileName(dir.File(QString::fromLatin1(c.Encoding) + ".txt"));
        writer.BeforeWork();
        writer.WriteText(text);
        writer.AfterWork();
        EXPECT_EQ(ReadFileBytes(writer.FileName), c.Expected) << c.Encoding;
    }
}

TEST(FileWriter, ReplacesDateMacrosInFileNames) {
    const QDateTime june(QDate(2024, 6, 3), QTime(7, 8, 9));
    EXPECT_EQ(TFileWriter::ReplaceDateMacros("out_#yyyy##mm#.sql", june), "out_202406.sql");
    EXPECT_EQ(TFileWriter::ReplaceDateMacros("#YYYY#-#Mm#-#dd#_#HH##mi##SS#_#dd#", june),
              "2024-06-03_070809_03");
    EXPECT_EQ(TFileWriter::ReplaceDateMacros("plain_yyyy.sql", june), "plain_yyyy.sql");
}

TEST(BadFileCreator, WritesRejectedRowsQuotedWithHeaderAndKeepsBak) {
    TTestDir dir;
    TRowsReader reader;
    reader.HasHeader = true;
    reader.Names = {"id", "note"};
    reader.Rows = {{"1", "ok"}, {"2", "say \"no\"\r\nnow"}, {"3", "x"}};
    reader.BadFile = dir.File("data_bad.csv");

    RunItem(reader, {1});
    const QByteArray first = Bom + "\"id\",\"note\"\r\n\"2\",\"say \"\"no\"\" now\"\r\n";
    EXPECT_EQ(ReadFileBytes(reader.BadFile), first);

    // The second run keeps the first run's file as ".bak"; the third replaces that ".bak".
    RunItem(reader, {2});
    const QByteArray second = Bom + "\"id\",\"note\"\r\n\"3\",\"x\"\r\n";
    EXPECT_EQ(ReadFileBytes(reader.BadFile), second);
    EXPECT_EQ(ReadFileBytes(reader.BadFile + ".bak"), first);
    RunItem(reader, {0, 2});
    EXPECT_EQ(ReadFileBytes(reader.BadFile + ".bak"), second);

    // A clean run leaves no bad file behind, not even the earlier one.
    RunItem(reader, {});
    EXPECT_FALSE(QFile::exists(reader.BadFile));
}

TEST(BadFileCreator, CheckingTheFolderDoesNotTurnAnOldBakIntoAnEmptyFile) {
    TTestDir dir;
    TRowsReader reader;
    reader.Names = {"a"};
    reader.Rows = {{"1"}};
    reader.BadFile = dir.File("data_bad.txt");
    const QString bak = dir.Write("data_bad.txt.bak", "older\r\n");
    RunItem(reader, {0});
    EXPECT_EQ(ReadFileBytes(reader.BadFile), Bom + "\"1\"\r\n");
    EXPECT_EQ(ReadFileBytes(bak), "older\r\n");
}

TEST(BadFileCreator, FallsBackToDocumentsFolderWhenSourceFolderCannotBeWritten) {
    TTestDir dir;
    // A folder that cannot exist: one of its parents is a plain file.
    dir.Write("blocker", "x");
    TRowsReader reader;
    reader.Names = {"a"};
    reader.Rows = {{"1"}};
    reader.BadFile = dir.File("blocker/in/data_bad.csv");
    TBadFileCreator creator;
    creator.Init(&reader);
    creator.StartCreate();
    reader.Open();
    creator.WriteCurrentRow();
    creator.Finish();
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                             "/Tavrine2/data_bad.csv";
    EXPECT_EQ(QDir::cleanPath(creator.FileName), QDir::cleanPath(expected));
    EXPECT_TRUE(creator.HasRows);
    EXPECT_EQ(ReadFileBytes(creator.FileName), Bom + "\"1\"\r\n");
    QFile::remove(creator.FileName);
}

TEST(BadFileCreator, FailedGroupTextAndLaterRowsShareTheFileOfThisRun) {
    TTestDir dir;
    TRowsReader reader;
    reader.Names = {"a", "b"};
    reader.Rows = {{"1", "\u00e9"}};
    reader.BadFile = dir.File("data_bad.csv");
    dir.Write("data_bad.csv", "stale row of an earlier run\r\n");
    TBadFileCreator creator;
    creator.Init(&reader);
    creator.StartCreate();
    creator.AppendText(QStringLiteral("\"7\",\"gro\u00df\""));
    reader.Open();
    creator.WriteCurrentRow();
    creator.Finish();
    EXPECT_TRUE(creator.HasRows);
    EXPECT_EQ(ReadFileBytes(reader.BadFile),
              Bom + "\"7\",\"gro\xC3\x9F\"\r\n\"1\",\"\xC3\xA9\"\r\n");
    EXPECT_EQ(ReadFileBytes(reader.BadFile + ".bak"), "stale row of an earlier run\r\n");
}

// Rows the bad file cannot keep are counted with the first error, whether the file cannot
// be made (here its old copy cannot be put aside) or the disk fills up after some rows: the
// rows that are in the file and the rows counted lost are every row handed to it.
TEST(BadFileCreator, RowsThatCannotBeKeptAreCounted) {
    TTestDir dir;
    TRowsReader reader;
    reader.Names = {"a"};
    for (int r = 1; r <= 5; ++r) reader.Rows << QStringList{QString("row %1").arg(r)};
    reader.BadFile = dir.File("data_bad.csv");
    {
        // The disk fills up after two rows (the third is cut off: what got in of it goes).
        TBadFileCreator creator;
        creator.Init(&reader);
        creator.StartCreate();
        const qint64 room = Bom.size() + QByteArray("\"row 1\"\r\n\"row 2\"\r\n\"ro").size();
        {
            TFileSizeLimit limit(room);
            for (reader.Open(); reader.HasNext(); reader.Next()) creator.WriteCurrentRow();
            creator.AppendText("\"group 1\"\r\n\"group 2\"", 2);
            creator.Finish();
        }
        EXPECT_EQ(creator.LostRowCount, 5);
        EXPECT_FALSE(creator.LostRowsError.isEmpty());
        EXPECT_EQ(ReadFileBytes(reader.BadFile), Bom + "\"row 1\"\r\n\"row 2\"\r\n");
    }
    {
        // The file cannot be made: all rows are lost, none is in a file.
        QFile::remove(reader.BadFile);
        dir.Write("data_bad.csv", "an earlier run\r\n");
        dir.Write("data_bad.csv.bak/keep", "not a file to replace");
        TBadFileCreator creator;
        creator.Init(&reader);
        creator.StartCreate();
        reader.Open();
        creator.WriteCurrentRow();
        creator.AppendText("\"x\"\r\n\"y\"\r\n");
        creator.Finish();
        EXPECT_EQ(creator.LostRowCount, 3);
        EXPECT_TRUE(creator.LostRowsError.contains(dir.File("data_bad.csv.bak")))
            << creator.LostRowsError.toStdString();
        EXPECT_FALSE(creator.HasRows);
    }
}
