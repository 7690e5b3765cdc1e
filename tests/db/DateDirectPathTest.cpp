// The row loop's direct date path (PrepareValueView: values that go as they stand, and
// SQLite's digit reader) against the general one (PrepareValue) for every format of the
// catalogue and values written in each of them, with the variations that trip readers up.
#include <gtest/gtest.h>

#include <QLocale>
#include <memory>

#include "base/UException.h"
#include "db/db2/UDB2DateFormatParser.h"
#include "db/postgres/UPostgresDateFormatParser.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "formats/UDateDigitReader.h"
#include "formats/UDateFormatTable.h"

namespace {

struct TStamp {
    int Year, Month, Day, Hour, Minute, Second;
    const char* Fraction;  // digits
};

QString Num(int value, int width, bool padded) {
    return padded ? QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'))
                  : QString::number(value);
}

// A value in the shape a table format name describes ("dd/mm/yyyy hh24:mi:ss",
// "mon dd yyyy hh:miAM", ...), fields zero-padded or not, month names and designators in
// the locale's language.
QString Render(const QString& format, const TStamp& s, bool padded, const QLocale& locale) {
    if (format == QLatin1String("ISODate"))
        return QStringLiteral("ISODate(\"") +
               Render(QStringLiteral("yyyy-mm-ddThh24:mi:ss.fffZ"), s, true, locale) +
               QStringLiteral("\")");
    if (format == QLatin1String("Excel Date")) return QStringLiteral("41234");
    if (format == QLatin1String("Excel Time")) return QStringLiteral("0.25");
    if (format == QLatin1String("Excel DateTime")) return QStringLiteral("41234.75");
    QString out;
    const QString fraction = QString::fromLatin1(s.Fraction);
    for (qsizetype i = 0; i < format.size();) {
        const QStringView rest = QStringView(format).mid(i);
        auto take = [&](const char16_t* token) {
            const QStringView t(token);
            if (!rest.startsWith(t)) return false;
            i += t.size();
            return true;
        };
        if (take(u"yyyy"))
            out += Num(s.Year, 4, true);
        else if (take(u"yy"))
            out += Num(s.Year % 100, 2, true);
        else if (take(u"mon"))
            out += locale.monthName((s.Month + 11) % 12 + 1, QLocale::ShortFormat);
        else if (take(u"mm"))
            out += Num(s.Month, 2, padded);
        else if (take(u"mi"))
            out += Num(s.Minute, 2, padded);
        else if (take(u"dd"))
            out += Num(s.Day, 2, padded);
        else if (take(u"dy"))
            out += QLatin1String("Sun");
        else if (take(u"hh24"))
            out += Num(s.Hour, 2, padded);
        else if (take(u"hh"))
            out += Num(s.Hour % 12 == 0 ? 12 : s.Hour % 12, 2, padded);
        else if (take(u"ss"))
            out += Num(s.Second, 2, padded);
        else if (take(u"AM"))
            out += s.Hour < 12 ? locale.amText() : locale.pmText();
        else if (take(u"TZR"))
            out += QLatin1String("+02:00");
        else if (rest.startsWith(u'f')) {
            qsizetype run = 0;
            while (run < rest.size() && rest[run] == u'f') ++run;
            out += fraction.left(run).leftJustified(run, u'0');
            i += run;
        } else {
            out += format.at(i++);
        }
    }
    return out;
}

const TStamp Stamps[] = {
    {2014, 3, 9, 7, 5, 4, "123456789"}, {2016, 2, 29, 23, 59, 59, "5"},
    {1999, 12, 31, 12, 0, 0, "000000"}, {1900, 1, 1, 0, 0, 0, "0"},
    {2015, 2, 29, 10, 10, 10, "1"},     {2014, 4, 31, 24, 0, 0, "12"},
    {2014, 13, 1, 1, 60, 1, "999"},     {2014, 0, 0, 0, 0, 0, "0001"},
    {2007, 1, 2, 3, 4, 5, "0000001"},   {2020, 11, 30, 12, 30, 59, "98765"},
};

// A format's own values for a few moments (also invalid ones), with one-digit fields,
// blanks around and inside, quotes and stray characters.
QStringList OwnValues(const QString& format, const QLocale& locale) {
    QStringList values;
    for (const TStamp& s : Stamps) {
        values << Render(format, s, false, locale);
        const QString v = Render(format, s, true, locale);
        values << v << QStringLiteral("  ") + v + QStringLiteral("\t")
               << QStringLiteral("\"") + v + QStringLiteral("\"")
               << QStringLiteral("'") + v + QStringLiteral("'")
               << QString(v).replace(u' ', QStringLiteral("  ")) << QString(v).replace(u' ', u'\t')
               << QString(v).remove(u' ') << v + QStringLiteral("\n")
               << QStringLiteral("\"") + v + QStringLiteral("\n\"") << v + u'x' << u'0' + v;
    }
    return values;
}

// Values of every other format, and texts of other shapes.
QStringList OtherValues(const TDateFormatTable& table, const QLocale& locale) {
    QStringList values;
    for (int r = 0; r < table.Count(); ++r)
        for (bool padded : {true, false})
            values << Render(table.Row(r).Name, Stamps[0], padded, locale);
    values << QString() << QStringLiteral(" ") << QStringLiteral("-") << QStringLiteral("abc")
           << QStringLiteral("20140102") << QStringLiteral("19991231") << QStringLiteral("30991231")
           << QStringLiteral("201401021230") << QStringLiteral("2014010212304")
           << QStringLiteral("|5/03/2014") << QStringLiteral("3/|5/2014") << QStringLiteral("1/2/3")
           << QStringLiteral("2014-1-2 3:4:5") << QStringLiteral("2014-01-02 03:04:05.1234567")
           << QStringLiteral("0000-01-01") << QStringLiteral("2014-01-02 24:00:00")
           << QStringLiteral("2014-01-02T03:04:05Z") << QStringLiteral("2014-01-02 03:04:05 +02:00")
           << QStringLiteral("02.03.2014.") << QStringLiteral("2014-01-02 \x0b 03:04:05")
           << QStringLiteral("2014-01-02\x01") << QStringLiteral("\x01 2014-01-02")
           << QStringLiteral("2014-01-0\u0662") << QStringLiteral("\uff112014-01-02")
           << QStringLiteral("2014.01.02 03:04:05.678") << QStringLiteral("2014x01x02 03:04:05.678")
           << QStringLiteral("12/31/14 11:59 PM");
    return values;
}

// PrepareValue's text, or its error.
QString General(TDateFormatParser& parser, const QString& value, const QString& setting) {
    try {
        return parser.PrepareValue(value, setting);
    } catch (const std::exception& e) {
        return QStringLiteral("error: ") + ExceptionMessage(e);
    }
}

QString Direct(TDateFormatParser& parser, const QString& value, const QString& setting,
               QString& holder) {
    try {
        return parser.PrepareValueView(value, setting, holder).toString();
    } catch (const std::exception& e) {
        return QStringLiteral("error: ") + ExceptionMessage(e);
    }
}

// Every catalogue format (and detection, and format names as settings) with its own
// values and the others: the direct path gives the general path's text or error.
template <class TParser>
void ExpectSameAsGeneral(const char* localeName) {
    SCOPED_TRACE(localeName);
    const QLocale locale{QString::fromLatin1(localeName)};
    TParser general(locale), direct(locale);
    const TDateFormatTable& table = TDateFormatTable::Instance();
    QStringList settings = general.Catalogue();
    settings << QStringLiteral("Detect Per Record") << QStringLiteral("yyyy-mm-dd")
             << QStringLiteral("dd.mm.yyyy hh24:mi:ss") << QStringLiteral("HH24:MI");
    const QStringList others = OtherValues(table, locale);
    QString holder;
    for (const QString& setting : settings) {
        const int at = general.CatalogueNames().IndexOfName(setting);
        const QString format = at >= 0 ? general.CatalogueNames().ValueFromIndex(at) : setting;
        QStringList values =
            table.IndexOfName(format) >= 0 ? OwnValues(format, locale) : QStringList();
        values << others;
        for (const QString& value : values) {
            const QString expected = General(general, value, setting);
            const QString got = Direct(direct, value, setting, holder);
            ASSERT_EQ(got, expected) << qPrintable(setting + QStringLiteral(" | ") + value);
        }
    }
}

TEST(DateDirectPath, SqliteGivesWhatTheGeneralPathGivesForEveryFormat) {
    for (const char* locale : {"en_US", "de_DE"})
        ExpectSameAsGeneral<TSqliteDateFormatParser>(locale);
}

TEST(DateDirectPath, DB2AndPostgresGiveWhatTheGeneralPathGivesForEveryFormat) {
    // Local month names and designators are translated for these kinds.
    for (const char* locale : {"en_US", "de_DE", "zh_CN"}) {
        ExpectSameAsGeneral<TDB2DateFormatParser>(locale);
        ExpectSameAsGeneral<TPostgresDateFormatParser>(locale);
    }
}

// Whether the row loop's path refuses a value (the row is rejected before it is sent).
bool Refused(TDateFormatParser& parser, const QString& value, const QString& setting) {
    QString holder;
    return Direct(parser, value, setting, holder).startsWith(QLatin1String("error: "));
}

// Every kind refuses the same values before sending them: a value is taken only when the
// whole of it is a date or time of its format, whatever reads it afterwards (SQLite here,
// the servers' conversion functions, which read the part they know and drop the rest).
TEST(DateDirectPath, EveryKindRefusesTheSameValues) {
    for (const char* localeName : {"en_US", "de_DE"}) {
        SCOPED_TRACE(localeName);
        const QLocale locale{QString::fromLatin1(localeName)};
        TSqliteDateFormatParser sqlite(locale);
        TDB2DateFormatParser db2(locale);
        TPostgresDateFormatParser pg(locale);
        const TDateFormatTable& table = TDateFormatTable::Instance();
        QStringList settings = sqlite.Catalogue();
        settings << QStringLiteral("Detect Per Record") << QString() << QStringLiteral("yyyy-mm-dd")
                 << QStringLiteral("DD.MM.YYYY HH24") << QStringLiteral("HH24:MI")
                 << QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF10");
        QStringList others = OtherValues(table, locale);
        others << QStringLiteral("2014-01-02 03:04:05.1234567891") << QStringLiteral("02.01.2014 10")
               << QStringLiteral("02.01.2014 10:30") << QStringLiteral("02 Foo 2014")
               << QStringLiteral("10:20:30 XY") << QStringLiteral("today");
        for (const QString& setting : settings) {
            const int at = sqlite.CatalogueNames().IndexOfName(setting);
            const QString format = at >= 0 ? sqlite.CatalogueNames().ValueFromIndex(at) : setting;
            QStringList values =
                table.IndexOfName(format) >= 0 ? OwnValues(format, locale) : QStringList();
            values << others;
            for (const QString& value : values) {
                if (value.isEmpty()) continue;  // empty is null, before any format
                const bool refused = Refused(sqlite, value, setting);
                ASSERT_EQ(Refused(db2, value, setting), refused)
                    << qPrintable(QStringLiteral("DB2 ") + setting + QStringLiteral(" | ") + value);
                ASSERT_EQ(Refused(pg, value, setting), refused)
                    << qPrintable(QStringLiteral("PostgreSQL ") + setting + QStringLiteral(" | ") +
                                  value);
            }
        }
    }
}

// The digit reader takes the usual fixed-shape formats (otherwise the direct path would
// quietly never be used) and leaves the ones it cannot read exactly to the general path.
TEST(DateDirectPath, DigitReaderTakesFixedShapesOnly) {
    const TDateFormatTable& table = TDateFormatTable::Instance();
    auto usable = [&](const char16_t* name) {
        return TDateDigitReader(table.Row(table.IndexOfName(QStringView(name)))).IsUsable();
    };
    for (const char16_t* name :
         {u"yyyy-mm-dd", u"dd/mm/yyyy hh24:mi:ss", u"mm/dd/yyyy", u"yyyymmdd", u"hh24:mi:ss",
          u"yyyy-mm-dd hh24:mi:ss.ffffff", u"yyyy-mm-ddThh24:mi:ssZ", u"dd.mm.yy",
          u"yyyy-mm-dd hh24:mi:ss.f", u"yyyy-mm-dd hh24:mi:ss.ff"})
        EXPECT_TRUE(usable(name)) << QString::fromUtf16(name).toStdString();
    for (const char16_t* name :
         {u"yyyymmddhh24miss", u"dd mon yyyy", u"mm/dd/yyyy hh:mi:ss AM", u"ISODate",
          u"yyyy.mm.dd hh24:mi:ss.fff", u"yyyy-mm-dd hh24:mi:ssTZR", u"dy, dd mon yyyy",
          u"Excel Date", u"yyyy-mm-dd hh24:mi:ss UTC"})
        EXPECT_FALSE(usable(name)) << QString::fromUtf16(name).toStdString();
}

}  // namespace
