#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <functional>

#include "base/UAppConfig.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "tests/common/TestSupport.h"
#include "text/UBlockTextReader.h"
#include "text/ULineTextParser.h"
#include "text/UTxtReader.h"

namespace {
QString Data(const char* name) {
    return TestDataFile(TEST_DATA_DIR, QString::fromLatin1(name));
}

struct TSettings {
    char16_t Delimiter = u',';
    char16_t Quote = u'"';
    bool Header = false;
    bool MultiLine = false;
    int ColumnCount = 0;
    qint64 StartRow = 1;
    QString Encoding = "Auto Detect";
};

void Configure(TTxtReader& reader, const QString& path, const TSettings& s) {
    reader.SetFileName(path);
    reader.SetEncodingName(s.Encoding);
    reader.SetStartRow(s.StartRow);
    reader.SetMultiLine(s.MultiLine);
    reader.SetDelimiter(s.Delimiter);
    reader.SetQuoteChar(s.Quote);
    reader.HasHeader = s.Header;
    reader.SetColumnCount(s.ColumnCount);
}

// Every record the converter would see: GotoIndex(1), then rows while HasNext, each
// value fetched by index up to the field count.
QList<QStringList> Records(TTxtReader& reader) {
    QList<QStringList> rows;
    reader.GotoIndex(1);
    while (reader.HasNext()) {
        QStringList row;
        for (int i = 0; i < reader.GetFieldCount(); ++i) row << reader.GetValue(i);
        rows << row;
        reader.Next();
    }
    return rows;
}

QList<QStringList> ReadFile(const QString& path, const TSettings& s, QStringList* names = nullptr) {
    TTxtReader reader;
    Configure(reader, path, s);
    reader.Open();
    if (names) *names = reader.ColumnNames;
    QList<QStringList> rows = Records(reader);
    reader.Close();
    return rows;
}

using Rows = QList<QStringList>;
}  // namespace

TEST(TxtReader, HeaderGivesColumnNamesAndShortRecordsFillUp) {
    TTestDir dir;
    const QString path = dir.Write("h.csv", "a,b,c\r\n1,2\r\n4,5,6,7\r\n");
    TTxtReader reader;
    TSettings s;
    s.Header = true;
    Configure(reader, path, s);
    reader.Open();
    EXPECT_EQ(reader.ColumnNames, QStringList({"a", "b", "c"}));
    EXPECT_EQ(reader.ColumnCount, 3);
    EXPECT_EQ(reader.GetRecNo(), 1);
    EXPECT_EQ(reader.GetValue(2), "");
    EXPECT_EQ(reader.GetRecordCount(), 2);
    reader.SetStartRow(5);  // past the end: no rows, never a negative count
    EXPECT_EQ(reader.GetRecordCount(), 0);
    reader.SetStartRow(1);
    reader.Next();
    EXPECT_EQ(reader.ValueCount(), 4);  // extra values are kept
    EXPECT_EQ(reader.GetValue(3), "7");
    try {
        reader.GetValue(5);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Read Data, Out of index: 5");
    }
    reader.Next();
    EXPECT_FALSE(reader.HasNext());

    // Without a header the first record names the columns and is the first row too.
    QStringList names;
    EXPECT_EQ(ReadFile(path, TSettings(), &names),
              Rows({{"a", "b", "c"}, {"1", "2", ""}, {"4", "5", "6"}}));
    EXPECT_EQ(names, QStringList({"a", "b", "c"}));

    // A blank trailing column name is dropped.
    const QString trailing = dir.Write("t.csv", "a,b,\r\n1,2,3\r\n");
    s.Header = true;
    ReadFile(trailing, s, &names);
    EXPECT_EQ(names, QStringList({"a", "b"}));
}

TEST(TxtReader, MultiLineRecordsJoinLinesWithCrLf) {
    TSettings s;
    s.Header = true;
    s.MultiLine = true;
    const Rows joined = {{"1", "line one\r\nline two"}, {"2", "plain"}};
    // Any block boundary, also inside the quoted value, gives the same records.
    for (qint64 block : {4, 5, 7, 16, 4194304}) {
        TBlockTextReader::SetDefaultBlockSize(block);
        EXPECT_EQ(ReadFile(Data("multiline_quoted_value.csv"), s), joined) << block;
    }
    TBlockTextReader::SetDefaultBlockSize(TBlockTextReader::StandardBlockSize);

    // Without MultiLine the open quote runs to its line end.
    s.MultiLine = false;
    EXPECT_EQ(ReadFile(Data("multiline_quoted_value.csv"), s),
              Rows({{"1", "line one"}, {"line two\"", ""}, {"2", "plain"}}));

    // Unquoted values spread over lines are joined until the column count is reached.
    TTestDir dir;
    const QString spread = dir.Write("spread.csv", "1,2,\r\n3,4\r\n5,6,7,8\r\n");
    s.MultiLine = true;
    s.Header = false;
    s.ColumnCount = 4;
    EXPECT_EQ(ReadFile(spread, s), Rows({{"1", "2", "3", "4"}, {"5", "6", "7", "8"}}));
}

