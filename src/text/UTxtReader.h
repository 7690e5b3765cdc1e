#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "text/UFileReader.h"
#include "text/ULineTextParser.h"

class TBlockTextReader;
class TDateFormatDetector;

// The row source of a delimited text file: lines from the block reader are assembled into
// records (multi-line records join their lines with CR LF), each record is split into
// fields, and the first record gives the column names (as header, or as the first data
// record too). Values are kept in one reused buffer per column, so the row loop does not
// allocate per field. A record that goes on over more lines is read in time linear in its
// length; one that spans very many lines or characters (an unclosed quote) is logged.
class TTxtReader : public TFileReader {
public:
    TTxtReader();
    ~TTxtReader() override;

    void SetEncodingName(const QString& name) { EncodingName = name; }
    void SetStartRow(qint64 row) { StartRow = row; }
    void SetMultiLine(bool flag) { MultiLine = flag; }
    void SetDelimiter(char16_t delimiter) { Delimiter = delimiter; }
    void SetQuoteChar(char16_t quote) { QuoteChar = quote; }
    void SetColumnCount(int count) { ColumnCount = count; }

    void Open() override;
    // Open for the first rows (column names, sample rows): the file is read in small blocks
    // (UseFirstLinesBlocks), so that they cost the same for a file of any size.
    void OpenFirst(int rowCount) override;
    // Frees the block reader; the column names stay.
    void Close() override;
    void Next() override;
    bool HasNext() override { return !Eof; }
    qint64 GotoIndex(qint64 rowNumber) override;
    qint64 GetRecNo() override { return RecordNo - (HasHeader ? 1 : 0); }
    qint64 GetLineNo() override { return FRecordStartLine; }
    QString GetPositionDesc() override {
        return QStringLiteral(" Line ") + QString::number(RecordNo);
    }
    // Lines from StartRow to the end, less the header: an upper bound with multi-line
    // records or blank lines.
    qint64 GetRecordCount() override;
    bool LogsFilePreview() override { return false; }
    QString GetValue(int index) override;
    // A record with a line that is not valid UTF-8 while the encoding is UTF-8 (chosen, or
    // from the byte-order mark): the message naming the line and the byte; empty otherwise.
    QString GetRecordError() override { return FRecordError; }
    // Warnings on the reading (a record spanning very many lines, lines read as ANSI, a
    // half character at the end of a UTF-16 file), each logged and kept for the run's log.
    QString TakeNote() override { return FNotes.isEmpty() ? QString() : FNotes.takeFirst(); }
    // A view into the column buffer of the current record (valid until Next).
    QStringView FilteredValueView(int index, QString& holder) override;

    // Values of the current record.
    int ValueCount() const { return FValueCount; }
    QStringView ValueView(int index) const {
        const QStringView large = FLarge[size_t(index)];
        return large.data() ? large : QStringView(FValues[size_t(index)]);
    }
    // Values without quotes are not copied out of the record text: they are handed out as
    // views into it, and copied into their column's buffer where a QString is asked for;
    // values longer than this are copied each time then, never kept.
    static constexpr qsizetype LargeValue = 1 << 20;

    QString EncodingName = QStringLiteral("Auto Detect");
    qint64 StartRow = 1;
    char16_t Delimiter = 0;
    char16_t QuoteChar = 0;
    bool MultiLine = false;
    int ColumnCount = 0;
    bool Eof = false;
    qint64 RecordNo = 0;       // records completed, the header included
    qint64 StartPosition = 0;  // byte position of line StartRow
    QString ReplaceChars;      // turned into the quote character ("" or "[]")
    // A record spanning more lines or characters than these is logged as a warning
    // ("config.ini", section "DBImport", "RecordWarnLines" and "RecordWarnSize"; read at
    // Open).
    qint64 RecordWarnLines = 10000;
    qint64 RecordWarnSize = 16777216;

protected:
    QString ColumnValueNoFileName(int index) override;

private:
    // Splits into the column buffers; answers the number of quote characters of the record.
    qsizetype SplitRecord(QStringView record);
    void PadValues(int count);
    void NewValueSlot();
    QString ValueAt(int index);
    QStringList CopyOfValues() const;
    void DetectReplaceChars(QStringView record, bool fresh);
    // Replaces the first occurrence of each replaced character; answers the replacements
    // and the first position replaced (or the text's size).
    int ReplaceFirst(QString& record, bool fresh, qsizetype& first);
    void ReadRecord();
    void TakeHeader(QStringView joined);
    QString OpenQuoteText(QStringView record) const;
    [[noreturn]] void HeaderQuoteError(const QString& how);
    void CheckHeaderLength();
    void CheckFieldCount();
    void NoteContradictingBom();
    // The file line of the block reader's current line.
    qint64 FileLine() const;
    void NoteInvalidLine();
    void CheckRecordLength();
    void Note(const QString& text);
    // Notes once per Open how many lines were read as ANSI under automatic detection, and a
    // half character left out at the end of a UTF-16 file.
    void NoteEndOfReading();

    std::unique_ptr<TBlockTextReader> BlockReader;
    bool FFirstRowsOnly = false;                        // Open from OpenFirst
    std::unique_ptr<TDateFormatDetector> DateDetector;  // made at the first bracketed text
    std::vector<QString> FValues;                       // DataList: FValueCount values in use
    std::vector<QStringView> FLarge;  // per value: a view into the record text, else null
    int FValueCount = 0;
    QString FRecordText;  // a record that spans lines, or whose brackets were replaced
    LineSplit::TFieldCounter FCounter;  // fields of FRecordText while it goes on
    QString FRecordError;
    qint64 FRecordStartLine = 0;
    qint64 FCompleteUpTo = 0;  // the file line where the last complete record ends
    qint64 FDoubleEncodedLine = 0;  // the first line that looks encoded twice
    bool FRecordWarned = false;
    bool FEndNoted = false;
    QStringList FNotes;
    // The first bracketed text of the first record, found as its lines come in.
    qsizetype FBracketFrom = 0;
    qsizetype FBracketOpen = -1;
    bool FBracketDecided = false;
    qsizetype FReplaceFrom[2] = {0, 0};  // where to look for the next "[" and "]"
};
