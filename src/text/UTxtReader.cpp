#include "text/UTxtReader.h"

#include <algorithm>
#include <cstring>

#include "base/UAppConfig.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "base/UStrUtils.h"
#include "base/UTextFileUtils.h"
#include "formats/UDateFormatDetector.h"
#include "text/UBlockTextReader.h"
#include "text/ULineTextParser.h"
#include "text/UTxtFileLineCounter.h"

namespace {
// UTF-8 read as a one-byte code page and encoded again: a lead byte's character (U+00C2 to
// U+00C5, "Â" to "Å") followed by a continuation byte's (U+0080 to U+00BF), or "â" followed
// by "€" or a continuation byte's character (the three bytes of "’", "–" and the like).
bool LooksEncodedTwice(QStringView line) {
    // Only the units from U+00C2 on can begin such a pair: the others are skipped wide.
    const char16_t* const begin = line.utf16();
    const char16_t* const last = begin + qMax<qsizetype>(line.size() - 1, 0);
    for (const char16_t* p = begin; (p = TextScan::FindAtLeast(p, last, 0xC2)) < last; ++p) {
        const char16_t c = *p;
        const char16_t next = p[1];
        const bool continuation = next >= 0x80 && next <= 0xBF;
        if ((c <= 0xC5 && continuation) || (c == 0xE2 && (continuation || next == 0x20AC)))
            return true;
    }
    return false;
}

// Only characters at or below the space.
inline bool IsBlank(QStringView text) {
    for (QChar c : text)
        if (c.unicode() > 0x20) return false;
    return true;
}

// Copies n code units; short fields (the common case) by two overlapping moves each.
inline void CopyUnits(char16_t* dst, const char16_t* src, qsizetype n) {
    auto move = [](void* d, const void* s, size_t bytes) { __builtin_memcpy(d, s, bytes); };
    if (n >= 8 && n <= 16) {
        char buf[32];
        move(buf, src, 16);
        move(buf + 16, src + n - 8, 16);
        move(dst, buf, 16);
        move(dst + n - 8, buf + 16, 16);
    } else if (n >= 4 && n < 8) {
        char buf[16];
        move(buf, src, 8);
        move(buf + 8, src + n - 4, 8);
        move(dst, buf, 8);
        move(dst + n - 4, buf + 8, 8);
    } else if (n >= 2 && n < 4) {
        char buf[8];
        move(buf, src, 4);
        move(buf + 4, src + n - 2, 4);
        move(dst, buf, 4);
        move(dst + n - 2, buf + 4, 4);
    } else if (n == 1) {
        *dst = *src;
    } else if (n > 16) {
        std::memcpy(dst, src, size_t(n) * sizeof(char16_t));
    }
}

// Makes s hold v, reusing s's buffer when nobody else holds it (the row loop keeps one
// buffer per column; a caller that kept the previous value gets a fresh buffer here). The
// length is set through the string's buffer handle: the buffer is unshared and large
// enough, which is all that resize would check, and this runs once per field.
__attribute__((always_inline)) inline void AssignView(QString& s, QStringView v) {
    const qsizetype n = v.size();
    if (!s.isDetached() || s.capacity() < n) {
        QString fresh;
        fresh.reserve(qMax<qsizetype>(n, 16));
        s = std::move(fresh);
    }
    QString::DataPointer& d = s.data_ptr();
    CopyUnits(d.data(), v.utf16(), n);
    d.size = n;
    d.data()[n] = u'\0';
}

inline void AssignUnescaped(QString& s, QStringView raw, char16_t quote) {
    if (!s.isDetached()) s = QString();
    s.truncate(0);
    s.reserve(raw.size());
    LineSplit::AppendUnescaped(s, raw, quote);
}

}  // namespace

TTxtReader::TTxtReader() = default;

TTxtReader::~TTxtReader() = default;

// Never below 0: a start row past the end means no rows (and -1 would read as "unknown").
qint64 TTxtReader::GetRecordCount() {
    return qMax<qint64>(0, LineCount() - StartRow - (HasHeader ? 1 : 0) + 1);
}

