/*
 * Finds the table destination's widgets on a page by object name. Required is used for widgets
 * every such page has, and Optional for widgets that may be absent; an absent one leaves its
 * pointer null. TTableDestUIPackage binds its own base first and then binds both sub-packages to
 * the same page, so the schema part and the table part hold pointers into one page.
 */
#include "ui/wizard/destination/UTableDestUIPackage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "ui/common/UFileNameEdit.h"

void TDestSchemaUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    FSchemaLabel = Required<QLabel>(page, QStringLiteral("lblDestSchema"));
    FSchema = Required<QComboBox>(page, QStringLiteral("cbbDestSchema"));
    // The table list grid exists only on some pages, so TableList() can be null.
    FTableList = Optional<QTableWidget>(page, QStringLiteral("grdTableList"));
}

void TDestTableUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    FTable = Required<QComboBox>(page, QStringLiteral("cbbDestTable"));
    FNewTable = Required<QToolButton>(page, QStringLiteral("btnNewTable"));
    FRefreshTables = Required<QToolButton>(page, QStringLiteral("btnRefreshTables"));
    FLoadType = Required<QComboBox>(page, QStringLiteral("cbbLoadType"));
    FUpdateKeyLabel = Required<QLabel>(page, QStringLiteral("lblUpdateKey"));
    FUpdateKey = Required<QComboBox>(page, QStringLiteral("cbbUpdateKey"));
    FSaveToSql = Required<QCheckBox>(page, QStringLiteral("chkSaveToSql"));
    FSqlFile = Required<TFileNameEdit>(page, QStringLiteral("edtSqlFile"));
    FEncoding = Required<QComboBox>(page, QStringLiteral("cbbEncoding"));
    // The page TSetTableDlg builds has neither of these buttons, so both pointers stay null there.
    FShowTableData = Optional<QPushButton>(page, QStringLiteral("btnShowTableData"));
    FShowTableCount = Optional<QPushButton>(page, QStringLiteral("btnShowTableCount"));
}

// Both sub-packages are created in the constructor, so SchemaPackage and TablePackage are non-null
// even before Bind.
TTableDestUIPackage::TTableDestUIPackage()
    : FSchema(std::make_unique<TDestSchemaUIPackage>()),
      FTable(std::make_unique<TDestTableUIPackage>()) {}

TTableDestUIPackage::~TTableDestUIPackage() = default;

void TTableDestUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    FSchema->Bind(page);
    FTable->Bind(page);
}
