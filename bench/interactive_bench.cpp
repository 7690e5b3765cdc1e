// What the user waits for before a page shows, on small and large data: the cost must not
// grow with the data. Prints three ratios with their goals:
//
//   1. preview   the text source pages' first view (the first 100 lines of the preview,
//                the detection of delimiter, quote, header and column count, and the
//                sample rows of the source grid) on a large file against a small one of the
//                same shape (goal: large / small <= 1.5);
//   2. query     the query window's first screen (the run of "select * from TABLE" and its
//                first 100 rows read) on a 1,000,000-row table against a 1,000-row one,
//                per destination kind (goal <= 1.5); the rows are counted after the first
//                screen, and how long the count takes is shown apart;
//   3. count     the line count of the large file (the record count for progress, in this
//                process, through the line-count cache) against a "wc -l" process on the
//                same file, page cache warm (goal: time of wc / ours >= 0.9).
//
//   interactive_bench DIR [--port PORT] [--parts preview,query,count] [--big-mb 2048]
//                         [--small-mb 2] [--runs 5] [--big-rows 1000000] [--small-rows 1000]
//
// DIR holds the generated files (made once, reused while their size fits; delete them
// afterwards). The query part needs a PostgreSQL server on 127.0.0.1:PORT with the test
// fixture's database, role and compatibility schema (tests/fixtures/pg_fixture.sh);
// bench/run_all.sh's case "interactive" starts one.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/UModuleInit.h"
#include "bench/BenchServer.h"
#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlRunner.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "session/UTxtSourceOptions.h"
#include "text/UFileLineCountCache.h"
#include "text/UTxtFileLineCounter.h"
#include "text/UTxtReadParser.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

[[noreturn]] void Fail(const QString& text) {
    std::fprintf(stderr, "interactive_bench: %s\n", qPrintable(text));
    std::exit(1);
}

const char* Met(bool ok) {
    return ok ? "yes" : "NO";
}

// 1. The text files: a header and rows of eight columns (numbers, dates, names, notes with
//    quoted delimiters), the same rows in the same order for every size, so that a small
//    file is the start of a large one.
struct TRowMaker {
    quint64 State = 88172645463325252ull;
    qint64 Id = 0;

    quint64 Next() {
        State ^= State << 13;
        State ^= State >> 7;
        State ^= State << 17;
        return State;
    }
    void Append(QByteArray& out) {
        static const char* const Names[] = {"Anna Berg", "Jo Smith", "Maria Keller",
                                            "Li Wei",    "O'Neil",   "Zoe Martin"};
        const quint64 r = Next();
        ++Id;
        char line[256];
        const int day = int(r % 28) + 1, month = int(r >> 8 & 7) + 1;
        const bool quoted = (r >> 20) % 16 == 0;
        const int n =
            std::snprintf(line, sizeof line,
                          "%lld,%llu.%02llu,%llu,0.%06llu,2024-%02d-%02d,%02d/%02d/2024 "
                          "%02llu:%02llu:%02llu,%s,%s\n",
                          static_cast<long long>(Id), (r >> 3) % 100000, (r >> 5) % 100,
                          (r >> 7) % 500, (r >> 9) % 1000000, month, day, day, month,
                          (r >> 11) % 24, (r >> 13) % 60, (r >> 17) % 60, Names[(r >> 23) % 6],
                          quoted ? "\"a note, with a comma\"" : "plain note text for the row");
        out.append(line, n);
    }
};

// Writes (or keeps) a file of at least megabytes MB; answers its path.
QString MakeTextFile(const QString& dir, qint64 megabytes) {
    const QString path = dir + QStringLiteral("/interactive_%1mb.csv").arg(megabytes);
    const qint64 wanted = megabytes * 1000 * 1000;
    const QFileInfo info(path);
    if (info.exists() && info.size() >= wanted && info.size() < wanted + 4096) return path;
    std::fprintf(stderr, "writing %s ...\n", qPrintable(path));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString());
    TRowMaker rows;
    QByteArray buffer("id,amount,qty,rate,order_date,ship_time,name,note\n");
    qint64 written = 0;
    while (written + buffer.size() < wanted) {
        while (buffer.size() < (1 << 20) && written + buffer.size() < wanted) rows.Append(buffer);
        if (file.write(buffer) != buffer.size()) Fail(QStringLiteral("short write: ") + path);
        written += buffer.size();
        buffer.clear();
    }
    if (!buffer.isEmpty() && file.write(buffer) != buffer.size())
        Fail(QStringLiteral("short write: ") + path);
    return path;
}

