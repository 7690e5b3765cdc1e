// The DB2 table writer against the PostgreSQL test server (DB2 kind through psqlODBC and
// the compatibility schema): both write strategies, the load types, value conversion.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>

#include "base/UDataReader.h"
#include "base/UException.h"
#include "base/URttiUtil.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlCreator.h"
#include "db/USqlExecutor.h"
#include "db/UTableCreator.h"
#include "db/UTableStruct.h"
#include "db/UUniDBWriter.h"
#include "db/UValuesArrayExecutor.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "engine/UGridDataConverter.h"
#include "session/UConvertItem.h"
#include "session/UConvertMiscOptions.h"
#include "session/UConvertRowsSelectOptions.h"
#include "session/UConvertTypeOptions.h"
#include "session/UFileSourceOptions.h"
#include "session/UTableDestOptions.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"
#include "text/UBadFileCreator.h"

namespace {

// Rows held in memory, the first current after Open.
class TRowsReader : public TDataReader {
public:
    QStringList Names;
    QList<QStringList> Rows;
    QString BadFileName;
    qint64 FailAtRecord = 0;  // reading on to this record fails (a disk that gives up)

    void Open() override { RecNo = 1; }
    void Close() override {}
    qint64 GotoIndex(qint64 row) override { return RecNo = row; }
    bool HasNext() override {
        if (FailAtRecord > 0 && RecNo == FailAtRecord)
            throw Exception(QStringLiteral("Input/output error"));
        return RecNo >= 1 && RecNo <= Rows.size();
    }
    void Next() override { ++RecNo; }
    QString GetFieldName(int index) override { return Names.value(index); }
    QString GetValue(int index) override { return Rows.at(RecNo - 1).value(index); }
    qint64 GetRecordCount() override { return Rows.size(); }
    int GetFieldCount() override { return int(Names.size()); }
    QString GetSourceDesc() override { return "From Memory"; }
    QString GetBadFileName() override { return BadFileName; }
};

// A source whose rows the test puts into its reader.
class TRowsSource : public TFileSourceOptions {
public:
    void CreateDataReader() override { SetDataReader(new TRowsReader()); }
    TRowsReader* Rows() { return static_cast<TRowsReader*>(Reader()); }
};

class DBWriterIT : public ::testing::Test {
protected:
    void SetUp() override {
        Admin = ConnectDb2TestServer();
        Factory = std::make_unique<TDBObjectFactory>("DB2");
        TUniConnection* c = Factory->GetConnection();
        c->Server = TPgTestServer::Host();
        c->Port = TPgTestServer::Port();
        c->Database = TPgTestServer::Database();
        c->Username = TPgTestServer::User();
        c->Password = TPgTestServer::Password();
        c->Connect();
        Convert.SetConnection(c);
    }
    void TearDown() override {
        for (const QString& table : Tables) Admin->ExecSQL("drop table if exists " + table);
    }

    void CreateTable(const QString& name, const QString& columns) {
        Admin->ExecSQL("drop table if exists " + name);
        Admin->ExecSQL("create table " + name + " (" + columns + ")");
        Tables << name;
    }

    // One line per row, fields joined by "|" (null as empty).
    QStringList Rows(const QString& sql) { return QueryRows(Admin.get(), sql); }

    std::unique_ptr<TTableDestOptions> Dest(const QString& table, const QString& loadType,
                                            const QString& key = {}) {
        return TableDest(Factory.get(), &Convert, "public", table, loadType, key);
    }

    std::unique_ptr<TUniConnection> Admin;
    std::unique_ptr<TDBObjectFactory> Factory;
    TDBConvertObjectFactory Convert;
    QStringList Tables;
};

}  // namespace

