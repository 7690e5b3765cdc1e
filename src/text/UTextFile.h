#pragma once

#include <QByteArray>
#include <QString>

// How a text file is stored: what it was read in is what it is written back in.
enum class TTextFileEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Ansi };

// Whole text files (SQL scripts of the query window) read and written in their encoding.
class TTextFile {
public:
    // The text and its encoding: by the byte-order mark; without one UTF-8 when the bytes
    // are valid UTF-8 throughout, otherwise the ANSI code page. Raises an error naming the
    // file when it cannot be read.
    static QString Read(const QString& path, TTextFileEncoding* encoding = nullptr);
    static QString Decode(const QByteArray& bytes, TTextFileEncoding* encoding = nullptr);

    // The bytes of the text in the encoding, with the byte-order mark of the encodings that
    // have one. A text that the ANSI code page cannot hold whole is encoded as UTF-8
    // instead, and `encoding` says so.
    static QByteArray Encode(const QString& text, TTextFileEncoding& encoding);
    // Encode, then the file replaced as a whole; raises an error naming the file.
    static void Write(const QString& path, const QString& text, TTextFileEncoding& encoding);

    // "UTF-8", "UTF-8 + BOM", "Unicode", "Unicode Big Endian", "ANSI".
    static QString EncodingName(TTextFileEncoding encoding);
};
