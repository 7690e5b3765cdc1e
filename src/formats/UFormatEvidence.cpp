#include "formats/UFormatEvidence.h"

#include <QRegularExpression>

#include "formats/UDateFormatParser.h"

namespace {
// A sample value that counts: not empty and not a null text.
bool Counts(const QString& value) {
    const QString v = value.trimmed();
    return !v.isEmpty() && v.compare(QLatin1String("N/A"), Qt::CaseInsensitive) != 0 &&
           v.compare(QLatin1String("null"), Qt::CaseInsensitive) != 0 && v != QLatin1String("-");
}

// The numeric elements of a format, in order ("DD/MM/YYYY HH24:MI" gives DD, MM, YYYY,
// HH24, MI); empty when the format names its month (then day and month cannot be mixed
// up).
QStringList NumericElements(const QString& format) {
    static const QRegularExpression element(
        QStringLiteral("YYYY|YY|MON|MM|DD|HH24|HH12|HH|MI|SS|FF\\d*"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList elements;
    for (auto it = element.globalMatch(format); it.hasNext();) {
        const QString name = it.next().captured(0).toUpper();
        if (name == QLatin1String("MON")) return {};
        elements << name;
    }
    return elements;
}
}  // namespace

QString TFormatEvidence::Text() const {
    if (IsEmpty()) return QString();
    QString text = QString::number(Matched) + QStringLiteral(" of ") + QString::number(Sampled) +
                   QStringLiteral(" sample values match ") + Format;
    if (!Others.isEmpty())
        text += QStringLiteral("; also seen: ") + Others.join(QStringLiteral(", "));
    text += u'.';
    if (!Warning.isEmpty()) text += QStringLiteral(" Warning: ") + Warning;
    return text;
}

TFormatEvidence TFormatEvidence::OfDates(TDateFormatParser& parser, const TSampleRows& rows,
                                         int column, const QString& format) {
    TFormatEvidence evidence;
    evidence.Format = format;
    // 1. Each counting value: the format it is taken for.
    const QStringList elements = NumericElements(format);
    const qsizetype day = elements.indexOf(QStringLiteral("DD"));
    const qsizetype month = elements.indexOf(QStringLiteral("MM"));
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    // Only where the catalogue also has the format with day and month swapped can a value
    // be read either way ("YYYY-MM-DD" has no "YYYY-DD-MM" beside it).
    QString swapped = format;
    swapped.replace(QLatin1String("DD"), QLatin1String("\x01"), Qt::CaseInsensitive)
        .replace(QLatin1String("MM"), QLatin1String("DD"), Qt::CaseInsensitive)
        .replace(QLatin1String("\x01"), QLatin1String("MM"));
    bool undecided = day >= 0 && month >= 0 && swapped.compare(format, Qt::CaseInsensitive) != 0 &&
                     parser.Catalogue().contains(swapped, Qt::CaseInsensitive);
    for (const QStringList& row : rows) {
        if (column < 0 || column >= row.size() || !Counts(row.at(column))) continue;
        const QString& value = row.at(column);
        ++evidence.Sampled;
        const QString detected = parser.ToCatalogueFormat(parser.DetectFormat(value));
        if (detected == format) {
            ++evidence.Matched;
        } else if (!evidence.Others.contains(detected) &&
                   detected.toUpper() != QLatin1String("CANNOT DETECT")) {
            evidence.Others << detected;
        }
        // 2. Day and month are told apart by a value where one of them is above 12.
        if (!undecided) continue;
        QStringList numbers;
        for (auto it = digits.globalMatch(value); it.hasNext();) numbers << it.next().captured(0);
        if (numbers.size() != elements.size()) continue;
        if (numbers.at(day).toInt() > 12 || numbers.at(month).toInt() > 12) undecided = false;
    }
    if (undecided && evidence.Sampled > 0)
        evidence.Warning = QStringLiteral(
            "day and month cannot be told apart: every sample value has both at 12 or less.");
    return evidence;
}

TFormatEvidence TFormatEvidence::OfNumbers(const TSampleRows& rows, int column) {
    TFormatEvidence evidence;
    static const QRegularExpression thousandOrDecimal(QStringLiteral("^[+-]?\\d{1,3}[.,]\\d{3}$"));
    bool ambiguous = true;
    for (const QStringList& row : rows) {
        if (column < 0 || column >= row.size() || !Counts(row.at(column))) continue;
        ++evidence.Sampled;
        ++evidence.Matched;
        if (!thousandOrDecimal.match(row.at(column).trimmed()).hasMatch()) ambiguous = false;
    }
    evidence.Format = QStringLiteral("numbers");
    if (ambiguous && evidence.Sampled > 0)
        evidence.Warning = QStringLiteral(
            "the decimal separator is ambiguous: every sample value reads as a thousand with "
            "a group separator or as a number with three decimals (\"1,234\").");
    return evidence;
}