TEST_F(DBWriterIT, AppendSendsGroupsOfHundredAndRetriesAFailedGroupRowByRow) {
    CreateTable("w_append", "id integer primary key, name varchar(40), amount decimal(10,2)");
    // Names too long for the column fail: rows 3 and 57 of the first group, one row of the
    // second group and one of the last, short group.
    const QList<int> bad = {3, 57, 130, 230};
    QList<QStringList> rows;
    for (int id = 1; id <= 250; ++id)
        rows << QStringList{QString::number(id),
                            bad.contains(id) ? QString(50, u'x') : "n" + QString::number(id),
                            QString::number(id) + ".5"};
    auto dest = Dest("w_append", "Append");
    TUniDBWriter* writer = PreparedWriter(dest.get());
    QList<int> groupSizes;
    qint64 afterFirstGroup = -1;
    const TWriteLog log = WriteRows(
        writer, rows,
        [&] {
            ASSERT_EQ(writer->Strategy(), "values_array");
            auto* executor = dynamic_cast<TValuesArrayExecutor*>(writer->Executor());
            ASSERT_NE(executor, nullptr);
            executor->OnBatchSql = [&](const QString& sql) {
                groupSizes << int(sql.count("\r\n ("));
            };
        },
        [&](int r) {
            if (r == 99)
                afterFirstGroup = Rows("select count(*) from w_append").value(0).toLongLong();
        });

    EXPECT_EQ(groupSizes, QList<int>({100, 100, 50}));
    EXPECT_EQ(afterFirstGroup, 98);
    // Every number names the row's true position, also after a failed group.
    EXPECT_EQ(log.WriteErrors,
              QStringList({"Write error at index:  3 57", "Write error at index:  130",
                           "Write error at index:  230"}));
    EXPECT_EQ(log.Rejected, 4);
    const QString x50(50, u'x');
    // The refused rows as the texts they came with, every value quoted.
    EXPECT_EQ(log.BadRows, "\"3\",\"" + x50 + "\",\"3.5\"\r\n\"57\",\"" + x50 + "\",\"57.5\"\r\n" +
                               "\"130\",\"" + x50 + "\",\"130.5\"\r\n\"230\",\"" + x50 +
                               "\",\"230.5\"\r\n");
    EXPECT_TRUE(log.BatchErrors.startsWith("At: 3, ")) << log.BatchErrors.toStdString();
    EXPECT_TRUE(log.BatchErrors.contains("At: 130, ")) << log.BatchErrors.toStdString();
    EXPECT_TRUE(log.SetErrors.isEmpty());
    // Exactly the other rows are in the table.
    EXPECT_EQ(Rows("select count(*), sum(id), count(distinct name) from w_append"),
              QStringList({"246|" + QString::number(125 * 251 - 420) + "|246"}));
    EXPECT_EQ(Rows("select id from w_append where id in (3, 57, 130, 230)"), QStringList());
}

TEST_F(DBWriterIT, UpdateRunsRowByRowAndCommitsEveryThousandRows) {
    CreateTable("w_update", "id integer primary key, name varchar(40), amount decimal(10,2)");
    Admin->ExecSQL("insert into w_update select g, 'old', 0 from generate_series(1, 1200) g");
    QList<QStringList> rows;
    for (int id = 1; id <= 1200; ++id)
        rows << QStringList{QString::number(id), "u" + QString::number(id), "1,5"};
    rows[499][1] = QString(50, u'x');            // too long: this row fails alone
    rows << QStringList{"5000", "nobody", "1"};  // no such key: nothing changes
    auto dest = Dest("w_update", "Update", "ID");
    TUniDBWriter* writer = PreparedWriter(dest.get());
    auto updated = [&] {
        return Rows("select count(*) from w_update where name like 'u%'").value(0).toInt();
    };
    int atThousand = -1, atEnd = -1;
    const TWriteLog log = WriteRows(writer, rows, {}, [&](int r) {
        if (r == 999) atThousand = updated();
        if (r == 1199) atEnd = updated();
    });
    EXPECT_EQ(writer->Strategy(), "one_by_one");
    // The failed row is reported with its statement; the rows around it stay in the
    // transaction and are committed with it.
    ASSERT_EQ(log.WriteErrors.size(), 1);
    EXPECT_TRUE(log.WriteErrors[0].startsWith("update \"public\".\"w_update\" set "))
        << log.WriteErrors[0].toStdString();
    // Another connection sees the first thousand once they are committed, the rest after
    // the work is finished.
    EXPECT_EQ(atThousand, 999);
    EXPECT_EQ(atEnd, 999);
    EXPECT_EQ(updated(), 1199);
    EXPECT_EQ(Rows("select name, amount from w_update where id in (1, 1200) order by id"),
              QStringList({"u1|1.50", "u1200|1.50"}));
    EXPECT_EQ(Rows("select count(*) from w_update"), QStringList({"1200"}));
}