TEST(TxtReader, RecordOpenAtEndOfFileIsDeliveredEvenBeforeTrailingBlankLines) {
    TTestDir dir;
    TSettings s;
    s.MultiLine = true;
    s.ColumnCount = 3;
    for (const char* tail : {"", "\r\n", "\r\n\r\n  \r\n"}) {
        const QString open =
            dir.Write("open.csv", QByteArray("a,b,c\r\n1,\"never closed\r\nmore") + tail);
        EXPECT_EQ(ReadFile(open, s), Rows({{"a", "b", "c"}, {"1", "never closed\r\nmore", ""}}))
            << tail;
        const QString shortRec = dir.Write("short.csv", QByteArray("a,b,c\r\n1,2") + tail);
        EXPECT_EQ(ReadFile(shortRec, s), Rows({{"a", "b", "c"}, {"1", "2", ""}})) << tail;
    }
}

TEST(TxtReader, BlankLinesNeverMakeRecords) {
    TSettings s;
    s.Header = true;
    EXPECT_EQ(ReadFile(Data("blank_lines_between_records.csv"), s), Rows({{"1", "2"}, {"3", "4"}}));
    TTestDir dir;
    const QString blanks = dir.Write("blank.csv", "\r\n  \r\n\t\r\n");
    TTxtReader reader;
    Configure(reader, blanks, TSettings());
    reader.Open();
    EXPECT_FALSE(reader.HasNext());
    EXPECT_EQ(reader.GetFieldCount(), 0);
}

TEST(TxtReader, StartRowSkipsLinesInEveryEncoding) {
    TSettings s;
    s.Header = true;
    s.StartRow = 3;
    for (const char* file : {"start_row_3_lf.txt", "start_row_3_utf8_bom.txt",
                             "start_row_3_utf16le_bom.txt", "start_row_3_utf16be_bom.txt"}) {
        QStringList names;
        EXPECT_EQ(ReadFile(Data(file), s, &names), Rows({{"1", QStringLiteral("\u00e9")}})) << file;
        EXPECT_EQ(names, QStringList({"A", "B"})) << file;
    }
}

TEST(TxtReader, GotoIndexAndValuesKeptAcrossNext) {
    TTestDir dir;
    const QString path = dir.Write("g.csv", "h1,h2\n1,a\n2,b\n3,c\n");
    TTxtReader reader;
    TSettings s;
    s.Header = true;
    Configure(reader, path, s);
    reader.Open();
    EXPECT_EQ(reader.GotoIndex(3), 3);
    EXPECT_EQ(reader.GetValue(1), "c");
    EXPECT_EQ(reader.GetPositionDesc(), " Line 4");
    EXPECT_EQ(reader.GotoIndex(2), 2);
    // A value taken from the reader stays as it was when the reader moves on.
    const QString kept = reader.GetValue(1);
    reader.Next();
    EXPECT_EQ(kept, "b");
    EXPECT_EQ(reader.GetValue(1), "c");
    reader.GotoIndex(1000);
    EXPECT_FALSE(reader.HasNext());
}

// Opening a file for its first rows reads only the start of it: the lines are counted when
// the record count is first asked for (a file that grew since the opening counts as it is
// then).
TEST(FileReader, LinesAreCountedWhenTheRecordCountIsAskedFor) {
    TTestDir dir;
    const QString path = dir.Write("grows.csv", "h1,h2\n1,a\n2,b\n");
    TTxtReader reader;
    TSettings s;
    s.Header = true;
    Configure(reader, path, s);
    reader.Open();
    EXPECT_EQ(reader.ColumnNames, QStringList({"h1", "h2"}));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("3,c\n4,d\n");
    }
    EXPECT_EQ(reader.GetRecordCount(), 4);
    EXPECT_EQ(reader.LineCount(), 5);
}