// 2. The text source pages' first view, as the pages make it: the preview's first lines,
//    the detection from the controls' starting state (encoding "Auto Detect", row 1,
//    delimiter ",", no quote, no header), then the source options with the detected
//    settings read the column names and the sample rows. The line-count cache is emptied
//    first: a count kept from an earlier run must not hide a pass over the whole file.
struct TPreviewResult {
    int Lines = 0;
    int Columns = 0;
    bool Header = false;
    char16_t Delimiter = 0;
    int SampleRows = 0;
};

TPreviewResult FirstView(const QString& fileName) {
    TFileLineCountCache::Clear();
    TPreviewResult result;
    QStringList lines;
    ReadFirstLines(fileName, 100, lines, QStringLiteral("Auto Detect"), 1001);
    result.Lines = int(lines.size());
    TTxtReadParser parser;
    TTxtParseParams params;
    params.FileName = fileName;
    params.EncodingName = QStringLiteral("Auto Detect");
    params.StartRow = 1;
    params.Delimiter = u',';
    parser.Update(params);
    TTxtSourceOptions source;
    source.FileChoice->FileName = fileName;
    source.SetFileName(fileName);
    source.ParseOptions->EncodingName = params.EncodingName;
    source.ParseOptions->StartRow = 1;
    source.ParseOptions->Delimiter = parser.DetectedDelimiter;
    source.ParseOptions->QuoteChar = parser.DetectedQuote;
    source.ParseOptions->HasHeader = parser.DetectedHeader;
    source.ReadSourceInfo();
    result.Columns = parser.DetectedColumnCount;
    result.Header = parser.DetectedHeader;
    result.Delimiter = parser.DetectedDelimiter;
    result.SampleRows = int(source.SampleRows.size());
    return result;
}

void RunPreview(const QString& small, const QString& big, int runs) {
    for (const QString& file : {small, big}) {
        const TPreviewResult r = FirstView(file);  // also warms the start of the file
        if (r.Lines != 100 || r.Columns != 8 || !r.Header || r.Delimiter != u',' ||
            r.SampleRows != 10)
            Fail(QStringLiteral("%1: %2 lines, %3 columns, header %4, %5 sample rows")
                     .arg(file)
                     .arg(r.Lines)
                     .arg(r.Columns)
                     .arg(r.Header)
                     .arg(r.SampleRows));
    }
    auto timeOf = [](const QString& file) {
        const auto start = Clock::now();
        FirstView(file);
        return SecondsSince(start);
    };
    // Runs alternate between the files, so that a disturbance hits both alike.
    std::vector<double> smallTimes, bigTimes;
    for (int i = 0; i < runs; ++i) {
        smallTimes.push_back(timeOf(small));
        bigTimes.push_back(timeOf(big));
    }
    const double s = Median(smallTimes), b = Median(bigTimes);
    const double ratio = b / s;
    std::printf(
        "preview  first view (100 preview lines, detection, 10 sample rows): %.0f MB %.2f ms, "
        "%.0f MB %.2f ms; ratio large/small %.2f (goal <= 1.5): %s\n",
        QFileInfo(small).size() / 1e6, s * 1e3, QFileInfo(big).size() / 1e6, b * 1e3, ratio,
        Met(ratio <= 1.5));
}

// 3. The query window's first screen: the runner as the window drives it (the rows are
//    counted after the first screen), then the first 100 rows read as the grid's model
//    reads them (every field as text).
struct TFirstScreen {
    double Seconds = 0;       // run and first 100 rows
    double CountSeconds = 0;  // the count that follows
    qint64 Count = -1;
    int Rows = 0;
};

TFirstScreen FirstScreen(TUniConnection& connection, TDBHelper* helper, const QString& table,
                         bool countFirst) {
    TFirstScreen result;
    const auto start = Clock::now();
    TSqlRunner runner(&connection, helper);
    runner.CountLater = !countFirst;
    runner.Run(QStringLiteral("select * from ") + table);
    TUniQuery* query = runner.Result();
    if (!query) Fail(QStringLiteral("no result from ") + table);
    const int columns = query->FieldCount();
    qint64 characters = 0;
    while (result.Rows < 100 && !query->Eof()) {
        for (int c = 0; c < columns; ++c) characters += query->Fields(c)->AsString().size();
        query->Next();
        ++result.Rows;
    }
    result.Seconds = SecondsSince(start);
    if (runner.CountPending()) {
        const auto countStart = Clock::now();
        runner.CountResult(query);
        result.CountSeconds = SecondsSince(countStart);
    }
    result.Count = runner.RecordCount();
    query->Close();
    if (characters == 0) Fail(QStringLiteral("empty rows from ") + table);
    return result;
}

