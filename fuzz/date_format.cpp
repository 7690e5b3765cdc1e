// The date format parsers of every kind (the plain one, the DB2, PostgreSQL and SQLite
// kinds') on any value, in a format of the catalogue, a detection setting, a spreadsheet
// serial setting or a format text of the user's own, with an English and a German locale.
// Rules checked:
// - the row loop's PrepareValueView gives what PrepareValue gives (the same text, or both
//   refuse the value);
// - the SQLite kind sends only ISO texts of real dates and times;
// - detection agrees with trying every pattern in turn, and a value detected in a format of
//   the table is read by the SQLite kind in that format, unless its parts make no real date
//   or time, its month name names no month or its designator is none (detection judges the
//   shape; the ISODate row detects the wrapper only).
#include <QLocale>
#include <QRegularExpression>
#include <memory>

#include "base/UException.h"
#include "db/db2/UDB2DateFormatParser.h"
#include "db/postgres/UPostgresDateFormatParser.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "formats/UDateFormatDetector.h"
#include "formats/UDateFormatTable.h"
#include "formats/UDateLocaleTranslator.h"
#include "formats/UFormatRegex.h"
#include "fuzz/FuzzSupport.h"

namespace {
std::unique_ptr<TDateFormatParser> NewParser(int kind, const QLocale& locale) {
    switch (kind) {
        case 0:
            return std::make_unique<TDateFormatParser>(locale);
        case 1:
            return std::make_unique<TDB2DateFormatParser>(locale);
        case 2:
            return std::make_unique<TPostgresDateFormatParser>(locale);
        default:
            return std::make_unique<TSqliteDateFormatParser>(locale);
    }
}

// The parsers of each kind and locale, made once (making one costs more than what is
// tested here); a parser's caches only spare it work, so earlier values do not change its
// answers. Three sets, so that the ways of preparing never share a cache.
TDateFormatParser& Parser(int set, int kind, int locale) {
    static const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany)};
    static std::unique_ptr<TDateFormatParser> parsers[3][4][2];
    std::unique_ptr<TDateFormatParser>& parser = parsers[set][kind][locale];
    if (!parser) parser = NewParser(kind, locales[locale]);
    return *parser;
}

// The answer of PrepareValue or PrepareValueView: the text, or the refusal.
struct TPrepared {
    bool Refused = false;
    QString Text;
};

TPrepared Prepare(TDateFormatParser& parser, const QString& value, const QString& format,
                  bool view) {
    TPrepared result;
    try {
        if (view) {
            QString holder;
            result.Text = parser.PrepareValueView(value, format, holder).toString();
        } else {
            result.Text = parser.PrepareValue(value, format);
        }
    } catch (const Exception& e) {
        result.Refused = true;
        result.Text = e.Message();
    }
    return result;
}

// An ISO date, time or date and time of SQLite's date functions, of a real day and time.
bool IsIsoText(const QString& text) {
    static const QRegularExpression iso(
        QStringLiteral("^(?:([0-9]{4})-([0-9]{2})-([0-9]{2}))?( "
                       ")?(?:([0-9]{2}):([0-9]{2}):([0-9]{2})(?:\\.[0-9]{3})?)?$"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch()) return false;
    const bool date = m.capturedLength(1) > 0, time = m.capturedLength(5) > 0;
    // A date, a time, or both with one blank between them.
    if ((!date && !time) || m.capturedLength(4) != (date && time ? 1 : 0)) return false;
    if (date &&
        !QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid())
        return false;
    if (time &&
        (m.captured(5).toInt() > 23 || m.captured(6).toInt() > 59 || m.captured(7).toInt() > 59))
        return false;
    return true;
}

// Detection judges a value by its shape (the texts in the places of the format's pattern),
// reading by what they say. A value is detected in a format and then refused by it, rightly,
// when its month's place names no month in the locale or in English, its designator's
// place holds no designator (or follows an hour over 12), or the offset's digits follow the
// seconds without a sign and have minutes of their own ("08:30:000:0").
bool HasAPartReadingRefuses(int rowIndex, const QString& value, int locale) {
    static const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany)};
    static const TDateLocaleTranslator translators[] = {TDateLocaleTranslator(locales[0]),
                                                        TDateLocaleTranslator(locales[1])};
    const TDateLocaleTranslator& translator = translators[locale];
    const TDateFormatRow& row = TDateFormatTable::Instance().Row(rowIndex);
    // The value as detection matches it: trimmed, outer quotes taken off.
    QString buffer1, buffer2;
    QStringView v = DateText::Trimmed(value);
    v = DateText::Dequoted(v, u'"', buffer1);
    v = DateText::Dequoted(v, u'\'', buffer2);
    TRegexMatch match;
    if (!match.Match(*row.Regex, v)) return false;
    int hour = 0, secondEnd = -1;
    for (int group = 1; group <= match.GroupCount(); ++group) {
        const QStringView text = match.Captured(group);
        const TDateGroupRole role = row.Roles[size_t(group - 1)];
        if (role == TDateGroupRole::MonthName && translator.MonthOf(text) == 0) return true;
        if (role == TDateGroupRole::Hour) hour = text.toInt();
        if (role == TDateGroupRole::Second) secondEnd = int(match.CapturedEnd(group));
        if (group == row.OffsetHourGroup && match.IsSet(group) &&
            match.CapturedStart(group) == secondEnd && row.OffsetMinuteGroup &&
            match.IsSet(row.OffsetMinuteGroup))
            return true;
        if (group == row.AmPmGroup) {
            const QStringView designator = DateText::Trimmed(text);
            bool known = designator.isEmpty();
            for (const char* word : {"AM", "PM", "A.M.", "P.M."})
                known = known || designator.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
            for (const QString& local : translator.AmPm())
                known = known || (!local.isEmpty() && designator == local);
            if (!known || (!designator.isEmpty() && hour > 12)) return true;
        }
    }
    return false;
}