// A reader opened for its first rows reads a file in small blocks; the rows are those of a
// reader opened for all of them: a line longer than a block, a multi-line record across
// blocks, UTF-16 and CR-only line ends.
TEST(TxtReader, OpenFirstReadsTheRowsThatOpenReads) {
    TTestDir dir;
    const QByteArray longValue(100000, 'x');
    QByteArray spanning =
        "id,note\n1,\"" + QByteArray(40000, 'a') + "\n" + QByteArray(40000, 'b') + "\"\n2,end\n";
    QByteArray utf16 = "\xFF\xFE";
    const QString wide = QStringLiteral("id,name\r\n1,\u00e9t\u00e9\r\n2,") +
                         QString(70000, u'\u4e2d') + QStringLiteral("\r\n3,z\r\n");
    utf16.append(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
    TSettings header;
    header.Header = true;
    TSettings multi = header;
    multi.MultiLine = true;
    const struct {
        const char* Name;
        QByteArray Bytes;
        TSettings Settings;
    } cases[] = {
        {"long.csv", "id,note\n1," + longValue + "\n2,short\n", header},
        {"spanning.csv", spanning, multi},
        {"utf16.csv", utf16, header},
        {"cr.csv", "a,b\r1,2\r3,4\r", TSettings()},
    };
    for (const auto& c : cases) {
        const QString path = dir.Write(c.Name, c.Bytes);
        QStringList names;
        const Rows all = ReadFile(path, c.Settings, &names);
        TTxtReader reader;
        Configure(reader, path, c.Settings);
        reader.OpenFirst(10);
        EXPECT_EQ(reader.ColumnNames, names) << c.Name;
        EXPECT_EQ(Records(reader), all) << c.Name;
        EXPECT_GE(all.size(), 2) << c.Name;
    }
}

TEST(FileReader, FileChecksBadFileNameAndFileNameColumn) {
    TTestDir dir;
    TTxtReader reader;
    for (const char* name : {"missing.csv", "empty.csv"}) {
        if (QString(name) == "empty.csv") dir.Write(name, "");
        try {
            reader.SetFileName(dir.File(name));
            FAIL() << name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), (QString(name) == "empty.csv" ? "The file is empty: "
                                                                 : "Can not find file: ") +
                                       dir.File(name));
        }
    }
    const struct {
        const char* Source;
        const char* Bad;
    } names[] = {{"/in/data.txt", "/in/data_bad.csv"},   {"/in/data.csv", "/in/data_bad.txt"},
                 {"/in/data.TXT", "/in/data_bad.txt"},   {"/in/book.xlsx", "/in/book_bad.csv"},
                 {"/in.d/noext", "/in.d/noext_bad.txt"}, {"/in/a.b.txt", "/in/a.b_bad.csv"}};
    for (const auto& n : names) {
        reader.FileName = n.Source;
        EXPECT_EQ(reader.GetBadFileName(), n.Bad);
    }

    const QString path = dir.Write("a.b.csv", "x,y\n1,2\n");
    Configure(reader, path, TSettings());
    reader.ShowFileNameColumn = true;
    reader.FileNameWithoutExt = true;
    reader.Open();
    EXPECT_EQ(reader.GetFieldCount(), 3);
    EXPECT_EQ(reader.GetFieldName(2), "FileName");
    EXPECT_EQ(reader.GetValue(2), "a.b");
    reader.FileNameWithoutExt = false;
    EXPECT_EQ(reader.GetValue(2), "a.b.csv");
}

TEST(TxtReader, BracketedWebLogTimeStampIsOneField) {
    TSettings s;
    s.Delimiter = u' ';
    EXPECT_EQ(ReadFile(Data("web_server_log.txt"), s),
              Rows({{"127.0.0.1", "-", "frank", "10/Oct/2000:13:55:36 -0700",
                     "GET /apache_pb.gif HTTP/1.0", "200", "2326"},
                    {"10.0.0.2", "-", "-", "10/Oct/2000:13:56:01 -0700", "POST /form [x] HTTP/1.1",
                     "404", "0"}}));
    // Brackets around anything else stay plain characters.
    TTestDir dir;
    const QString other = dir.Write("other.txt", "a [b c] d\n");
    EXPECT_EQ(ReadFile(other, s), Rows({{"a", "[b", "c]", "d"}}));
}

// A file above the in-memory limit is read from disk block by block; the records must be
// the same as when the whole file is read from memory.
TEST(TxtReader, FileAboveMemoryLimitReadsFromDiskLikeFromMemory) {
    TTestDir dir;
    const QString path = dir.File("big.csv");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray chunk;
        // Rows of varied length with quoted delimiters, multi-byte characters and quoted
        // line breaks, so that block boundaries fall everywhere.
        for (int i = 0; i < 4000; ++i) {
            chunk += QByteArray::number(i) + ",\"a,b " + QByteArray(i % 37, 'x') +
                     "\",caf\xC3\xA9 " + QByteArray::number(i * 7) +
                     (i % 50 == 0 ? ",\"two\r\nlines\"" : ",plain") + "\r\n";
        }
        while (file.size() <= TBlockTextReader::StandardMemoryLimit)
            ASSERT_EQ(file.write(chunk), chunk.size());
    }
    TSettings s;
    s.MultiLine = true;
    auto readAll = [&](bool fromDisk, qint64* rows) {
        TBlockTextReader::SetDefaultMemoryLimit(fromDisk ? TBlockTextReader::StandardMemoryLimit
                                                         : std::numeric_limits<qint64>::max());
        TTxtReader reader;
        Configure(reader, path, s);
        reader.Open();
        // A digest of every value keeps the memory of this test flat.
        quint64 digest = 0;
        *rows = 0;
        for (reader.GotoIndex(1); reader.HasNext(); reader.Next()) {
            for (int i = 0; i < reader.GetFieldCount(); ++i)
                digest = digest * 1099511628211ULL + qHash(reader.GetValue(i));
            ++*rows;
        }
        TBlockTextReader::SetDefaultMemoryLimit(TBlockTextReader::StandardMemoryLimit);
        return digest;
    };
    qint64 diskRows = 0, memoryRows = 0;
    const quint64 disk = readAll(true, &diskRows);
    const quint64 memory = readAll(false, &memoryRows);
    EXPECT_EQ(disk, memory);
    EXPECT_EQ(diskRows, memoryRows);
    EXPECT_GT(diskRows, 1000000);
}

