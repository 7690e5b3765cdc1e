// Rows per second written by the DB2 table writer into PostgreSQL via psqlODBC (the DB2
// kind pointed at the server), side by side with psql's \copy of the same rows: the
// values-array strategy (multi-row INSERT of 100 literal rows), the one-by-one strategy
// (one prepared statement, commit every 1000 rows), and the writer's own work without the
// database (literals spliced into the group text). 8 mixed columns per row: integers, a
// decimal with a decimal comma, a date in DD/MM/YYYY, a time stamp, texts with quotes.
//
//   writer_bench PORT [rows]   (a server on 127.0.0.1:PORT, database tavrine_test, user
//                               tavrine; bench/writer_run.sh starts one)

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "app/UModuleInit.h"
#include "bench/BenchServer.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlCreator.h"
#include "db/UTableStruct.h"
#include "db/db2/UDB2Writer.h"
#include "db/odbc/UUniConnection.h"

namespace {

using Clock = std::chrono::steady_clock;
using TRows = QList<QStringList>;

const QString Table = QStringLiteral("bench_w");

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

void Reset(TUniConnection& connection) {
    connection.ExecSQL(QStringLiteral("drop table if exists ") + Table);
    connection.ExecSQL(QStringLiteral("create table ") + Table +
                       QStringLiteral(" (id integer, name varchar(60), amount decimal(12,2), "
                                      "born date, seen timestamp, qty integer, note varchar(60), "
                                      "code varchar(20))"));
}

void Describe(TDBTableStruct& table, TDBObjectFactory& factory) {
    table.Clear();
    table.SetDBObjectFactory(&factory);
    table.Schema = QStringLiteral("public");
    table.TableName = Table;
    table.WriteMode = QStringLiteral("Append");
    table.FillStruct();
    table.DateFormats.SetValue(QStringLiteral("born"), QStringLiteral("DD/MM/YYYY"));
    table.DateFormats.SetValue(QStringLiteral("seen"), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
}

// The rows through a writer, as the row loop hands them over.
double WriteRows(TUniDBWriter& writer, const TRows& rows) {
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

// The writer's own share of the values-array work: literals spliced into the group text.
double BuildOnly(TDBTableStruct& table, const TRows& rows) {
    TSqlCreator creator;
    creator.SetTableStruct(&table);
    creator.GetWriteSql();
    QString head, values;
    creator.GetInsertParts(head, values);
    QStringList placeholders;
    for (const QString& name : creator.ParamNames()) placeholders << u':' + name;
    TSqlRowTemplate row;
    row.Compile(QStringLiteral("\r\n") + values + u',', creator.ParamExprs(), placeholders);
    std::vector<TSqlLiteral> literals(size_t(creator.ColumnCount()));
    QString batch = head;
    qint64 chars = 0;
    const auto start = Clock::now();
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& fields = rows.at(r);
        for (int i = 0; i < fields.size(); ++i) creator.MakeLiteral(i, fields.at(i), literals[i]);
        row.AppendTo(batch, literals);
        if ((r + 1) % 100 == 0) {
            chars += batch.size();
            batch.resize(head.size());
        }
    }
    const double rate = rows.size() / Seconds(start);
    std::fprintf(stderr, "(%lld characters of SQL)\n", static_cast<long long>(chars));
    return rate;
}

// psql's \copy of the same rows, already in the server's notations.
double Copy(const TRows& rows, int port) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("rows.csv"));
    QFile file(csv);
    file.open(QIODevice::WriteOnly);
    for (const QStringList& r : rows) {
        const QString date = r[3].mid(6, 4) + u'-' + r[3].mid(3, 2) + u'-' + r[3].left(2);
        QString amount = r[2];
        amount.replace(u',', u'.');
        const QString note = r[6] == QLatin1String("N/A") ? QString() : r[6];
        file.write((r[0] + u',' + u'"' + r[1] + u'"' + u',' + amount + u',' + date + u',' + r[4] +
                    u',' + r[5] + u',' + note + u',' + r[7] + u'\n')
                       .toUtf8());
    }
    file.close();
    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), QStringLiteral("tavrine-test-pw"));
    psql.setProcessEnvironment(env);
    const auto start = Clock::now();
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"),
                QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port),
                QStringLiteral("-U"), QStringLiteral("tavrine"), QStringLiteral("-d"),
                QStringLiteral("tavrine_test"), QStringLiteral("-c"),
                QStringLiteral("\\copy ") + Table + QStringLiteral(" from '") + csv +
                    QStringLiteral("' with (format csv)")});
    psql.waitForFinished(-1);
    return rows.size() / Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: writer_bench PORT [rows]\n");
        return 2;
    }
    InitTavrineModule();
    const int port = QString::fromLocal8Bit(argv[1]).toInt();
    const int count = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    PointDb2KindAtBenchServer();
    TDBObjectFactory factory(QStringLiteral("DB2"));
    TUniConnection* connection = factory.GetConnection();
    SetBenchServerLogon(*connection, port);
    connection->Connect();

    const TRows rows = MakeRows(count);
    TDBTableStruct table;

    Reset(*connection);
    Describe(table, factory);
    TDB2Writer valuesArray;  // appending: multi-row value lists
    valuesArray.SetConnection(connection);
    valuesArray.SetTableStruct(&table);
    const double arrayRate = WriteRows(valuesArray, rows);

    Reset(*connection);
    Describe(table, factory);
    TUniDBWriter oneByOne;  // the base strategy: one prepared statement per row
    oneByOne.SetConnection(connection);
    oneByOne.SetTableStruct(&table);
    const double rowRate = WriteRows(oneByOne, rows);

    const double buildRate = BuildOnly(table, rows);
    Reset(*connection);
    const double copyRate = Copy(rows, port);
    connection->ExecSQL(QStringLiteral("drop table if exists ") + Table);

    std::printf("rows=%d columns=8\n", count);
    std::printf("\\copy                          %9.0f rows/s\n", copyRate);
    std::printf("values-array (groups of 100)    %9.0f rows/s  (\\copy / this: %.1f)\n", arrayRate,
                copyRate / arrayRate);
    std::printf("one-by-one (commit every 1000)  %9.0f rows/s  (\\copy / this: %.1f)\n", rowRate,
                copyRate / rowRate);
    std::printf("literal building only           %9.0f rows/s\n", buildRate);
    return 0;
}
