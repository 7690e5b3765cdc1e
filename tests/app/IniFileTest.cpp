#include <gtest/gtest.h>

#include <QDir>

#include "base/UException.h"
#include "base/UIniFile.h"
#include "base/UMyIniFile.h"
#include "tests/common/TestSupport.h"

TEST(IniFile, LongValueIsReadBackWhole) {
    TTestDir dir;
    const QString path = dir.File("long.ini");
    const QString value(5000, u'x');
    TIniFile(path).WriteString("Load", "SourceFile", value);
    EXPECT_EQ(TMyIniFile(path).ReadString("Load", "SourceFile", ""), value);
}

TEST(IniFile, MyIniFileCutsBeyondItsBuffer) {
    TTestDir dir;
    const QString path = dir.File("huge.ini");
    TIniFile(path).WriteString("S", "K", QString(TMyIniFile::MaxValueLength + 10, u'y'));
    EXPECT_EQ(TMyIniFile(path).ReadString("S", "K", "").size(), TMyIniFile::MaxValueLength);
}

TEST(IniFile, SectionsAndKeysIgnoreLetterCase) {
    TTestDir dir;
    const QString path = dir.Write("caps.ini", "[LOAD]\r\nCONVERTTYPE=TxtToTable\r\n");
    TMyIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Load", "ConvertType", ""), "TxtToTable");
    EXPECT_TRUE(ini.SectionExists("load"));
}

TEST(IniFile, RewritesInPlaceAndAppendsAtSectionEnd) {
    TTestDir dir;
    const QString path =
        dir.Write("order.ini", "; comment\r\n[A]\r\nk1=1\r\nk2=2\r\n\r\n[B]\r\nx=9\r\n");
    TIniFile ini(path);
    ini.WriteString("a", "K1", "one");  // existing key keeps its place and spelling
    ini.WriteString("A", "k3", "3");    // new key at the end of its section
    ini.WriteString("C", "c", "c");     // new section at the end of the file
    EXPECT_EQ(
        ReadFileBytes(path),
        QByteArray("\xEF\xBB\xBF; comment\r\n[A]\r\nk1=one\r\nk2=2\r\nk3=3\r\n\r\n[B]\r\nx=9\r\n"
                   "[C]\r\nc=c\r\n"));
}

