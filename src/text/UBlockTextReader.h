#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

#include "UObject.h"

// Reads a text file line by line in blocks of a few megabytes: each block is decoded
// once with the file's encoding, lines are handed out as views into the decoded block,
// and only a line that a block boundary cuts is copied (to the front of the next block).
// Files below the memory limit are read into memory at Open; larger ones are read from
// disk block by block. CR, LF and CR LF each end a line; a line break at the very end of
// the file adds no empty line.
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
    // "UTF-8", where a block that is not valid UTF-8 is read as "Ansi". "UTF-8",
    // "Unicode", "Unicode Big Endian" select those decoders; any other name is "Ansi".
    void SetEncodingName(const QString& name);
    const QString& EncodingName() const { return FEncodingName; }
    const QByteArray& Bom() const { return FBom; }

    void SetStartPosition(qint64 position);
    qint64 StartPosition() const { return FStartPosition; }
    // Back to the start position; forgets the current block.
    void Reset();

    bool HasMore() const { return FPos < FTextLen || FStreamPos < FSize; }
    // Moves to the next line; with nothing left the current line is empty.
    void ReadLine();
    // The current line; the view stays valid until the next ReadLine, Reset or Open.
    QStringView CurrentLineView() const { return FLine; }
    QString CurrentLine() const { return FLine.toString(); }
    qint64 LineNumber() const { return FLineNumber; }

    qint64 Size() const { return FSize; }
    bool IsInMemory() const { return FInMemory; }

    // The byte position at which line lineNo (from 1) begins, lines split as ReadLine
    // splits them and counted from the start of the file (a byte-order mark belongs to line
    // 1); the file size when the file has fewer lines. Uses the current encoding.
    qint64 LineStartPosition(qint64 lineNo);

private:
    enum class TDecoder { Ansi, Utf8, Utf16LE, Utf16BE };

    void LoadNextBlock();
    // Reads count bytes at position into a buffer (or points into memory).
    const char* BytesAt(qint64 position, qint64 count);
    qsizetype Decode(const char* bytes, qsizetype count, char16_t* out, bool& asAnsi);

    QString FFileName;
    QString FEncodingName;
    QByteArray FBom;
    TDecoder FDecoder = TDecoder::Ansi;
    std::unique_ptr<QFile> FFile;
    QByteArray FMemory;  // the whole file when it is below the memory limit
    bool FInMemory = false;
    QByteArray FBuffer;  // raw bytes of one block read from disk
    qint64 FSize = 0;
    qint64 FStartPosition = 0;
    qint64 FStreamPos = 0;  // next byte to decode
    bool FFirstBlock = true;

    std::vector<char16_t> FText;  // the decoded block, after the carried part of a cut line
    qsizetype FTextLen = 0;
    qsizetype FPos = 0;  // next unread code unit in FText
    QStringView FLine;
    qint64 FLineNumber = 0;
};
