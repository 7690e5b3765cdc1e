#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include "tests/common/TestSupport.h"
#include "text/UBlockTextReader.h"
#include "text/UFileLineCountCache.h"
#include "text/UTxtFileLineCounter.h"

namespace {
QString Data(const char* name) {
    return TestDataFile(TEST_DATA_DIR, QString::fromLatin1(name));
}

QStringList ReadAll(TBlockTextReader& reader) {
    QStringList lines;
    while (reader.HasMore()) {
        reader.ReadLine();
        lines << reader.CurrentLine();
    }
    return lines;
}

// Every line of the file, read with the given block size from memory or from disk.
QStringList ReadLines(const QString& path, const QString& encoding, qint64 blockSize, bool fromDisk,
                      QString* usedEncoding = nullptr) {
    TBlockTextReader reader;
    reader.BlockSize = blockSize;
    reader.MemoryLimit = fromDisk ? 0 : TBlockTextReader::StandardMemoryLimit;
    reader.Open(path);
    reader.SetEncodingName(encoding);
    reader.SetStartPosition(0);
    if (usedEncoding) *usedEncoding = reader.EncodingName();
    return ReadAll(reader);
}

const QStringList MixedLines = {QStringLiteral("id,name"),
                                QStringLiteral("1,h\u00e9llo w\u00f6rld \u20ac"),
                                QStringLiteral("2,\"a"),
                                QStringLiteral("b\""),
                                QStringLiteral("3,\U0001F600x\U0001F600"),
                                QStringLiteral("last")};
}  // namespace

// The same text in every encoding, with CR LF, LF, CR and no break at the end, read with
// every block size from 4 bytes up: each block boundary falls once inside every line, inside
// every multi-byte character and surrogate pair, and between the CR and LF of each pair.
TEST(BlockTextReader, ReadsEveryEncodingWithAnyBlockBoundary) {
    struct Case {
        const char* File;
        const char* Encoding;
        const char* Expected;  // encoding the reader settles on
    };
    const Case cases[] = {
        {"mixed_breaks_utf8_bom.txt", "Auto Detect", "UTF-8"},
        {"mixed_breaks_utf8.txt", "Auto Detect", "UTF-8"},
        {"mixed_breaks_utf8.txt", "UTF-8", "UTF-8"},
        {"mixed_breaks_utf16le_bom.txt", "Auto Detect", "Unicode"},
        {"mixed_breaks_utf16le.txt", "Unicode", "Unicode"},
        {"mixed_breaks_utf16be_bom.txt", "", "Unicode Big Endian"},
        {"mixed_breaks_utf16be.txt", "Unicode Big Endian", "Unicode Big Endian"},
    };
    for (const Case& c : cases) {
        for (bool fromDisk : {false, true}) {
            for (qint64 block : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 31, 64, 4194304}) {
                QString used;
                EXPECT_EQ(ReadLines(Data(c.File), c.Encoding, block, fromDisk, &used), MixedLines)
                    << c.File << " block " << block << (fromDisk ? " disk" : " memory");
                EXPECT_EQ(used, c.Expected) << c.File;
            }
        }
    }
}

TEST(BlockTextReader, AnsiFilesReadAsBeforeAndExplicitAnsiStaysAnsi) {
    const QStringList ansiLines = {
        QStringLiteral("id,name"),         QStringLiteral("1,h\u00e9llo w\u00f6rld \u20ac"),
        QStringLiteral("2,\"a"),           QStringLiteral("b\""),
        QStringLiteral("3,\u00e0x\u00e0"), QStringLiteral("last")};
    for (qint64 block : {5, 64}) {
        // Not valid UTF-8: without a byte-order mark the blocks fall back to ANSI.
        EXPECT_EQ(ReadLines(Data("mixed_breaks_ansi1252.txt"), "Auto Detect", block, false),
                  ansiLines);
        EXPECT_EQ(ReadLines(Data("mixed_breaks_ansi1252.txt"), "Ansi", block, true), ansiLines);
    }
    // UTF-8 read as "Ansi" on request: the bytes become ANSI characters, and the UTF-8 mark
    // read as ANSI is still taken off the first line.
    const QStringList asAnsi = ReadLines(Data("mixed_breaks_utf8_bom.txt"), "Ansi", 64, false);
    ASSERT_EQ(asAnsi.size(), 6);
    EXPECT_EQ(asAnsi[0], "id,name");
    EXPECT_EQ(asAnsi[1], QStringLiteral("1,h\u00c3\u00a9llo w\u00c3\u00b6rld \u00e2\u201a\u00ac"));
}