struct TKind {
    QString Label;
    QString Kind;      // the destination kind
    QString Template;  // the DB2 kind's connection template; empty for the kind's own
    bool HasGoal = true;
};

void RunQuery(int port, qint64 smallRows, qint64 bigRows, int runs) {
    const QString dbTemplate = BenchDb2Template();
    const std::vector<TKind> kinds = {
        {QStringLiteral("PostgreSQL kind (its own template: a server cursor, 1000 rows a fetch)"),
         QStringLiteral("Postgres"), QString(), true},
        {QStringLiteral("DB2 kind, psqlODBC as the tests configure it (whole result at once)"),
         QStringLiteral("DB2"), dbTemplate, false},
        {QStringLiteral("DB2 kind, psqlODBC with UseDeclareFetch=1;Fetch=1000"),
         QStringLiteral("DB2"), dbTemplate + QStringLiteral(";UseDeclareFetch=1;Fetch=1000"), true},
    };
    auto connect = [&](const TKind& kind) {
        if (!kind.Template.isEmpty()) PointDb2KindAtBenchServer(kind.Template);
        std::unique_ptr<TUniConnection> connection(TDBObjectFactory::CreateConnection(kind.Kind));
        SetBenchServerLogon(*connection, port);
        connection->Connect();
        return connection;
    };
    // The tables: the same rows, generated on the server.
    {
        std::unique_ptr<TUniConnection> connection = connect(kinds[0]);
        for (const qint64 rows : {smallRows, bigRows}) {
            const QString table = QStringLiteral("bench_grid_%1").arg(rows);
            connection->ExecSQL(QStringLiteral("drop table if exists ") + table);
            connection->ExecSQL(
                QStringLiteral("create table ") + table +
                QStringLiteral(
                    " as select g as id, (g % 100000) / 100.0 as amount, g % 500 as qty, "
                    "date '2024-01-01' + (g % 365) as order_date, "
                    "'name ' || g as name, 'a note for row ' || g as note "
                    "from generate_series(1, %1) g")
                    .arg(rows));
            connection->ExecSQL(QStringLiteral("analyze ") + table);
        }
    }
    for (const TKind& kind : kinds) {
        std::unique_ptr<TUniConnection> connection = connect(kind);
        std::unique_ptr<TDBHelper> helper(TDBObjectFactory::CreateDBHelper(kind.Kind));
        const QString small = QStringLiteral("bench_grid_%1").arg(smallRows);
        const QString big = QStringLiteral("bench_grid_%1").arg(bigRows);
        FirstScreen(*connection, helper.get(), small, false);  // warm the connection and plans
        FirstScreen(*connection, helper.get(), big, false);
        std::vector<double> s, b, sc, bc, sBefore, bBefore;
        qint64 bigCount = -1;
        for (int i = 0; i < runs; ++i) {
            const TFirstScreen rs = FirstScreen(*connection, helper.get(), small, false);
            const TFirstScreen rb = FirstScreen(*connection, helper.get(), big, false);
            if (rs.Rows != 100 || rb.Rows != 100) Fail(QStringLiteral("fewer than 100 rows"));
            s.push_back(rs.Seconds);
            b.push_back(rb.Seconds);
            sc.push_back(rs.CountSeconds);
            bc.push_back(rb.CountSeconds);
            bigCount = rb.Count;
            // The rows counted before the first screen, as the window used to do.
            sBefore.push_back(FirstScreen(*connection, helper.get(), small, true).Seconds);
            bBefore.push_back(FirstScreen(*connection, helper.get(), big, true).Seconds);
        }
        const double ms = Median(s), mb = Median(b), ratio = mb / ms;
        std::printf(
            "query    %s:\n"
            "         first screen %lld rows %.2f ms, %lld rows %.2f ms; ratio %.2f "
            "(goal <= 1.5)%s%s\n"
            "         then the count (%lld rows): %.2f ms and %.2f ms\n"
            "         with the count before the first screen (as the window did before): "
            "%.2f ms and %.2f ms; ratio %.2f\n",
            qPrintable(kind.Label), static_cast<long long>(smallRows), ms * 1e3,
            static_cast<long long>(bigRows), mb * 1e3, ratio,
            kind.HasGoal ? ": " : " (shown, no goal)", kind.HasGoal ? Met(ratio <= 1.5) : "",
            static_cast<long long>(bigCount), Median(sc) * 1e3, Median(bc) * 1e3,
            Median(sBefore) * 1e3, Median(bBefore) * 1e3, Median(bBefore) / Median(sBefore));
    }
    std::unique_ptr<TUniConnection> connection = connect(kinds[0]);
    for (const qint64 rows : {smallRows, bigRows})
        connection->ExecSQL(QStringLiteral("drop table if exists bench_grid_%1").arg(rows));
}

