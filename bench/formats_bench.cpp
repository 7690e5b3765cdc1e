// Per-value cost of the value formats' hot paths, side by side with the C library on the
// same values: date preparation and parsing against strptime, number conversion against
// strtod. Prints nanoseconds per value and the ratio to the C library.
//
//   formats_bench [values]      (default 200000 values per case)

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "db/db2/UDB2DateFormatParser.h"
#include "formats/UDateFormatDetector.h"
#include "formats/UDateFormatParser.h"
#include "formats/UNumberFormatParser.h"

namespace {

using Clock = std::chrono::steady_clock;

// Best of five runs over all values, in nanoseconds per value.
double NsPerValue(size_t count, const std::function<size_t()>& run, size_t& sink) {
    // Starts at 1e300 so the first run always replaces it; the result is the lowest nanoseconds
    // per value of the five runs.
    double best = 1e300;
    for (int rep = 0; rep < 5; ++rep) {
        const auto start = Clock::now();
        // Every run's result is added to sink, which main prints as the checksum, so the work has
        // an effect that shows.
        sink += run();
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        best = std::min(best, ns / double(count));
    }
    return best;
}

// Holds each value twice at the same index: as a QString for the library's parsers and as bytes
// for the C functions.
struct TValues {
    QStringList Texts;
    std::vector<std::string> Bytes;
    void Add(const QString& text) {
        Texts << text;
        Bytes.push_back(text.toStdString());
    }
};

// Linear congruential step that returns bits 8 to 31 of the new seed, so the range is 0 to
// 16777215. Fixed seeds make every value set the same from run to run.
unsigned Next(unsigned& seed) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xffffff;
}

TValues MakeDates(size_t n, const char* shape) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    TValues v;
    unsigned seed = 7;
    char buf[64];
    for (size_t i = 0; i < n; ++i) {
        // Years run from 1990 to 2024, and days stop at 28 so every month's dates are valid.
        const unsigned y = 1990 + Next(seed) % 35, m = 1 + Next(seed) % 12, d = 1 + Next(seed) % 28;
        const unsigned hh = Next(seed) % 24, mi = Next(seed) % 60, ss = Next(seed) % 60;
        const std::string s(shape);
        // For example y=2001, m=3, d=5, 14:07:09 gives "2001-03-05 14:07:09" for plain and
        // "05.03.2001 14:07:09" for dotted. Any other shape falls to the last branch, a bare
        // number from 30000 to 49999, which draws one more value from the seed.
        if (s == "plain")
            snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", y, m, d, hh, mi, ss);
        else if (s == "iso")
            snprintf(buf, sizeof buf, "%04u-%02u-%02uT%02u:%02u:%02u+02:00", y, m, d, hh, mi, ss);
        else if (s == "dotted")
            snprintf(buf, sizeof buf, "%02u.%02u.%04u %02u:%02u:%02u", d, m, y, hh, mi, ss);
        else if (s == "slashed")
            snprintf(buf, sizeof buf, "%04u/%02u/%02u %02u:%02u:%02u", y, m, d, hh, mi, ss);
        else if (s == "weblog")
            snprintf(buf, sizeof buf, "%02u/%s/%04u:%02u:%02u:%02u -0700", d, months[m - 1], y, hh,
                     mi, ss);
        else  // excel
            snprintf(buf, sizeof buf, "%u", 30000 + Next(seed) % 20000);
        v.Add(QString::fromLatin1(buf));
    }
    return v;
}

// With comma set, whole=123456 and cents=78 give "123.456,78"; without it they give "123456.78". A
// whole below 1000 gives a form like "0.456,78".
TValues MakeNumbers(size_t n, bool comma) {
    TValues v;
    unsigned seed = 11;
    char buf[64];
    for (size_t i = 0; i < n; ++i) {
        const unsigned whole = Next(seed) % 1000000, cents = Next(seed) % 100;
        if (comma)
            snprintf(buf, sizeof buf, "%u.%03u,%02u", whole / 1000, whole % 1000, cents);
        else
            snprintf(buf, sizeof buf, "%u.%02u", whole, cents);
        v.Add(QString::fromLatin1(buf));
    }
    return v;
}

