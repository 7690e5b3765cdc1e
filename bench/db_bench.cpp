// Rows per second written through the access layer into PostgreSQL via psqlODBC, side by
// side with the bare ODBC API doing the same: one prepared row per execute (commit every
// 1000 rows) and parameter arrays of 100 rows. 8 text columns per row.
//
//   db_bench PORT [rows]     (a server on 127.0.0.1:PORT, database tavrine_test, user
//                             tavrine; bench/db_run.sh starts one)

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/UModuleInit.h"
#include "bench/BenchServer.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"

namespace {

using Clock = std::chrono::steady_clock;
// Every table column, insert marker, parameter pointer and bound buffer is sized by this count, so
// the table gets columns c0 through c7.
constexpr int Columns = 8;

// Gives each cell distinct text, for example row 12, column 3 gives "v12-3-abcdefghij" (16
// characters). Even row 999999 stays at 20 characters, well inside varchar(60) and the
// 63-character ODBC slot.
QString Value(int row, int column) {
    return QStringLiteral("v%1-%2-abcdefghij").arg(row).arg(column);
}

// Named markers (":c0,:c1,…") are for the access layer, which finds them through ParamByName.
// Unnamed ones give "insert into bench_t values (?,?,?,?,?,?,?,?)" for the bare ODBC statement.
QString InsertSql(bool named) {
    QString sql = QStringLiteral("insert into bench_t values (");
    for (int c = 0; c < Columns; ++c)
        sql += (c ? QStringLiteral(",") : QString()) +
               (named ? QStringLiteral(":c%1").arg(c) : QStringLiteral("?"));
    return sql + u')';
}

// Drops and recreates bench_t so each measurement inserts into an empty table. Every timed method
// calls it before its clock starts.
void Reset(TUniConnection& connection) {
    connection.ExecSQL(QStringLiteral("drop table if exists bench_t"));
    QString ddl = QStringLiteral("create table bench_t (");
    for (int c = 0; c < Columns; ++c)
        ddl += (c ? QStringLiteral(",") : QString()) + QStringLiteral("c%1 varchar(60)").arg(c);
    connection.ExecSQL(ddl + u')');
}

// Divides the row count by the elapsed seconds, for example 20000 rows in 2.5 s gives 8000.
double RowsPerSecond(int rows, Clock::time_point start) {
    return rows / std::chrono::duration<double>(Clock::now() - start).count();
}

// The access layer, one prepared row per execute.
double LayerPerRow(TUniConnection& connection, int rows) {
    Reset(connection);
    TUniQuery query(&connection);
    query.SetSQL(InsertSql(true));
    // The statement is prepared and the eight parameters are looked up once, before the clock
    // starts, so only binding and executing are timed.
    query.Prepare();
    std::vector<TUniParam*> params;
    for (int c = 0; c < Columns; ++c)
        params.push_back(query.ParamByName(QStringLiteral("c%1").arg(c)));
    const auto start = Clock::now();
    connection.StartTransaction();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < Columns; ++c) params[c]->SetAsString(Value(r, c));
        query.Execute();
        // Commits after every 1000th row (r = 999, 1999, …) and opens the next transaction at
        // once, so the loop always runs inside one.
        if ((r + 1) % 1000 == 0) {
            connection.Commit();
            connection.StartTransaction();
        }
    }
    // Ends the transaction left open after the last batch.
    connection.Commit();
    return RowsPerSecond(rows, start);
}

// The access layer, parameter arrays of 100 rows.
double LayerArrays(TUniConnection& connection, int rows) {
    Reset(connection);
    TUniQuery query(&connection);
    query.SetSQL(InsertSql(true));
    // The array size is set before Prepare. Each Execute then sends 100 rows, filled slot by slot
    // through SetArrayText.
    query.SetArraySize(100);
    query.Prepare();
    std::vector<TUniParam*> params;
    for (int c = 0; c < Columns; ++c)
        params.push_back(query.ParamByName(QStringLiteral("c%1").arg(c)));
    const auto start = Clock::now();
    connection.StartTransaction();
    // Steps by whole batches of 100. main rounds rows to a multiple of 1000, so every batch is
    // full and (r + 100) % 1000 commits after every tenth batch, for example at r = 900.
    for (int r = 0; r < rows; r += 100) {
        for (int i = 0; i < 100; ++i)
            for (int c = 0; c < Columns; ++c) params[c]->SetArrayText(i, Value(r + i, c));
        query.Execute();
        if ((r + 100) % 1000 == 0) {
            connection.Commit();
            connection.StartTransaction();
        }
    }
    connection.Commit();
    return RowsPerSecond(rows, start);
}

