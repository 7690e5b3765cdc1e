#include "text/UTxtReadParser.h"

#include "text/UBlockTextReader.h"
#include "text/ULineTextParser.h"
#include "text/UTxtFileLineCounter.h"
#include "text/UTxtReader.h"

void TTxtReadParser::SetAllNeeds() {
    NeedHeader = NeedDelimiter = NeedQuote = NeedColumnCount = true;
}

void TTxtReadParser::Split(const QString& text, char16_t delimiter, char16_t quote) {
    Fields = TLineTextParser::Split(text, delimiter, quote);
}

QString TTxtReadParser::Dequoted(const QString& text, char16_t quote) {
    if (text.isEmpty() || text[0].unicode() != quote) return text;
    const QStringList fields = TLineTextParser::Split(text, 0, quote);
    return fields.isEmpty() ? QString() : fields.first();
}

// Update:
// 1. The first setting that differs from the current state decides which detections are
//    to be redone: a new file, encoding or start row redoes all; a user's choice of header,
//    column count, delimiter or quote character sticks (its Need flag is cleared).
// 2. The given settings are taken over.
// 3. Detect.
void TTxtReadParser::Update(const TTxtParseParams& params) {
    // 1.
    if (params.FileName != FileName) {
        FileName = params.FileName;
        SetAllNeeds();
    } else if (params.EncodingName != EncodingName) {
        EncodingName = params.EncodingName;
        SetAllNeeds();
    } else if (params.StartRow != StartRow) {
        StartRow = params.StartRow;
        SetAllNeeds();
    } else if (params.MultiLine != MultiLine) {
        MultiLine = params.MultiLine;
        NeedColumnCount = true;
    } else if (params.HasHeader != DetectedHeader) {
        HasHeader = DetectedHeader = params.HasHeader;
        NeedHeader = false;
        NeedColumnCount = true;
    } else if (params.ColumnCount != DetectedColumnCount) {
        ColumnCount = DetectedColumnCount = params.ColumnCount;
        NeedColumnCount = false;
    } else if (params.Delimiter != DetectedDelimiter) {
        Delimiter = DetectedDelimiter = params.Delimiter;
        NeedDelimiter = false;
        NeedColumnCount = true;
    } else if (params.QuoteChar != DetectedQuote) {
        QuoteChar = DetectedQuote = params.QuoteChar;
        NeedQuote = false;
        NeedColumnCount = true;
    }
    // 2.
    EncodingName = params.EncodingName;
    StartRow = params.StartRow;
    HasHeader = params.HasHeader;
    MultiLine = params.MultiLine;
    ColumnCount = params.ColumnCount;
    Delimiter = params.Delimiter;
    QuoteChar = params.QuoteChar;
    // 3.
    Detect();
}

void TTxtReadParser::Adopt(const TTxtParseParams& params) {
    FileName = params.FileName;
    EncodingName = params.EncodingName;
    StartRow = params.StartRow;
    MultiLine = params.MultiLine;
    HasHeader = DetectedHeader = params.HasHeader;
    Delimiter = DetectedDelimiter = params.Delimiter;
    QuoteChar = DetectedQuote = params.QuoteChar;
    ColumnCount = DetectedColumnCount = params.ColumnCount;
    NeedHeader = NeedDelimiter = NeedQuote = NeedColumnCount = false;
    Detect();
}

