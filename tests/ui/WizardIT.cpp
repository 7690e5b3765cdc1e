// The destination page against the PostgreSQL test server (the DB2 kind pointed at it, as
// the other integration tests do): the update keys of a table, the date formats proposed
// for its date and time columns, and a table made with "New Table".
#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>

#include "db/UCreateTableCommand.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/UTableCreator.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/WizardTestSupport.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/wizard/destination/UFieldMapView.h"
#include "ui/wizard/frame/UConvertWizardDlg.h"
#include "ui/wizard/frame/UWizardDlg.h"

namespace {

class WizardIT : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        PointDb2AtTestServer();
        Schema = UniqueName(QStringLiteral("wiz"));
        TPgTestServer::Psql(
            QStringLiteral(
                "drop schema if exists %1 cascade; create schema %1;"
                "create table %1.items (name text, sku text, code text, region text, batch text);"
                "create unique index items_code on %1.items (code);"
                "create unique index items_region_batch on %1.items (region, batch);"
                "create table %1.shipments (id integer, shipped date, seen timestamp, note text);"
                "create table %1.prices (id integer, amount numeric(10,3), note text);"
                "create table %1.accounts (name text, id integer primary key)")
                .arg(Schema));
        App();
        TDBObjectFactory* factory = LogonDb2TestServer();
        // As the object tree leaves it: the schema the user works in.
        factory->GetDictionary()->SelectedSchema = Schema;
    }
    void TearDown() override {
        TCreateTableCommand::DialogFactory() = nullptr;
        TUiTest::TearDown();
        TPgTestServer::Psql(QStringLiteral("drop schema if exists %1 cascade").arg(Schema));
    }

    std::unique_ptr<TConvertWizard> AtDestination(const QString& file) {
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
        ChooseFile(Find<TFileNameEdit>(wizard->Pages().front(), "edtDataFile"), file);
        ClickNext(*wizard);
        EXPECT_EQ(wizard->CurrentPage(), wizard->DestPage());
        return wizard;
    }
    template <class T>
    T* Dest(TConvertWizard& wizard, const char* name) {
        return Find<T>(wizard.DestPage(), QLatin1String(name));
    }
    static QStringList Items(QComboBox* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }

    QString Schema;
    TTestDir Files;
};

TEST_F(WizardIT, UpdateShowsTheKeysWithUniqueSingleColumnKeysFirst) {
    const QString file = Files.Write(QStringLiteral("items.csv"), "name,sku,code\nTea,T1,C1\n");
    std::unique_ptr<TConvertWizard> wizard = AtDestination(file);
    auto* table = Dest<QComboBox>(*wizard, "cbbDestTable");
    EXPECT_EQ(Dest<QComboBox>(*wizard, "cbbDestSchema")->currentText(), Schema);
    // The file is named like the table: it is picked already.
    EXPECT_EQ(table->currentText(), "items");
    auto* key = Dest<QComboBox>(*wizard, "cbbUpdateKey");
    EXPECT_FALSE(key->isVisible());
    PickItem(Dest<QComboBox>(*wizard, "cbbLoadType"), QStringLiteral("Update"));
    EXPECT_TRUE(key->isVisible());
    EXPECT_EQ(Items(key), QStringList({"code", "name", "sku", "region", "batch"}));
    // The one single-column unique key is proposed; a primary key comes before it.
    EXPECT_EQ(key->currentText(), "code");
    PickItem(Dest<QComboBox>(*wizard, "cbbLoadType"), QStringLiteral("Append"));
    EXPECT_FALSE(key->isVisible());
    PickItem(table, QStringLiteral("accounts"));
    PickItem(Dest<QComboBox>(*wizard, "cbbLoadType"), QStringLiteral("Upsert"));
    EXPECT_EQ(key->currentText(), "id");
}

TEST_F(WizardIT, DateAndTimeColumnsGetAFormatFromTheSampleRows) {
    const QString file =
        Files.Write(QStringLiteral("arrivals.csv"),
                    "id,shipped,seen,note\n1,31/01/2024,2024-01-31 10:20:30,12/01/2024\n"
                    "2,28/02/2024,2024-02-28 08:00:00,01/02/2024\n");
    std::unique_ptr<TConvertWizard> wizard = AtDestination(file);
    PickItem(Dest<QComboBox>(*wizard, "cbbDestTable"), QStringLiteral("shipments"));
    auto* grid = Dest<QTableWidget>(*wizard, "grdFields");
    ASSERT_EQ(MapRows(grid),
              QStringList({"id->id", "shipped->shipped", "seen->seen", "note->note"}));
    auto format = [grid](int row) { return grid->item(row, TFieldMapView::colFormat)->text(); };
    EXPECT_EQ(format(0), QString());
    EXPECT_EQ(format(1), "DD/MM/YYYY");
    EXPECT_EQ(format(2), "YYYY-MM-DD HH24:MI:SS");
    // A text column takes no date format, whatever its values look like.
    EXPECT_EQ(format(3), QString());
    // The evidence of a proposal is the format cell's tooltip.
    EXPECT_EQ(grid->item(1, TFieldMapView::colFormat)->toolTip(),
              "2 of 2 sample values match DD/MM/YYYY.");
    EXPECT_TRUE(grid->item(1, TFieldMapView::colFormat)->icon().isNull());
    // Choosing a date column by hand proposes its format too; values whose day and month
    // are both 12 or less cannot decide between day first and month first: a warning mark.
    grid->item(3, TFieldMapView::colTableField)->setText(QStringLiteral("shipped"));
    EXPECT_EQ(format(3), "MM/DD/YYYY");
    EXPECT_TRUE(grid->item(3, TFieldMapView::colFormat)
                    ->toolTip()
                    .contains("Warning: day and month cannot be told apart"))
        << grid->item(3, TFieldMapView::colFormat)->toolTip().toStdString();
    EXPECT_FALSE(grid->item(3, TFieldMapView::colFormat)->icon().isNull());
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-map-format-evidence"));
}

