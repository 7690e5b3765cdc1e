/*
 * Builds the destination page's widgets in code and gives each one the object name that
 * TDestSchemaUIPackage and TDestTableUIPackage later look up, so renaming a widget here breaks its
 * binding. A four-column grid holds the schema, the table row with its two icon buttons, the load
 * type with an update key that starts hidden, and a full-width SQL file row. Below the grid, the
 * column map table and its Select All and Select None buttons fill the rest of the work area. The
 * SQL file edit and the encoding start disabled, and nothing in this file shows or enables any of
 * these controls. FirstControl gives the first focus to the table combo.
 */
#include "ui/wizard/destination/USetTableDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/common/UFileNameEdit.h"

namespace {
// The text is set but not shown because the button is icon-only, so the hint is used both as the
// tooltip and as the accessible name and gives the button a readable caption.
QToolButton* SmallButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                         const QString& text, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setText(text);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

// The & in the caption moves focus to the buddy. The object name is set only when one is passed,
// so a label created without a name cannot be found by name.
QLabel* Label(QWidget* parent, const QString& caption, QWidget* buddy, const char* name = nullptr) {
    auto* label = new QLabel(caption, parent);
    if (name) label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}
}  // namespace

TSetTableDlg::TSetTableDlg(QWidget* parent) : TWizardDlg(parent) {
    setObjectName(QStringLiteral("SetTableDlg"));
    auto* grid = new QGridLayout();

    auto* schema = new QComboBox(this);
    schema->setObjectName(QStringLiteral("cbbDestSchema"));
    schema->setMinimumContentsLength(16);
    grid->addWidget(Label(this, QStringLiteral("Sc&hema"), schema, "lblDestSchema"), 0, 0);
    grid->addWidget(schema, 0, 1);

    auto* table = new QComboBox(this);
    table->setObjectName(QStringLiteral("cbbDestTable"));
    table->setMinimumContentsLength(24);
    // The table combo sizes itself by its 24-character minimum plus room for an icon, not by its
    // longest table name, so a long name does not widen the page.
    table->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* newTable = SmallButton(this, "btnNewTable", QStyle::SP_FileDialogNewFolder,
                                 QStringLiteral("New Table"), QStringLiteral("Create New Table"));
    auto* refresh = SmallButton(this, "btnRefreshTables", QStyle::SP_BrowserReload,
                                QStringLiteral("Refresh"), QStringLiteral("Refresh Tables"));
    auto* tableRow = new QHBoxLayout();
    tableRow->addWidget(table, 1);
    tableRow->addWidget(newTable);
    tableRow->addWidget(refresh);
    // Column 2 holds the right-aligned table label. The 12-pixel spacing keeps the schema combo
    // apart from that label.
    grid->addWidget(Label(this, QStringLiteral("&Table"), table), 0, 2, Qt::AlignRight);
    grid->setHorizontalSpacing(12);
    grid->addLayout(tableRow, 0, 3);

    auto* loadType = new QComboBox(this);
    loadType->setObjectName(QStringLiteral("cbbLoadType"));
    // This item order sets each load type's index: Append 0, Replace 1, Update 2, Upsert 3.
    // setCurrentIndex(0) therefore starts on Append.
    loadType->addItems({QStringLiteral("Append"), QStringLiteral("Replace"),
                        QStringLiteral("Update"), QStringLiteral("Upsert")});
    loadType->setCurrentIndex(0);
    grid->addWidget(Label(this, QStringLiteral("&Load Type "), loadType), 1, 0);
    grid->addWidget(loadType, 1, 1);
    auto* updateKey = new QComboBox(this);
    updateKey->setObjectName(QStringLiteral("cbbUpdateKey"));
    // The combo is editable so a key can be typed in. NoInsert keeps the typed text from being
    // added to the list.
    updateKey->setEditable(true);
    updateKey->setInsertPolicy(QComboBox::NoInsert);
    updateKey->setMinimumContentsLength(16);
    auto* updateKeyLabel = Label(this, QStringLiteral("Update &Key"), updateKey, "lblUpdateKey");
    grid->addWidget(updateKeyLabel, 1, 2, Qt::AlignRight);
    grid->addWidget(updateKey, 1, 3, Qt::AlignLeft);
    // The label and the combo are hidden together so they appear and disappear as a pair.
    updateKeyLabel->hide();
    updateKey->hide();

    auto* saveToSql = new QCheckBox(QStringLiteral("Save To S&QL File"), this);
    saveToSql->setObjectName(QStringLiteral("chkSaveToSql"));
    auto* sqlFile = new TFileNameEdit(TFileNameEdit::fmSaveFile, this);
    sqlFile->setObjectName(QStringLiteral("edtSqlFile"));
    sqlFile->SetDefaultExt(QStringLiteral("sql"));
    sqlFile->SetFilter(QStringLiteral("SQL files (*.sql)|*.sql"));
    sqlFile->SetDialogTitle(QStringLiteral("Save To SQL File"));
    sqlFile->setAccessibleName(QStringLiteral("SQL File"));
    // The file edit and the encoding start disabled, which matches the Save To SQL box starting
    // unchecked.
    sqlFile->setEnabled(false);
    auto* encoding = new QComboBox(this);
    encoding->setObjectName(QStringLiteral("cbbEncoding"));
    encoding->addItems({QStringLiteral("ANSI"), QStringLiteral("UTF-8"),
                        QStringLiteral("UTF-8 + BOM"), QStringLiteral("Unicode")});
    encoding->setCurrentIndex(0);
    encoding->setEnabled(false);
    auto* sqlRow = new QHBoxLayout();
    sqlRow->addWidget(saveToSql);
    sqlRow->addWidget(sqlFile, 1);
    sqlRow->addSpacing(12);
    sqlRow->addWidget(Label(this, QStringLiteral("E&ncoding"), encoding, "lblEncoding"));
    sqlRow->addWidget(encoding);
    // The SQL row spans all four columns of row 2. The stretch on column 3 gives any extra width
    // to the table row and the update key.
    grid->addLayout(sqlRow, 2, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    WorkArea()->addLayout(grid);

    auto* fields = new QTableWidget(this);
    fields->setObjectName(QStringLiteral("grdFields"));
    fields->verticalHeader()->hide();
    // Clicking selects the whole row, and only one row can be selected at a time.
    fields->setSelectionBehavior(QAbstractItemView::SelectRows);
    fields->setSelectionMode(QAbstractItemView::SingleSelection);
    WorkArea()->addWidget(Label(this, QStringLiteral("Columns &Map"), fields));
    // A stretch of 1 gives the column map all the vertical space left over.
    WorkArea()->addWidget(fields, 1);
    auto* select = new QHBoxLayout();
    auto* all = new QPushButton(QStringLiteral("Select &All"), this);
    all->setObjectName(QStringLiteral("btnSelectAll"));
    auto* none = new QPushButton(QStringLiteral("Select N&one"), this);
    none->setObjectName(QStringLiteral("btnSelectNone"));
    // Enter stays with Next.
    all->setAutoDefault(false);
    none->setAutoDefault(false);
    select->addWidget(all);
    select->addWidget(none);
    select->addStretch(1);
    WorkArea()->addLayout(select);

    // The tab order follows the visual order. The column map comes last, after the encoding.
    setTabOrder(schema, table);
    setTabOrder(table, newTable);
    setTabOrder(newTable, refresh);
    setTabOrder(refresh, loadType);
    setTabOrder(loadType, updateKey);
    setTabOrder(updateKey, saveToSql);
    setTabOrder(saveToSql, sqlFile);
    setTabOrder(sqlFile, encoding);
    setTabOrder(encoding, fields);
}

// Focus starts on the table combo, not on the schema combo that comes first in the tab order. The
// combo is found by object name, so the result is null if that name changes.
QWidget* TSetTableDlg::FirstControl() const {
    auto* table = findChild<QComboBox*>(QStringLiteral("cbbDestTable"));
    return table;
}