// Detection judges digits by their places, reading by their values: a value of a format's
// shape whose parts make no day or time ("202400" as yyyymm, "31/02/2024") is detected in
// that format and then refused by it, rightly, as is a spreadsheet number outside the days
// a date can have. Reading it by its shape alone says so.
bool IsNoRealDate(const QString& format, const QString& value, int locale) {
    try {
        Parser(2, 0, locale).ParseDateTime(value, format);
    } catch (const Exception& e) {
        return e.Message().startsWith(QLatin1String("Invalid argument to")) ||
               e.Message().endsWith(QLatin1String("is not a valid date and time"));
    }
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInit(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    const int locale = data.ConsumeIntegralInRange(0, 1);
    const int kind = data.ConsumeIntegralInRange(0, 3);
    TDateFormatParser* parser = &Parser(0, kind, locale);
    const TDateFormatTable& table = TDateFormatTable::Instance();

    // 1. The format: a catalogue name, a table row's format name, a setting, or a text.
    QString format;
    switch (data.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const QStringList& catalogue = parser->Catalogue();
            format = catalogue.at(data.ConsumeIntegralInRange<int>(0, int(catalogue.size()) - 1));
            break;
        }
        case 1:
            format = table.Row(data.ConsumeIntegralInRange(0, table.Count() - 1)).Name;
            break;
        case 2:
            format = FuzzPick(
                data,
                {"Auto Detect", "Detect Per Record", "Excel Date", "Excel Time", "Excel DateTime"},
                8);
            break;
        default:
            format = FuzzText(data, 40);
            break;
    }
    const std::string rest = data.ConsumeRemainingBytesAsString();
    const QString value = QString::fromUtf8(rest.data(), qsizetype(rest.size()));

    // 2. The direct path against PrepareValue, each on a parser of its own.
    const TPrepared direct = Prepare(*parser, value, format, true);
    const TPrepared plain = Prepare(Parser(1, kind, locale), value, format, false);
    FuzzCheck(direct.Refused == plain.Refused && (direct.Refused || direct.Text == plain.Text),
              "PrepareValueView and PrepareValue differ",
              QStringLiteral("kind %1 format ").arg(kind) + FuzzShow(format) +
                  QStringLiteral(" value ") + FuzzShow(value) + QStringLiteral("\nview  ") +
                  FuzzShow(direct.Text) + (direct.Refused ? " (refused)" : "") +
                  QStringLiteral("\nvalue ") + FuzzShow(plain.Text) +
                  (plain.Refused ? " (refused)" : ""));

    // 3. What the SQLite kind sends.
    if (kind == 3 && !plain.Refused && !value.isEmpty())
        FuzzCheck(IsIsoText(plain.Text), "the SQLite kind sends no ISO date",
                  QStringLiteral("format ") + FuzzShow(format) + QStringLiteral(" value ") +
                      FuzzShow(value) + QStringLiteral(" sent ") + FuzzShow(plain.Text));

    // 4. The other entry points, for what the sanitizers see.
    try {
        parser->ParseDateTime(value, format);
    } catch (const Exception&) {
    }
    parser->ToSqlFormat(format);
    parser->DetectColumnFormat({{value}}, 0);

    // 5. Detection.
    static const TDateFormatDetector detector;
    const int row = detector.DetectRow(value);
    QString upper = DateText::Trimmed(value).toString();
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    QString buffer1, buffer2;
    QStringView prepared = DateText::Dequoted(upper, u'"', buffer1);
    prepared = DateText::Dequoted(prepared, u'\'', buffer2);
    if (!prepared.startsWith(u'"') && !prepared.startsWith(u'\'') &&
        DateText::Trimmed(prepared) == prepared)
        FuzzCheck(detector.DetectRow(prepared) == detector.DetectRowByEveryPattern(prepared),
                  "detection differs from trying every pattern", FuzzShow(value));
    // (The ISODate row takes any value that begins with the wrapper's name: what it holds is
    // judged when it is read.)
    if (row >= 0 && !table.Row(row).Name.contains(QLatin1String("ISODate"))) {
        const TPrepared read = Prepare(Parser(2, 3, locale), value, table.Row(row).Name, false);
        FuzzCheck(!read.Refused || IsNoRealDate(table.Row(row).Name, value, locale) ||
                      HasAPartReadingRefuses(row, value, locale),
                  "a value detected in a format is not read in it",
                  QStringLiteral("format ") + FuzzShow(table.Row(row).Name) +
                      QStringLiteral(" value ") + FuzzShow(value) + QStringLiteral(": ") +
                      read.Text);
    }
    return 0;
}
