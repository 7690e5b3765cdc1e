#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "ui/wizard/frame/UDataConvertView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class TDBDictionary;
class TDBObjectFactory;
class TDestTableCreator;
class TDestTableUIPackage;
class TFileNameEdit;
class TSourceOptions;

// The table part of a table destination: the tables of the current schema, New Table and
// Refresh, the load type with the update key (shown for Update and Upsert only, the
// table's unique single-column keys first), and the SQL file with its encoding (usable
// only while "Save To SQL File" is ticked).
class TDestTableView : public TDataConvertView {
    Q_OBJECT
public:
    TDestTableView(TDestTableUIPackage* package, TDBObjectFactory* factory);
    ~TDestTableView() override;

    // The source whose columns a new table proposes, the source file and the log file (for
    // the SQL file's check); set by the controller.
    std::function<TSourceOptions*()> SourceOptions;
    std::function<QString()> SourceFile;
    std::function<QString()> LogFile;

    // A schema other than the current one refills the tables, keeping the selected name
    // when the new schema has it.
    void SetSchema(const QString& schema);
    QString Schema() const { return FSchema; }
    // Selects the table (none for an unknown name) and refills the update keys.
    void SelectTable(const QString& name);
    // Selects the table of that name (letter case ignored) when there is one; true then.
    bool SelectTableIfExists(const QString& name);
    QString TableName() const;
    void RefreshTables();
    // The create-table dialog for the source; a new table is selected and notified.
    void NewTable();
    void SetLoadType(const QString& loadType);
    void SetUpdateKey(const QString& key);
    void SetSaveToSql(bool on);
    void SetEncoding(const QString& encoding);

    // Table, load type, update key, SQL file name, then the SQL file's check.
    bool ValidateView() override;

    QComboBox* Table() const { return FTable; }
    QComboBox* LoadType() const { return FLoadType; }
    QComboBox* UpdateKey() const { return FUpdateKey; }
    QCheckBox* SaveToSql() const { return FSaveToSql; }
    TFileNameEdit* SqlFile() const { return FSqlFile; }
    QComboBox* Encoding() const { return FEncoding; }

private:
    void FillTables();
    void TableChanged();
    // For Update and Upsert with an empty key box: the proposed key.
    void ProposeKey();
    void LoadTypeChanged();
    void SaveToSqlChanged();
    bool Refuse(const QString& message, QWidget* control);

    QComboBox* FTable;
    QToolButton* FNewTable;
    QToolButton* FRefreshTables;
    QComboBox* FLoadType;
    QLabel* FUpdateKeyLabel;
    QComboBox* FUpdateKey;
    QCheckBox* FSaveToSql;
    TFileNameEdit* FSqlFile;
    QComboBox* FEncoding;

    TDBObjectFactory* FFactory;
    TDBDictionary* FDictionary;
    QString FSchema;
    // The table's primary key (one column), else its one single-column unique key.
    QString FProposedKey;
    std::unique_ptr<TDestTableCreator> FCreator;
};
