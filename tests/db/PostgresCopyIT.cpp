// The PostgreSQL kind's COPY strategy on the test server: batches straight into the table
// and through the temporary table, values that turn a batch to the temporary table, a
// refused row in the middle of a batch, and the COPY connection's failure.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UDatabaseError.h"
#include "db/odbc/UUniConnection.h"
#include "db/postgres/UPostgresCopyExecutor.h"
#include "db/postgres/UPostgresWriter.h"
#include "session/UTableDestOptions.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

class PostgresCopyIT : public ::testing::Test {
protected:
    static QString Schema() {
        return QStringLiteral("pgc") + QString::number(QCoreApplication::applicationPid());
    }
    void SetUp() override {
        TPgTestServer::Psql(QStringLiteral("drop schema if exists ") + Schema() +
                            QStringLiteral(" cascade; create schema ") + Schema());
        ASSERT_TRUE(Factory.GetLogon()->LogonFromCmdParams(PgTestCmdParams()));
        Convert.SetConnection(Factory.GetConnection());
    }
    void TearDown() override {
        TPgTestServer::Psql(QStringLiteral("drop schema if exists ") + Schema() +
                            QStringLiteral(" cascade"));
    }

    TDBObjectFactory Factory{QStringLiteral("Postgres")};
    TDBConvertObjectFactory Convert;
};