TEST_F(DBWriterIT, UpsertRunsRowByRowWithTheMergeStatement) {
    CreateTable("w_upsert", "id integer, name varchar(40)");
    auto dest = Dest("w_upsert", "Upsert", "id");
    TUniDBWriter* writer = PreparedWriter(dest.get());
    // The values typed by their columns' types as the dictionary reads them.
    const TWriteLog log = WriteRows(writer, {{"1", "one"}, {"1", "uno"}, {"2", "two"}});
    EXPECT_TRUE(log.WriteErrors.isEmpty() && log.SetErrors.isEmpty())
        << (log.WriteErrors + log.SetErrors).join(u'\n').toStdString();
    EXPECT_EQ(writer->Strategy(), "one_by_one");
    EXPECT_EQ(writer->Query()->SQL(),
              "MERGE INTO \"public\".\"w_upsert\" AS tab\r\n"
              "USING (VALUES\r\n"
              "\t(CAST(:p_id_0 AS int4),CAST(:p_name_0 AS VARCHAR(32672)))\r\n"
              ") AS merge (\"id\",\"name\")\r\n"
              "ON tab.\"id\" = merge.\"id\"\r\n"
              "WHEN MATCHED THEN\r\n"
              "\tUPDATE SET \"id\"=merge.\"id\",\"name\"=merge.\"name\"\r\n"
              "WHEN NOT MATCHED THEN\r\n"
              "\tINSERT (\"id\",\"name\")\r\n"
              "\tVALUES (merge.\"id\",merge.\"name\")");
    EXPECT_EQ(Rows("select id, name from w_upsert order by id"), QStringList({"1|uno", "2|two"}));
}

TEST_F(DBWriterIT, FieldsFromTheTableKeepAutoDetectForItsDateColumnsOnly) {
    CreateTable("w_values",
                "id integer primary key, d1 date, d2 timestamp, d3 timestamp, d4 date, "
                "n1 decimal(12,2), n2 decimal(12,2), n3 integer, n4 integer, name varchar(40)");
    auto dest = Dest("w_values", "Append");
    PreparedWriter(dest.get());
    dest->InitFieldsFromSource();
    EXPECT_EQ(dest->FieldNames.size(), 10);
    EXPECT_EQ(dest->DataFormats.ToStringList(), QStringList({"d1=auto detect", "d2=auto detect",
                                                             "d3=auto detect", "d4=auto detect"}));
}