// Open:
// 1. Describe the file in the debug log (once per file).
// 2. Find where line StartRow begins, and read from there.
// 3. Read the first record (after the header, when there is one).
// 4. Without a header the first record's values are the column names too; trailing blank
//    names are dropped; a column count of 0 or 1 becomes the number of names.
void TTxtReader::Open() {
    // 1.
    LogFileInfo();
    RecordWarnLines = AppConfig().RecordWarnLines;
    RecordWarnSize = AppConfig().RecordWarnSize;
    FEndNoted = false;
    FDoubleEncodedLine = 0;
    FNotes.clear();
    // 2.
    BlockReader = std::make_unique<TBlockTextReader>();
    if (FFirstRowsOnly) UseFirstLinesBlocks(*BlockReader);
    BlockReader->Open(FileName);
    BlockReader->SetEncodingName(EncodingName);
    NoteContradictingBom();
    StartPosition = StartRow <= 1 ? 0 : BlockReader->LineStartPosition(StartRow);
    BlockReader->SetStartPosition(StartPosition);
    // 3.
    RecordNo = 0;
    Eof = false;
    FCompleteUpTo = qMax<qint64>(StartRow, 1) - 1;
    ColumnNames.clear();
    ReplaceChars.clear();
    Next();
    // 4.
    if (ColumnNames.isEmpty()) ColumnNames = CopyOfValues();
    while (!ColumnNames.isEmpty() && TrimText(ColumnNames.last()).isEmpty())
        ColumnNames.removeLast();
    if (ColumnCount == 0 || ColumnCount == 1) ColumnCount = int(ColumnNames.size());
}

void TTxtReader::OpenFirst(int) {
    FFirstRowsOnly = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FFirstRowsOnly};
    Open();
}

void TTxtReader::Close() {
    NoteEndOfReading();
    BlockReader.reset();
    ColumnCount = 0;
}

qint64 TTxtReader::GotoIndex(qint64 rowNumber) {
    if (!BlockReader)
        throw Exception(QStringLiteral("TTxtReader.GotoIndex: the file is not open: ") + FileName);
    BlockReader->Reset();
    RecordNo = 0;
    Eof = false;
    FCompleteUpTo = qMax<qint64>(StartRow, 1) - 1;
    // Past the end of the file there is nothing more to skip.
    while (GetRecNo() < rowNumber && !Eof) Next();
    return GetRecNo();
}

qsizetype TTxtReader::SplitRecord(QStringView record) {
    FValueCount = 0;
    const char16_t quote = QuoteChar;
    return LineSplit::SplitFields(
        record, Delimiter, quote,
        [ this, quote ](QStringView raw, bool escaped) __attribute__((always_inline)) {
            if (size_t(FValueCount) == FValues.size()) NewValueSlot();
            const size_t i = size_t(FValueCount++);
            QString& value = FValues[i];
            FLarge[i] = QStringView();
            if (escaped) {
                AssignUnescaped(value, raw, quote);
            } else if (!raw.isEmpty()) {
                // Not copied: the record text outlives the value (until Next). A large
                // value lets go of the buffer of a smaller one before.
                if (raw.size() > LargeValue) value = QString();
                FLarge[i] = raw;
            } else {
                AssignView(value, raw);
            }
        });
}

void TTxtReader::NewValueSlot() {
    FValues.emplace_back();
    FLarge.emplace_back();
}

// A deep copy of the values, so that the column buffers stay unshared.
QStringList TTxtReader::CopyOfValues() const {
    QStringList list;
    list.reserve(FValueCount);
    for (int i = 0; i < FValueCount; ++i) list << ValueView(i).toString();
    return list;
}

void TTxtReader::PadValues(int count) {
    while (FValueCount < count) {
        if (size_t(FValueCount) == FValues.size()) NewValueSlot();
        FLarge[size_t(FValueCount)] = QStringView();
        AssignView(FValues[size_t(FValueCount++)], QStringView());
    }
}

// A web-server log puts its time stamp in brackets ("[10/Oct/2000:13:55:36 -0700]"): when
// the first bracketed text of the first record is such a time stamp, "[" and "]" are taken
// as quote characters, so the time stamp with its blank becomes one field. The record may
// come in over several lines: the search goes on where it stopped, and the first "[" with
// a "]" after it decides.
void TTxtReader::DetectReplaceChars(QStringView record, bool fresh) {
    if (fresh) {
        ReplaceChars.clear();
        FBracketFrom = 0;
        FBracketOpen = -1;
        FBracketDecided = false;
    }
    if (FBracketDecided) return;
    if (FBracketOpen < 0) {
        FBracketOpen = record.indexOf(u'[', FBracketFrom);
        if (FBracketOpen < 0) {
            FBracketFrom = record.size();
            return;
        }
        FBracketFrom = FBracketOpen + 1;
    }
    const qsizetype close = record.indexOf(u']', FBracketFrom);
    if (close < 0) {
        FBracketFrom = record.size();
        return;
    }
    FBracketDecided = true;
    if (close == FBracketOpen + 1) return;
    if (!DateDetector) DateDetector = std::make_unique<TDateFormatDetector>();
    const QString inner = record.mid(FBracketOpen + 1, close - FBracketOpen - 1).toString();
    if (DateDetector->DetectValueFormat(inner) == QLatin1String("dd/mon/yyyy:hh24:mi:ss TZR"))
        ReplaceChars = QStringLiteral("[]");
}

