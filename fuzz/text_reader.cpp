// The text reader on any bytes: each encoding, multi-line records on and off, with and
// without a header, several delimiters and quote characters, a start row, blocks of a few
// bytes (so that lines, records and UTF-8 sequences meet block ends) read from memory or
// from disk; and the wizard's detection of the settings on the same file.
// Rules checked: blocks and memory never change what is read (lines, their invalid-UTF-8
// marks, column names, records, record errors and line numbers are those of a reading in
// one standard block); reading from the start position of line k gives the lines from k on.
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "base/UException.h"
#include "fuzz/FuzzSupport.h"
#include "text/UBlockTextReader.h"
#include "text/UFileLineCountCache.h"
#include "text/UTxtReadParser.h"
#include "text/UTxtReader.h"

namespace {
struct TSettings {
    QString Encoding;
    bool MultiLine = false;
    bool Header = false;
    char16_t Delimiter = 0;
    char16_t Quote = 0;
    int ColumnCount = 0;
    qint64 StartRow = 1;
};

// What one reading saw; an error ends it.
struct TReading {
    QString Error;
    QStringList Names;
    QList<QStringList> Rows;
    QStringList RowErrors;
    QList<qint64> RowLines;

    bool operator==(const TReading& o) const {
        return Error == o.Error && Names == o.Names && Rows == o.Rows && RowErrors == o.RowErrors &&
               RowLines == o.RowLines;
    }
    QString Show() const {
        QString text = QStringLiteral("error ") + FuzzShow(Error) + QStringLiteral("\nnames ") +
                       FuzzShow(Names);
        for (qsizetype i = 0; i < Rows.size(); ++i)
            text += QStringLiteral("\nline %1 %2 %3")
                        .arg(RowLines.at(i))
                        .arg(FuzzShow(Rows.at(i)), FuzzShow(RowErrors.at(i)));
        return text;
    }
};

// Every record as the row loop sees it: the values as views into the reader (what a
// freed block would spoil), then each field as a text.
TReading ReadRecords(const QString& path, const TSettings& s, qint64 blockSize, qint64 memoryLimit,
                     qint64 maxRecords) {
    TBlockTextReader::SetDefaultBlockSize(blockSize);
    TBlockTextReader::SetDefaultMemoryLimit(memoryLimit);
    TFileLineCountCache::Clear();
    TReading reading;
    try {
        TTxtReader reader;
        reader.SetFileName(path);
        reader.SetEncodingName(s.Encoding);
        reader.SetStartRow(s.StartRow);
        reader.SetMultiLine(s.MultiLine);
        reader.SetDelimiter(s.Delimiter);
        reader.SetQuoteChar(s.Quote);
        reader.HasHeader = s.Header;
        reader.SetColumnCount(s.ColumnCount);
        reader.Open();
        reading.Names = reader.ColumnNames;
        reader.GotoIndex(1);
        while (reader.HasNext()) {
            FuzzCheck(reading.Rows.size() <= maxRecords, "more records than lines");
            QStringList row;
            for (int i = 0; i < reader.ValueCount(); ++i) row << reader.ValueView(i).toString();
            for (int i = 0; i < reader.GetFieldCount() && i < reader.ValueCount(); ++i)
                FuzzCheck(reader.GetValue(i) == row.at(i), "a value differs from its view",
                          FuzzShow(row));
            reading.Rows << row;
            reading.RowErrors << reader.GetRecordError();
            reading.RowLines << reader.GetLineNo();
            reader.Next();
        }
        reader.Close();
    } catch (const Exception& e) {
        reading.Error = e.Message();
    }
    TBlockTextReader::SetDefaultBlockSize(TBlockTextReader::StandardBlockSize);
    TBlockTextReader::SetDefaultMemoryLimit(TBlockTextReader::StandardMemoryLimit);
    return reading;
}

struct TLines {
    QStringList Lines;
    QList<qint64> Invalid;  // the invalid-UTF-8 offset of each line (-1: valid)
};

TLines ReadLines(TBlockTextReader& reader, qint64 maxLines) {
    TLines lines;
    while (reader.HasMore()) {
        FuzzCheck(lines.Lines.size() <= maxLines, "more lines than bytes");
        reader.ReadLine();
        lines.Lines << reader.CurrentLine();
        lines.Invalid << reader.CurrentLineInvalidOffset();
    }
    return lines;
}

TLines ReadBlockLines(const QString& path, const QString& encoding, qint64 blockSize,
                      qint64 memoryLimit, qint64 maxLines) {
    TBlockTextReader reader;
    reader.BlockSize = blockSize;
    reader.MemoryLimit = memoryLimit;
    reader.Open(path);
    reader.SetEncodingName(encoding);
    return ReadLines(reader, maxLines);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInit(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // 1. The settings from the input's last bytes, the file from the rest.
    FuzzedDataProvider data(bytes, size);
    static const QStringList encodings = {"Auto Detect", "",        "UTF-8",
                                          "Ansi",        "Unicode", "Unicode Big Endian"};
    static const char16_t delimiters[] = {u',', u';', u'\t', u' ', u'|', 0};
    static const char16_t quotes[] = {u'"', u'\'', 0};
    TSettings s;
    s.Encoding = encodings.at(data.ConsumeIntegralInRange<int>(0, int(encodings.size()) - 1));
    s.MultiLine = data.ConsumeBool();
    s.Header = data.ConsumeBool();
    s.Delimiter = data.PickValueInArray(delimiters);
    s.Quote = data.PickValueInArray(quotes);
    s.ColumnCount = data.ConsumeIntegralInRange(0, 6);
    s.StartRow = data.ConsumeIntegralInRange(0, 4);
    const qint64 blockSize = 2 * data.ConsumeIntegralInRange(1, 24);
    const qint64 memoryLimit = data.ConsumeBool() ? 0 : TBlockTextReader::StandardMemoryLimit;
    const std::string body = data.ConsumeRemainingBytesAsString();
    const QString path =
        FuzzWriteFile(QStringLiteral("input.csv"), QByteArray(body.data(), qsizetype(body.size())));
    const qint64 maxLines = qint64(body.size()) + 1;
    if (qEnvironmentVariableIsSet("FUZZ_VERBOSE"))
        std::fprintf(stderr,
                     "encoding %s multi-line %d header %d delimiter %d quote %d columns %d "
                     "start row %lld block %lld from %s, %zu bytes\n",
                     qPrintable(s.Encoding), s.MultiLine, s.Header, int(s.Delimiter), int(s.Quote),
                     s.ColumnCount, s.StartRow, blockSize, memoryLimit ? "memory" : "disk",
                     body.size());

    // 2. Lines: small blocks against one block.
    const TLines whole = ReadBlockLines(path, s.Encoding, TBlockTextReader::StandardBlockSize,
                                        TBlockTextReader::StandardMemoryLimit, maxLines);
    const TLines small = ReadBlockLines(path, s.Encoding, blockSize, memoryLimit, maxLines);
    FuzzCheck(
        small.Lines == whole.Lines && small.Invalid == whole.Invalid,
        "small blocks read other lines",
        QStringLiteral("block %1 from %2\n").arg(blockSize).arg(memoryLimit ? "memory" : "disk") +
            FuzzShow(small.Lines) + QStringLiteral("\none block\n") + FuzzShow(whole.Lines));

    // 3. From the start of line k on: the lines from k on.
    if (!body.empty() && s.StartRow >= 2) {
        TBlockTextReader reader;
        reader.BlockSize = blockSize;
        reader.MemoryLimit = memoryLimit;
        reader.Open(path);
        reader.SetEncodingName(s.Encoding);
        reader.SetStartPosition(reader.LineStartPosition(s.StartRow));
        const QStringList from = ReadLines(reader, maxLines).Lines;
        const QStringList expected = whole.Lines.mid(s.StartRow - 1);
        FuzzCheck(from == expected,
                  "reading from a line's start position reads other lines",
                  QStringLiteral("line %1\n").arg(s.StartRow) + FuzzShow(from) +
                      QStringLiteral("\nexpected\n") + FuzzShow(expected));
    }

    // 4. Records: small blocks against one block.
    const TReading one = ReadRecords(path, s, TBlockTextReader::StandardBlockSize,
                                     TBlockTextReader::StandardMemoryLimit, maxLines);
    const TReading blocks = ReadRecords(path, s, blockSize, memoryLimit, maxLines);
    FuzzCheck(blocks == one, "small blocks read other records",
              QStringLiteral("block %1 from %2\n").arg(blockSize).arg(memoryLimit ? "memory" : "disk") +
                  blocks.Show() + QStringLiteral("\none block\n") + one.Show());

    // 5. The wizard's detection of delimiter, quote, header and column count.
    try {
        TTxtReadParser parser;
        TTxtParseParams params;
        params.FileName = path;
        params.EncodingName = s.Encoding;
        params.StartRow = s.StartRow;
        params.MultiLine = s.MultiLine;
        parser.Update(params);
        params.Delimiter = s.Delimiter;
        params.QuoteChar = s.Quote;
        params.HasHeader = s.Header;
        parser.Update(params);
    } catch (const Exception&) {
    }
    return 0;
}