// Groups send their values as parameters of one prepared statement: each value must land
// as its literal would (a decimal keeps its digits and is rounded by the column like a
// decimal constant, an empty text stays an empty text, null texts and null dates are null).
// The literal statements of the SQL file, run on the server, are the reference.
TEST_F(DBWriterIT, GroupValuesGoAsParametersAndLandAsTheirLiteralsWould) {
    const QString columns =
        "id integer, i integer, d decimal(12,2), f double precision, dt date, ts timestamp, "
        "t varchar(40)";
    CreateTable("w_bound", columns);
    CreateTable("w_literal", columns);
    const QList<QStringList> rows = {
        {"1", "12.5", "1.005", "1.5e3", "02/01/2014", "2014-01-02 03:04:05", "it's"},
        {"2", "007", "-0.125", "-2", "N/A", "-", "a'&b"},
        {"3", "N/A", "(3.14159)", "1e-3", "31/12/1999", "1999-12-31 23:59:59", ""},
        {"4", "-7", "999.999", "0.5", "1900-01-01", "2000-02-29 12:00:00", "x\r\ny"}};
    auto dest = Dest("w_bound", "Append");
    dest->AddFieldAsStored({"id", "", ""});
    dest->AddFieldAsStored({"i", "", ""});
    dest->AddFieldAsStored({"d", "", ""});
    dest->AddFieldAsStored({"f", "", ""});
    dest->AddFieldAsStored({"dt", "DD/MM/YYYY", ""});
    dest->AddFieldAsStored({"ts", "YYYY-MM-DD HH24:MI:SS", ""});
    dest->AddFieldAsStored({"t", "", ""});
    TUniDBWriter* writer = PreparedWriter(dest.get());
    QStringList sent;
    const TWriteLog log = WriteRows(writer, rows, [&] {
        auto* executor = dynamic_cast<TValuesArrayExecutor*>(writer->Executor());
        ASSERT_NE(executor, nullptr);
        EXPECT_TRUE(executor->BindsValues());
        executor->OnBatchSql = [&](const QString& sql) { sent << sql; };
    });
    EXPECT_TRUE(log.WriteErrors.isEmpty() && log.SetErrors.isEmpty())
        << (log.WriteErrors + log.SetErrors).join("\n").toStdString();
    ASSERT_EQ(sent.size(), 1);
    for (const char* value : {"12.5", "1.005", "it's", "2014"})
        EXPECT_FALSE(sent[0].contains(value)) << value << " in " << sent[0].toStdString();

    TSqlCreator creator;
    creator.SetForDatabase(true);  // the rules of the writers' own creators
    creator.SetTableStruct(dest->TableStruct());
    QString insert = creator.GetWriteSql();
    insert.replace("\"w_bound\"", "\"w_literal\"");
    for (const QStringList& row : rows) {
        QString sql = insert;
        for (int i = 0; i < row.size(); ++i) sql = creator.ReplaceValue(sql, i, row[i]);
        Admin->ExecSQL(sql);
    }
    const QString select = "select id, i, d, f, dt, ts, t from %1 order by id";
    const QStringList bound = Rows(select.arg("w_bound"));
    EXPECT_EQ(bound, Rows(select.arg("w_literal")));
    EXPECT_EQ(bound.value(0), "1|13|1.01|1500|2014-01-02|2014-01-02 03:04:05|it's");
    EXPECT_EQ(bound.value(2), "3||3.14|0.001|1999-12-31|1999-12-31 23:59:59|");
}

// A table too wide for one statement's parameters sends its groups as literal text.
TEST_F(DBWriterIT, GroupsOfTablesTooWideForParametersGoAsLiteralText) {
    QStringList names = {"id integer"};
    for (int c = 1; c < 400; ++c) names << "c" + QString::number(c) + " integer";
    CreateTable("w_wide", names.join(", "));
    QList<QStringList> rows;
    for (int id = 1; id <= 3; ++id) {
        QStringList row = {QString::number(id)};
        for (int c = 1; c < 400; ++c) row << QString::number(id * c);
        rows << row;
    }
    auto dest = Dest("w_wide", "Append");
    TUniDBWriter* writer = PreparedWriter(dest.get());
    const TWriteLog log = WriteRows(writer, rows, [&] {
        auto* executor = dynamic_cast<TValuesArrayExecutor*>(writer->Executor());
        ASSERT_NE(executor, nullptr);
        EXPECT_FALSE(executor->BindsValues());
    });
    EXPECT_TRUE(log.WriteErrors.isEmpty() && log.SetErrors.isEmpty());
    EXPECT_EQ(Rows("select count(*), sum(id), sum(c399) from w_wide"), QStringList({"3|6|2394"}));
}

