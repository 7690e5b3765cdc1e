// The number notations on any value: detection, conversion in every notation for SQL text
// and for parameters, with the decimal separators a system may have, and Boolean values.
// Rules checked: detection always names a notation; a converted value is a plain number
// (what SQL reads as one: no field text ever becomes SQL); it holds the value's own digits
// in their order (no value is read as another number), a hexadecimal value its value;
// a plain number is taken by the plain notations as the same number.
#include "base/UException.h"
#include "formats/UDateFormatTable.h"
#include "formats/UNumberFormatParser.h"
#include "fuzz/FuzzSupport.h"

namespace {
QString DigitsOf(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits;
}

// The digits of a number text without its leading zeros ("" for zero).
QString Significant(const QString& digits) {
    qsizetype i = 0;
    while (i < digits.size() && digits.at(i) == u'0') ++i;
    return digits.mid(i);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInit(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    static const char16_t separators[] = {u'.', u',', u' ', u'\u066B'};
    const QChar separator = data.PickValueInArray(separators);
    const std::string rest = data.ConsumeRemainingBytesAsString();
    const QString value = QString::fromUtf8(rest.data(), qsizetype(rest.size()));
    const TNumberFormatParser parser(separator);

    const TNumberFormat detected = parser.DetectNumberFormat(value);
    FuzzCheck(detected > nfUndefined && detected <= nfNormal, "detection answers no notation",
              FuzzShow(value));

    bool flag = false;
    TNumberFormatParser::ReadBoolean(value, flag);

    for (int f = nfUndefined; f <= nfNormal; ++f) {
        const auto format = TNumberFormat(f);
        for (const bool sql : {true, false}) {
            QString result;
            try {
                result = parser.ConvertNumber(value, format, sql);
            } catch (const Exception&) {
                continue;
            }
            const QString what = NumberFormatName(format) + (sql ? " SQL " : " DB ") +
                                 FuzzShow(value) + QStringLiteral(" -> ") + FuzzShow(result);
            // A parameter text writes the system's decimal separator.
            QString plain = result;
            if (!sql && separator != u' ' && separator != u'.') plain.replace(separator, u'.');
            FuzzCheck(TNumberFormatParser::IsSqlNumber(plain), "a converted value is no number",
                      what);
            if (format == nfBoolean) continue;
            if (format == nfHex) {
                // The value's hexadecimal digits (without its quotes and blanks), read here
                // as one number.
                QString digits;
                for (QChar c : value)
                    if (c.unicode() > u' ' && c != u'\'' && c != u'"') digits += c;
                bool ok = false;
                const quint64 expected = digits.toULongLong(&ok, 16);
                FuzzCheck(ok && result.toULongLong() == expected,
                          "a hexadecimal value converts to another number", what);
                continue;
            }
            FuzzCheck(Significant(DigitsOf(result)) == Significant(DigitsOf(value)),
                      "a converted value has other digits", what);
        }
    }

    // A plain number (digits, sign, point, exponent) is the same number in the plain
    // notations.
    const QString trimmed = DateText::Trimmed(value).toString();
    if (TNumberFormatParser::IsSqlNumber(trimmed)) {
        for (const TNumberFormat format : {nfNormal, nfUndefined, nfDollar}) {
            QString result;
            try {
                result = parser.ConvertNumber(value, format, true);
            } catch (const Exception& e) {
                FuzzFail("a plain number is refused",
                         NumberFormatName(format) + u' ' + FuzzShow(value) + u' ' + e.Message());
            }
            FuzzCheck(result.toDouble() == trimmed.toDouble(), "a plain number changes",
                      NumberFormatName(format) + u' ' + FuzzShow(value) + QStringLiteral(" -> ") +
                          FuzzShow(result));
        }
    }
    return 0;
}
