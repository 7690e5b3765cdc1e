#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "db/UCreateTableCommand.h"
#include "db/UTableDesign.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TCodeEditor;
class TDBDictionary;
class TSqlMessageForm;
class TTableCreator;
class TTableInfo;

// "Create Table": the design of a new table (columns with their types, defaults, NOT NULL,
// primary key and auto increment, and indexes), the statement the kind's table creator
// builds from it ("View SQL"), and its execution. In view mode it shows an existing
// table's structure and changes nothing.
class TCreateTableDlg : public QDialog, public TCreateTableDialog {
    Q_OBJECT
public:
    explicit TCreateTableDlg(QWidget* parent = nullptr);
    ~TCreateTableDlg() override;

    // TCreateTableDialog
    void SetDictionary(TDBDictionary* dictionary) override;
    void SetTableCreator(TTableCreator* creator) override;
    void SetSchema(const QString& schema) override;
    void SetTableName(const QString& name) override;
    void SetSourceFields(const QStringList& fields) override;
    bool Execute() override;
    QString CreatedTableName() const override { return FCreatedTableName; }

    // View mode: an existing table, the insert and delete buttons hidden, OK only closes.
    void FillFromTableInfo(const TTableInfo& info);
    void SetViewOnly(bool viewOnly);
    bool ViewOnly() const { return FViewOnly; }

    // The grids as a design, and back.
    TTableDesign ReadDesign() const;
    void ShowDesign(const TTableDesign& design);
    // "View SQL" / "View Form".
    void ViewSql();
    void ViewForm();
    bool SqlShown() const;
    TSqlMessageForm* MessageForm() const { return FMessageForm; }

private:
    void FillColumnsGrid();
    void FillIndexesGrid();
    void WriteColumnRow(int row, const TColumnDesign& column);
    void WriteIndexRow(int row, const TIndexDesign& index);
    void InsertRow(QTableWidget* grid);
    void DeleteRow(QTableWidget* grid, const QString& message);
    void ColumnChanged(int row, int column);
    void FieldTypeModeChosen(int index);
    void ShowFault(const TTableDesign::TFault& fault);
    void Ok();
    bool CreateTable();

    TDBDictionary* FDictionary = nullptr;
    TTableCreator* FCreator = nullptr;
    bool FViewOnly = false;
    bool FCreated = false;
    QString FCreatedTableName;
    QHash<QString, QString> FProposedTypes;

    QLabel* FSchemaLabel;
    QComboBox* FSchema;
    QLineEdit* FTableName;
    QComboBox* FFieldType;
    QStackedWidget* FPanels;
    QTabWidget* FPages;
    QWidget* FIndexesPage;
    QTableWidget* FColumns;
    QTableWidget* FIndexes;
    QPushButton* FInsertColumn;
    QPushButton* FDeleteColumn;
    QPushButton* FInsertIndex;
    QPushButton* FDeleteIndex;
    QToolButton* FView;
    TCodeEditor* FSql;
    QPushButton* FOk;
    QPushButton* FCancel;
    TSqlMessageForm* FMessageForm;
};
