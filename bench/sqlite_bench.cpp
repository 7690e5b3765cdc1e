// Rows per second written by the SQLite table writer into a database file, side by side
// with the sqlite3 shell's ".import" of the same rows and with a bare loop over SQLite's C
// API (one prepared statement, texts bound, one transaction): the writer's whole path
// (number and date conversion, parameters, the native statement) against the fastest way
// in. 8 mixed columns per row: integers, a decimal with a decimal comma, a date in
// DD/MM/YYYY, a time stamp, texts with quotes. Journal settings are SQLite's defaults for
// all three.
//
//   sqlite_bench [rows]   (bench/sqlite_run.sh builds and runs it)

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/UModuleInit.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UTableStruct.h"
#include "db/odbc/UUniConnection.h"
#include "db/sqlite/USqliteWriter.h"

namespace {

using Clock = std::chrono::steady_clock;
using TRows = QList<QStringList>;

const QString Table = QStringLiteral("bench_w");
const char* const CreateSql =
    "create table bench_w (id integer, name varchar(60), amount decimal(12,2), born date, "
    "seen timestamp, qty integer, note varchar(60), code varchar(20))";

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The source rows as a text file would give them.
TRows MakeRows(int count) {
    TRows rows;
    rows.reserve(count);
    for (int r = 1; r <= count; ++r) {
        const int day = 1 + r % 28, month = 1 + r % 12, year = 1990 + r % 30;
        rows << QStringList{
            QString::number(r),
            QStringLiteral("name %1 O'Brien").arg(r),
            QStringLiteral("%1,%2").arg(r % 100000).arg(r % 100, 2, 10, QChar(u'0')),
            QStringLiteral("%1/%2/%3")
                .arg(day, 2, 10, QChar(u'0'))
                .arg(month, 2, 10, QChar(u'0'))
                .arg(year),
            QStringLiteral("%1-%2-%3 12:%4:05")
                .arg(year)
                .arg(month, 2, 10, QChar(u'0'))
                .arg(day, 2, 10, QChar(u'0'))
                .arg(r % 60, 2, 10, QChar(u'0')),
            QString::number(r % 1000),
            r % 10 == 0 ? QStringLiteral("N/A") : QStringLiteral("note %1").arg(r),
            QStringLiteral("C%1").arg(r % 997)};
    }
    return rows;
}

// The same rows already in SQLite's notations (what .import and the bare loop get).
QList<QByteArrayList> Converted(const TRows& rows) {
    QList<QByteArrayList> out;
    out.reserve(rows.size());
    for (const QStringList& r : rows) {
        QString amount = r[2];
        amount.replace(u',', u'.');
        out << QByteArrayList{
            r[0].toUtf8(),
            r[1].toUtf8(),
            amount.toUtf8(),
            (r[3].mid(6, 4) + u'-' + r[3].mid(3, 2) + u'-' + r[3].left(2)).toUtf8(),
            r[4].toUtf8(),
            r[5].toUtf8(),
            r[6] == QLatin1String("N/A") ? QByteArray() : r[6].toUtf8(),
            r[7].toUtf8()};
    }
    return out;
}

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
}

// A fresh database file with the empty table.
void Fresh(const QString& path) {
    QFile::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    Exec(db, CreateSql);
    sqlite3_close(db);
}

// The writer, as the row loop hands it the rows.
double Writer(const QString& path, const TRows& rows) {
    Fresh(path);
    TDBObjectFactory factory(QStringLiteral("Sqlite"));
    factory.GetLogon()->LogonFromCmdParams({QStringLiteral("sqlite_database=") + path});
    TDBTableStruct table;
    table.SetDBObjectFactory(&factory);
    table.TableName = Table;
    table.WriteMode = QStringLiteral("Append");
    table.FillStruct();
    table.DateFormats.SetValue(QStringLiteral("born"), QStringLiteral("DD/MM/YYYY"));
    table.DateFormats.SetValue(QStringLiteral("seen"), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
    TSqliteWriter writer;
    writer.SetConnection(factory.GetConnection());
    writer.SetTableStruct(&table);
    const auto start = Clock::now();
    writer.BeforeWork();
    for (const QStringList& row : rows) {
        writer.NewRecord();
        for (int i = 0; i < row.size(); ++i) writer.SetValue(i, row.at(i));
        writer.Write();
    }
    writer.FlushBatch();
    writer.AfterWork();
    return rows.size() / Seconds(start);
}

// The bare C API: one statement, texts bound as they are, one transaction.
double Bare(const QString& path, const QList<QByteArrayList>& rows) {
    Fresh(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* stmt = nullptr;
    const auto start = Clock::now();
    sqlite3_prepare_v2(db, "insert into bench_w values (?,?,?,?,?,?,?,?)", -1, &stmt, nullptr);
    Exec(db, "BEGIN");
    for (const QByteArrayList& row : rows) {
        for (int i = 0; i < 8; ++i) {
            const QByteArray& v = row.at(i);
            if (v.isNull())
                sqlite3_bind_null(stmt, i + 1);
            else
                sqlite3_bind_text(stmt, i + 1, v.constData(), int(v.size()), SQLITE_STATIC);
        }
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(stmt);
    const double rate = rows.size() / Seconds(start);
    sqlite3_close(db);
    return rate;
}

// The sqlite3 shell's .import of the rows as a CSV file.
double Import(const QString& path, const QString& csv, int count) {
    Fresh(path);
    QProcess shell;
    const auto start = Clock::now();
    shell.start(QStringLiteral("sqlite3"),
                {path, QStringLiteral(".import --csv ") + csv + u' ' + Table});
    shell.waitForFinished(-1);
    const double rate = count / Seconds(start);
    if (shell.exitCode() != 0) std::fprintf(stderr, "%s\n", shell.readAllStandardError().data());
    return rate;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitTavrineModule();
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("bench.db"));
    const TRows rows = MakeRows(count);
    const QList<QByteArrayList> converted = Converted(rows);
    const QString csv = dir.filePath(QStringLiteral("rows.csv"));
    {
        QFile file(csv);
        file.open(QIODevice::WriteOnly);
        for (const QByteArrayList& r : converted) {
            QByteArrayList fields = r;
            fields[1] = '"' + fields[1] + '"';
            file.write(fields.join(',') + '\n');
        }
    }
    const double importRate = Import(db, csv, count);
    const double bareRate = Bare(db, converted);
    const double writerRate = Writer(db, rows);
    std::printf("rows=%d columns=8 sqlite=%s\n", count, sqlite3_libversion());
    std::printf("sqlite3 .import                 %9.0f rows/s\n", importRate);
    std::printf("bare C API (bound texts)        %9.0f rows/s  (this / .import: %.2f)\n", bareRate,
                bareRate / importRate);
    std::printf("SQLite table writer             %9.0f rows/s  (this / .import: %.2f)\n",
                writerRate, writerRate / importRate);
    return 0;
}
