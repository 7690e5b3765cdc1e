#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class TTableCreator;
class TTableInfo;

// One row of the create-table dialog's columns grid.
struct TColumnDesign {
    QString Name;
    QString DataType;
    QString DefaultValue;
    bool NotNull = false;
    bool PrimaryKey = false;
    bool AutoInc = false;
};

// One row of the indexes grid; Kind is "UNIQUE" or "NON_UNIQUE".
struct TIndexDesign {
    QString Name;
    QString Columns;  // column names joined by ","
    QString Kind;
};

// The design of a new table as the create-table dialog edits it: filled from proposed
// source fields or from an existing table, checked, and handed to the kind's table
// creator as a table description.
class TTableDesign {
public:
    // The cells of the grids, as the dialog numbers them.
    enum TColumnField { cfName = 0, cfType, cfDefault, cfNotNull, cfPrimaryKey, cfAutoInc };
    enum TIndexField { ifName = 0, ifColumns, ifKind };

    // The first check that fails: its message and what it concerns.
    struct TFault {
        enum TWhere { None, TableName, NoColumns, ColumnCell, IndexCell };
        TWhere Where = None;
        QString Message;
        int Row = -1;    // 0-based row of the grid
        int Field = -1;  // TColumnField or TIndexField
        explicit operator bool() const { return Where != None; }
    };

    QString Schema;
    QString TableName;
    std::vector<TColumnDesign> Columns;
    std::vector<TIndexDesign> Indexes;
    // The type proposed for each column name when the design was filled ("Auto Detect").
    QHash<QString, QString> ProposedTypes;

    // Source fields as column=type lines: each name normalised and made unique by the
    // creator's rules, its type (the creator's default type when none) remembered as the
    // proposed one; no default, no flags, no indexes.
    void FillFromSourceFields(const TTableCreator& creator, const QStringList& fields);
    // An existing table: schema, the normalised table name, its columns (unique names,
    // types or the default type, defaults and flags) and its indexes (columns normalised).
    void FillFromTableInfo(const TTableCreator& creator, const TTableInfo& info);

    // "Auto Detect" puts back each column's proposed type (a column without one keeps its
    // type); any other mode is the type of every column.
    void ApplyFieldTypeMode(const QString& mode);
    static QString AutoDetectMode() { return QStringLiteral("Auto Detect"); }

    // The checks of the dialog in their order; the first failure, or an empty fault.
    TFault Validate(const TTableCreator& creator) const;

    // The description the creator reads: names, types and defaults trimmed, flags as
    // "-1"/"0", index kinds "UNIQUE" or "NON_UNIQUE".
    void ToTableInfo(TTableInfo& info) const;
};
