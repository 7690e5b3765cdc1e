/*
 * Writes encoded text into one file through a buffer of waiting bytes. OpenFile or
 * OpenFileForAppend opens Stream, WriteText or BeginBytes/EndBytes add bytes to FBytes, and
 * WriteBytes hands them to the file once FBytes reaches WriteChunk bytes. CloseFile writes what
 * still waits, flushes and closes; OpenFile, OpenFileForAppend, AfterWork and the destructor call
 * it, so a new file is opened only after the one before is closed. A failed write raises an error
 * after cutting the file back to its size before that write.
 */
#include "text/UFlatFileWriter.h"

#include <QStringEncoder>

#include "base/UAnsiEncoding.h"
#include "base/UException.h"
#include "base/UFileWrite.h"

TFlatFileWriter::~TFlatFileWriter() {
    // CloseFile can raise an error on a failed write, and an exception leaving a destructor would
    // end the program.
    try {
        CloseFile();
    } catch (const std::exception&) {
        // Nothing to report to from a destructor; AfterWork reports close errors.
    }
}

QByteArray TFlatFileWriter::EncodeText(const QString& encodingName, QStringView text) {
    // Any name holding "UTF-8" counts as UTF-8, "UTF-8 + BOM" included; every name other than
    // ANSI, the UTF-8 ones and "Unicode Big Endian" falls to UTF-16 little-endian.
    if (encodingName == QLatin1String("ANSI")) return TAnsiEncoding::System().Encode(text);
    if (encodingName.contains(QLatin1String("UTF-8"))) return text.toUtf8();
    QStringEncoder encoder(encodingName == QLatin1String("Unicode Big Endian")
                               ? QStringConverter::Utf16BE
                               : QStringConverter::Utf16LE);
    return encoder.encode(text);
}

void TFlatFileWriter::OpenFile() {
    // Closing first writes the bytes still waiting for a file already open, before FBytes is given
    // the new file's mark.
    CloseFile();
    ForceFileFolder();
    if (QFile::exists(FileName)) {
        const QString bak = FileName + QStringLiteral(".bak");
        if (QFile::exists(bak) && !QFile::remove(bak))
            throw Exception(QStringLiteral("Cannot delete file \"") + bak + u'"');
        if (!QFile::rename(FileName, bak))
            throw Exception(QStringLiteral("Cannot rename \"") + FileName +
                            QStringLiteral("\" to \"") + bak + u'"');
    }
    auto file = std::make_unique<QFile>(FileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw Exception(QStringLiteral("Cannot create file \"") + FileName +
                        QStringLiteral("\". ") + file->errorString());
    // Stream is set only once open succeeded, so IsFileOpen stays false when creating the file
    // fails.
    Stream = std::move(file);
    // The byte-order mark waits with the text that follows it.
    if (EncodingName == QLatin1String("UTF-8 + BOM"))
        FBytes = QByteArray("\xEF\xBB\xBF", 3);
    else if (EncodingName == QLatin1String("Unicode"))
        FBytes = QByteArray("\xFF\xFE", 2);
    else if (EncodingName == QLatin1String("Unicode Big Endian"))
        FBytes = QByteArray("\xFE\xFF", 2);
    else
        FBytes.resize(0);
}

void TFlatFileWriter::OpenFileForAppend() {
    CloseFile();
    ForceFileFolder();
    // Unlike OpenFile, no byte-order mark is queued: appended text simply follows what the file
    // already holds.
    auto file = std::make_unique<QFile>(FileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw Exception(QStringLiteral("Cannot open file \"") + FileName + QStringLiteral("\". ") +
                        file->errorString());
    Stream = std::move(file);
}

QStringEncoder& TFlatFileWriter::Encoder() {
    // The encoder is rebuilt only when EncodingName changed or no valid encoder exists yet, so one
    // QStringEncoder serves every row; Stateless keeps each call independent of the text encoded
    // before it.
    if (FEncoderFor != EncodingName || !FEncoder.isValid()) {
        FEncoder = QStringEncoder(
            EncodingName.contains(QLatin1String("UTF-8"))         ? QStringConverter::Utf8
            : EncodingName == QLatin1String("Unicode Big Endian") ? QStringConverter::Utf16BE
                                                                  : QStringConverter::Utf16LE,
            QStringConverter::Flag::Stateless);
        FEncoderFor = EncodingName;
    }
    return FEncoder;
}

void TFlatFileWriter::WriteText(const QString& text) {
    if (!IsFileOpen()) throw Exception(QStringLiteral("File not open: ") + FileName);
    const qsizetype at = FBytes.size();
    if (EncodingName == QLatin1String("ANSI")) {
        FBytes += EncodeText(EncodingName, text);
    } else {
        // The same bytes as EncodeText, written into the waiting bytes.
        QStringEncoder& encoder = Encoder();
        // Room is reserved for the worst case, then the buffer is cut back to the bytes the
        // encoder actually wrote.
        FBytes.resize(at + encoder.requiredSpace(text.size()));
        const char* end = encoder.appendToBuffer(FBytes.data() + at, text);
        FBytes.resize(end - FBytes.constData());
    }
    if (FBytes.size() >= WriteChunk) WriteBytes();
}

char* TFlatFileWriter::BeginBytes(qsizetype room) {
    if (!IsFileOpen()) throw Exception(QStringLiteral("File not open: ") + FileName);
    const qsizetype at = FBytes.size();
    FBytes.resize(at + room);
    return FBytes.data() + at;
}

void TFlatFileWriter::EndBytes(const char* end) {
    FBytes.resize(end - FBytes.constData());
    if (FBytes.size() >= WriteChunk) WriteBytes();
}

void TFlatFileWriter::WriteBytes() {
    if (FBytes.isEmpty()) return;
    const qint64 before = Stream->size();
    const bool complete = WriteFully(*Stream, FBytes);
    // The bytes are dropped before the error is raised, so a caller that goes on does not write
    // them a second time.
    FBytes.resize(0);
    if (!complete) {
        const QString error = FileWriteError(*Stream);
        // What got in of the bytes goes again, so that no half line stays in the file.
        if (Stream->size() != before) Stream->resize(before);
        throw Exception(QStringLiteral("Cannot write file \"") + FileName + QStringLiteral("\". ") +
                        error);
    }
}

void TFlatFileWriter::CloseFile() {
    if (!Stream) return;
    // The waiting bytes go first; a failure is raised once the file is closed.
    bool flushed = true;
    QString error;
    if (!FBytes.isEmpty()) {
        const qint64 before = Stream->size();
        flushed = WriteFully(*Stream, FBytes);
        if (!flushed) {
            error = FileWriteError(*Stream);
            // What got in of the bytes goes again, so that no half line stays in the file.
            if (Stream->size() != before) Stream->resize(before);
        }
        FBytes.resize(0);
    }
    // Stream is moved out before flush and close, so the writer counts as closed even when an
    // error is raised below, and a second CloseFile returns at once.
    std::unique_ptr<QFile> file = std::move(Stream);
    if (flushed && !file->flush()) {
        flushed = false;
        error = FileWriteError(*file);
    }
    file->close();
    if (!flushed)
        throw Exception(QStringLiteral("Cannot write file \"") + FileName + QStringLiteral("\". ") +
                        error);
}