// Positions and counts are 64-bit: a line that starts beyond 2 GiB is found and read. The
// file is sparse, so it takes no disk space; its hole reads as one long line of NULs.
TEST(TxtReader, StartRowBeyondTwoGibibytes) {
    // In shared memory (where there is one) the hole costs no disk writes.
    TTestDir dir;
    const QString name =
        QStringLiteral("tavrine_sparse_%1.csv").arg(QCoreApplication::applicationPid());
    const QString path = QFileInfo(QStringLiteral("/dev/shm")).isDir()
                             ? QStringLiteral("/dev/shm/") + name
                             : dir.File(name);
    struct TRemove {
        QString Path;
        ~TRemove() { QFile::remove(Path); }
    } remove{path};
    const qint64 hole = (qint64(1) << 31) + 4;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("a\n"), 2);
        ASSERT_TRUE(file.resize(hole));
        ASSERT_TRUE(file.seek(hole));
        ASSERT_EQ(file.write("b\nc,d\n"), 6);
    }
    TSettings s;
    s.StartRow = 3;
    TTxtReader reader;
    Configure(reader, path, s);
    EXPECT_EQ(reader.LineCount(), 3);
    reader.Open();
    EXPECT_EQ(reader.StartPosition, hole + 2);
    EXPECT_EQ(reader.GetRecordCount(), 1);
    EXPECT_EQ(Records(reader), Rows({{"c", "d"}}));
}

// A NUL is a character of its value: it ends no field and no record, with or without
// multi-line records (a multi-line record short of its fields would swallow the file).
TEST(TxtReader, NulIsAnOrdinaryCharacter) {
    TTestDir dir;
    const QString path = dir.Write(
        "nul.csv", QByteArray("id,name,note\r\n1,a\0b,x\r\n2,\"c\0\",d\r\n3,e,\0\r\n", 41));
    const Rows expected = {{"1", QString::fromLatin1("a\0b", 3), "x"},
                           {"2", QString::fromLatin1("c\0", 2), "d"},
                           {"3", "e", QString::fromLatin1("\0", 1)}};
    for (bool multiLine : {false, true}) {
        TSettings s;
        s.Header = true;
        s.MultiLine = multiLine;
        EXPECT_EQ(ReadFile(path, s), expected) << multiLine;
    }
}

namespace {
// Record assembly as written out step by step, splitting the whole record text again after
// every line: the reference for the reader, which counts a continued record only once. The
// column count is given, or taken from a header.
Rows ReferenceRecords(const QStringList& lines, const TSettings& s) {
    auto blank = [](const QString& line) {
        for (QChar c : line)
            if (c.unicode() > 0x20) return false;
        return true;
    };
    Rows rows;
    QString text;
    bool fresh = true;
    QStringList values;
    int columns = s.ColumnCount;
    bool header = s.Header;
    auto deliver = [&](bool padded) {
        if (padded)
            while (values.size() < columns) values << QString();
        if (header) {
            header = false;
            columns = int(values.size());
        } else {
            rows << values;
        }
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const bool more = i + 1 < lines.size();
        if (blank(line)) {
            if (!more && !fresh) break;
            continue;
        }
        text = fresh ? line : text + "\r\n" + line;
        values = TLineTextParser::Split(text, s.Delimiter, s.Quote);
        const bool open = text.count(QChar(s.Quote)) % 2 == 1;
        fresh = !(s.MultiLine && (open || (values.size() < columns && more)));
        if (fresh) deliver(true);
    }
    if (!fresh) deliver(text.count(QChar(s.Quote)) % 2 == 0);
    return rows;
}
}  // namespace

// Random files of quotes, delimiters, blanks and NULs over short lines: the records of a
// multi-line read are those of splitting each growing record again after every line.
TEST(TxtReader, MultiLineRecordsMatchTheStepByStepAssembly) {
    QRandomGenerator random(14);
    TTestDir dir;
    const QString pieces[] = {"a", "bb", ",", ",", "\"", "\"\"", " ", "\t", QString(QChar(0))};
    for (int round = 0; round < 300; ++round) {
        QStringList lines;
        const int count = 1 + int(random.bounded(12));
        for (int l = 0; l < count; ++l) {
            QString line;
            const int parts = int(random.bounded(6));
            for (int p = 0; p < parts; ++p) line += pieces[random.bounded(int(std::size(pieces)))];
            lines << line;
        }
        for (bool header : {true, false}) {
            TSettings s;
            s.MultiLine = true;
            s.Header = header;
            s.ColumnCount = header ? 0 : 3;
            QStringList file = lines;
            if (header) file.prepend("h1,h2,h3");
            // Without a header the first line names the columns: not a blank one.
            else if (ReferenceRecords(file.mid(0, 1), TSettings()).isEmpty())
                continue;
            const QString path = dir.Write("r.csv", file.join("\r\n").toUtf8());
            TTxtReader reader;
            Configure(reader, path, s);
            reader.Open();
            Rows got;
            for (reader.GotoIndex(1); reader.HasNext(); reader.Next()) {
                QStringList row;
                for (int i = 0; i < reader.ValueCount(); ++i) row << reader.ValueView(i).toString();
                got << row;
            }
            EXPECT_EQ(got, ReferenceRecords(file, s))
                << round << " header " << header << ": " << file.join(" | ").toStdString();
        }
    }
}