// A number column takes no format; its format cell tells whether the sample values show
// the decimal separator, with a warning mark where every value could be read either way.
TEST_F(WizardIT, NumberColumnsShowWhetherTheSamplesTellTheDecimalSeparator) {
    const QString file = Files.Write(QStringLiteral("prices.csv"),
                                      "id,amount,note\n1,\"1,250\",1.500\n2,12.500,2.750\n");
    std::unique_ptr<TConvertWizard> wizard = AtDestination(file);
    PickItem(Dest<QComboBox>(*wizard, "cbbDestTable"), QStringLiteral("prices"));
    auto* grid = Dest<QTableWidget>(*wizard, "grdFields");
    ASSERT_EQ(MapRows(grid), QStringList({"id->id", "amount->amount", "note->note"}));
    const struct {
        int Row;
        QString Tip;
        bool Warning;
    } cases[] = {
        {0, QStringLiteral("2 of 2 sample values match numbers."), false},
        {1, QStringLiteral("2 of 2 sample values match numbers. Warning: the decimal separator "
                           "is ambiguous: every sample value reads as a thousand with a group "
                           "separator or as a number with three decimals (\"1,234\")."),
         true},
        // A text column says nothing, whatever its values look like.
        {2, QString(), false},
    };
    for (const auto& c : cases) {
        const QTableWidgetItem* format = grid->item(c.Row, TFieldMapView::colFormat);
        EXPECT_EQ(format->text(), QString()) << c.Row;
        EXPECT_EQ(format->toolTip(), c.Tip) << c.Row;
        EXPECT_EQ(!format->icon().isNull(), c.Warning) << c.Row;
    }
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("wizard-map-number-evidence"));
}

// "New Table": the create-table dialog (here a stand-in that makes the table it is given)
// gets the source's name and columns; the page then lists and selects the new table.
TEST_F(WizardIT, NewTableSelectsTheNewTable) {
    struct TMadeTable {
        QString Schema, Name;
        QStringList Fields;
    };
    auto made = std::make_shared<TMadeTable>();
    class TStandIn : public TCreateTableDialog {
    public:
        explicit TStandIn(std::shared_ptr<TMadeTable> made) : FMade(std::move(made)) {}
        void SetDictionary(TDBDictionary*) override {}
        void SetTableCreator(TTableCreator*) override {}
        void SetSchema(const QString& schema) override { FMade->Schema = schema; }
        void SetTableName(const QString& name) override { FMade->Name = name; }
        void SetSourceFields(const QStringList& fields) override { FMade->Fields = fields; }
        bool Execute() override {
            TPgTestServer::Psql(QStringLiteral("create table %1.%2 (id integer, item text)")
                                    .arg(FMade->Schema, FMade->Name));
            return true;
        }
        QString CreatedTableName() const override { return FMade->Name; }

    private:
        std::shared_ptr<TMadeTable> FMade;
    };
    TCreateTableCommand::DialogFactory() = [made] { return new TStandIn(made); };

    const QString file = Files.Write(QStringLiteral("new_orders.csv"), "id,item\n1,tea\n");
    std::unique_ptr<TConvertWizard> wizard = AtDestination(file);
    EXPECT_EQ(Dest<QComboBox>(*wizard, "cbbDestTable")->currentIndex(), -1);
    Click(wizard->DestPage(), QStringLiteral("btnNewTable"));
    EXPECT_EQ(made->Schema, Schema);
    EXPECT_EQ(made->Name.toLower(), "new_orders");
    ASSERT_EQ(made->Fields.size(), 2);
    EXPECT_TRUE(made->Fields.at(0).startsWith("id=")) << made->Fields.join(" ").toStdString();
    // (DB2 names it in capitals; the server here keeps it in small letters.)
    EXPECT_EQ(Dest<QComboBox>(*wizard, "cbbDestTable")->currentText().toLower(), "new_orders");
    EXPECT_EQ(MapRows(Dest<QTableWidget>(*wizard, "grdFields")),
              QStringList({"id->id", "item->item"}));
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();
}

}  // namespace