// Each replaced character's first occurrence in the record text: occurrences before the
// last one replaced are gone, so the search goes on from there.
int TTxtReader::ReplaceFirst(QString& record, bool fresh, qsizetype& first) {
    int replaced = 0;
    first = record.size();
    for (qsizetype k = 0; k < ReplaceChars.size() && k < 2; ++k) {
        if (fresh) FReplaceFrom[k] = 0;
        const qsizetype at = record.indexOf(ReplaceChars[k], FReplaceFrom[k]);
        FReplaceFrom[k] = at < 0 ? record.size() : at + 1;
        if (at < 0) continue;
        record[at] = QChar(QuoteChar);
        first = qMin(first, at);
        ++replaced;
    }
    return replaced;
}

qint64 TTxtReader::FileLine() const {
    return qMax<qint64>(StartRow, 1) - 1 + BlockReader->LineNumber();
}

// A line that is not valid UTF-8 under a UTF-8 encoding makes its record a rejected one;
// the first such line of the record is named.
void TTxtReader::NoteInvalidLine() {
    const qint64 offset = BlockReader->CurrentLineInvalidOffset();
    if (offset < 0 || !FRecordError.isEmpty()) return;
    FRecordError = QStringLiteral("Line ") + QString::number(FileLine()) +
                   QStringLiteral(" is not valid UTF-8: byte 0x") +
                   QString::number(BlockReader->CurrentLineInvalidByte(), 16).toUpper() +
                   QStringLiteral(" at offset ") + QString::number(offset) +
                   QStringLiteral(" of the file (offset ") +
                   QString::number(offset - BlockReader->CurrentLineStartOffset()) +
                   QStringLiteral(" in the line)");
}

// A record that goes on for very long (most often a quote that is never closed) is logged
// once, with the line where it began; it is still read to its end.
void TTxtReader::CheckRecordLength() {
    if (FRecordWarned) return;
    const qint64 lines = FileLine() - FRecordStartLine + 1;
    if ((RecordWarnLines <= 0 || lines <= RecordWarnLines) &&
        (RecordWarnSize <= 0 || FRecordText.size() <= RecordWarnSize))
        return;
    FRecordWarned = true;
    Note(QStringLiteral("The record that begins at line ") + QString::number(FRecordStartLine) +
         QStringLiteral(" of ") + FileName + QStringLiteral(" spans more than ") +
         (RecordWarnLines > 0 && lines > RecordWarnLines
              ? QString::number(RecordWarnLines) + QStringLiteral(" lines")
              : QString::number(RecordWarnSize) + QStringLiteral(" characters")) +
         QStringLiteral(" (is a quote not closed?)."));
}

void TTxtReader::Note(const QString& text) {
    GlobalLog()->Warn(text);
    FNotes << text;
}

void TTxtReader::NoteEndOfReading() {
    if (FEndNoted || !BlockReader) return;
    FEndNoted = true;
    if (const qint64 count = BlockReader->AnsiLineCount())
        Note(FileName + QStringLiteral(": ") + QString::number(count) +
             (count == 1 ? QStringLiteral(" line is not valid UTF-8 and was")
                         : QStringLiteral(" lines are not valid UTF-8 and were")) +
             QStringLiteral(" read as Ansi; the first is line ") +
             QString::number(qMax<qint64>(StartRow, 1) - 1 + BlockReader->FirstAnsiLine()) + u'.');
    if (FDoubleEncodedLine > 0)
        Note(FileName + QStringLiteral(": line ") + QString::number(FDoubleEncodedLine) +
             QStringLiteral(" holds characters that look encoded twice (\"\u00c3\u00a9\" for "
                            "\"\u00e9\", \"\u00e2\u20ac\u2122\" for \"\u2019\"): the file may "
                            "have been converted to UTF-8 twice, or needs another encoding."));
    if (BlockReader->HalfCharacterLeftOut())
        Note(FileName + QStringLiteral(" ends with half a UTF-16 character: its last byte is "
                                       "left out."));
}