// A record that never ends (a quote not closed) is still read to the end of the file, in
// one piece; the log names the line where it began once it spans more lines or characters
// than config.ini allows without a warning.
TEST(TxtReader, OverlongRecordIsLoggedWithTheLineWhereItBegan) {
    TMemoryLogAppender log;
    log.Threshold = llWarn;
    GlobalLog()->AddAppender(&log);
    const qint64 lines = AppConfig().RecordWarnLines, size = AppConfig().RecordWarnSize;
    TTestDir dir;
    QByteArray text = "id,note\r\n1,ok\r\n2,\"open\r\n";
    for (int i = 0; i < 20; ++i) text += "more " + QByteArray::number(i) + "\r\n";
    const QString path = dir.Write("open.csv", text);
    TSettings s;
    s.Header = true;
    s.MultiLine = true;
    const struct {
        qint64 Lines, Size;
        const char* Warning;  // nullptr: none
    } cases[] = {{5, 0, "The record that begins at line 3 of "},
                 {0, 100, "The record that begins at line 3 of "},
                 {30, 1000, nullptr}};
    for (const auto& c : cases) {
        AppConfig().RecordWarnLines = c.Lines;
        AppConfig().RecordWarnSize = c.Size;
        log.Clear();
        const Rows rows = ReadFile(path, s);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_TRUE(rows[1][1].startsWith("open\r\nmore 0\r\n"));
        EXPECT_TRUE(rows[1][1].endsWith("more 19"));
        const QStringList warnings = log.Lines.filter("The record that begins");
        if (!c.Warning) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
            continue;
        }
        ASSERT_EQ(warnings.size(), 1) << log.GetText().toStdString();
        EXPECT_TRUE(warnings[0].contains(c.Warning + path + " spans more than "))
            << warnings[0].toStdString();
    }
    AppConfig().RecordWarnLines = lines;
    AppConfig().RecordWarnSize = size;
    GlobalLog()->RemoveAppender(&log);
}

// With UTF-8 chosen, a record with a line that is not valid UTF-8 carries a message naming
// the line and the byte; under automatic detection that line is read as ANSI and the log
// says so once, with the first such line and the count.
TEST(TxtReader, LineThatIsNotUtf8RejectsItsRecordOrIsReadAsAnsi) {
    TMemoryLogAppender log;
    log.Threshold = llWarn;
    GlobalLog()->AddAppender(&log);
    TTestDir dir;
    const QString path = dir.Write(
        "stray.csv", "id,name\r\n1,caf\xC3\xA9\r\n2,caf\xE9\r\n3,\"x\r\n\xFFy\"\r\n4,z\r\n");
    TSettings s;
    s.Header = true;
    s.MultiLine = true;
    for (const char* encoding : {"UTF-8", "Auto Detect"}) {
        s.Encoding = encoding;
        log.Clear();
        TTxtReader reader;
        Configure(reader, path, s);
        reader.Open();
        Rows rows;
        QStringList errors;
        for (reader.GotoIndex(1); reader.HasNext(); reader.Next()) {
            rows << QStringList{reader.GetValue(0), reader.GetValue(1)};
            errors << reader.GetRecordError();
        }
        reader.Close();
        if (s.Encoding == "UTF-8") {
            EXPECT_EQ(rows, Rows({{"1", "café"}, {"2", "café"}, {"3", "x\r\nÿy"}, {"4", "z"}}));
            EXPECT_EQ(errors,
                      QStringList({"",
                                   "Line 3 is not valid UTF-8: byte 0xE9 at offset 23 of the "
                                   "file (offset 5 in the line)",
                                   "Line 5 is not valid UTF-8: byte 0xFF at offset 32 of the "
                                   "file (offset 0 in the line)",
                                   ""}));
            EXPECT_TRUE(log.Lines.filter("Ansi").isEmpty());
        } else {
            EXPECT_EQ(rows, Rows({{"1", "café"}, {"2", "café"}, {"3", "x\r\nÿy"}, {"4", "z"}}));
            EXPECT_EQ(errors, QStringList({"", "", "", ""}));
            const QStringList warnings = log.Lines.filter("read as Ansi");
            ASSERT_EQ(warnings.size(), 1) << log.GetText().toStdString();
            EXPECT_TRUE(warnings[0].contains(
                path + ": 2 lines are not valid UTF-8 and were read as Ansi; the first is line 3."))
                << warnings[0].toStdString();
        }
    }
    GlobalLog()->RemoveAppender(&log);
}

// Text that was UTF-8, read as a one-byte code page and written as UTF-8 again ("cafÃ©"):
// the log names the first such line once; clean text and real accents say nothing.
TEST(TxtReader, TextThatLooksEncodedTwiceIsNamedOnce) {
    TMemoryLogAppender log;
    log.Threshold = llWarn;
    GlobalLog()->AddAppender(&log);
    TTestDir dir;
    const struct {
        const char* Bytes;
        qint64 Line;  // 0: no warning
    } cases[] = {
        {"id,name\r\n1,caf\xC3\xA9\r\n2,S\xC3\x83O \xC3\x84rger\r\n", 0},
        {"id,name\r\n1,caf\xC3\xA9\r\n2,caf\xC3\x83\xC2\xA9\r\n3,caf\xC3\x83\xC2\xA9\r\n", 3},
        {"id,name\r\n1,it\xC3\xA2\xE2\x82\xAC\xE2\x84\xA2s\r\n", 2},
        // Far into a long line, the pair across two groups of eight characters; a lead
        // character's last at the end of a line is no pair.
        {"id,name\r\n1,a longer name caf\xC3\xA9 \xE2\x82\xAC\r\n"
         "2,the caf\xC3\x83\xC2\xA9 again\r\n",
         3},
        {"id,name\r\n1,abcdefghijklmno\xC3\x82\r\n", 0}};
    for (const auto& c : cases) {
        log.Clear();
        const QString path = dir.Write("twice.csv", c.Bytes);
        TTxtReader reader;
        TSettings s;
        s.Header = true;
        Configure(reader, path, s);
        reader.Open();
        for (reader.GotoIndex(1); reader.HasNext(); reader.Next()) {
        }
        reader.Close();
        const QStringList warnings = log.Lines.filter("encoded twice");
        if (c.Line == 0) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
            continue;
        }
        ASSERT_EQ(warnings.size(), 1) << log.GetText().toStdString();
        EXPECT_TRUE(warnings[0].contains(path + ": line " + QString::number(c.Line) + " holds"))
            << warnings[0].toStdString();
    }
    GlobalLog()->RemoveAppender(&log);
}

