/*
 * Drives the table part of a table destination: the table list of the schema, the load type with
 * its update key, the save-to-SQL flag with its file and encoding, and the refresh and new-table
 * buttons. The constructor takes the schema from the dictionary, fills the tables and wires each
 * control to a change event. Setters called from code run with view events off, so only user edits
 * fire changes. Selecting a table rebuilds the update key list and may propose a key. ValidateView
 * checks the controls and reports the first problem.
 */
#include "ui/wizard/destination/UDestTableView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "db/UCreateTableCommand.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/UDestTableOptions.h"
#include "session/UDestTableCreator.h"
#include "session/UTableDestOptions.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/common/UMessageService.h"
#include "ui/wizard/destination/UTableDestUIPackage.h"

TDestTableView::TDestTableView(TDestTableUIPackage* package, TDBObjectFactory* factory)
    : FTable(package->Table()),
      FNewTable(package->NewTable()),
      FRefreshTables(package->RefreshTables()),
      FLoadType(package->LoadType()),
      FUpdateKeyLabel(package->UpdateKeyLabel()),
      FUpdateKey(package->UpdateKey()),
      FSaveToSql(package->SaveToSql()),
      FSqlFile(package->SqlFile()),
      FEncoding(package->Encoding()),
      FFactory(factory),
      FDictionary(factory ? factory->GetDictionary() : nullptr) {
    // 1. The tables of the dictionary's current schema.
    Guarded([&] {
        if (!FDictionary) return;
        FSchema = !FDictionary->SelectedSchema.isEmpty() ? FDictionary->SelectedSchema
                                                         : FDictionary->GetCurrentSchema();
    });
    FillTables();
    {
        // No table is selected at start, and the load-type and SQL-file states are applied once
        // with events off.
        TViewEventsOff off(this);
        FTable->setCurrentIndex(-1);
        LoadTypeChanged();
        SaveToSqlChanged();
    }
    // The update keys are rebuilt before the change fires, so listeners see them for the new
    // table.
    Watch(FTable, QStringLiteral("Change"), &QComboBox::activated, [this] {
        TableChanged();
        FireChange(FTable);
    });
    Watch(FLoadType, QStringLiteral("Change"), &QComboBox::currentIndexChanged, [this] {
        LoadTypeChanged();
        FireChange(FLoadType);
    });
    Watch(FUpdateKey, QStringLiteral("Change"), &QComboBox::currentTextChanged,
          [this] { FireChange(FUpdateKey); });
    Watch(FSaveToSql, QStringLiteral("Click"), &QCheckBox::toggled, [this] {
        SaveToSqlChanged();
        FireChange(FSaveToSql);
    });
    Watch(FSqlFile, QStringLiteral("Change"), &TFileNameEdit::FileNameChanged,
          [this] { FireChange(FSqlFile); });
    Watch(FEncoding, QStringLiteral("Change"), &QComboBox::currentIndexChanged,
          [this] { FireChange(FEncoding); });
    Watch(FRefreshTables, QStringLiteral("Click"), &QToolButton::clicked,
          [this] { RefreshTables(); });
    Watch(FNewTable, QStringLiteral("Click"), &QToolButton::clicked, [this] { NewTable(); });
}

TDestTableView::~TDestTableView() = default;

void TDestTableView::FillTables() {
    TViewEventsOff off(this);
    FTable->clear();
    Guarded([&] {
        if (FDictionary) FTable->addItems(FDictionary->GetTables(FSchema));
    });
}

void TDestTableView::SetSchema(const QString& schema) {
    // The same schema is not reloaded. Otherwise the current table name is kept and selected again
    // if the new schema has it; if not, no table is selected.
    if (schema == FSchema) return;
    FSchema = schema;
    const QString table = TableName();
    FillTables();
    SelectTable(table);
}

QString TDestTableView::TableName() const {
    return FTable->currentIndex() < 0 ? QString() : FTable->currentText();
}

