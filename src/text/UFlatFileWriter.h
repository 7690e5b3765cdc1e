#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringEncoder>
#include <memory>

#include "base/UUtf8Encode.h"
#include "text/UFileWriter.h"

// A file writer that writes text into one file, encoded per EncodingName.
class TFlatFileWriter : public TFileWriter {
public:
    ~TFlatFileWriter() override;

    // Creates the folder, keeps an existing file as FileName + ".bak" (replacing an older
    // ".bak"), creates the file empty and writes the byte-order mark of EncodingName.
    void OpenFile();
    // Opens FileName for appending without touching what it holds (created when missing).
    void OpenFileForAppend();
    bool IsFileOpen() const { return Stream && Stream->isOpen(); }
    // Appends text encoded per EncodingName; raises an error when no file is open or the
    // write fails.
    void WriteText(const QString& text);
    // Writes the waiting bytes now; raises an error when that fails (the bytes are gone).
    void Flush() { WriteBytes(); }
    void AfterWork() override { CloseFile(); }
    // Flushes and closes; a failing flush raises an error (the file is closed anyway).
    void CloseFile();

    // The bytes of text in the named writer encoding, without byte-order mark.
    static QByteArray EncodeText(const QString& encodingName, QStringView text);

protected:
    std::unique_ptr<QFile> Stream;

    // For writers that build their text straight into bytes: whether the file is UTF-8 (with
    // or without byte-order mark; other encodings go through WriteText).
    bool WritesUtf8() const { return EncodingName.contains(QLatin1String("UTF-8")); }
    // Room for `room` bytes at the end of the waiting bytes; EndBytes keeps those before end
    // and writes a full chunk. Raises an error when no file is open.
    char* BeginBytes(qsizetype room);
    void EndBytes(const char* end);
    // text as UTF-8 at out (room for three bytes per unit): the bytes WriteText writes for
    // it. Answers their end.
    static char* EncodeUtf8(QStringView text, char* out) { return Utf8::Encode(text, out); }

private:
    // Text is encoded into one buffer of waiting bytes, written to the file when it holds a
    // chunk (as a buffered file would, with fewer and larger writes) and when the file is
    // closed.
    static constexpr qsizetype WriteChunk = 65536;
    void WriteBytes();
    // FEncoder for EncodingName.
    QStringEncoder& Encoder();
    QStringEncoder FEncoder;
    QString FEncoderFor;  // the EncodingName FEncoder was made for
    QByteArray FBytes;
};