// 4. The line count for progress against "wc -l" (a whole process each time; ours runs in
//    this process), the file in the page cache.
void RunCount(const QString& big, int runs) {
    auto wc = [&](qint64* lines) {
        QProcess process;
        const auto start = Clock::now();
        process.start(QStringLiteral("wc"), {QStringLiteral("-l"), big});
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            Fail(QStringLiteral("wc -l failed"));
        const double seconds = SecondsSince(start);
        if (lines)
            *lines = process.readAllStandardOutput().trimmed().split(' ').first().toLongLong();
        return seconds;
    };
    qint64 wcLines = 0;
    wc(&wcLines);  // warms the page cache
    qint64 ours = 0;
    auto count = [&] {
        TFileLineCountCache::Clear();
        const auto start = Clock::now();
        ours = TFileLineCountCache::GetLineCount(big);
        return SecondsSince(start);
    };
    count();
    if (ours != wcLines)
        Fail(QStringLiteral("line counts differ: ours %1, wc -l %2").arg(ours).arg(wcLines));
    std::vector<double> w, o;
    for (int i = 0; i < runs; ++i) {
        w.push_back(wc(nullptr));
        o.push_back(count());
    }
    const double mw = Median(w), mo = Median(o), ratio = mw / mo;
    std::printf(
        "count    %lld lines of %.0f MB: wc -l (process) %.3f s, ours (in process, "
        "through the line-count cache) %.3f s; ratio wc/ours %.2f (goal >= 0.9): %s\n",
        static_cast<long long>(ours), QFileInfo(big).size() / 1e6, mw, mo, ratio,
        Met(ratio >= 0.9));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) {
        std::fprintf(stderr,
                     "usage: interactive_bench DIR [--port PORT] [--parts preview,query,count] "
                     "[--big-mb 2048] [--small-mb 2] [--runs 5] [--big-rows 1000000] "
                     "[--small-rows 1000]\n");
        return 2;
    }
    const QString dir = QDir(args.takeFirst()).absolutePath();
    int port = 0, runs = 5;
    qint64 bigMb = 2048, smallMb = 2, bigRows = 1000000, smallRows = 1000;
    QStringList parts = {QStringLiteral("preview"), QStringLiteral("query"),
                         QStringLiteral("count")};
    while (args.size() >= 2) {
        const QString key = args.takeFirst(), value = args.takeFirst();
        if (key == QLatin1String("--port"))
            port = value.toInt();
        else if (key == QLatin1String("--parts"))
            parts = value.split(u',');
        else if (key == QLatin1String("--big-mb"))
            bigMb = value.toLongLong();
        else if (key == QLatin1String("--small-mb"))
            smallMb = value.toLongLong();
        else if (key == QLatin1String("--runs"))
            runs = qMax(1, value.toInt());
        else if (key == QLatin1String("--big-rows"))
            bigRows = value.toLongLong();
        else if (key == QLatin1String("--small-rows"))
            smallRows = value.toLongLong();
        else
            Fail(QStringLiteral("unknown option ") + key);
    }
    if (!args.isEmpty()) Fail(QStringLiteral("option without value: ") + args.first());
    InitTavrineModule();
    QDir().mkpath(dir);
    QString small, big;
    if (parts.contains(QLatin1String("preview")) || parts.contains(QLatin1String("count"))) {
        small = MakeTextFile(dir, smallMb);
        big = MakeTextFile(dir, bigMb);
    }
    if (parts.contains(QLatin1String("preview"))) RunPreview(small, big, qMax(runs, 11));
    if (parts.contains(QLatin1String("query"))) {
        if (port <= 0) Fail(QStringLiteral("the query part needs --port"));
        RunQuery(port, smallRows, bigRows, runs);
    }
    if (parts.contains(QLatin1String("count"))) RunCount(big, runs);
    return 0;
}
