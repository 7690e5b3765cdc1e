// The create-table dialog against the PostgreSQL test server with the DB2 kind: a table
// with a key, an identity column, a default with an apostrophe and an index, checked in
// the catalogue; and an index that fails once the table exists.
#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include "tests/common/TestSupport.h"
#include "tests/ui/ServerUiSupport.h"
#include "ui/common/UCodeEditor.h"
#include "ui/createtable/UCreateTableDlg.h"
#include "ui/mainwindow/UMainForm.h"
#include "ui/query/USqlMessageForm.h"

namespace {

// Test fixture built on TServerUiTest, which provides the Schema, Logon, PsqlLines and Messages
// used here. It adds a helper that drives the create dialog and a helper that builds a bare
// column.
class CreateTableDlgIT : public TServerUiTest {
protected:
    // Creates the design through the tree's "Create Table"; answers the message window's
    // message and statements, and the statements "View SQL" showed before.
    void Create(TMainForm& form, const TTableDesign& design, QString& message, QString& executed,
                QString& shown) {
        // Answers are matched to dialogs by object name, first the create dialog and then the
        // message window. Both are registered before the trigger at 83 so they are in place when
        // each dialog opens.
        TModalAnswers answers;
        answers.Then(QStringLiteral("CreateTableDlg"), [&](QDialog* dialog) {
            EXPECT_EQ(Find<QComboBox>(dialog, QStringLiteral("cbbSchema"))->currentText(), Schema);
            qobject_cast<TCreateTableDlg*>(dialog)->ShowDesign(design);
            // The SQL is captured from edtSql before OK is clicked, so the caller can check that
            // the executed statements equal the previewed ones.
            Find<QAction>(dialog, QStringLiteral("actViewSql"))->trigger();
            shown = Find<TCodeEditor>(dialog, QStringLiteral("edtSql"))->text();
            Click(dialog, QStringLiteral("btnOK"));
        });
        answers.Then(QStringLiteral("SqlMessageForm"), [&](QDialog* dialog) {
            message = qobject_cast<TSqlMessageForm*>(dialog)->Message();
            executed = qobject_cast<TSqlMessageForm*>(dialog)->Sql();
            Click(dialog, QStringLiteral("btnClose"));
        });
        Find<QAction>(&form, QStringLiteral("actCreateTable"))->trigger();
        // This ASSERT returns only from Create, not from the test, so a caller keeps running with
        // whatever message, executed and shown already hold.
        ASSERT_TRUE(answers.WaitUntilAnswered());
    }