void TDestTableView::SelectTable(const QString& name) {
    {
        TViewEventsOff off(this);
        // Matching ignores case. A missing name gives index -1, so no table is selected.
        FTable->setCurrentIndex(name.isEmpty() ? -1 : FTable->findText(name, Qt::MatchFixedString));
    }
    // Runs even for the same table, so the key list is always rebuilt and the typed key cleared.
    TableChanged();
}

bool TDestTableView::SelectTableIfExists(const QString& name) {
    // Unlike SelectTable, an unknown name leaves the current table and its keys as they were.
    if (name.isEmpty() || FTable->findText(name, Qt::MatchFixedString) < 0) return false;
    SelectTable(name);
    return true;
}

// The update keys of the selected table: the columns of its single-column unique indexes
// first, then its other columns. The key proposed is the primary key when it is one
// column, else the one single-column unique key when there is exactly one.
void TDestTableView::TableChanged() {
    TViewEventsOff off(this);
    FUpdateKey->clear();
    FUpdateKey->setEditText(QString());
    FProposedKey.clear();
    const QString table = TableName();
    // With no table or no dictionary, the key list stays empty and nothing is proposed.
    if (table.isEmpty() || !FDictionary) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList keys;
    QStringList primary;
    Guarded([&] {
        keys = FDictionary->GetUniqueColumns(FSchema, table);
        std::unique_ptr<TTableInfo> info(FDictionary->GetTableInfo(FSchema, table));
        for (int i = 0; info && i < info->KeyColumns.Count(); ++i)
            if (info->KeyColumns.ValueFromIndex(i) == QLatin1String("-1"))
                primary << info->KeyColumns.Name(i);
    });
    keys.removeDuplicates();
    // E.g. primary [ID] proposes ID. Primary [A, B] proposes nothing, whatever the unique keys
    // are. No primary with unique [CODE] proposes CODE, and two unique columns propose nothing.
    if (primary.size() == 1)
        FProposedKey = primary.first();
    else if (primary.isEmpty() && keys.size() == 1)
        FProposedKey = keys.first();
    // The remaining columns follow in dictionary order, skipping those already listed as unique.
    for (const QString& column : FDictionary->GetFieldNames(FSchema, table))
        if (!keys.contains(column)) keys << column;
    FUpdateKey->addItems(keys);
    // The list is left with no key selected, so ProposeKey sees empty text and may fill in the
    // proposal.
    FUpdateKey->setCurrentIndex(-1);
    FUpdateKey->setEditText(QString());
    ProposeKey();
    QApplication::restoreOverrideCursor();
}

void TDestTableView::ProposeKey() {
    const int type = TDestTableOptions::LoadTypeIndex(FLoadType->currentText());
    // A key is proposed only for a keyed load type and only into an empty key box. So a key
    // already set by the user or loaded from the options is never overwritten.
    if ((type != 2 && type != 3) || FProposedKey.isEmpty() ||
        !FUpdateKey->currentText().trimmed().isEmpty())
        return;
    TViewEventsOff off(this);
    const int index = FUpdateKey->findText(FProposedKey, Qt::MatchFixedString);
    FUpdateKey->setCurrentIndex(index);
    FUpdateKey->setEditText(index >= 0 ? FUpdateKey->itemText(index) : FProposedKey);
}

void TDestTableView::LoadTypeChanged() {
    const int type = TDestTableOptions::LoadTypeIndex(FLoadType->currentText());
    const bool keyed = type == 2 || type == 3;
    FUpdateKeyLabel->setVisible(keyed);
    FUpdateKey->setVisible(keyed);
    ProposeKey();
}

void TDestTableView::SaveToSqlChanged() {
    FSqlFile->setEnabled(FSaveToSql->isChecked());
    FEncoding->setEnabled(FSaveToSql->isChecked());
}

