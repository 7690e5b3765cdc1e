/*
 * Declares the binding packages of a table destination. The two part packages hold pointers, found
 * by name, to widgets that belong to the page. The composite package owns one of each part package
 * and binds both to the same page. Every widget pointer starts null and is filled only by Bind, so
 * a getter returns null before Bind runs and for an optional widget the page lacks.
 */
#pragma once

#include <memory>

#include "ui/wizard/frame/UPartUIPackage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;
class TFileNameEdit;

// The schema of a table destination: "lblDestSchema", "cbbDestSchema", optional
// "grdTableList".
class TDestSchemaUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget* page) override;

    QLabel* SchemaLabel() const { return FSchemaLabel; }
    QComboBox* Schema() const { return FSchema; }
    QTableWidget* TableList() const { return FTableList; }

private:
    QLabel* FSchemaLabel = nullptr;
    QComboBox* FSchema = nullptr;
    // This pointer is null when the page has no "grdTableList".
    QTableWidget* FTableList = nullptr;
};

// The table of a table destination, how rows go into it and the SQL file.
class TDestTableUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget* page) override;

    QComboBox* Table() const { return FTable; }
    QToolButton* NewTable() const { return FNewTable; }
    QToolButton* RefreshTables() const { return FRefreshTables; }
    QComboBox* LoadType() const { return FLoadType; }
    QLabel* UpdateKeyLabel() const { return FUpdateKeyLabel; }
    QComboBox* UpdateKey() const { return FUpdateKey; }
    QCheckBox* SaveToSql() const { return FSaveToSql; }
    TFileNameEdit* SqlFile() const { return FSqlFile; }
    QComboBox* Encoding() const { return FEncoding; }
    QPushButton* ShowTableData() const { return FShowTableData; }
    QPushButton* ShowTableCount() const { return FShowTableCount; }

private:
    QComboBox* FTable = nullptr;
    QToolButton* FNewTable = nullptr;
    QToolButton* FRefreshTables = nullptr;
    QComboBox* FLoadType = nullptr;
    QLabel* FUpdateKeyLabel = nullptr;
    QComboBox* FUpdateKey = nullptr;
    QCheckBox* FSaveToSql = nullptr;
    TFileNameEdit* FSqlFile = nullptr;
    QComboBox* FEncoding = nullptr;
    // Both button pointers are optional and stay null on pages without these buttons.
    QPushButton* FShowTableData = nullptr;
    QPushButton* FShowTableCount = nullptr;
};

// A table destination: its schema part and its table part.
class TTableDestUIPackage : public TPartUIPackage {
public:
    TTableDestUIPackage();
    ~TTableDestUIPackage() override;

    void Bind(QWidget* page) override;

    TDestSchemaUIPackage* SchemaPackage() const { return FSchema.get(); }
    TDestTableUIPackage* TablePackage() const { return FTable.get(); }

private:
    // The composite owns the sub-packages. The widgets they point to are owned by the page.
    std::unique_ptr<TDestSchemaUIPackage> FSchema;
    std::unique_ptr<TDestTableUIPackage> FTable;
};
