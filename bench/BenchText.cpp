// Times the text subsystem's hot paths on one file:
//   tavrine_bench count FILE [RUNS]              line counting
//   tavrine_bench read FILE [RUNS] [ENCODING]    every record, every field value fetched
// Prints the median wall and CPU seconds of the runs and a check value (lines; rows and
// characters). CPU time keeps the figures comparable on a machine that other work shares.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/UModuleInit.h"
#include "text/UTxtFileLineCounter.h"
#include "text/UTxtReader.h"

namespace {
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

int Count(const QString& file, int runs) {
    std::vector<double> times, cpu;
    qint64 lines = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = CpuSeconds();
        lines = TTxtFileLineCounter(file).CountLines();
        cpu.push_back(CpuSeconds() - cpu0);
        times.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    std::printf("count median_s=%.4f cpu_s=%.4f lines=%lld\n", Median(times), Median(cpu),
                static_cast<long long>(lines));
    return 0;
}

int Read(const QString& file, int runs, const QString& encoding, bool multiLine) {
    TTxtReader reader;
    reader.SetFileName(file);  // counts the lines once; the count is cached for the runs
    reader.SetEncodingName(encoding);
    reader.SetDelimiter(u',');
    reader.SetQuoteChar(u'"');
    reader.SetMultiLine(multiLine);
    reader.HasHeader = true;
    std::vector<double> times, cpu;
    qint64 rows = 0, chars = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = CpuSeconds();
        reader.SetColumnCount(0);
        reader.Open();
        rows = chars = 0;
        const int fields = reader.GetFieldCount();
        for (reader.GotoIndex(1); reader.HasNext(); reader.Next()) {
            for (int i = 0; i < fields; ++i) chars += reader.GetValue(i).size();
            ++rows;
        }
        reader.Close();
        cpu.push_back(CpuSeconds() - cpu0);
        times.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    std::printf("read median_s=%.4f cpu_s=%.4f rows=%lld chars=%lld\n", Median(times), Median(cpu),
                static_cast<long long>(rows), static_cast<long long>(chars));
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitTavrineModule();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s count|read|read1 FILE [RUNS] [ENCODING]\n", argv[0]);
        return 2;
    }
    const QString mode = args[1];
    const QString file = args[2];
    const int runs = args.size() > 3 ? qMax(1, args[3].toInt()) : 5;
    const QString encoding = args.size() > 4 ? args[4] : QStringLiteral("Auto Detect");
    if (mode == QLatin1String("count")) return Count(file, runs);
    if (mode == QLatin1String("read")) return Read(file, runs, encoding, true);
    if (mode == QLatin1String("read1"))
        return Read(file, runs, encoding, false);  // single-line records
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
}
