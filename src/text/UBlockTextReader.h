#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

#include "base/UObject.h"

// Reads a text file line by line in blocks of a few megabytes. A block ends after a line
// break (a line longer than a block makes its block longer), so that no line crosses two
// blocks; each block is decoded once with the file's encoding and lines are handed out as
// views into it. Files below the memory limit are read into memory at Open; larger ones
// are read from disk. CR, LF and CR LF each end a line; a line break at the very end of
// the file adds no empty line.
//
// UTF-8 is decided line by line: with "Auto Detect" and no byte-order mark a line that is
// not valid UTF-8 is read as ANSI (an ANSI file reads as ANSI, a UTF-8 file with a stray
// byte loses only that line's accents), and the reader counts such lines. With "UTF-8"
// (chosen, or from the byte-order mark) such a line is decoded where it is valid, each
// stray byte read as its ANSI character, and reported as invalid (see
// CurrentLineInvalidOffset) so that its record can be rejected. Block boundaries never
// change how a line is read.
class TBlockTextReader : public TObject {
public:
    static constexpr qint64 StandardBlockSize = 4194304;      // 4 MiB
    static constexpr qint64 StandardMemoryLimit = 104857600;  // 100 MiB

    // Sizes that new readers take (tests shrink them to keep fixture files small).
    static qint64 DefaultBlockSize();
    static void SetDefaultBlockSize(qint64 bytes);
    static qint64 DefaultMemoryLimit();
    static void SetDefaultMemoryLimit(qint64 bytes);

    TBlockTextReader();
    ~TBlockTextReader() override;

    // Bytes per block (at least 4, even) and the size from which a file is read from disk.
    qint64 BlockSize;
    qint64 MemoryLimit;

    // Opens the file (raises the file's open error), reads its byte-order mark and sets the
    // encoding to "Auto Detect"; the caller sets the start position next.
    void Open(const QString& fileName);
    const QString& FileName() const { return FFileName; }

    // "" or "Auto Detect" take the encoding from the byte-order mark, and without one
    // "UTF-8", where a line that is not valid UTF-8 is read as "Ansi". "Ansi", "UTF-8",
    // "Unicode", "Unicode Big Endian" select those decoders. Names are matched as
    // KnownEncodingName matches them; any other name raises an error that names it.
    void SetEncodingName(const QString& name);
    // The encoding name as written above ("UTF-8" for "utf8", "Auto Detect" for an empty
    // name): letter case, blanks, dashes and underscores do not count. Empty for a name
    // that is none of them.
    static QString KnownEncodingName(const QString& name);
    const QString& EncodingName() const { return FEncodingName; }
    const QByteArray& Bom() const { return FBom; }

    void SetStartPosition(qint64 position);
    qint64 StartPosition() const { return FStartPosition; }
    // Back to the start position; forgets the current block.
    void Reset();

    bool HasMore() const { return FPos < FTextLen || FStreamPos < FSize; }
    // Moves to the next line; with nothing left the current line is empty. A block that
    // cannot be read, or a file that is no longer what was opened (cut short, grown,
    // written to, replaced, or not holding the bytes read before), raises ESourceReadError
    // before any line of that block is handed out, and nothing more is read.
    void ReadLine();
    // The current line; the view stays valid until the next ReadLine, Reset or Open.
    QStringView CurrentLineView() const { return FLine; }
    QString CurrentLine() const { return FLine.toString(); }
    qint64 LineNumber() const { return FLineNumber; }
    // With "UTF-8" chosen or from the byte-order mark: the file position of the first byte
    // of the current line that is no part of a valid UTF-8 sequence, -1 for a valid line;
    // and, for such a line, the file position at which it begins and that byte.
    qint64 CurrentLineInvalidOffset() const { return FLineInvalidOffset; }
    qint64 CurrentLineStartOffset() const { return FLineStartOffset; }
    unsigned char CurrentLineInvalidByte() const { return FLineInvalidByte; }
    // With "Auto Detect" and no byte-order mark: the lines read since Open or Reset that
    // were not valid UTF-8 and were read as ANSI, and the LineNumber of the first of them.
    qint64 AnsiLineCount() const { return FAnsiLineCount; }
    // A UTF-16 file whose last byte is half a character: that byte was left out.
    bool HalfCharacterLeftOut() const { return FOddByteLogged; }
    qint64 FirstAnsiLine() const { return FFirstAnsiLine; }