TEST_F(DBWriterIT, TextInANumberColumnIsRejectedAsARowAndTheTableIsUnharmed) {
    CreateTable("w_inject", "id integer, n integer, note varchar(40)");
    const QList<QStringList> rows = {{"1", "1); drop table w_inject; --", "a"}, {"2", "5", "b"}};
    for (const char* loadType : {"Append", "Update"}) {
        Admin->ExecSQL("delete from w_inject");
        if (QLatin1String(loadType) == QLatin1String("Update"))
            Admin->ExecSQL("insert into w_inject values (1, 0, 'x'), (2, 0, 'x')");
        auto dest = Dest("w_inject", loadType, "id");
        const TWriteLog log = WriteRows(PreparedWriter(dest.get()), rows);
        ASSERT_EQ(log.SetErrors.size(), 1) << loadType;
        EXPECT_TRUE(log.SetErrors[0].contains(" n\r\n")) << log.SetErrors[0].toStdString();
        EXPECT_TRUE(log.SetErrors[0].contains("1); drop table w_inject; --"));
        EXPECT_TRUE(log.WriteErrors.isEmpty()) << loadType;
        EXPECT_EQ(Rows("select id, n, note from w_inject where n <> 0 order by id"),
                  QStringList({"2|5|b"}))
            << loadType;
    }
}

TEST_F(DBWriterIT, CreatedTablesOfTheTypesPostgreSqlAccepts) {
    std::unique_ptr<TTableCreator> creator(TRttiUtil::CastOrRaise<TTableCreator>(
        TDBObjectFactory::CreateTableCreator("DB2"), "TObject"));
    creator->SetExecutor(dynamic_cast<TSqlExecutor*>(Factory->GetSqlExecutor()));
    ASSERT_NE(creator->Executor(), nullptr);
    TTableInfo info;
    info.Schema = "public";
    info.TableName = "W_CREATED";
    const struct {
        const char* name;
        const char* type;
        const char* key;
        const char* identity;
        const char* defaultValue;
    } columns[] = {{"ID", "integer", "-1", "-1", ""},
                   {"S", "smallint", "0", "0", "true"},
                   {"B", "bigint", "0", "0", ""},
                   {"D", "decimal(18, 2)", "0", "0", "1.5"},
                   {"R", "real", "0", "0", ""},
                   {"C", "char(254)", "0", "0", ""},
                   {"V", "varchar(255)", "0", "0", "none"},
                   {"DT", "date", "0", "0", ""},
                   {"TM", "time", "0", "0", ""},
                   {"TS", "timestamp", "0", "0", "x"}};
    for (const auto& c : columns) {
        info.ColumnNames << c.name;
        info.ColumnTypes.Add(c.name, c.type);
        info.KeyColumns.Add(c.name, c.key);
        info.GeneratedColumns.Add(c.name, c.identity);
        if (*c.defaultValue) info.DefaultValues.Add(c.name, c.defaultValue);
    }
    info.IndexColumns.Add("UX_V", "V");
    info.IndexKinds.Add("UX_V", "UNIQUE");
    info.IndexColumns.Add("IX_DT", "DT,TM");
    info.IndexKinds.Add("IX_DT", "NON_UNIQUE");
    creator->SetTableInfo(&info);
    Tables << "\"W_CREATED\"";
    Admin->ExecSQL("drop table if exists \"W_CREATED\"");
    ASSERT_TRUE(creator->CreateTable()) << creator->GetSql().toStdString();

    EXPECT_EQ(Rows("select column_name, data_type, is_nullable, is_identity, "
                   "coalesce(column_default, '') from information_schema.columns "
                   "where table_name = 'W_CREATED' order by ordinal_position"),
              QStringList({"ID|integer|NO|YES|", "S|smallint|YES|NO|1", "B|bigint|YES|NO|",
                           "D|numeric|YES|NO|1.5", "R|real|YES|NO|", "C|character|YES|NO|",
                           "V|character varying|NO|NO|'none'::character varying", "DT|date|YES|NO|",
                           "TM|time without time zone|YES|NO|",
                           "TS|timestamp without time zone|YES|NO|CURRENT_TIMESTAMP"}));
    EXPECT_EQ(Rows("select indexname from pg_indexes where tablename = 'W_CREATED' order by 1"),
              QStringList({"ix_dt_w_created", "pk_w_created", "ux_v_w_created"}));
    Admin->ExecSQL("insert into \"W_CREATED\" (\"V\") values ('a')");
    EXPECT_EQ(Rows("select \"ID\", \"S\" from \"W_CREATED\""), QStringList({"1|1"}));

    // A second run fails with the database's message.
    try {
        creator->CreateTable();
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("already exists")) << e.Message().toStdString();
    }
}