    // Only the name and type are set; PrimaryKey, NotNull, AutoInc and the default keep their
    // default values.
    static TColumnDesign Column(const QString& name, const QString& type) {
        TColumnDesign column;
        column.Name = name;
        column.DataType = type;
        return column;
    }
};

TEST_F(CreateTableDlgIT, CreatesATableWithAKeyAndAnIndexOnTheServer) {
    TMainForm form;
    Logon(form);
    TTableDesign design;
    design.TableName = QStringLiteral("ORDERS");
    design.Columns = {Column(QStringLiteral("ID"), QStringLiteral("integer")),
                      Column(QStringLiteral("ITEM"), QStringLiteral("varchar(40)")),
                      Column(QStringLiteral("NOTE"), QStringLiteral("varchar(40)"))};
    // The chained assignment turns on all three flags for ID.
    design.Columns[0].PrimaryKey = design.Columns[0].NotNull = design.Columns[0].AutoInc = true;
    // The apostrophe tests quoting. The catalogue shows it back as 'it''s new'::character varying.
    design.Columns[2].DefaultValue = QStringLiteral("it's new");
    design.Indexes = {
        {QStringLiteral("IX_ITEM"), QStringLiteral("ITEM"), QStringLiteral("UNIQUE")}};
    QString message, executed, shown;
    Create(form, design, message, executed, shown);
    EXPECT_EQ(message, QStringLiteral("Table created."));
    EXPECT_EQ(executed, shown);
    // Each line is the column name, is_nullable, the default or '-', and is_identity. ID is an
    // identity column with no default, and only NOTE is nullable.
    EXPECT_EQ(
        PsqlLines(QStringLiteral("select column_name || ' ' || is_nullable || ' ' || "
                                 "coalesce(column_default, '-') || ' ' || is_identity "
                                 "from information_schema.columns where table_schema = "
                                 "'%1' and table_name = 'ORDERS' order by ordinal_position")
                      .arg(Schema)),
        QStringList({"ID NO - YES", "ITEM NO - NO", "NOTE YES 'it''s new'::character varying NO"}));
    // Index names come back lower-cased with the table name appended, so IX_ITEM becomes
    // ix_item_orders, and the key appears as pk_orders.
    EXPECT_EQ(PsqlLines(QStringLiteral("select indexname from pg_indexes where schemaname = '%1' "
                                       "and tablename = 'ORDERS' order by indexname")
                            .arg(Schema)),
              QStringList({"ix_item_orders", "pk_orders"}));
    // Only ITEM is given, so ID should come from the identity and NOTE from the default. The table
    // name is quoted because it was created upper-case.
    TPgTestServer::Psql(
        QStringLiteral("insert into %1.\"ORDERS\" (\"ITEM\") values ('tea')").arg(Schema));
    // 1 from the identity joined to the default "it's new" gives "1it's new".
    EXPECT_EQ(PsqlLines(QStringLiteral("select \"ID\" || \"NOTE\" from %1.\"ORDERS\"").arg(Schema)),
              QStringList{"1it's new"});

    // "View Table Struct" reads it back from the catalogue, read-only.
    auto* tree = Find<QTreeWidget>(&form, QStringLiteral("tvDatabase"));
    // The first child of the first top-level item is the tables folder, and ORDERS is its only
    // table so far.
    QTreeWidgetItem* tables = tree->topLevelItem(0)->child(0);
    ASSERT_EQ(tables->childCount(), 1);
    tree->setCurrentItem(tables->child(0));
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("CreateTableDlg"), [](QDialog* dialog) {
            const TTableDesign read = qobject_cast<TCreateTableDlg*>(dialog)->ReadDesign();
            EXPECT_EQ(read.TableName, QStringLiteral("ORDERS"));
            ASSERT_EQ(read.Columns.size(), 3u);
            EXPECT_EQ(read.Columns[0].Name, QStringLiteral("ID"));
            EXPECT_TRUE(read.Columns[0].PrimaryKey);
            EXPECT_EQ(read.Columns[1].Name, QStringLiteral("ITEM"));
            EXPECT_FALSE(read.Columns[1].PrimaryKey);
            QStringList indexes;
            for (const TIndexDesign& index : read.Indexes)
                indexes << index.Columns + u' ' + index.Kind;
            // contains is used because the read list can hold other indexes besides ITEM.
            EXPECT_TRUE(indexes.contains(QStringLiteral("ITEM UNIQUE")))
                << indexes.join(u',').toStdString();
            SaveWindowPicture(dialog, QStringLiteral("view-table-struct-server"));
            Click(dialog, QStringLiteral("btnOK"));
        });
        Find<QAction>(&form, QStringLiteral("actViewTableStruct"))->trigger();
        ASSERT_TRUE(answers.WaitUntilAnswered());
    }
    // Any message raised while viewing or creating is printed if this check fails.
    EXPECT_TRUE(Messages->Texts().isEmpty()) << Messages->Texts().join(u'\n').toStdString();

    // An index over a column that is not there fails once the table exists: created.
    design.TableName = QStringLiteral("PARTS");
    design.Indexes = {
        {QStringLiteral("IX_GONE"), QStringLiteral("NOWHERE"), QStringLiteral("NON_UNIQUE")}};
    Create(form, design, message, executed, shown);
    // The success text comes first and is followed by the index error. The index name carries the
    // _PARTS suffix.
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("Table created.\nThe index IX_GONE_PARTS could not be created: ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("NOWHERE"))) << message.toStdString();
    // PARTS exists even though its index failed, so the table is kept.
    EXPECT_EQ(PsqlLines(QStringLiteral("select table_name from information_schema.tables where "
                                       "table_schema = '%1' order by table_name")
                            .arg(Schema)),
              QStringList({"ORDERS", "PARTS"}));
    // The tree label's count is refreshed to 2 after the second create.
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Tables (2)"));
}

}  // namespace