// Next, record assembly:
// 1. With no line left the reader is at its end.
// 2. A record starts fresh.
// 3. For each line:
//    1. Blank lines (only characters at or below the space) are skipped, between records
//       and inside a multi-line record alike.
//    2. A fresh record is the line itself; a continued one is the text so far, CR LF and
//       the line. A header that goes on for more lines or characters than the record
//       limits allow has a quote that is never closed: it fails.
//    3. While the first record is read, a bracketed web-log time stamp decides whether "["
//       and "]" are taken as quote characters for the whole file.
//    4. Those characters (first occurrence each) become the quote character.
//    5. A fresh record is split into the values; a continued one is only counted (fields
//       and quote characters) where the count stopped on the previous line, so that a long
//       record is read once, not once per line.
//    6. Multi-line: an odd number of quote characters leaves a quoted value open, and too
//       few values (while lines are left) leave the record short: it continues on the next
//       line. Its values so far are views into the line, whose block the next line may
//       replace: they are split again from the record text. A record short of the column
//       count is filled up with empty values.
//    7. A complete record counts (a continued one is split now); the first one is the
//       header when the file has one.
// 4. The file ended inside a record: what was read so far is the record; a header whose
//    quote is still open fails, and a header is never a data record.
// A source that cannot be read on (a read failed, the file changed) ends the reading with
// an error that says up to which line the records were read.
void TTxtReader::Next() {
    try {
        ReadRecord();
    } catch (const ESourceReadError& e) {
        Eof = true;
        FValueCount = 0;
        throw ESourceReadError(e.Message() + QStringLiteral(" Its records up to line ") +
                               QString::number(FCompleteUpTo) +
                               QStringLiteral(" were read, the rest was not."));
    }
}

void TTxtReader::ReadRecord() {
    // 1.
    FRecordError.clear();
    if (!BlockReader || !BlockReader->HasMore()) {
        Eof = true;
        ++RecordNo;
        NoteEndOfReading();
        return;
    }
    // 2.
    bool fresh = true;
    bool split = false;  // the values are those of the record text so far
    qint64 quoteCount = 0;
    FValueCount = 0;
    bool header = HasHeader && RecordNo == 0;  // the header is read first
    // 3.
    while (BlockReader->HasMore()) {
        BlockReader->ReadLine();
        const QStringView line = BlockReader->CurrentLineView();
        // 3.1
        if (IsBlank(line)) {
            if (BlockReader->HasMore()) continue;
            if (!fresh) break;  // the record that was still open is delivered below
            Eof = true;
            ++RecordNo;
            NoteEndOfReading();
            return;
        }
        NoteInvalidLine();
        if (FDoubleEncodedLine == 0 && LooksEncodedTwice(line)) FDoubleEncodedLine = FileLine();
        // 3.2
        QStringView record = line;
        if (fresh) {
            FRecordStartLine = FileLine();
            FRecordWarned = false;
        } else {
            FRecordText.append(CRLF);
            FRecordText.append(line);
            record = FRecordText;
            if (header) CheckHeaderLength();
            CheckRecordLength();
        }
        // 3.3
        if (RecordNo == 0) DetectReplaceChars(record, fresh);
        // 3.4
        int replaced = 0;
        if (QuoteChar != 0 && !ReplaceChars.isEmpty()) {
            if (fresh) AssignView(FRecordText, line);
            qsizetype first = 0;
            replaced = ReplaceFirst(FRecordText, fresh, first);
            // A replacement in text already counted is counted again from the start.
            if (!fresh && first < FRecordText.size() - line.size()) FCounter.Reset();
            record = FRecordText;
        }
        // 3.5
        qsizetype fieldCount = 0;
        if (fresh) {
            quoteCount = SplitRecord(record);
            fieldCount = FValueCount;
            split = true;
        } else {
            if (QuoteChar != 0)
                quoteCount += std::count(line.begin(), line.end(), QChar(QuoteChar)) + replaced;
            FCounter.Scan(FRecordText, Delimiter, QuoteChar);
            fieldCount = FCounter.Count(FRecordText, Delimiter);
            split = false;
        }
        // 3.6
        bool complete = true;
        if (MultiLine) {
            if (quoteCount % 2 == 1)
                complete = false;
            else if (fieldCount < ColumnCount && BlockReader->HasMore())
                complete = false;
        }
        if (!complete) {
            if (fresh) {
                // The text so far must outlive the block the line came from.
                if (record.data() != FRecordText.constData()) AssignView(FRecordText, record);
                FCounter.Reset();
                FCounter.Scan(FRecordText, Delimiter, QuoteChar);
                fresh = false;
            }
            split = false;
            continue;
        }
        // 3.7
        if (!split) SplitRecord(FRecordText);
        PadValues(ColumnCount);
        fresh = true;
        ++RecordNo;
        FCompleteUpTo = FileLine();
        if (header) {
            TakeHeader(split ? QStringView() : QStringView(FRecordText));
            header = false;
            quoteCount = 0;
            if (!BlockReader->HasMore()) {
                Eof = true;
                NoteEndOfReading();
                return;
            }
            continue;
        }
        if (FValueCount > ColumnCount) CheckFieldCount();
        return;
    }
    // 4.
    if (!split) quoteCount = SplitRecord(FRecordText);
    if (header) {
        if (quoteCount % 2 == 1) HeaderQuoteError(QStringLiteral("never closed"));
        PadValues(ColumnCount);
        ++RecordNo;
        FCompleteUpTo = FileLine();
        TakeHeader(QStringView(FRecordText));
        Eof = true;
        NoteEndOfReading();
        return;
    }
    if (quoteCount % 2 == 0) PadValues(ColumnCount);
    ++RecordNo;
    FCompleteUpTo = FileLine();
    if (FValueCount > ColumnCount) CheckFieldCount();
}