// The source fails in the middle of a group (the disk gives up at record 151): the item
// fails, and the 50 rows read since the last group still go, the one the table refuses to
// the bad file; every row read is in the table or in the bad file.
TEST_F(DBWriterIT, ARowLoopThatEndsInAnErrorStillSendsItsLastGroup) {
    CreateTable("w_fail", "id integer primary key, name varchar(40)");
    TTestDir dir;
    TRowsSource source;
    TRowsReader* reader = source.Rows();
    reader->Names = {"id", "name"};
    reader->BadFileName = dir.File("data_bad.csv");
    for (int id = 1; id <= 250; ++id)
        reader->Rows << QStringList{QString::number(id),
                                    id == 140 ? QString(50, u'x') : "n" + QString::number(id)};
    reader->FailAtRecord = 151;
    auto dest = Dest("w_fail", "Append");
    TTextToTableItem item(&source, dest.get());
    TGridDataConverter converter;
    converter.SetConvertItem(&item.Item);
    EXPECT_THROW(converter.Execute(), std::exception);
    converter.FinishOpenWork();
    const qint64 inTable = Rows("select count(*) from w_fail").value(0).toLongLong();
    EXPECT_EQ(inTable, 149);
    ExpectEveryRowAccountedFor(150, inTable, {reader->BadFileName}, false);
}