// UTF-8 is decided line by line, and the same way whatever the block size: under "Auto
// Detect" without a byte-order mark a line that is not valid UTF-8 is read as ANSI (and
// counted); with UTF-8 chosen or from the mark it is decoded where valid, each stray byte
// as its ANSI character, and marked invalid at the file offset of its first stray byte.
TEST(BlockTextReader, Utf8IsDecidedPerLineWhateverTheBlockSize) {
    struct TLine {
        const char16_t* Text;
        qint64 InvalidAt;  // file offset of the first stray byte, -1 for a valid line
    };
    struct Case {
        const char* Name;
        QByteArray Bytes;
        const char* Encoding;
        std::vector<TLine> Lines;
        qint64 AnsiLines;  // read as ANSI under automatic detection
        qint64 FirstAnsiLine;
    };
    const QByteArray mixed(
        "caf\xC3\xA9\n"           // valid
        "caf\xE9 x\r\n"           // one stray byte (an ANSI é)
        "ok \xE2\x82\xAC\r"       // valid, CR
        "\xFF\xE2\x82\xAC\xFE\n"  // stray, a valid €, stray
        "end");
    const Case cases[] = {
        {"auto, no mark",
         mixed,
         "Auto Detect",
         {{u"café", -1}, {u"café x", -1}, {u"ok €", -1}, {u"ÿâ‚¬þ", -1}, {u"end", -1}},
         2,
         2},
        {"chosen UTF-8",
         mixed,
         "UTF-8",
         {{u"café", -1}, {u"café x", 9}, {u"ok €", -1}, {u"ÿ€þ", 21}, {u"end", -1}},
         0,
         0},
        {"UTF-8 from the mark",
         "\xEF\xBB\xBF" + mixed,
         "Auto Detect",
         {{u"café", -1}, {u"café x", 12}, {u"ok €", -1}, {u"ÿ€þ", 24}, {u"end", -1}},
         0,
         0},
        {"cut sequence at the end",
         QByteArray("a\nb\xE2\x82"),
         "UTF-8",
         {{u"a", -1}, {u"bâ‚", 3}},
         0,
         0},
        {"cut sequence at the end, auto",
         QByteArray("a\nb\xE2\x82"),
         "Auto Detect",
         {{u"a", -1}, {u"bâ‚", -1}},
         1,
         2},
        {"stray continuation bytes",
         QByteArray("\x80\x80x\r\n\xC3(\n"),
         "UTF-8",
         {{u"\u20AC\u20ACx", 0}, {u"Ã(", 5}},
         0,
         0},
        {"an ANSI file",
         ReadFileBytes(Data("mixed_breaks_ansi1252.txt")),
         "Auto Detect",
         {{u"id,name", -1},
          {u"1,h\u00e9llo w\u00f6rld \u20ac", -1},
          {u"2,\"a", -1},
          {u"b\"", -1},
          {u"3,\u00e0x\u00e0", -1},
          {u"last", -1}},
         2,
         2},
    };
    TTestDir dir;
    for (const Case& c : cases) {
        const QString path = dir.Write("utf8.txt", c.Bytes);
        for (bool fromDisk : {false, true}) {
            for (qint64 block : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 31, 64, 4194304}) {
                TBlockTextReader reader;
                reader.BlockSize = block;
                reader.MemoryLimit = fromDisk ? 0 : TBlockTextReader::StandardMemoryLimit;
                reader.Open(path);
                reader.SetEncodingName(c.Encoding);
                reader.SetStartPosition(0);
                std::vector<std::pair<QString, qint64>> lines;
                while (reader.HasMore()) {
                    reader.ReadLine();
                    lines.emplace_back(reader.CurrentLine(), reader.CurrentLineInvalidOffset());
                }
                std::vector<std::pair<QString, qint64>> expected;
                for (const TLine& line : c.Lines)
                    expected.emplace_back(QString::fromUtf16(line.Text), line.InvalidAt);
                EXPECT_EQ(lines, expected)
                    << c.Name << " block " << block << (fromDisk ? " disk" : "");
                EXPECT_EQ(reader.AnsiLineCount(), c.AnsiLines) << c.Name << " block " << block;
                EXPECT_EQ(reader.FirstAnsiLine(), c.FirstAnsiLine) << c.Name << " block " << block;
            }
        }
    }
}