// The header record's values become the column names. A header that went on over several
// lines because of a quote is named in the log: the quote may be an inch mark in a name
// that took the lines after it in.
void TTxtReader::TakeHeader(QStringView joined) {
    ColumnNames = CopyOfValues();
    ColumnCount = int(ColumnNames.size());
    FValueCount = 0;
    if (!FRecordError.isEmpty()) {
        Note(QStringLiteral("The header of ") + FileName + QStringLiteral(": ") + FRecordError);
        FRecordError.clear();
    }
    if (joined.isEmpty() || FileLine() == FRecordStartLine) return;
    const QString quote = OpenQuoteText(joined);
    if (quote.isEmpty()) return;
    Note(QStringLiteral("The header of ") + FileName + QStringLiteral(" spans lines ") +
         QString::number(FRecordStartLine) + QStringLiteral(" to ") + QString::number(FileLine()) +
         QStringLiteral(" because of a quote that is closed only in line ") +
         QString::number(FileLine()) + QStringLiteral(": ") + quote + u'.');
}

// Where the quote is that left the record open, as "line L, name N begins "abc": the last
// quote character of the first line at whose end the record's quote count is odd; empty
// when no line left it open.
QString TTxtReader::OpenQuoteText(QStringView record) const {
    if (QuoteChar == 0) return QString();
    qsizetype lineStart = 0;
    qint64 quotes = 0;
    for (qint64 lineIndex = 0; lineStart <= record.size(); ++lineIndex) {
        qsizetype lineEnd = record.indexOf(CRLF, lineStart);
        if (lineEnd < 0) lineEnd = record.size();
        const QStringView line = record.mid(lineStart, lineEnd - lineStart);
        quotes += line.count(QChar(QuoteChar));
        if (quotes % 2 == 1) {
            const qsizetype at = line.lastIndexOf(QChar(QuoteChar));
            // The names before it: delimiters outside quotes.
            int name = 1;
            bool quoted = false;
            for (qsizetype i = 0; i < at; ++i) {
                if (line[i].unicode() == QuoteChar)
                    quoted = !quoted;
                else if (!quoted && line[i].unicode() == Delimiter)
                    ++name;
            }
            return QStringLiteral("line ") + QString::number(FRecordStartLine + lineIndex) +
                   QStringLiteral(", name ") + QString::number(name) +
                   QStringLiteral(" begins ") + line.mid(at, 31).toString() +
                   (line.size() - at > 31 ? QStringLiteral("...") : QString());
        }
        lineStart = lineEnd + CRLF.size();
    }
    return QString();
}