// A field of several megabytes is handed out without a copy of its own (a view into the
// record text) and reads the same through every accessor, on one line or quoted over
// several; the file's copy in memory goes once a line that long is read.
TEST(TxtReader, LargeFieldsReadWholeThroughEveryAccessor) {
    TTestDir dir;
    const QByteArray big(3 * 1048576 + 7, 'x');
    const QString path = dir.Write("big.csv", "id,note,tail\r\n1," + big + ",a\r\n2,\"" + big +
                                                  "\r\n" + big + "\",b\r\n3,small,c\r\n");
    const QString one = QString::fromLatin1(big);
    const QString two = one + "\r\n" + one;
    TSettings s;
    s.Header = true;
    s.MultiLine = true;
    TTxtReader reader;
    Configure(reader, path, s);
    reader.Open();
    QString holder;
    const QString expected[] = {one, two, "small"};
    int row = 0;
    for (reader.GotoIndex(1); reader.HasNext(); reader.Next(), ++row) {
        ASSERT_LT(row, 3);
        EXPECT_TRUE(reader.GetValue(1) == expected[row]) << row;
        EXPECT_TRUE(reader.ValueView(1) == expected[row]) << row;
        EXPECT_TRUE(reader.FilteredValueView(1, holder) == expected[row]) << row;
        EXPECT_EQ(reader.GetValue(2), QString(QChar(u'a' + row))) << row;
    }
    EXPECT_EQ(row, 3);
    reader.Close();

    TBlockTextReader block;
    block.BlockSize = 65536;  // the line is longer than four blocks
    block.Open(path);
    block.SetStartPosition(0);
    EXPECT_TRUE(block.IsInMemory());
    while (block.HasMore()) block.ReadLine();
    EXPECT_FALSE(block.IsInMemory());
}

// A multi-line record short of the column count whose line ends a block is still open when
// the blank lines after it are read, and those load the next block over the text its values
// came from: the record keeps its own values, whatever the block size and however many
// blank lines follow.
TEST(TxtReader, ShortRecordAtABlockEndKeepsItsValuesOverTheBlankLinesAfterIt) {
    TTestDir dir;
    TSettings s;
    s.Header = true;
    s.MultiLine = true;
    for (int blanks : {1, 6, 200}) {
        QByteArray text = "id,a,b\r\n1,xy\r\n";
        for (int i = 0; i < blanks; ++i) text += "\r\n";
        const QString path = dir.Write("short.csv", text);
        for (qint64 block : {4, 5, 8, 14, 15, 16, 64, 4194304}) {
            TBlockTextReader::SetDefaultBlockSize(block);
            EXPECT_EQ(ReadFile(path, s), Rows({{"1", "xy", ""}}))
                << blanks << " blank lines, block " << block;
        }
    }
    TBlockTextReader::SetDefaultBlockSize(TBlockTextReader::StandardBlockSize);
}

// A record with more values than the file has columns is read, but refused with a message
// that says so (a value split at a delimiter it holds would otherwise land in the wrong
// columns); empty values after the last column (a delimiter at the line end) do not count,
// and a short record is filled up as before.
TEST(TxtReader, RecordWithMoreValuesThanColumnsIsRefusedAsSuch) {
    TTestDir dir;
    const QString path = dir.Write("more.csv",
                                   "id,name,qty\r\n"
                                   "1,\"W. H. \"\"Bud\"\" Barron\",2\r\n"
                                   "2,Dunn, Sons,3\r\n"
                                   "3,bo,4,,\r\n"
                                   "4,cy\r\n"
                                   "5,a,b,c,d\r\n");
    {
        TSettings s;
        s.Header = true;
        TTxtReader reader;
        Configure(reader, path, s);
        reader.Open();
        reader.GotoIndex(1);
        QStringList errors;
        QList<QStringList> rows;
        while (reader.HasNext()) {
            errors << reader.GetRecordError();
            rows << QStringList{reader.GetValue(0), reader.GetValue(1), reader.GetValue(2)};
            reader.Next();
        }
        EXPECT_EQ(rows, Rows({{"1", "W. H. \"Bud\" Barron", "2"},
                              {"2", "Dunn", "Sons"},
                              {"3", "bo", "4"},
                              {"4", "cy", ""},
                              {"5", "a", "b"}}));
        EXPECT_EQ(errors, QStringList({"", "The record at line 3 holds 4 values, the file has 3 "
                                            "columns (a delimiter in a value that is not quoted?)",
                                       "", "",
                                       "The record at line 6 holds 5 values, the file has 3 "
                                       "columns (a delimiter in a value that is not quoted?)"}));
        reader.Close();
    }
}

