#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "ui/wizard/frame/UDataConvertView.h"

class QCheckBox;
class QPushButton;
class QTableWidget;
class TFieldMapUIPackage;

// The column map grid: one row per source column with "Include", "File Column", "Table
// Field" (a pick list of the table's columns), "Date/Number Format" (an editable list)
// and "NULLIF"; "Select All" and "Select None".
class TFieldMapView : public TDataConvertView {
    Q_OBJECT
public:
    enum TColumn { colInclude, colFileColumn, colTableField, colFormat, colNullIf };

    explicit TFieldMapView(TFieldMapUIPackage* package);

    // The format list; an empty one hides the format column (the others widen).
    void SetFormats(const QStringList& formats);
    const QStringList& Formats() const { return FFormats; }
    void SetPickList(const QStringList& columns);
    const QStringList& PickList() const { return FPickList; }

    // One row per name: included, no table field, format empty, NULLIF "NULL".
    void FillRows(const QStringList& names);
    int RowCount() const;
    bool Included(int row) const;
    void SetIncluded(int row, bool included);
    QString SourceName(int row) const;
    QString TableField(int row) const;
    void SetTableField(int row, const QString& field);
    QString Format(int row) const;
    // Setting a format clears its evidence.
    void SetFormat(int row, const QString& format);
    // Why the format was proposed, as the format cell's tooltip; a warning also marks the
    // cell with the warning icon.
    void SetFormatEvidence(int row, const QString& text, bool warning);
    QString NullIf(int row) const;
    void SetNullIf(int row, const QString& text);
    // Ticks or clears every row's "Include".
    void SelectAllRows(bool include);
    // Without a "cbMapColumns" check box the map is always used.
    bool MapUsed() const;
    void SetMapUsed(bool used);
    void SelectRow(int row);
    QTableWidget* Grid() const { return FGrid; }

    // A table field chosen by hand in the row (the controller proposes its format).
    std::function<void(int row)> OnTableFieldChosen;

private:
    void SetText(int row, int column, const QString& text);
    QString Text(int row, int column) const;
    void FitColumns();

    QCheckBox* FMapColumns;
    QTableWidget* FGrid;
    QPushButton* FSelectAll;
    QPushButton* FSelectNone;
    QStringList FFormats;
    QStringList FPickList;
};
