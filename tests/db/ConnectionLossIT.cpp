// The server connection ended in the middle of a run (by pg_terminate_backend from another
// connection, as an administrator or a failing server would end it), for both write
// strategies: every row of the file ends in the table or in the bad file, the rows of the
// transaction that did not commit are rejected as their source rows and are not counted as
// written, and the run says how many.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "base/UAppConfig.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UUniDBWriter.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "engine/UGridDataConverter.h"
#include "engine/UIterativeConverter.h"
#include "session/UConvertItem.h"
#include "session/UConvertMiscOptions.h"
#include "session/UConvertRowsSelectOptions.h"
#include "session/UConvertTypeOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTxtSourceOptions.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

QString QueryText(TUniConnection* connection, const QString& sql) {
    TUniQuery query(connection);
    query.SetSQL(sql);
    query.Open();
    return query.Fields(0)->AsString();
}

TEST(ConnectionLossIT, RowsOfTheTransactionThatDidNotCommitGoToTheBadFile) {
    const struct {
        const char* LoadType;
        const char* Strategy;
        int EndAfter;        // the connection ends after this many rows of the file
        qint64 Committed;    // rows in the table afterwards
        qint64 Uncommitted;  // rows written but never committed (now in the bad file)
    } cases[] = {
        // Committed every 1000 rows: rows 1001 to 1500 are in the open transaction.
        {"Upsert", "one_by_one", 1500, 1000, 500},
        // After the last row: the commit at the end of the item fails.
        {"Upsert", "one_by_one", 2500, 2000, 500},
        // Groups of 100, each committed as it goes: the group of rows 101 to 200 is sent
        // after the connection ended.
        {"Append", "values_array", 150, 100, 0},
        // COPY has a connection of its own: the end of the ODBC connection loses nothing.
        {"Append", "copy", 150, 2500, 0},
    };
    const int rowCount = 2500;
    const QString schema =
        QStringLiteral("cl") + QString::number(QCoreApplication::applicationPid());
    std::unique_ptr<TUniConnection> admin(TDBObjectFactory::CreateConnection("Postgres"));
    admin->Server = TPgTestServer::Host();
    admin->Port = TPgTestServer::Port();
    admin->Database = TPgTestServer::Database();
    admin->Username = TPgTestServer::User();
    admin->Password = TPgTestServer::Password();
    admin->Connect();
    admin->ExecSQL("drop schema if exists " + schema + " cascade");
    admin->ExecSQL("create schema " + schema);
    TTestDir dir;
    QByteArray text = "id,name\r\n";
    for (int id = 1; id <= rowCount; ++id)
        text += QByteArray::number(id) + ",n" + QByteArray::number(id) + "\r\n";
    const QString data = dir.Write("data.txt", text);
    const QString bad = dir.File("data_bad.csv");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.LoadType);
        QFile::remove(dir.File("data_rejects.csv"));
        admin->ExecSQL("drop table if exists " + schema + ".t");
        admin->ExecSQL("create table " + schema + ".t (id integer primary key, name varchar(40))");
        QFile::remove(bad);
        PointDb2AtTestServer();
        AppConfig().SetValue("PostgreSQL", "BulkCopy",
                             QLatin1String(c.Strategy) == QLatin1String("copy") ? "1" : "0");
        TDBObjectFactory factory("Postgres");
        ASSERT_TRUE(factory.GetLogon()->LogonFromCmdParams(PgTestCmdParams()));
        TDBConvertObjectFactory convert;
        convert.SetConnection(factory.GetConnection());
        const QString pid = QueryText(factory.GetConnection(), "select pg_backend_pid()");

        TTxtSourceOptions source;
        source.FileChoice->FileName = data;
        source.SetFileName(data);
        source.ParseOptions->Delimiter = u',';
        source.ParseOptions->HasHeader = true;
        auto dest = TableDest(&factory, &convert, schema, "t", QLatin1String(c.LoadType), "id");
        TTextToTableItem item(&source, dest.get());
        item.Misc.ErrorsToAllow = 0;  // no limit: every row is tried
        TGridDataConverter converter;
        converter.SetConvertItem(&item.Item);
        QStringList errors;
        converter.Status()->OnError = [&](TConvertStatus* s) { errors << s->ErrorText; };
        int handled = 0;
        converter.Status()->OnProgress = [&](TConvertStatus*) {
            if (++handled == c.EndAfter)
                admin->ExecSQL("select pg_terminate_backend(" + pid + ", 10000)");
        };
        try {
            converter.Execute();
        } catch (const std::exception& e) {
            ADD_FAILURE() << ExceptionMessage(e).toStdString();
        }
        AppConfig().SetValue("PostgreSQL", "BulkCopy", "1");

        auto* writer = dynamic_cast<TUniDBWriter*>(dest->GetDataWriter());
        ASSERT_NE(writer, nullptr);
        EXPECT_EQ(writer->Strategy(), QLatin1String(c.Strategy));
        const qint64 inTable =
            QueryText(admin.get(), "select count(*) from " + schema + ".t").toLongLong();
        EXPECT_EQ(inTable, c.Committed);
        ExpectEveryRowAccountedFor(rowCount, inTable, {bad}, true);
        EXPECT_EQ(converter.Status()->ConvertedRows, inTable);
        EXPECT_EQ(converter.Status()->ErrorCount, rowCount - inTable);
        // The rejected rows are the source rows, the first of them the first that was
        // not committed.
        const QStringList badRows = BadFileRows(bad, true);
        if (c.Committed == rowCount) {
            EXPECT_TRUE(badRows.isEmpty()) << badRows.join("\n").toStdString();
            continue;
        }
        ASSERT_FALSE(badRows.isEmpty());
        EXPECT_EQ(badRows.first(), QString("\"%1\",\"n%1\"").arg(c.Committed + 1));
        // The reject log has a line for each of them, with its place in the file.
        const QStringList rejects =
            QString::fromUtf8(ReadFileBytes(dir.File("data_rejects.csv")))
                .split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(rejects.size(), badRows.size() + 1);
        EXPECT_TRUE(rejects.at(1).contains(QString("\",\"%1\",\"%2\",")
                                               .arg(c.Committed + 2)
                                               .arg(c.Committed + 1)))
            << rejects.at(1).toStdString();
        if (c.Uncommitted > 0)
            EXPECT_FALSE(
                errors
                    .filter(QString::number(c.Uncommitted) + " rows written since the last commit")
                    .isEmpty())
                << errors.join("\n").toStdString();
    }
    admin->ExecSQL("drop schema if exists " + schema + " cascade");
}

}  // namespace