// The bare ODBC API with the same work: buffers bound once, UTF-16 copied per value.
double OdbcPerRow(TUniConnection& connection, int rows, int arraySize) {
    Reset(connection);
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, connection.Handle(), &stmt);
    const QString sql = InsertSql(false);
    SQLPrepareW(stmt, Odbc::W(sql), SQL_NTS);
    constexpr int Width = 64;
    // Column-major layout matching SQL_PARAM_BIND_BY_COLUMN: each column owns arraySize
    // consecutive slots of Width wide characters. Column 2, row 5 with arraySize 100 starts at
    // (2*100+5)*64 = 13120.
    std::vector<SQLWCHAR> buffers(size_t(Columns) * arraySize * Width);
    std::vector<SQLLEN> lengths(size_t(Columns) * arraySize);
    // With arraySize 1 the statement keeps its default single-row binding.
    if (arraySize > 1) {
        SQLSetStmtAttrW(stmt, SQL_ATTR_PARAM_BIND_TYPE,
                        reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0);
        SQLSetStmtAttrW(stmt, SQL_ATTR_PARAMSET_SIZE,
                        reinterpret_cast<SQLPOINTER>(SQLULEN(arraySize)), 0);
    }
    // Binds once for the whole run. The column size is 63 characters, the buffer length is in
    // bytes, and each column's lengths start at the same offset as its slots.
    for (int c = 0; c < Columns; ++c)
        SQLBindParameter(stmt, SQLUSMALLINT(c + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                         Width - 1, 0, &buffers[size_t(c) * arraySize * Width],
                         Width * sizeof(SQLWCHAR), &lengths[size_t(c) * arraySize]);
    const auto start = Clock::now();
    // ODBC has no begin call, so switching autocommit off inside the timed part makes SQLEndTran
    // the commit. It is switched back on before the layer's run that follows.
    SQLSetConnectAttrW(connection.Handle(), SQL_ATTR_AUTOCOMMIT,
                       reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER);
    for (int r = 0; r < rows; r += arraySize) {
        for (int i = 0; i < arraySize; ++i)
            for (int c = 0; c < Columns; ++c) {
                const QString v = Value(r + i, c);
                SQLWCHAR* slot = &buffers[(size_t(c) * arraySize + i) * Width];
                // No terminator is copied; the byte length stored next tells the driver where the
                // value ends.
                std::copy(v.utf16(), v.utf16() + v.size(), slot);
                lengths[size_t(c) * arraySize + i] = SQLLEN(v.size() * sizeof(SQLWCHAR));
            }
        SQLExecute(stmt);
        // With arraySize 1 this commits every 1000 rows; with 100 it commits every tenth execute.
        if ((r + arraySize) % 1000 == 0)
            SQLEndTran(SQL_HANDLE_DBC, connection.Handle(), SQL_COMMIT);
    }
    SQLEndTran(SQL_HANDLE_DBC, connection.Handle(), SQL_COMMIT);
    SQLSetConnectAttrW(connection.Handle(), SQL_ATTR_AUTOCOMMIT,
                       reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return RowsPerSecond(rows, start);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: db_bench PORT [rows]\n");
        return 2;
    }
    InitTavrineModule();
    const int port = QString::fromLocal8Bit(argv[1]).toInt();
    // Rounds down to whole thousands, for example "2500" gives 2000; the default is 20000.
    const int rows = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() / 1000 * 1000 : 20000;
    // The DB2 section is set before the connection is created.
    PointDb2KindAtBenchServer();
    std::unique_ptr<TUniConnection> connection(
        TDBObjectFactory::CreateConnection(QStringLiteral("DB2")));
    SetBenchServerLogon(*connection, port);
    connection->Connect();

    // Bare ODBC and the layer alternate on one connection, each resetting the table first. A
    // printed ratio above 1 means the layer was faster.
    const double odbcRow = OdbcPerRow(*connection, rows, 1);
    const double layerRow = LayerPerRow(*connection, rows);
    const double odbcArray = OdbcPerRow(*connection, rows, 100);
    const double layerArray = LayerArrays(*connection, rows);
    std::printf("rows=%d columns=%d\n", rows, Columns);
    std::printf("prepared row per execute: layer %.0f rows/s, bare ODBC %.0f rows/s, ratio %.2f\n",
                layerRow, odbcRow, layerRow / odbcRow);
    std::printf("parameter arrays of 100:  layer %.0f rows/s, bare ODBC %.0f rows/s, ratio %.2f\n",
                layerArray, odbcArray, layerArray / odbcArray);
    connection->ExecSQL(QStringLiteral("drop table if exists bench_t"));
    return 0;
}