// A header that opens a quote it never closes (an inch mark in a name) is held to the
// record limits that only warn about data records, and fails with a message naming the
// quote and its line; it is never read as a data row, also when it is all the file holds. A
// header that the quote made span a few lines is named in the log.
TEST(TxtReader, HeaderWithAQuoteNeverClosedFailsAndIsNeverARow) {
    TMemoryLogAppender log;
    log.Threshold = llWarn;
    GlobalLog()->AddAppender(&log);
    const qint64 lines = AppConfig().RecordWarnLines, size = AppConfig().RecordWarnSize;
    QByteArray rows;
    for (int i = 1; i <= 12; ++i) rows += QByteArray::number(i) + ",2,3\r\n";
    const struct {
        QByteArray Text;
        qint64 Lines, Size;
        const char* Error;  // the error's words after the file name; nullptr: none
    } cases[] = {
        {"id,qty,\"size (in)\r\n" + rows, 5, 0,
         " opens a quote that is not closed within 5 lines: line 1, name 3 begins \"size (in)."},
        {"id,qty,\"size (in)\r\n" + rows, 0, 40,
         " opens a quote that is not closed within 40 characters: line 1, name 3 begins \"size "
         "(in)."},
        {"id,qty,\"size (in)\r\n" + rows, 0, 0,
         " opens a quote that is never closed: line 1, name 3 begins \"size (in)."},
        {"id,\"qty\",\"size (in)\r\n\r\n", 5, 0,
         " opens a quote that is never closed: line 1, name 3 begins \"size (in)."},
        {"\r\nid,qty,\"size (in)", 5, 0,
         " opens a quote that is never closed: line 2, name 3 begins \"size (in)."},
        {"\r\nid,qty,size\r\n", 5, 0, nullptr},
    };
    TTestDir dir;
    for (const auto& c : cases) {
        AppConfig().RecordWarnLines = c.Lines;
        AppConfig().RecordWarnSize = c.Size;
        const QString path = dir.Write("header.csv", c.Text);
        TSettings s;
        s.Header = true;
        s.MultiLine = true;
        TTxtReader reader;
        Configure(reader, path, s);
        try {
            reader.Open();
            EXPECT_EQ(c.Error, nullptr) << c.Text.constData();
            EXPECT_EQ(reader.ColumnNames, QStringList({"id", "qty", "size"}));
            EXPECT_EQ(Records(reader), Rows());
        } catch (const Exception& e) {
            ASSERT_NE(c.Error, nullptr) << e.Message().toStdString();
            EXPECT_EQ(e.Message(), "The header of " + path + QLatin1String(c.Error) +
                                       " The header is not read: check the quote character, or "
                                       "read the file without multi-line records.");
            EXPECT_FALSE(reader.HasNext());
        }
    }
    AppConfig().RecordWarnLines = lines;
    AppConfig().RecordWarnSize = size;

    // The inch mark in a middle name: the header takes lines in up to the next quote.
    log.Clear();
    const QString middle = dir.Write("middle.csv", "id,\"size (in),qty\r\n1,2,3\r\n4,x\",6\r\n");
    TSettings s;
    s.Header = true;
    s.MultiLine = true;
    TTxtReader reader;
    Configure(reader, middle, s);
    reader.Open();
    EXPECT_EQ(reader.ColumnNames.size(), 3);
    EXPECT_EQ(reader.TakeNote(), "The header of " + middle +
                                     " spans lines 1 to 3 because of a quote that is closed only "
                                     "in line 3: line 1, name 2 begins \"size (in),qty.");
    EXPECT_EQ(log.Lines.filter("spans lines 1 to 3").size(), 1);
    GlobalLog()->RemoveAppender(&log);
}

// Encoding names are matched without regard to letter case, blanks and dashes; a name that
// is none of the encodings is refused by its name; a byte-order mark that says another
// encoding than the one chosen is named.
TEST(TxtReader, EncodingNamesInAnySpellingAndMarksThatContradictThem) {
    TTestDir dir;
    const QString path = dir.Write("bom.csv", "\xEF\xBB\xBFid,name\r\n1,Ren\xC3\xA9\r\n");
    for (const char* name : {"UTF-8", "utf-8", "UTF8", "utf8", "Utf 8", "auto detect", ""}) {
        TSettings s;
        s.Header = true;
        s.Encoding = QLatin1String(name);
        TTxtReader reader;
        Configure(reader, path, s);
        reader.Open();
        EXPECT_EQ(Records(reader), Rows({{"1", QStringLiteral("Ren\u00e9")}})) << name;
        EXPECT_EQ(reader.TakeNote(), QString()) << name;
    }
    // Chosen by hand against the mark: read as chosen, and said.
    TSettings s;
    s.Header = true;
    s.Encoding = "ANSI";
    TTxtReader reader;
    Configure(reader, path, s);
    reader.Open();
    EXPECT_EQ(reader.TakeNote(), path + " begins with the byte-order mark of UTF-8, but is read "
                                        "as Ansi, the encoding chosen for it: its text may be "
                                        "read wrongly.");
    EXPECT_EQ(Records(reader), Rows({{"1", QStringLiteral("Ren\u00c3\u00a9")}}));
    // Not an encoding.
    for (const char* name : {"latin1", "UTF-9"}) {
        s.Encoding = QLatin1String(name);
        TTxtReader unknown;
        Configure(unknown, path, s);
        try {
            unknown.Open();
            ADD_FAILURE() << name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Unknown encoding \"" + QLatin1String(name) + "\" for " + path +
                                       ": the encodings are Auto Detect, Ansi, UTF-8, Unicode "
                                       "and Unicode Big Endian.");
        }
    }
}