TEST_F(DBWriterIT, RowLoopSendsRejectedRowsToTheBadFile) {
    CreateTable("w_loop", "id integer primary key, name varchar(40), n integer");
    TTestDir dir;
    TRowsSource source;
    TRowsReader* reader = source.Rows();
    reader->Names = {"id", "name", "n"};
    reader->BadFileName = dir.File("data_bad.csv");
    for (int id = 1; id <= 250; ++id)
        reader->Rows << QStringList{
            QString::number(id),
            id == 3 || id == 57 ? QString(50, u'x') : "n" + QString::number(id),
            id == 120 ? "1); drop table w_loop; --" : QString::number(id)};
    auto dest = Dest("w_loop", "Append");
    TTextToTableItem item(&source, dest.get());
    TGridDataConverter converter;
    converter.SetConvertItem(&item.Item);
    QStringList errors;
    converter.Status()->OnError = [&](TConvertStatus* s) { errors << s->ErrorText; };
    // A second listener beside the first gets the same rows, as data.
    std::vector<TRowError> rowErrors;
    converter.Status()->OnError.Add(
        [&](TConvertStatus* s) { rowErrors.push_back(s->LastRowError); });

    EXPECT_TRUE(converter.Execute());
    EXPECT_EQ(converter.Status()->ErrorCount, 3);
    EXPECT_EQ(converter.Status()->ConvertedRows, 247);
    ASSERT_GE(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains("Write error at index:  3 57")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].startsWith("Set Value Error, at  Row 120, Col: 2 [n]"))
        << errors[1].toStdString();
    ASSERT_EQ(rowErrors.size(), size_t(errors.size()));
    // The group the database refused: written, with the state of the value too long and the
    // column whose declared length it exceeds.
    EXPECT_EQ(rowErrors[0].Stage, TRowErrorStage::Write);
    EXPECT_EQ(rowErrors[0].SqlState, "22001");
    EXPECT_EQ(rowErrors[0].ColumnIndex, 1);
    // The value that could not be converted: its record, column, name and text.
    EXPECT_EQ(rowErrors[1].Stage, TRowErrorStage::Convert);
    EXPECT_EQ(rowErrors[1].RecordNo, 120);
    EXPECT_EQ(rowErrors[1].ColumnIndex, 2);
    EXPECT_EQ(rowErrors[1].FieldName, "n");
    EXPECT_EQ(rowErrors[1].Value, "1); drop table w_loop; --");
    EXPECT_TRUE(rowErrors[1].SqlState.isEmpty());
    EXPECT_EQ(TRowError::StageName(rowErrors[1].Stage), "convert");
    // The group's two refused rows, then the source row the writer refused, all as source
    // rows with every value quoted.
    QString bad = QString::fromUtf8(ReadFileBytes(reader->BadFileName));
    bad.remove(QChar(0xFEFF));
    const QString x50(50, u'x');
    EXPECT_EQ(bad.split("\r\n", Qt::SkipEmptyParts),
              QStringList({"\"3\",\"" + x50 + "\",\"3\"", "\"57\",\"" + x50 + "\",\"57\"",
                           "\"120\",\"n120\",\"1); drop table w_loop; --\""}));
    EXPECT_EQ(Rows("select count(*), sum(id) from w_loop"),
              QStringList({"247|" + QString::number(125 * 251 - 180)}));
    // The reject log: each refused row once, in the order refused, with its record, column,
    // stage and, where the database refused it, the SQLSTATE (value too long: 22001) and the
    // column it is about.
    QStringList rejects = QString::fromUtf8(ReadFileBytes(dir.File("data_rejects.csv")))
                              .split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(rejects.size(), 4);
    QStringList brief;  // record|column|stage|sqlstate
    for (const QString& line : rejects.mid(1)) {
        const QStringList f = line.mid(1, line.size() - 2).split("\",\"");
        ASSERT_GE(f.size(), 9) << line.toStdString();
        brief << f[2] + '|' + f[3] + '|' + f[6] + '|' + f[7];
    }
    EXPECT_EQ(brief, QStringList({"3|1|write|22001", "57|1|write|22001", "120|2|convert|"}));
    ExpectEveryRowAccountedFor(reader->Rows.size(),
                               Rows("select count(*) from w_loop").value(0).toLongLong(),
                               {reader->BadFileName}, false);
}

TEST_F(DBWriterIT, LargeObjectsGoRowByRowUnpreparedAndUnicodeTextSurvives) {
    CreateTable("w_lob", "id integer, memo text, data bytea, label varchar(40)");
    Factory->GetConnection()->SpecificOptions.SetValue("UseUnicode", "True");
    const QString memo = "Grüße 漢字 " + QString(20000, u'm');
    auto dest = Dest("w_lob", "Append");
    TUniDBWriter* writer = PreparedWriter(dest.get());
    bool prepared = true;
    const TWriteLog log = WriteRows(writer, {{"1", memo, "abc", "Grüße"}, {"2", "null", "", "x"}},
                                    [&] { prepared = writer->Query()->Prepared(); });
    EXPECT_EQ(writer->Strategy(), "one_by_one");  // a binary large object
    EXPECT_FALSE(prepared);
    EXPECT_TRUE(log.WriteErrors.isEmpty() && log.SetErrors.isEmpty())
        << (log.WriteErrors + log.SetErrors).join("\n").toStdString();
    EXPECT_EQ(Rows("select id, memo is null, length(memo), substr(memo, 1, 8), "
                   "encode(data, 'escape'), label from w_lob order by id"),
              QStringList({"1|0|20009|Grüße 漢字|abc|Grüße", "2|1||||x"}));
}