    qint64 Size() const { return FSize; }
    bool IsInMemory() const { return FInMemory; }

    // The byte position at which line lineNo (from 1) begins, lines split as ReadLine
    // splits them and counted from the start of the file (a byte-order mark belongs to line
    // 1); the file size when the file has fewer lines. Uses the current encoding.
    qint64 LineStartPosition(qint64 lineNo);

private:
    // Utf8: strict, lines that are not valid are reported; Utf8OrAnsi: such lines are ANSI.
    enum class TDecoder { Ansi, Utf8, Utf8OrAnsi, Utf16LE, Utf16BE };
    // A line of the decoded block that was not valid UTF-8: where it begins in the text and
    // in the file, and where its first stray byte is.
    struct TInvalidLine {
        qsizetype Unit;
        qint64 Start;
        qint64 Offset;
        unsigned char Byte;
    };

    // What Open found the file to be, to tell later whether it is still the same.
    struct TFileStamp {
        quint64 Device = 0;
        quint64 Inode = 0;
        qint64 Size = 0;
        qint64 ModifiedSec = 0;
        qint64 ModifiedNsec = 0;
    };
    static constexpr int TailSize = 16;

    void LoadNextBlock();
    // After each block: the file must still be the one opened and hold the bytes before
    // the block as they were read (the tail kept from the block before); then the tail of
    // this block is kept.
    void CheckUnchanged(qint64 blockEnd);
    // How the file differs from what was opened and read; empty when it does not.
    QString FileChange();
    // Stops reading (nothing more is handed out) and raises the error.
    [[noreturn]] void Fail(const QString& reason, qint64 position);
    qint64 BlockEnd(qint64 start);
    // After the line break unit at byte position at (a CR followed by an LF: after both).
    qint64 AfterBreak(qint64 at);
    // The byte position of the first line break unit in [from, to), or to.
    qint64 NextBreak(qint64 from, qint64 to);
    qsizetype DecodeUtf8Block(qint64 start, qint64 end);
    qsizetype DecodeInvalidLine(qint64 start, qint64 end, char16_t* out);
    // Reads count bytes at position into a buffer (or points into memory).
    const char* BytesAt(qint64 position, qint64 count);
    bool IsWide() const { return FDecoder == TDecoder::Utf16LE || FDecoder == TDecoder::Utf16BE; }

    QString FFileName;
    QString FEncodingName;
    QByteArray FBom;
    TDecoder FDecoder = TDecoder::Ansi;
    std::unique_ptr<QFile> FFile;
    QByteArray FMemory;  // the whole file when it is below the memory limit
    bool FInMemory = false;
    QByteArray FBuffer;      // raw bytes read from disk
    qint64 FBufferPos = -1;  // the file position and number of the bytes in it
    qint64 FBufferCount = 0;
    qint64 FSize = 0;
    qint64 FStartPosition = 0;
    qint64 FStreamPos = 0;  // next byte to decode
    bool FFirstBlock = true;
    bool FOddByteLogged = false;

    std::vector<char16_t> FText;  // the decoded block: whole lines
    qsizetype FTextLen = 0;
    qsizetype FPos = 0;                  // next unread code unit in FText
    qint64 FBlockStart = 0;              // file position of the block
    std::vector<TInvalidLine> FInvalid;  // lines of the block that were not valid UTF-8
    size_t FInvalidIndex = 0;            // the first of them not handed out yet
    QStringView FLine;
    qint64 FLineNumber = 0;
    qint64 FLineInvalidOffset = -1;
    qint64 FLineStartOffset = 0;
    unsigned char FLineInvalidByte = 0;
    qint64 FAnsiLineCount = 0;
    qint64 FFirstAnsiLine = 0;
    TFileStamp FStamp;
    bool FStamped = false;
    char FTail[TailSize] = {};  // the last bytes of the block read before, and where
    int FTailCount = 0;
    qint64 FTailPos = 0;
};