TEST(IniFile, ValuesAreTrimmedAndUnquoted) {
    TTestDir dir;
    const QString path =
        dir.Write("q.ini",
                  "[S]\r\n a = spaced \r\nd=\"quoted \"\r\ns='single'\r\nlone=\"\r\n"
                  "mixed=\"x'\r\n;c=comment\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "a", "?"), "spaced");
    EXPECT_EQ(ini.ReadString("S", "d", "?"), "quoted ");
    EXPECT_EQ(ini.ReadString("S", "s", "?"), "single");
    EXPECT_EQ(ini.ReadString("S", "lone", "?"), "\"");
    EXPECT_EQ(ini.ReadString("S", "mixed", "?"), "\"x'");
    EXPECT_EQ(ini.ReadString("S", "c", "?"), "?");
    EXPECT_EQ(ini.ReadSection("S"), QStringList({"a", "d", "s", "lone", "mixed"}));
}

// What reading would trim or unquote is written in quotes, so that every value reads back
// as written (a null text of one blank, a quoted name); a line break cannot be written into
// a line and is refused, the file left as it was.
TEST(IniFile, EveryValueReadsBackAsWritten) {
    TTestDir dir;
    const QString path = dir.File("v.ldr");
    TIniFile ini(path);
    const QString values[] = {" ",    "  lead", "trail\t", "\"quoted\"", "'single'",
                              "\"\"", "\"",     "'a\"",    "\x01ctl",    "plain value"};
    for (const QString& value : values) {
        ini.WriteString("Load", "DestFields", value);
        ini.WriteString("Load", "Other", value);  // new key and rewritten key alike
        EXPECT_EQ(TMyIniFile(path).ReadString("Load", "DestFields", "?"), value);
        EXPECT_EQ(TMyIniFile(path).ReadString("Load", "Other", "?"), value);
    }
    const QByteArray before = ReadFileBytes(path);
    for (const char* value : {"a\r\n[TargetDB]\r\nDBType=Sqlite", "a\nb", "a\rb"}) {
        try {
            ini.WriteString("Load", "DestFields", value);
            ADD_FAILURE() << "written: " << value;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().endsWith(
                "The value of \"DestFields\" in section [Load] holds a line break."))
                << e.Message().toStdString();
        }
    }
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST(IniFile, IntegersAndBooleans) {
    TTestDir dir;
    const QString path = dir.Write("n.ini", "[S]\r\nn=42\r\nbad=4x\r\nneg=-1\r\nzero=0\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("S", "n", 7), 42);
    EXPECT_EQ(ini.ReadInteger("S", "bad", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "missing", 50), 50);
    EXPECT_TRUE(ini.ReadBool("S", "neg", false));
    EXPECT_FALSE(ini.ReadBool("S", "zero", true));
    ini.WriteBool("S", "b", true);
    EXPECT_EQ(ini.ReadString("S", "b", ""), "1");
}

// Every text reads back as it was written, also one whose ANSI bytes are valid UTF-8 ("Ã©"
// is C3 A9 in ANSI, which read as UTF-8 is "é"): files are written in UTF-8 with a
// byte-order mark. A file of an earlier version (ANSI, no mark) reads as before and keeps
// its texts when it is written again.
TEST(IniFile, EveryTextReadsBackAsWritten) {
    TTestDir dir;
    const QStringList values = {QString::fromUtf8("\u00c3\u00a9"), QString::fromUtf8("caf\u00e9"),
                                QString::fromUtf8("\u65e5\u672c"), "plain"};
    const QString path = dir.File("enc.ldr");
    TIniFile ini(path);
    for (int i = 0; i < values.size(); ++i) ini.WriteString("Load", QString::number(i), values[i]);
    EXPECT_TRUE(ReadFileBytes(path).startsWith("\xEF\xBB\xBF[Load]\r\n0=\xC3\x83\xC2\xA9\r\n"));
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(TMyIniFile(path).ReadString("Load", QString::number(i), "?"), values[i]) << i;

    const QString older = dir.Write("older.ldr", "[Load]\r\nSourceFile=caf\xE9.csv\r\n");
    TIniFile(older).WriteString("Load", "NullText", values[0]);
    EXPECT_EQ(TIniFile(older).ReadString("Load", "SourceFile", ""),
              QString::fromUtf8("caf\u00e9.csv"));
    EXPECT_EQ(TIniFile(older).ReadString("Load", "NullText", ""), values[0]);
}

// Files without a byte-order mark (written elsewhere, or by an earlier version): UTF-8 when
// valid throughout (a session naming "données.csv"), ANSI otherwise. A UTF-16 file's half
// of a character pair reads as U+FFFD, which a copy of the value can write.
TEST(IniFile, Utf8WithoutMarkReadsAsUtf8AndAnsiAsAnsi) {
    TTestDir dir;
    const struct {
        QByteArray Bytes;
        const char16_t* Value;
    } cases[] = {
        {"[Load]\r\nSourceFile=donn\xC3\xA9"
         "es.csv\r\n",
         u"données.csv"},
        {"[Load]\r\nSourceFile=donn\xE9"
         "es.csv\r\n",
         u"données.csv"},
        {"[Load]\r\nSourceFile=donn\xC3\xA9"
         "es \xE9.csv\r\n",
         u"donnÃ©es é.csv"},
        {QByteArray("\xFF\xFE[\0L\0o\0a\0d\0]\0\r\0\n\0S\0o\0u\0r\0c\0e\0F\0i\0l\0e\0=\0"
                    "a\0\0\xD8"
                    "b\0\r\0\n\0",
                    50),
         u"a\uFFFDb"},
    };
    for (const auto& c : cases) {
        const QString path = dir.Write("s.ldr", c.Bytes);
        const QString read = TIniFile(path).ReadString("Load", "SourceFile", "");
        EXPECT_EQ(read, QString::fromUtf16(c.Value)) << c.Bytes.toStdString();
        TIniFile copy(dir.File("copy.ldr"));
        copy.WriteString("Load", "SourceFile", read);
        EXPECT_EQ(copy.ReadString("Load", "SourceFile", ""), read) << c.Bytes.toStdString();
    }
}

// A write that is cut off (here the disk fills up) leaves the file as it was: the new text
// goes to a file beside it that replaces it only when complete, and is gone afterwards.
TEST(IniFile, AWriteCutOffLeavesTheFileAsItWas) {
    TTestDir dir;
    const QString path = dir.File("job.ldr");
    TIniFile ini(path);
    ini.WriteString("Load", "DestTable", "orders");
    ini.WriteString("TargetDB", "Username", "ann");
    const QByteArray before = ReadFileBytes(path);
    {
        TFileSizeLimit limit(before.size() + 16);
        EXPECT_THROW(ini.WriteString("Load", "SourceFile", QString(200, u'x')), Exception);
    }
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"job.ldr"});
    ini.WriteString("Load", "SourceFile", "data.txt");
    EXPECT_EQ(TMyIniFile(path).ReadString("Load", "SourceFile", ""), "data.txt");
}