// Detect:
// 1. Read the lines up to the one after line StartRow; without line StartRow nothing
//    changes.
// 2. The sample line and the next line.
// 3. Quote character, delimiter and header, each when still to be detected; a header
//    found while the quote is unknown looks for the quote again in the next line.
// 4. The column count from the sample line.
// 5. The column names, as a text reader with the given settings produces them.
void TTxtReadParser::Detect() {
    // 1. (The lines before StartRow are skipped by position rather than kept.)
    const qint64 n = qMax<qint64>(StartRow - 1, 0);
    TBlockTextReader lines;
    UseFirstLinesBlocks(lines);
    lines.Open(FileName);
    lines.SetEncodingName(EncodingName);
    lines.SetStartPosition(lines.LineStartPosition(n + 1));
    if (!lines.HasMore()) return;
    // 2. Both without trailing blanks and control characters, as the first-lines reader
    //    gives them.
    auto next = [&lines] {
        lines.ReadLine();
        QStringView line = lines.CurrentLineView();
        while (!line.isEmpty() && line.back().unicode() <= 0x20) line.chop(1);
        return line.toString();
    };
    SampleLine = next();
    if (lines.HasMore()) NextLine = next();
    // 3.
    const bool quoteSeen = NeedQuote && DetectQuote();
    if (NeedDelimiter) DetectDelimiter();
    if (NeedHeader && !(MultiLine && HasHeader)) {
        DetectHeader();
        if (DetectedHeader && NeedQuote && !quoteSeen) {
            HasHeader = true;
            DetectQuote();
        }
    }
    // 4.
    if (NeedColumnCount && !(MultiLine && ColumnCount != 0)) {
        Split(SampleLine, DetectedDelimiter, DetectedQuote);
        DetectedColumnCount = int(Fields.size());
    }
    // 5.
    TTxtReader reader;
    reader.SetFileName(FileName);
    reader.SetEncodingName(EncodingName);
    reader.SetStartRow(StartRow);
    reader.SetDelimiter(Delimiter);
    reader.SetQuoteChar(QuoteChar);
    reader.SetMultiLine(MultiLine);
    reader.HasHeader = HasHeader;
    reader.SetColumnCount(ColumnCount);
    reader.OpenFirst(1);
    Fields = reader.ColumnNames;
    reader.Close();
    ColumnCount = int(Fields.size());
}

// A line without any quote keeps the double quote: the first quoted value of a file may
// come long after the sample lines, and without a quote character it would be split at its
// delimiters and keep its quotes. Answers whether the line showed a quote.
bool TTxtReadParser::DetectQuote() {
    if (SampleLine.isEmpty()) return false;
    const QString& s = HasHeader && !NextLine.isEmpty() ? NextLine : SampleLine;
    Split(s, Delimiter, u'"');
    if (Fields.isEmpty()) return false;
    const QString& first = Fields.first();
    DetectedQuote = first.startsWith(u'\'') ? u'\'' : u'"';
    return first.startsWith(u'\'') || first.startsWith(u'"') || s.contains(u'"');
}

// Delimiter detection: the steps run in order, each possibly overriding the earlier ones;
// "fewer than two fields" looks at the latest split. A semicolon anywhere in the sample
// line makes ";" the delimiter.
void TTxtReadParser::DetectDelimiter() {
    if (SampleLine.isEmpty()) return;
    const QString& s = SampleLine;
    auto use = [&](char16_t d) {
        DetectedDelimiter = d;
        Split(s, d, QuoteChar);
    };
    auto few = [&] { return Fields.size() < 2; };
    if (Delimiter == u',' && s.contains(u',')) use(u',');
    if (Delimiter == u'|' && s.contains(u'|')) use(u'|');
    if (Delimiter == u'\t' && s.contains(u'\t')) use(u'\t');
    if (few() && s.contains(u'|')) use(u'|');
    if (few() && s.contains(u'#')) use(u'#');
    if (few() && s.contains(u'\t')) use(u'\t');
    if (s.contains(u';')) use(u';');
    if (few() && s.contains(u' ')) use(u' ');
    if (few()) use(u',');
}

void TTxtReadParser::DetectHeader() {
    DetectedHeader = false;
    if (SampleLine.isEmpty()) return;
    Split(SampleLine, DetectedDelimiter, DetectedQuote);
    for (const QString& field : Fields) {
        const QString value = Dequoted(Dequoted(field, u'\''), u'"').toUpper();
        if (value.endsWith(QLatin1String("ID")) || value.endsWith(QLatin1String("NAME")) ||
            value.endsWith(QLatin1String("SUM")) || value.endsWith(QLatin1String("COUNT")) ||
            (value.contains(QLatin1String("DATE")) && !value.contains(QLatin1String("ISODATE(")))) {
            DetectedHeader = true;
            return;
        }
    }
}