// A row the server refuses in the middle of the second of three batches: that batch is
// written row by row, only that row is rejected (its source line, SQLSTATE, position), and
// every other row is in the table with the values the other strategies write, whichever way
// its batch went.
TEST_F(PostgresCopyIT, ARefusedRowInTheMiddleOfABatchIsTheOnlyRowRejected) {
    using TMode = TPostgresCopyExecutor::TMode;
    const struct {
        const char* Columns;
        const char* DateFormat;  // of column "d"
        int OddRow;              // its id and date written in another form (0: none)
        TMode Mode;
        int StagedBatches;  // sent through the temporary table
    } cases[] = {
        // Number and text columns read the texts as the statements would: straight in.
        {"id numeric(10) primary key, d date, note text", "", 0, TMode::mdDirect, 0},
        // Integers and fixed-width dates (to_timestamp) go straight in when written so ...
        {"id integer primary key, d date, note varchar(40)", "DD/MM/YYYY", 0, TMode::mdAdaptive, 0},
        // ... and otherwise through the temporary table: "30.0" is the integer 30 and
        // "2/1/2024" a date there, as in a statement; only the first batch holds them.
        {"id integer primary key, d date, note varchar(40)", "DD/MM/YYYY", 30, TMode::mdAdaptive,
         1},
        // A format of month names: every batch through the temporary table.
        {"id integer primary key, d date, note varchar(40)", "DD MON YYYY", 0, TMode::mdStaged, 3},
    };
    const int rowCount = 120, badRow = 75;  // batches of 50: rows 51 to 100 are the second
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Columns) + " " + c.DateFormat + " " + std::to_string(c.OddRow));
        TPgTestServer::Psql(QStringLiteral("drop table if exists ") + Schema() +
                            QStringLiteral(".t; create table ") + Schema() +
                            QStringLiteral(".t (") + QLatin1String(c.Columns) + u')');
        QList<QStringList> rows;
        const QString date = QLatin1String(c.DateFormat) == QLatin1String("DD MON YYYY")
                                 ? QStringLiteral("02 JAN 2024")
                             : *c.DateFormat ? QStringLiteral("02/01/2024")
                                             : QStringLiteral("2024-01-02");
        for (int id = 1; id <= rowCount; ++id) {
            // The bad row repeats the key of row 1.
            QString key = id == badRow ? QStringLiteral("1") : QString::number(id);
            if (id == c.OddRow) key += QStringLiteral(".0");
            rows << QStringList{key, id == c.OddRow ? QStringLiteral("2/1/2024") : date,
                                QStringLiteral("n\t") + QString::number(id)};
        }
        auto dest =
            TableDest(&Factory, &Convert, Schema(), QStringLiteral("t"), QStringLiteral("Append"));
        dest->AddFieldAsStored({"id", "", ""});
        dest->AddFieldAsStored({"d", c.DateFormat, ""});
        dest->AddFieldAsStored({"note", "", ""});
        auto* writer = dynamic_cast<TPostgresWriter*>(PreparedWriter(dest.get()));
        ASSERT_NE(writer, nullptr);
        writer->CopyBatchRows = 50;

        // The row loop, keeping what the writer says of each refused group.
        writer->BeforeWork();
        ASSERT_EQ(writer->Strategy(), QStringLiteral("copy"));
        auto* executor = dynamic_cast<TPostgresCopyExecutor*>(writer->Executor());
        ASSERT_NE(executor, nullptr);
        EXPECT_EQ(executor->Mode(), c.Mode);
        QStringList errors, badLines;
        std::vector<TRowError> refused;
        auto failed = [&](const std::exception& e) {
            errors << ExceptionMessage(e);
            badLines << writer->GetBatchRowsText();
            for (TRowError& row : writer->TakeBatchRowErrors()) refused.push_back(row);
        };
        for (int r = 0; r < rows.size(); ++r) {
            writer->NewRecord();
            for (int i = 0; i < rows[r].size(); ++i) writer->SetValue(i, rows[r][i]);
            writer->RecordNo = r + 1;
            writer->LineNo = r + 2;
            try {
                writer->Write();
            } catch (const std::exception& e) {
                failed(e);
            }
        }
        try {
            writer->FlushBatch();
        } catch (const std::exception& e) {
            failed(e);
        }
        EXPECT_EQ(executor->BatchCount(), 3);
        EXPECT_EQ(executor->RefusedBatchCount(), 1);
        EXPECT_EQ(executor->StagedBatchCount(), c.StagedBatches);
        writer->AfterWork();

        EXPECT_EQ(errors, QStringList({QStringLiteral("Write error at index:  75")}));
        EXPECT_EQ(badLines, QStringList({QStringLiteral("\"1\",\"") + rows[badRow - 1][1] +
                                         QStringLiteral("\",\"n\t75\"")}));
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].Stage, TRowErrorStage::Write);
        EXPECT_EQ(refused[0].SqlState, QStringLiteral("23505"));
        EXPECT_EQ(refused[0].RecordNo, badRow);
        EXPECT_EQ(refused[0].LineNo, badRow + 1);
        // Every other row, its tab kept.
        EXPECT_EQ(
            TPgTestServer::Psql(QStringLiteral("select count(*), sum(id), min(d), "
                                               "count(*) filter (where note like 'n\t%') from ") +
                                Schema() + QStringLiteral(".t"))
                .trimmed(),
            QStringLiteral("119|") + QString::number(rowCount * (rowCount + 1) / 2 - badRow) +
                QStringLiteral("|2024-01-02|119"));
    }
}