[[noreturn]] void TTxtReader::HeaderQuoteError(const QString& how) {
    const QString quote = OpenQuoteText(FRecordText);
    Eof = true;
    FValueCount = 0;
    throw Exception(QStringLiteral("The header of ") + FileName +
                    QStringLiteral(" opens a quote that is ") + how +
                    (quote.isEmpty() ? QString() : QStringLiteral(": ") + quote) +
                    QStringLiteral(". The header is not read: check the quote character, or read "
                                   "the file without multi-line records."));
}

// The header is held to the record limits that only warn about data records: beyond them
// its quote is taken as never closed.
void TTxtReader::CheckHeaderLength() {
    const qint64 lines = FileLine() - FRecordStartLine + 1;
    if (RecordWarnLines > 0 && lines > RecordWarnLines)
        HeaderQuoteError(QStringLiteral("not closed within ") + QString::number(RecordWarnLines) +
                         QStringLiteral(" lines"));
    if (RecordWarnSize > 0 && FRecordText.size() > RecordWarnSize)
        HeaderQuoteError(QStringLiteral("not closed within ") + QString::number(RecordWarnSize) +
                         QStringLiteral(" characters"));
}

// A data record with values beyond the file's columns (most often a delimiter inside a
// value that is not quoted) is refused as read, not written with its values in the wrong
// columns or the last ones left out. Empty values at its end (a delimiter that ends the
// line) do not count.
void TTxtReader::CheckFieldCount() {
    const int columns = qMax(ColumnCount, int(ColumnNames.size()));
    if (columns <= 0 || FValueCount <= columns || !FRecordError.isEmpty()) return;
    int count = FValueCount;
    while (count > columns && IsBlank(ValueView(count - 1))) --count;
    if (count <= columns) return;
    FRecordError = QStringLiteral("The record at line ") + QString::number(FRecordStartLine) +
                   QStringLiteral(" holds ") + QString::number(count) +
                   QStringLiteral(" values, the file has ") + QString::number(columns) +
                   QStringLiteral(" columns (a delimiter in a value that is not quoted?)");
}

// A byte-order mark that says another encoding than the one chosen is named: the file is
// read as chosen.
void TTxtReader::NoteContradictingBom() {
    const QByteArray& bom = BlockReader->Bom();
    const QString chosen = TBlockTextReader::KnownEncodingName(EncodingName);
    if (bom.isEmpty() || chosen == QLatin1String("Auto Detect")) return;
    const QString marked = EncodingNameFromBom(bom);
    if (marked == chosen) return;
    Note(FileName + QStringLiteral(" begins with the byte-order mark of ") + marked +
         QStringLiteral(", but is read as ") + chosen +
         QStringLiteral(", the encoding chosen for it: its text may be read wrongly."));
}

QString TTxtReader::GetValue(int index) {
    // The row loop's path: a value of the record, not the file-name column.
    if (index >= 0 && index < FValueCount && !(ShowFileNameColumn && index == ColumnNames.size()))
        return ValueAt(index);
    return TFileReader::GetValue(index);
}

QStringView TTxtReader::FilteredValueView(int index, QString& holder) {
    // GetFilteredValue is GetValue here: the same values, without a shared copy of each.
    if (index >= 0 && index < FValueCount && !(ShowFileNameColumn && index == ColumnNames.size()))
        return ValueView(index);
    return TFileReader::FilteredValueView(index, holder);
}

QString TTxtReader::ValueAt(int index) {
    // A value kept as a view into the record text is copied into its column buffer when it
    // is first asked for as a text (a large one each time: it is not kept twice).
    QStringView& view = FLarge[size_t(index)];
    if (!view.data()) return FValues[size_t(index)];
    if (view.size() > LargeValue) return view.toString();
    AssignView(FValues[size_t(index)], view);
    view = QStringView();
    return FValues[size_t(index)];
}

QString TTxtReader::ColumnValueNoFileName(int index) {
    if (index >= 0 && index < FValueCount) return ValueAt(index);
    if (index >= ColumnCount || index < 0) {
        GlobalLog()->Error(
            QStringLiteral("Out of index, TTxtReader.ColumnValueNoFileName, ColumnCount: ") +
            QString::number(ColumnCount) + QStringLiteral(", column: ") + QString::number(index));
        throw Exception(QStringLiteral("Read Data, Out of index: ") + QString::number(index));
    }
    GlobalLog()->Debug(QStringLiteral("DataList.Count: ") + QString::number(FValueCount) +
                       QStringLiteral(", ColumnCount: ") + QString::number(ColumnCount) +
                       QStringLiteral(", column: ") + QString::number(index));
    return QString();
}