// A UTF-16 file whose last byte is half a character: the byte is left out (the reader says
// so), no line holds a replacement character, and after a line break it makes no empty line
// of its own, whatever the block size, nor is it a line to start from.
TEST(BlockTextReader, OddLastByteOfUtf16IsLeftOut) {
    TTestDir dir;
    const struct {
        QString Path;
        QStringList Lines;
    } cases[] = {
        {dir.Write("le.txt", QByteArray("\xFF\xFE"
                                        "a\0\n\0b\0X",
                                        9)),
         {"a", "b"}},
        {dir.Write("be.txt", QByteArray("\xFE\xFF\0a\0\n\0bX", 9)), {"a", "b"}},
        {dir.Write("le_break.txt", QByteArray("\xFF\xFE"
                                              "a\0\r\0\n\0b\0\n\0X",
                                              13)),
         {"a", "b"}},
        {dir.Write("be_break.txt", QByteArray("\xFE\xFF\0a\0\n\0b\0\rX", 11)), {"a", "b"}},
    };
    for (const auto& c : cases) {
        for (qint64 block : {4, 5, 6, 8, 10, 4194304}) {
            TBlockTextReader reader;
            reader.BlockSize = block;
            reader.Open(c.Path);
            reader.SetEncodingName("Auto Detect");
            reader.SetStartPosition(0);
            EXPECT_EQ(ReadAll(reader), c.Lines) << c.Path.toStdString() << " block " << block;
            EXPECT_TRUE(reader.HalfCharacterLeftOut());
            // Nor does it begin a line 3 to start from.
            reader.SetStartPosition(reader.LineStartPosition(3));
            EXPECT_EQ(ReadAll(reader), QStringList()) << c.Path.toStdString();
        }
    }
}

TEST(BlockTextReader, ReadsFromMemoryBelowTheLimitAndFromDiskAtIt) {
    TTestDir dir;
    const QString path = dir.Write("ten.txt", "abcd\nefghi");
    TBlockTextReader reader;
    reader.MemoryLimit = 10;
    reader.Open(path);
    EXPECT_FALSE(reader.IsInMemory());
    reader.MemoryLimit = 11;
    reader.Open(path);
    EXPECT_TRUE(reader.IsInMemory());
    reader.SetStartPosition(0);
    EXPECT_EQ(ReadAll(reader), QStringList({"abcd", "efghi"}));
    // Reading past the end is harmless.
    reader.ReadLine();
    EXPECT_EQ(reader.CurrentLine(), "");
    EXPECT_EQ(reader.LineNumber(), 3);
}

TEST(BlockTextReader, LineStartPositionHonoursEveryLineBreakAndEncoding) {
    for (const char* file : {"mixed_breaks_utf8_bom.txt", "mixed_breaks_utf16le_bom.txt",
                             "mixed_breaks_utf16be_bom.txt", "mixed_breaks_ansi1252.txt"}) {
        for (qint64 line = 1; line <= 7; ++line) {
            TBlockTextReader reader;
            reader.BlockSize = 8;
            reader.Open(Data(file));
            reader.SetEncodingName("Auto Detect");
            reader.SetStartPosition(reader.LineStartPosition(line));
            const QStringList rest = ReadAll(reader);
            EXPECT_EQ(rest.size(), qMax<qint64>(0, 7 - line)) << file << " line " << line;
            if (!rest.isEmpty()) {
                EXPECT_EQ(rest.first().left(2), MixedLines[line - 1].left(2)) << file;
            }
        }
    }
}

