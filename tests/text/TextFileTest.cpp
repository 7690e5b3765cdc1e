#include <gtest/gtest.h>

#include <QStringEncoder>

#include "base/UAnsiEncoding.h"
#include "tests/common/TestSupport.h"
#include "text/UTextFile.h"

// A script is written back in the encoding it was read in, so that no character changes;
// a new one is UTF-8, and text the ANSI code page cannot hold goes to UTF-8 rather than
// losing characters.
TEST(TextFileTest, WritesBackInTheEncodingItWasReadIn) {
    TAnsiEncoding::SetSystemCodePage(1252);
    const QString text = QStringLiteral("select 'caf\u00e9 \u20ac' -- \u00fc\r\n");
    struct {
        QByteArray File;
        TTextFileEncoding Encoding;
    } const cases[] = {
        {text.toUtf8(), TTextFileEncoding::Utf8},
        {"\xEF\xBB\xBF" + text.toUtf8(), TTextFileEncoding::Utf8Bom},
        {TAnsiEncoding::System().Encode(text), TTextFileEncoding::Ansi},
        {QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE)(text),
         TTextFileEncoding::Utf16LE},
        {QByteArray("\xFE\xFF") + QStringEncoder(QStringConverter::Utf16BE)(text),
         TTextFileEncoding::Utf16BE},
    };
    TTestDir dir;
    for (const auto& c : cases) {
        const QString path = dir.Write(QStringLiteral("script.sql"), c.File);
        TTextFileEncoding encoding = TTextFileEncoding::Utf8;
        EXPECT_EQ(TTextFile::Read(path, &encoding), text);
        EXPECT_EQ(encoding, c.Encoding) << qPrintable(TTextFile::EncodingName(c.Encoding));
        TTextFile::Write(path, text, encoding);
        EXPECT_EQ(ReadFileBytes(path), c.File) << qPrintable(TTextFile::EncodingName(c.Encoding));
    }

    // A character without a byte in the code page: the file becomes UTF-8.
    TTextFileEncoding encoding = TTextFileEncoding::Ansi;
    const QString path = dir.File(QStringLiteral("wide.sql"));
    TTextFile::Write(path, QStringLiteral("select '\u4e2d'"), encoding);
    EXPECT_EQ(encoding, TTextFileEncoding::Utf8);
    EXPECT_EQ(TTextFile::Read(path), QStringLiteral("select '\u4e2d'"));

    EXPECT_THROW(TTextFile::Read(dir.File(QStringLiteral("missing.sql"))), std::exception);
}
