#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "base/UObject.h"
#include "base/UTextFileUtils.h"

class TBlockTextReader;

// Encoding detection, line counting and short previews of text files.

// "Unicode Big Endian" or "Unicode" when the first four bytes show UTF-16 zeros; "UTF-8"
// otherwise.
QString GuessEncodingFromContent(const QString& fileName);
// The name of the byte-order mark, or the guess from the content without one.
QString DetectFileEncoding(const QString& fileName);

// A reader of a file's first lines or rows (previews, detection, sample rows) reads the file
// from disk in blocks of this size: what it shows costs the same for a file of any size, and
// a longer line still makes its block longer. Call before the reader's Open.
constexpr qint64 FirstLinesBlockSize = 65536;
void UseFirstLinesBlocks(TBlockTextReader& reader);

// The first count lines, each with trailing blanks and control characters removed. With
// maxLineChars >= 0 a longer line keeps only its first maxLineChars characters (a preview
// of a file without line breaks stays small).
void ReadFirstLines(const QString& fileName, int count, QStringList& lines,
                    const QString& encodingName, qsizetype maxLineChars = -1);
// The first count lines, each followed by CR LF.
QString FirstLinesText(const QString& fileName, int count);
// The last byteCount bytes read in the ANSI code page, up to the first NUL; empty for a
// missing file.
QString FileTailText(const QString& fileName, qint64 byteCount);
QString LastLinesText(const QString& fileName, int count);
// The start of the whole text (byte-order mark honoured, else ANSI), at most charCount
// characters.
QString FileHeadText(const QString& fileName, int charCount);
// A preview for the log: the first lines, "...", the last lines (lineCount is the file's
// known line count).
QString FilePreviewText(const QString& fileName, qint64 lineCount);
qint64 FileSizeOf(const QString& fileName);
// "1023 Bytes", "1.000 KB", "1.000 MB", "   1.000 GB" (locale decimal separator).
QString FileSizeText(qint64 size);
QString FileSizeText(const QString& fileName);
// Last-write time in local time; an invalid date-time when the file is missing.
QDateTime FileModifiedTime(const QString& fileName);
qint64 CountFileLines(const QString& fileName);

// Counts the lines of a file on its raw bytes: CR, LF and CR LF each end a line (code
// units for UTF-16), and an unterminated last line counts too.
class TTxtFileLineCounter : public TObject {
public:
    // The bytes mapped (or read) at a time. A mapped chunk is resident while it is
    // scanned, so the chunk is the size of a reader block: counting a large file then
    // costs no more memory than reading it.
    static constexpr qint64 ChunkSize = 4194304;  // 4 MiB

    explicit TTxtFileLineCounter(QString fileName) : FileName(std::move(fileName)) {}
    // 0 when the file cannot be opened.
    qint64 CountLines();

    QString FileName;
};