TEST(TxtFileLineCounter, DetectsEncodingFromMarkOrContent) {
    struct Case {
        QByteArray Bytes;
        const char* Bom;       // EncodingNameFromBom(ReadBom)
        const char* Detected;  // DetectFileEncoding
    };
    const Case cases[] = {
        {QByteArray("\xFF\xFE", 2), "Unicode", "Unicode"},
        {QByteArray("\xFE\xFF\x00"
                    "a",
                    4),
         "Unicode Big Endian", "Unicode Big Endian"},
        {QByteArray("\xEF\xBB\xBF"
                    "a"),
         "UTF-8", "UTF-8"},
        {QByteArray("\xEF\xBB"), "Ansi", "UTF-8"},
        {QByteArray("\xFF"), "Ansi", "UTF-8"},
        {QByteArray("a\0b\0", 4), "Ansi", "Unicode"},
        {QByteArray("\0a\0b", 4), "Ansi", "Unicode Big Endian"},
        {QByteArray("abcd"), "Ansi", "UTF-8"},
    };
    TTestDir dir;
    for (const Case& c : cases) {
        const QString path = dir.Write("f.txt", c.Bytes);
        EXPECT_EQ(EncodingNameFromBom(ReadBom(path)), c.Bom) << c.Bytes.toHex().constData();
        EXPECT_EQ(DetectFileEncoding(path), c.Detected) << c.Bytes.toHex().constData();
    }
}

TEST(TxtFileLineCounter, CountsLinesAsTheReaderSplitsThem) {
    struct Case {
        QByteArray Bytes;
        qint64 Lines;
    };
    const Case cases[] = {
        {"a\nb", 2},
        {"a\nb\n", 2},
        {"", 0},
        {"a\r\nb\r\n", 2},
        {QByteArray("\xFF\xFE"
                    "a\0\n\0b\0",
                    8),
         2},
        {QByteArray("\xFE\xFF\0a\0\r\0\n\0b\0\r", 12), 2},
        {"a\rb\rc", 3},  // old Macintosh line ends are line ends too
        {QByteArray("a\n\0", 3), 1},
        {QByteArray("\0", 1), 0},
        {"\n", 1},
        {"a\r\r\nb", 3},
    };
    TTestDir dir;
    for (const Case& c : cases) {
        const QString path = dir.Write("count.txt", c.Bytes);
        EXPECT_EQ(CountFileLines(path), c.Lines) << c.Bytes.toHex().constData();
    }
    EXPECT_EQ(CountFileLines(dir.File("missing.txt")), 0);
}

// Long random texts, so that the wide scanning windows and their carried CR meet every
// arrangement of CR, LF and CR LF; the reference is the block reader's own line split.
TEST(TxtFileLineCounter, WideCountingMatchesTheReaderOnRandomBreaks) {
    QRandomGenerator random(20240601);
    TTestDir dir;
    for (int round = 0; round < 20; ++round) {
        QString text;
        const int length = 200 + int(random.bounded(3000));
        for (int i = 0; i < length; ++i) {
            const quint32 r = random.bounded(10);
            text += r == 0 ? u'\n' : r == 1 ? u'\r' : QChar(u'a' + r);
        }
        const QString utf8 = dir.Write("r8.txt", text.toUtf8());
        QByteArray le("\xFF\xFE"), be("\xFE\xFF");
        for (QChar ch : text) {
            le.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
            be.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xFF));
        }
        const QString utf16le = dir.Write("r16le.txt", le);
        const QString utf16be = dir.Write("r16be.txt", be);
        for (const QString& path : {utf8, utf16le, utf16be}) {
            const qint64 expected = ReadLines(path, "Auto Detect", 4194304, false).size();
            EXPECT_EQ(CountFileLines(path), expected) << round << path.toStdString();
        }
    }
}

TEST(TxtFileLineCounter, SizeTextAndPreview) {
    EXPECT_EQ(FileSizeText(qint64(1023)), "1023 Bytes");
    EXPECT_EQ(FileSizeText(qint64(1024)), "1.000 KB");
    EXPECT_EQ(FileSizeText(qint64(1048576)), "1.000 MB");
    EXPECT_EQ(FileSizeText(qint64(1073741824)), "   1.000 GB");
    EXPECT_EQ(FileSizeText(qint64(5) * 1073741824 + 536870912), "   5.500 GB");

    TTestDir dir;
    const QString trailer = "\r\n\r\n...\r\n\r\n\r\n";
    const QString wide = dir.Write("wide.txt", QByteArray(199999, 'x') + "\ny");
    EXPECT_EQ(FilePreviewText(wide, CountFileLines(wide)), QString(100000, u'x') + trailer);

    QByteArray many;
    for (int i = 1; i <= 150; ++i) many += "line " + QByteArray::number(i) + "\n";
    const QString tall = dir.Write("tall.txt", many);
    QString expected;
    for (int i = 1; i <= 80; ++i) expected += "line " + QString::number(i) + "\r\n";
    expected += trailer;
    for (int i = 131; i <= 150; ++i) expected += "line " + QString::number(i) + "\r\n";
    EXPECT_EQ(FilePreviewText(tall, CountFileLines(tall)), expected);
}