// Dates of fixed-width formats that go straight into the table are written in ISO form:
// each lands as to_timestamp reads it on the server (the values-array strategy's
// conversion), one row per batch so that each row goes its own way; values of the format
// with short fields go through the temporary table. A value that is not of its format as a
// whole (other separators), or a date or time that does not exist, is refused before it is
// sent, as on every kind.
TEST_F(PostgresCopyIT, DatesStraightIntoTheTableLandAsToTimestampReadsThem) {
    TPgTestServer::Psql(QStringLiteral("create table ") + Schema() +
                        QStringLiteral(".t (id integer, d date, t timestamp)"));
    const char* const dateFormat = "DD/MM/YYYY";
    const char* const timeFormat = "YYYY-MM-DD HH24:MI:SS";
    const struct {
        const char *Date, *Time;
        bool Refused;
    } cases[] = {
        {"02/01/2024", "2024-01-02 03:04:05", false},  // straight in
        {"29/02/2024", "2024-02-29 23:59:59", false},  // a leap day
        {"31/12/0999", "0999-12-31 00:00:00", false},  // a year before 1000
        {"2/1/2024", "2024-1-2 3:4:5", false},         // short fields: the temporary table
        {"02-01-2024", "2024/01/02 03:04:05", true},   // other separators
        {"30/02/2024", "2024-01-02 03:04:05", true},   // no such day
        {"02/01/2024", "2024-01-02 24:00:00", true},   // no such hour
    };
    QList<QStringList> rows;
    QStringList expected;
    int refused = 0;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString id = QString::number(i + 1);
        rows << QStringList{id, QLatin1String(cases[i].Date), QLatin1String(cases[i].Time)};
        if (cases[i].Refused) {
            ++refused;
            continue;
        }
        expected << TPgTestServer::Psql(
                        QStringLiteral("select ") + id + QStringLiteral(", to_timestamp('") +
                        QLatin1String(cases[i].Date) + QStringLiteral("', '") +
                        QLatin1String(dateFormat) + QStringLiteral("')::date, to_timestamp('") +
                        QLatin1String(cases[i].Time) + QStringLiteral("', '") +
                        QLatin1String(timeFormat) + QStringLiteral("')::timestamp"))
                        .trimmed();
    }
    auto dest =
        TableDest(&Factory, &Convert, Schema(), QStringLiteral("t"), QStringLiteral("Append"));
    dest->AddFieldAsStored({"id", "", ""});
    dest->AddFieldAsStored({"d", dateFormat, ""});
    dest->AddFieldAsStored({"t", timeFormat, ""});
    auto* writer = dynamic_cast<TPostgresWriter*>(PreparedWriter(dest.get()));
    ASSERT_NE(writer, nullptr);
    writer->CopyBatchRows = 1;
    int staged = -1;
    const TWriteLog log = WriteRows(writer, rows, {}, [&](int) {
        staged = dynamic_cast<TPostgresCopyExecutor*>(writer->Executor())->StagedBatchCount();
    });
    EXPECT_EQ(log.SetErrors.size(), refused) << log.SetErrors.join(u'\n').toStdString();
    EXPECT_EQ(log.Rejected, 0) << log.BatchErrors.toStdString();
    EXPECT_EQ(TPgTestServer::Psql(QStringLiteral("select id, d, t from ") + Schema() +
                                  QStringLiteral(".t order by id"))
                  .trimmed()
                  .split(u'\n'),
              expected);
    // The rows of the fixed-width form went straight in (time stamps only where the
    // session's time zone has no gaps); the one with short fields through the temporary
    // table.
    const QString zone = TPgTestServer::Psql(QStringLiteral("show timezone")).trimmed();
    const bool utc = zone == QLatin1String("UTC") || zone == QLatin1String("Etc/UTC");
    EXPECT_EQ(staged, utc ? 1 : int(std::size(cases)) - refused) << zone.toStdString();
}

// COPY opens a connection of its own with the logon's values; when it cannot, the run is
// told where it tried and how to do without COPY, never the password.
TEST_F(PostgresCopyIT, AFailedCopyConnectionNamesTheServerAndNotThePassword) {
    TPgTestServer::Psql(QStringLiteral("create table ") + Schema() +
                        QStringLiteral(".t (id integer)"));
    auto dest =
        TableDest(&Factory, &Convert, Schema(), QStringLiteral("t"), QStringLiteral("Append"));
    TUniDBWriter* writer = PreparedWriter(dest.get());
    // The ODBC connection is open; the COPY connection is made from these values.
    writer->Connection()->Port = 1;
    try {
        writer->BeforeWork();
        FAIL() << "COPY connected to port 1";
    } catch (const EDatabaseError& e) {
        const QString message = e.Message();
        EXPECT_TRUE(message.contains(QStringLiteral(":1/") + TPgTestServer::Database()))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("BulkCopy=0"))) << message.toStdString();
        EXPECT_FALSE(message.contains(TPgTestServer::Password())) << message.toStdString();
        EXPECT_EQ(e.SqlState(), QStringLiteral("08006"));
    }
    writer->Connection()->Port = TPgTestServer::Port();
}

}  // namespace
