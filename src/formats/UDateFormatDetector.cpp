#include "formats/UDateFormatDetector.h"

#include "formats/UDateFormatTable.h"

TDateFormatDetector::TDateFormatDetector() : FTable(TDateFormatTable::Instance()) {
    for (int i = 0; i < FTable.Count(); ++i)
        FFormats.Add(FTable.Row(i).Pattern, FTable.Row(i).Name);
}

TDateFormatDetector::~TDateFormatDetector() = default;

const QString& TDateFormatDetector::CannotDetect() {
    static const QString text = QStringLiteral("Cannot Detect");
    return text;
}

QString TDateFormatDetector::DetectValueFormat(const QString& value) const {
    const int row = DetectRow(value);
    return row < 0 ? CannotDetect() : FTable.Row(row).Name;
}

int TDateFormatDetector::DetectRow(QStringView value) const {
    // 1. Trim and upper-case (the patterns' letters are upper case; only ASCII letters
    //    can meet a letter of a pattern, so the others are kept as they are).
    const QStringView trimmed = DateText::Trimmed(value);
    FUpper.resize(trimmed.size());
    char16_t* out = reinterpret_cast<char16_t*>(FUpper.data());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        out[i] = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    }
    // 2. One level of double quotes, then of single quotes.
    QStringView v = DateText::Dequoted(FUpper, u'"', FDoubleQuoted);
    v = DateText::Dequoted(v, u'\'', FSingleQuoted);
    // 3. The first matching row wins. Rows that need a character the value lacks, or
    //    more characters than it has, cannot match and are passed over.
    TCharSet chars;
    for (QChar c : v) {
        const char16_t u = c.unicode();
        chars.Add(u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' ? u' ' : u);
    }
    for (int i = 0; i < FTable.Count(); ++i) {
        const TDateFormatRow& row = FTable.Row(i);
        if (v.size() < row.MinLength || !chars.Covers(row.Required)) continue;
        if (FMatch.Match(*row.Regex, v)) return i;
    }
    return -1;
}

int TDateFormatDetector::DetectRowByEveryPattern(QStringView prepared) const {
    for (int i = 0; i < FTable.Count(); ++i)
        if (FMatch.Match(*FTable.Row(i).Regex, prepared)) return i;
    return -1;
}