TEST(FileLineCountCache, RecountsOnlyWhenTheFileChanges) {
    TFileLineCountCache::Clear();
    TTestDir dir;
    const QString path = dir.Write("cached.txt", "a\nb\nc\n");
    EXPECT_EQ(TFileLineCountCache::GetLineCount(path), 3);
    const QDateTime stamp = QFileInfo(path).lastModified();

    // Same size and time: the cached count stands.
    WriteFileBytes(path, "a\n\n\n\n\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(TFileLineCountCache::GetLineCount(path), 3);

    // Rewritten and the time set back: the new size still shows the change.
    WriteFileBytes(path, "a\nb\nc\nd\ne\n");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(TFileLineCountCache::GetLineCount(path), 5);
}

// A NUL is a character of its line: the lines after it in the same block are still read.
TEST(BlockTextReader, NulDoesNotHideTheRestOfItsBlock) {
    TTestDir dir;
    const QString path = dir.Write("nul.txt", QByteArray("a\0b\nc\n", 6));
    EXPECT_EQ(ReadLines(path, "Auto Detect", 4194304, false),
              QStringList({QString::fromLatin1("a\0b", 3), QStringLiteral("c")}));
}

// Only a byte-order mark at the very start of the file is taken off: the same bytes later
// in the first line (of a file read as ANSI, chosen or detected), or at the start of the
// line reading begins with, are text.
TEST(BlockTextReader, MarkBytesAfterTheStartOfTheFileAreText) {
    const struct {
        QByteArray Bytes;
        const char* Encoding;
        qint64 StartLine;
        const char16_t* FirstLine;
    } cases[] = {
        {"a\xE9,\xEF\xBB\xBF"
         "b,c\nx\n",
         "Auto Detect", 1, u"a\u00e9,\u00ef\u00bb\u00bfb,c"},
        {"a\xE9,\xEF\xBB\xBF"
         "b,c\nx\n",
         "Ansi", 1, u"a\u00e9,\u00ef\u00bb\u00bfb,c"},
        {"\xEF\xBB\xBF"
         "a,b\n",
         "Ansi", 1, u"a,b"},
        {"\xEF\xBB\xBF"
         "a,b\n",
         "Auto Detect", 1, u"a,b"},
        {"x\n\xEF\xBB\xBFy\xE9\n", "Ansi", 2, u"\u00ef\u00bb\u00bfy\u00e9"},
        {"x\n\xEF\xBB\xBFy\n", "Auto Detect", 2, u"\uFEFFy"},
    };
    TTestDir dir;
    for (const auto& c : cases) {
        const QString path = dir.Write("mark.txt", c.Bytes);
        for (qint64 block : {4, 64}) {
            TBlockTextReader reader;
            reader.BlockSize = block;
            reader.Open(path);
            reader.SetEncodingName(c.Encoding);
            reader.SetStartPosition(reader.LineStartPosition(c.StartLine));
            reader.ReadLine();
            EXPECT_EQ(reader.CurrentLine(), QStringView(c.FirstLine).toString())
                << c.Bytes.toHex().constData() << " " << c.Encoding << " block " << block;
        }
    }
}

TEST(BlockTextReader, EncodingNamesMatchWithoutCaseBlanksOrDashes) {
    const struct {
        const char* Name;
        const char* Known;  // "" for none
    } cases[] = {
        {"UTF-8", "UTF-8"},
        {"utf8", "UTF-8"},
        {"Utf_8", "UTF-8"},
        {"ANSI", "Ansi"},
        {"unicode", "Unicode"},
        {"UNICODE-BIG-ENDIAN", "Unicode Big Endian"},
        {"unicodebigendian", "Unicode Big Endian"},
        {"auto-detect", "Auto Detect"},
        {"", "Auto Detect"},
        {"latin1", ""},
        {"UTF-16", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBlockTextReader::KnownEncodingName(QLatin1String(c.Name)), QLatin1String(c.Known))
            << c.Name;
}
