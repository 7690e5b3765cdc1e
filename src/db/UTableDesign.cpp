/*
 * Fills the column and index grids of a table design, either from source field lines or from a
 * TTableInfo. It uses a TTableCreator to clean names, make them unique, supply the default type
 * and check names. Each fill records every column's proposed type, which ApplyFieldTypeMode
 * restores in auto-detect mode. Validate reports the first fault it finds. ToTableInfo writes the
 * grids back as "-1"/"0" flag texts, the form the creator's BuildSql reads.
 */
#include "db/UTableDesign.h"

#include "db/UDBDictionary.h"
#include "db/UTableCreator.h"

namespace {
// "-1" is what IsTrueText here and the creator's reading both take as true.
QString BoolText(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

// Any integer other than zero is true, and so is "true" in any case; empty text is false.
bool IsTrueText(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n != 0;
}

QString Quoted(const QString& text) {
    return u'"' + text + u'"';
}
}  // namespace

// Each line is "field=type", and a line without "=" has no type, so it gets DefaultType. Example:
// "Price = decimal" gives the field "Price " (trimmed later by name cleaning) and the type
// "decimal". Schema and table name are left untouched.
void TTableDesign::FillFromSourceFields(const TTableCreator& creator, const QStringList& fields) {
    // 1. Both grids empty.
    Columns.clear();
    Indexes.clear();
    ProposedTypes.clear();
    // 2. One column per field.
    QStringList used;
    for (const QString& line : fields) {
        const qsizetype eq = line.indexOf(u'=');
        const QString field = eq < 0 ? line : line.left(eq);
        const QString type = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        TColumnDesign column;
        // Cleaning comes before the uniqueness check, so two fields that clean to the same name
        // become "x" and "x_2".
        column.Name = creator.UniqueColumnName(creator.NormalizeFieldName(field), used);
        used << column.Name;
        column.DataType = type.isEmpty() ? creator.DefaultType : type;
        ProposedTypes.insert(column.Name, column.DataType);
        Columns.push_back(column);
    }
}

void TTableDesign::FillFromTableInfo(const TTableCreator& creator, const TTableInfo& info) {
    Columns.clear();
    Indexes.clear();
    ProposedTypes.clear();
    Schema = info.Schema;
    // The table name is cleaned, but index names are taken as they stand.
    TableName = creator.NormalizeTableName(info.TableName);
    QStringList used;
    for (const QString& name : info.ColumnNames) {
        TColumnDesign column;
        column.Name = creator.UniqueColumnName(creator.NormalizeFieldName(name), used);
        used << column.Name;
        const QString type = info.ColumnTypes.Value(name).trimmed();
        column.DataType = type.isEmpty() ? creator.DefaultType : type;
        column.DefaultValue = info.DefaultValues.Value(name);
        column.NotNull = IsTrueText(info.NotNullColumns.Value(name));
        column.PrimaryKey = IsTrueText(info.KeyColumns.Value(name));
        column.AutoInc = IsTrueText(info.GeneratedColumns.Value(name));
        ProposedTypes.insert(column.Name, column.DataType);
        Columns.push_back(column);
    }
    for (int i = 0; i < info.IndexColumns.Count(); ++i) {
        TIndexDesign index;
        index.Name = info.IndexColumns.Name(i);
        QStringList columns = info.IndexColumns.ValueFromIndex(i).split(u',');
        // Index column names are only cleaned; they do not get the "_n" suffixes given to
        // duplicate columns.
        for (QString& column : columns) column = creator.NormalizeFieldName(column);
        index.Columns = columns.join(u',');
        // Any kind other than "UNIQUE" is stored as "NON_UNIQUE".
        index.Kind = info.IndexKinds.Value(index.Name) == QLatin1String("UNIQUE")
                         ? QStringLiteral("UNIQUE")
                         : QStringLiteral("NON_UNIQUE");
        Indexes.push_back(index);
    }
}

// A mode other than AutoDetectMode sets every column's type to it. Auto-detect restores the
// proposed type only for columns whose name is still in ProposedTypes, so renamed or added columns
// keep their current type.
void TTableDesign::ApplyFieldTypeMode(const QString& mode) {
    const bool autoDetect = mode == AutoDetectMode();
    for (TColumnDesign& column : Columns) {
        if (!autoDetect)
            column.DataType = mode;
        else if (ProposedTypes.contains(column.Name))
            column.DataType = ProposedTypes.value(column.Name);
    }
}

// Checks run in this order: table name, then columns, then indexes, and the first fault is
// returned. Row and Field give zero-based grid positions, while messages show rows counted from 1.
// A default TFault is returned when nothing is wrong.
TTableDesign::TFault TTableDesign::Validate(const TTableCreator& creator) const {
    auto fault = [](TFault::TWhere where, const QString& message, int row = -1, int field = -1) {
        TFault f;
        f.Where = where;
        f.Message = message;
        f.Row = row;
        f.Field = field;
        return f;
    };
    // 1. The table name.
    const QString table = TableName.trimmed();
    if (table.isEmpty()) return fault(TFault::TableName, QStringLiteral("Please input Table Name"));
    if (const QString message = creator.CheckTableName(table); !message.isEmpty())
        return fault(TFault::TableName, message);
    // 2. The columns, row by row.
    if (Columns.empty()) return fault(TFault::NoColumns, QStringLiteral("No Field, Please add"));
    for (size_t i = 0; i < Columns.size(); ++i) {
        const TColumnDesign& column = Columns[i];
        const int r = int(i) + 1;
        const QString row = QString::number(r);
        const QString name = column.Name.trimmed();
        const QString type = column.DataType.trimmed();
        if (name.isEmpty())
            return fault(TFault::ColumnCell, QStringLiteral("Please input Field Name, Row: ") + row,
                         int(i), cfName);
        if (const QString message = creator.CheckFieldName(name); !message.isEmpty())
            return fault(TFault::ColumnCell, message + QStringLiteral(" Row: ") + row, int(i),
                         cfName);
        // Only a row with a type reaches the key and duplicate checks; a LOB type on a primary key
        // is rejected, whatever its case.
        if (!type.isEmpty()) {
            if (column.PrimaryKey && creator.LobTypeNames.contains(type, Qt::CaseInsensitive))
                return fault(TFault::ColumnCell,
                             QStringLiteral("can not set primary key to data type ") + type, int(i),
                             cfPrimaryKey);
            // Names are compared trimmed and case-sensitively against earlier rows, so the later
            // row is the one reported. Example: columns id, name, id give "Duplicate column name
            // "id" at row 1 and row 3".
            for (size_t j = 0; j < i; ++j)
                if (Columns[j].Name.trimmed() == name)
                    return fault(TFault::ColumnCell,
                                 QStringLiteral("Duplicate column name ") + Quoted(name) +
                                     QStringLiteral(" at row ") + QString::number(j + 1) +
                                     QStringLiteral(" and row ") + row,
                                 int(i), cfName);
        } else {
            return fault(TFault::ColumnCell, QStringLiteral("Please select Data Type, Row: ") + row,
                         int(i), cfType);
        }
    }
    // 3. The indexes, row by row.
    for (size_t i = 0; i < Indexes.size(); ++i) {
        const TIndexDesign& index = Indexes[i];
        const QString row = QString::number(i + 1);
        const QString name = index.Name.trimmed();
        if (name.isEmpty())
            return fault(TFault::IndexCell, QStringLiteral("Please input Index Name, Row: ") + row,
                         int(i), ifName);
        if (const QString message = creator.CheckIndexName(name); !message.isEmpty())
            return fault(TFault::IndexCell, message + QStringLiteral(" Row: ") + row, int(i),
                         ifName);
        // Index columns are required but are not checked against the column names.
        if (!index.Columns.trimmed().isEmpty()) {
            for (size_t j = 0; j < i; ++j)
                if (Indexes[j].Name.trimmed() == name)
                    return fault(TFault::IndexCell,
                                 QStringLiteral("Duplicate index name ") + Quoted(name) +
                                     QStringLiteral(" at row ") + QString::number(j + 1) +
                                     QStringLiteral(" and row ") + row,
                                 int(i), ifName);
        } else {
            return fault(TFault::IndexCell, QStringLiteral("Please input Columns, Row: ") + row,
                         int(i), ifColumns);
        }
    }
    return TFault();
}

void TTableDesign::ToTableInfo(TTableInfo& info) const {
    info.Schema = Schema;
    info.TableName = TableName.trimmed();
    // Every list and map is cleared first, so the description holds only what the grids hold;
    // names and types are stored trimmed.
    info.ColumnNames.clear();
    info.ColumnTypes.Clear();
    info.NotNullColumns.Clear();
    info.KeyColumns.Clear();
    info.GeneratedColumns.Clear();
    info.DefaultValues.Clear();
    info.IndexColumns.Clear();
    info.IndexKinds.Clear();
    for (const TColumnDesign& column : Columns) {
        const QString name = column.Name.trimmed();
        info.ColumnNames << name;
        info.ColumnTypes.Add(name, column.DataType.trimmed());
        info.NotNullColumns.Add(name, BoolText(column.NotNull));
        info.KeyColumns.Add(name, BoolText(column.PrimaryKey));
        info.GeneratedColumns.Add(name, BoolText(column.AutoInc));
        info.DefaultValues.Add(name, column.DefaultValue.trimmed());
    }
    for (const TIndexDesign& index : Indexes) {
        const QString name = index.Name.trimmed();
        info.IndexColumns.Add(name, index.Columns.trimmed());
        info.IndexKinds.Add(name, index.Kind == QLatin1String("UNIQUE")
                                      ? QStringLiteral("UNIQUE")
                                      : QStringLiteral("NON_UNIQUE"));
    }
}