void TDestTableView::RefreshTables() {
    // Unlike SetSchema, the table is selected again without TableChanged, so the key list and its
    // text stay as they were.
    const QString table = TableName();
    FillTables();
    TViewEventsOff off(this);
    FTable->setCurrentIndex(table.isEmpty() ? -1 : FTable->findText(table, Qt::MatchFixedString));
}

void TDestTableView::NewTable() {
    // Without a registered create-table dialog, the user is told it is not available.
    if (!TCreateTableCommand::DialogFactory()) {
        ShowNotAvailable(QStringLiteral("The create-table dialog"));
        return;
    }
    if (!FFactory) return;
    QString created;
    Guarded([&] {
        // The creator is made once and reused, and gets the current schema and source options on
        // each call.
        if (!FCreator) FCreator = std::make_unique<TDestTableCreator>(FFactory);
        FCreator->Schema = FSchema;
        FCreator->SetSourceOptions(SourceOptions ? SourceOptions() : nullptr);
        if (FCreator->ShowCreateDialog()) created = FCreator->GetCreatedTableName();
    });
    // A failed creation leaves the list as it was.
    if (created.isEmpty()) return;
    // The new table is listed and selected with its keys loaded, then a change fires from the
    // new-table button.
    FillTables();
    SelectTable(created);
    FireChange(FNewTable);
}

void TDestTableView::SetLoadType(const QString& loadType) {
    TViewEventsOff off(this);
    const int index = FLoadType->findText(loadType, Qt::MatchFixedString);
    // An unknown load type keeps the current one, but the key's visibility and proposal are still
    // updated.
    if (index >= 0) FLoadType->setCurrentIndex(index);
    LoadTypeChanged();
}

void TDestTableView::SetUpdateKey(const QString& key) {
    TViewEventsOff off(this);
    const int index = FUpdateKey->findText(key, Qt::MatchFixedString);
    FUpdateKey->setCurrentIndex(index);
    FUpdateKey->setEditText(index >= 0 ? FUpdateKey->itemText(index) : key);
}

void TDestTableView::SetSaveToSql(bool on) {
    TViewEventsOff off(this);
    FSaveToSql->setChecked(on);
    SaveToSqlChanged();
}

void TDestTableView::SetEncoding(const QString& encoding) {
    TViewEventsOff off(this);
    const int index = FEncoding->findText(encoding, Qt::MatchFixedString);
    if (index >= 0) FEncoding->setCurrentIndex(index);
}

bool TDestTableView::Refuse(const QString& message, QWidget* control) {
    Messages().Show(message);
    // Focus goes only to an enabled control. The result is always false, so validators can return
    // it directly.
    if (control && control->isEnabled()) control->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TDestTableView::ValidateView() {
    // Checks run in order and stop at the first failure: the table, the load type, the update key
    // for keyed types, then the SQL file when saving to SQL.
    if (FTable->currentText().trimmed().isEmpty())
        return Refuse(QStringLiteral("select table name"), FTable);
    if (FLoadType->currentText().trimmed().isEmpty())
        return Refuse(QStringLiteral("select load type"), FLoadType);
    const int type = TDestTableOptions::LoadTypeIndex(FLoadType->currentText());
    if ((type == 2 || type == 3) && FUpdateKey->currentText().trimmed().isEmpty())
        return Refuse(QStringLiteral("select update key"), FUpdateKey);
    if (FSaveToSql->isChecked()) {
        const QString file = FSqlFile->text().trimmed();
        if (file.isEmpty()) return Refuse(QStringLiteral("enter SQL file name"), FSqlFile);
        // The SQL file is checked together with the source and log files from the optional
        // callbacks, which are empty when unset. A non-empty result is the message shown.
        const QString conflict = TTableDestOptions::SqlFileConflict(
            file, SourceFile ? SourceFile() : QString(), LogFile ? LogFile() : QString());
        if (!conflict.isEmpty()) return Refuse(conflict, FSqlFile);
    }
    return true;
}