namespace {
// The words for a change of the file (of `size` bytes) by a test case.
QString What(const char* change, qsizetype size) {
    const QString from = QString::number(size);
    if (qstrcmp(change, "cut short") == 0)
        return "(it was cut short from " + from + " to 100 bytes)";
    if (qstrcmp(change, "grown") == 0)
        return "(it grew from " + from + " to " + QString::number(size + 10) + " bytes)";
    if (qstrcmp(change, "written anew") == 0)
        return "(it grew from " + from + " to " + QString::number(size + 10) + " bytes)";
    return "(" + QLatin1String(change) + ")";
}
}  // namespace

// A file that another program changes while it is read: reading stops at the next block
// with an error that says what changed and up to which line the records were read; no
// record of what the file holds after the change is handed out, and nothing more is read.
TEST(TxtReader, FileChangedWhileReadStopsTheReading) {
    QByteArray original = "id,name\r\n";
    QByteArray other = "id,name\r\n";
    for (int i = 1; i <= 60; ++i) {
        original += QByteArray::number(i) + ",orig" + QByteArray::number(i % 10) + "\r\n";
        other += QByteArray::number(i) + ",NEWS" + QByteArray::number(i % 10) + "\r\n";
    }
    ASSERT_EQ(original.size(), other.size());
    const struct {
        const char* Name;
        std::function<void(const QString&)> Change;
        const char* What;  // what the message says changed; nullptr: not checked
    } cases[] = {
        {"cut short",
         [](const QString& path) { ASSERT_TRUE(QFile::resize(path, 100)); },
         "cut short"},
        {"grown",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("61,orig1\r\n");
         },
         "grown"},
        {"written anew, same size",
         [&](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));  // in place, not truncated
             file.write(other);
         },
         nullptr},
        {"written anew, longer",
         [&](const QString& path) { WriteFileBytes(path, other + "61,NEWS1\r\n"); },
         "written anew"},
        {"replaced",
         [&](const QString& path) {
             WriteFileBytes(path + ".new", other);
             ASSERT_EQ(std::rename(QFile::encodeName(path + ".new").constData(),
                                   QFile::encodeName(path).constData()),
                       0);
         },
         "its name now stands for another file"},
        {"removed", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); },
         "it was removed or renamed"},
    };
    TTestDir dir;
    for (const auto& c : cases) {
        for (bool fromDisk : {true, false}) {
            const QString path = dir.Write("changing.csv", original);
            TBlockTextReader::SetDefaultBlockSize(64);
            TBlockTextReader::SetDefaultMemoryLimit(fromDisk ? 0
                                                             : TBlockTextReader::StandardMemoryLimit);
            TTxtReader reader;
            TSettings s;
            s.Header = true;
            Configure(reader, path, s);
            reader.Open();
            reader.GotoIndex(1);
            Rows rows;
            QString error;
            try {
                while (reader.HasNext()) {
                    rows << QStringList{reader.GetValue(0), reader.GetValue(1)};
                    if (rows.size() == 5) c.Change(path);
                    reader.Next();
                }
            } catch (const ESourceReadError& e) {
                error = e.Message();
            }
            TBlockTextReader::SetDefaultBlockSize(TBlockTextReader::StandardBlockSize);
            TBlockTextReader::SetDefaultMemoryLimit(TBlockTextReader::StandardMemoryLimit);
            const std::string where = std::string(c.Name) + (fromDisk ? " disk" : " memory");
            // Blocks of 64 bytes hold about six rows: the change is seen at the next one.
            EXPECT_GE(rows.size(), 5) << where;
            EXPECT_LE(rows.size(), 12) << where;
            for (qsizetype i = 0; i < rows.size(); ++i)
                EXPECT_EQ(rows[i], QStringList({QString::number(i + 1),
                                                "orig" + QString::number((i + 1) % 10)}))
                    << where;
            EXPECT_TRUE(error.startsWith("Reading " + path +
                                         " stopped: the file changed while it was read ("))
                << where << ": " << error.toStdString();
            if (c.What) {
                EXPECT_TRUE(error.contains(What(c.What, original.size())))
                    << where << ": " << error.toStdString();
            }
            EXPECT_TRUE(error.endsWith(" of " + QString::number(original.size()) +
                                       ". Its records up to line " +
                                       QString::number(rows.size() + 1) +
                                       " were read, the rest was not."))
                << where << ": " << error.toStdString();
            EXPECT_FALSE(reader.HasNext()) << where;
        }
    }
}