// Counts successful parses and adds the last parsed day of month, so the result depends on what
// was parsed. The same tm is reused for every value.
size_t Strptime(const TValues& v, const char* format) {
    size_t ok = 0;
    struct tm tm {};
    for (const std::string& s : v.Bytes) ok += strptime(s.c_str(), format, &tm) != nullptr;
    return ok + size_t(tm.tm_mday);
}

// Only the sum's lowest bit is returned, enough to feed the checksum.
size_t Strtod(const TValues& v) {
    double sum = 0;
    char* end = nullptr;
    for (const std::string& s : v.Bytes) sum += strtod(s.c_str(), &end);
    return size_t(sum) & 1;
}

// The ratio is ours over the C library's, so a value below 1 means the library path was faster.
void Row(const char* what, double ours, const char* theirsName, double theirs) {
    printf("%-52s %8.1f ns   %-10s %8.1f ns   ratio %5.2f\n", what, ours, theirsName, theirs,
           ours / theirs);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const size_t n = argc > 1 ? size_t(std::atol(argv[1])) : 200000;
    size_t sink = 0;
    // The DB2 parser prepares values from a setting; the plain parser parses with the catalogue
    // name that the setting maps to.
    TDB2DateFormatParser db2{QLocale(QStringLiteral("en_US"))};
    TDateFormatParser plain{QLocale(QStringLiteral("en_US"))};
    TDateFormatDetector detector;
    printf("values per case: %zu (best of 5)\n", n);

    struct TDateCase {
        const char* Shape;
        const char* Setting;
        const char* Strptime;
    } const dateCases[] = {
        {"plain", "YYYY-MM-DD HH24:MI:SS", "%Y-%m-%d %H:%M:%S"},
        {"iso", "YYYY-MM-DDTHH24:MI:SSTZR", "%Y-%m-%dT%H:%M:%S%z"},
        {"weblog", "DD/MON/YYYY:HH24:MI:SS TZR", "%d/%b/%Y:%H:%M:%S %z"},
        {"excel", "EXCEL DATE", nullptr},  // a day count: compared with strtod
    };
    for (const TDateCase& c : dateCases) {
        const TValues values = MakeDates(n, c.Shape);
        const QString setting = QString::fromLatin1(c.Setting);
        const char* theirsName = c.Strptime ? "strptime" : "strtod";
        // The day-count case has no strptime format, so a null Strptime makes strtod its baseline.
        const double theirs = NsPerValue(
            n, [&] { return c.Strptime ? Strptime(values, c.Strptime) : Strtod(values); }, sink);
        const double prepare = NsPerValue(
            n,
            [&] {
                size_t len = 0;
                for (const QString& s : values.Texts) len += db2.PrepareValue(s, setting).size();
                return len;
            },
            sink);
        // The row loop's path: the value itself, or a text written into one reused holder.
        QString holder;
        const double view = NsPerValue(
            n,
            [&] {
                size_t len = 0;
                for (const QString& s : values.Texts)
                    len += db2.PrepareValueView(s, setting, holder).size();
                return len;
            },
            sink);
        // The same format name is used for parsing and in the printed row label.
        const QString formatName = db2.CatalogueNames().Value(setting);
        const double parse = NsPerValue(
            n,
            [&] {
                size_t ok = 0;
                for (const QString& s : values.Texts)
                    ok += plain.ParseDateTime(s, formatName).isValid();
                return ok;
            },
            sink);
        Row(qPrintable(QStringLiteral("date PrepareValue ") + setting), prepare, theirsName,
            theirs);
        Row(qPrintable(QStringLiteral("date PrepareValueView ") + setting), view, theirsName,
            theirs);
        Row(qPrintable(QStringLiteral("date ParseDateTime ") + formatName), parse, theirsName,
            theirs);
    }
    {
        // Rows with three date columns, each with its own format and values written in it:
        // the settings alternate from value to value.
        const TValues shapes[3] = {MakeDates(n, "plain"), MakeDates(n, "dotted"),
                                   MakeDates(n, "slashed")};
        TValues values;
        // Value i comes from shape i % 3, giving plain, dotted, slashed, plain, and so on. At 497,
        // k cycles 0, 1, 2 in step, so each value is prepared with its own column's setting.
        for (size_t i = 0; i < n; ++i) values.Add(shapes[i % 3].Texts.at(qsizetype(i)));
        const QString settings[3] = {QStringLiteral("YYYY-MM-DD HH24:MI:SS"),
                                     QStringLiteral("DD.MM.YYYY HH24:MI:SS"),
                                     QStringLiteral("yyyy/mm/dd hh24:mi:ss")};
        // The baseline parses every value with the plain format only.
        const double theirs = NsPerValue(
            n, [&] { return Strptime(values, "%Y-%m-%d %H:%M:%S"); }, sink);
        const double prepare = NsPerValue(
            n,
            [&] {
                size_t len = 0;
                int k = 0;
                for (const QString& s : values.Texts) {
                    len += db2.PrepareValue(s, settings[k]).size();
                    k = k == 2 ? 0 : k + 1;
                }
                return len;
            },
            sink);
        Row("date PrepareValue, three columns' formats in turn", prepare, "strptime", theirs);
    }
    {
        // Detection per record (only where the user asks for it): a late row of the table.
        const TValues values = MakeDates(n, "iso");
        const double theirs = NsPerValue(
            n, [&] { return Strptime(values, "%Y-%m-%dT%H:%M:%S%z"); }, sink);
        const double detect = NsPerValue(
            n,
            [&] {
                size_t rows = 0;
                // DetectRow's result for each value is summed into the checksum.
                for (const QString& s : values.Texts) rows += size_t(detector.DetectRow(s));
                return rows;
            },
            sink);
        Row("date DetectValueFormat (row 67 of 88)", detect, "strptime", theirs);
    }

    // Each number shape gets one strtod baseline, shared by every locale and mode row below.
    for (bool comma : {false, true}) {
        const TValues values = MakeNumbers(n, comma);
        const double theirs = NsPerValue(
            n, [&] { return Strtod(values); }, sink);
        for (const char* locale : {"en_US", "de_DE"}) {
            TNumberFormatParser parser{QLocale(QString::fromLatin1(locale))};
            // The format is detected once, from the first value, and reused for every conversion
            // in both the SQL and the non-SQL mode.
            const TNumberFormat format = parser.DetectNumberFormat(values.Texts.first());
            for (bool sql : {true, false}) {
                const double ours = NsPerValue(
                    n,
                    [&] {
                        size_t len = 0;
                        for (const QString& s : values.Texts)
                            len += parser.ConvertNumber(s, format, sql).size();
                        return len;
                    },
                    sink);
                const QString what =
                    QStringLiteral("number ConvertNumber %1 %2 %3 (%4)")
                        .arg(sql ? QStringLiteral("SQL") : QStringLiteral("DB"),
                             NumberFormatName(format), QString::fromLatin1(locale),
                             comma ? QStringLiteral("1.234,56") : QStringLiteral("1234.56"));
                Row(qPrintable(what), ours, "strtod", theirs);
            }
        }
        // Detection is timed with an en_US parser for both number shapes.
        TNumberFormatParser parser{QLocale(QStringLiteral("en_US"))};
        const double detect = NsPerValue(
            n,
            [&] {
                size_t sum = 0;
                for (const QString& s : values.Texts) sum += size_t(parser.DetectNumberFormat(s));
                return sum;
            },
            sink);
        Row(comma ? "number DetectNumberFormat (1.234,56)" : "number DetectNumberFormat (1234.56)",
            detect, "strtod", theirs);
    }
    // Printing sink uses every run's result.
    printf("(checksum %zu)\n", sink);
    return 0;
}
