/*
 * Builds DDL for one table from a TTableInfo and runs it through a TSqlExecutor. Initialize fills
 * the kind's type lists, the character lists and the helper, and CleanName, BuildSql and
 * GetQualifiedTableName all read them, so Initialize must run first. BuildSql writes
 * FinalColumnNames, CreateSql, IndexSqls and IndexNames, keeping the last two in step. Execute
 * then runs CreateSql followed by the index statements and reports a failing index by its name.
 */
#include "db/UTableCreator.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include "base/UAppConfig.h"
#include "base/UException.h"
#include "base/UStrUtils.h"
#include "db/UDBDictionary.h"
#include "db/UDBHelper.h"
#include "db/USqlExecutor.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

// "-1", "1" and "true" (any case) are true; "0" and "false" false; anything else false.
bool StrToBool(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n != 0;
}

}  // namespace

TTableCreator::TTableCreator() = default;
TTableCreator::~TTableCreator() = default;

void TTableCreator::Initialize() {
    FillTypeNames();
    FillLobTypeNames();
    QuoteChars = {QStringLiteral("\""), QStringLiteral("["), QStringLiteral("]")};
    InvalidChars = {QStringLiteral("("), QStringLiteral(")"), QStringLiteral("'"),
                    QStringLiteral("#"), QStringLiteral("$")};
    SeparatorChars = {QStringLiteral(" "), QStringLiteral("\t"),    QStringLiteral("|"),
                      QStringLiteral("/"), QStringLiteral("."),     QStringLiteral(","),
                      QStringLiteral(";"), QStringLiteral(":"),     QStringLiteral("-"),
                      QStringLiteral("+"), QStringLiteral("<br/>"), QStringLiteral("<br>")};
    WideChars = {QStringLiteral("（"), QStringLiteral("）")};
    // The helper is created before the field type modes are set, because the CLOB type name comes
    // from it.
    FHelper.reset(CreateHelper());
    // The first mode is the kind's own DefaultType; the configured default type replaces
    // DefaultType only afterwards, so it reaches DefaultType but not this list.
    FieldTypeModes = {DefaultType.toLower(), FHelper->GetClobTypeName().toLower()};
    if (!AppConfig().DefaultFieldType.isEmpty()) DefaultType = AppConfig().DefaultFieldType;
}

QString TTableCreator::GetQualifiedTableName() const {
    return FHelper->QualifiedName(FTableInfo->Schema, FTableInfo->TableName);
}

// The steps run in this order: quote and invalid characters are removed, dotted paths are
// shortened (field names only), separators and full-width parentheses become "_", the name is cut
// to maxLength, and then the kind's case is applied; the cut counts the added underscores.
QString TTableCreator::CleanName(const QString& text, int maxLength, bool fieldName) const {
    QString name = text.trimmed();
    for (const QString& c : QuoteChars) name.remove(c);
    for (const QString& c : InvalidChars) name.remove(c);
    if (fieldName) {
        // Dotted paths of nested sources: "items.item" is the item, "order-x.xid" keeps
        // "order" before the part that repeats.
        const QStringList parts = name.split(u'.');
        // The parts are split once from the name before any edit, while each edit works on the
        // current name. Example: "items.item.name" gives the parts items, item and name. The first
        // pair matches "item" + "s", so everything through "items." is dropped, leaving
        // "item.name", which the separator pass turns into "item_name".
        for (int i = 0; i + 1 < parts.size(); ++i) {
            const QString& a = parts.at(i);
            const QString& b = parts.at(i + 1);
            if (a == b + u's') {
                const QString marker = a + u'.';
                const qsizetype at = name.indexOf(marker);
                if (at >= 0) name = name.mid(at + marker.size());
            } else if (a.contains(u'-') && b.startsWith(TextAfter(a, QStringLiteral("-")))) {
                const qsizetype at = name.indexOf(a);
                if (at >= 0) name.replace(at, a.size(), TextBefore(a, QStringLiteral("-")));
            }
        }
    }
    for (const QString& c : SeparatorChars) name.replace(c, QStringLiteral("_"));
    for (const QString& c : WideChars) name.replace(c, QStringLiteral("_"));
    if (name.size() > maxLength) name.truncate(maxLength);
    return ConvertNameCase(name);
}

QString TTableCreator::NormalizeTableName(const QString& text) const {
    return CleanName(text, MaxTableNameLength(), false);
}

QString TTableCreator::NormalizeFieldName(const QString& text) const {
    return CleanName(text, MaxFieldNameLength(), true);
}

// A name over the limit gets only the length message. Otherwise every invalid or separator
// character present is listed with a trailing space. Quote and full-width characters are not
// checked here.
QString TTableCreator::CheckName(const QString& name, int maxLength, const QString& what) const {
    if (name.size() > maxLength)
        return what + QStringLiteral(" length can not > ") + QString::number(maxLength) + u'.';
    QString found;
    for (const QString& c : InvalidChars)
        if (name.contains(c)) found += c + u' ';
    for (const QString& c : SeparatorChars)
        if (name.contains(c)) found += c + u' ';
    if (found.isEmpty()) return QString();
    return what + QStringLiteral(" can not contain char \" ") + found + QStringLiteral("\".");
}

QString TTableCreator::CheckTableName(const QString& name) const {
    return CheckName(name, MaxTableNameLength(), QStringLiteral("Table Name"));
}

QString TTableCreator::CheckFieldName(const QString& name) const {
    return CheckName(name, MaxFieldNameLength(), QStringLiteral("Field Name"));
}

QString TTableCreator::CheckIndexName(const QString& name) const {
    return CheckName(name, MaxFieldNameLength(), QStringLiteral("Index Name"));
}

// Example with a limit of 30: a free 30-character name comes back unchanged. If it is taken, it is
// cut to 28 characters and tried as name_2, name_3 and so on until a candidate is not in used. The
// comparison is case-sensitive.
QString TTableCreator::UniqueColumnName(const QString& name, const QStringList& used) const {
    const int limit = MaxFieldNameLength();
    QString base = name.left(limit);
    if (!used.contains(base)) return base;
    if (base.size() == limit) base = base.left(limit - 2);
    for (int n = 2;; ++n) {
        const QString candidate = base + u'_' + QString::number(n);
        if (!used.contains(candidate)) return candidate;
    }
}

void TTableCreator::BuildSql() {
    if (!FTableInfo)
        throw Exception(QStringLiteral("TTableCreator.BuildSql: no table description."));
    // The description is edited in place: key columns, and the column of each single-column UNIQUE
    // index, are added to NotNullColumns.
    TTableInfo& info = *FTableInfo;
    // 1. Not null: what the design marks, every key column, and the column of each
    //    single-column unique index.
    for (const QString& column : info.ColumnNames)
        if (StrToBool(info.KeyColumns.Value(column)))
            info.NotNullColumns.SetValue(column, QStringLiteral("-1"));
    for (int i = 0; i < info.IndexColumns.Count(); ++i) {
        const QString columns = info.IndexColumns.ValueFromIndex(i);
        if (info.IndexKinds.Value(info.IndexColumns.Name(i)) == QLatin1String("UNIQUE") &&
            !columns.contains(u','))
            info.NotNullColumns.SetValue(columns.trimmed(), QStringLiteral("-1"));
    }
    // 2. Column names made unique.
    FinalColumnNames.clear();
    // Each name is checked against the final names before it, so two "Id" columns become "Id" and
    // "Id_2". Both lists stay aligned by position, and the loop below reads the maps with the
    // original name.
    for (const QString& column : info.ColumnNames)
        FinalColumnNames << UniqueColumnName(column, FinalColumnNames);
    // 3. One line per column.
    CreateSql =
        QStringLiteral("create table ") + GetQualifiedTableName() + QStringLiteral(" (") + CrLf;
    QString keys;
    for (int i = 0; i < FinalColumnNames.size(); ++i) {
        const QString& column = info.ColumnNames.at(i);
        TFieldInfo field;
        field.Name = FinalColumnNames.at(i);
        field.DataType = info.ColumnTypes.Value(column).trimmed();
        if (field.DataType.isEmpty()) field.DataType = DefaultType;
        field.NotNull = StrToBool(info.NotNullColumns.Value(column));
        field.IsKey = StrToBool(info.KeyColumns.Value(column));
        field.AutoInc = StrToBool(info.GeneratedColumns.Value(column));
        field.DefaultValue = info.DefaultValues.Value(column).trimmed();
        const QString name = FHelper->QuoteName(field.Name);
        // MapType lets the kind rename the type; an empty type has already fallen back to
        // DefaultType.
        CreateSql += name + u' ' + MapType(field.DataType);
        if (!field.DefaultValue.isEmpty())
            CreateSql += GetDefaultClause(field.DataType, field.DefaultValue);
        if (field.NotNull) CreateSql += QStringLiteral(" not null ");
        if (field.AutoInc) CreateSql += GetIdentityClause();
        CreateSql += u',' + CrLf;
        if (field.IsKey) keys += name + u',';
    }
    // 4. The primary key, or no "," after the last column.
    if (!keys.isEmpty() && !CreateSql.toUpper().contains(QLatin1String("PRIMARY KEY"))) {
        keys.chop(1);
        // Example: table "my-table x" gives "pk_my_tablex" before the cut to the field name limit.
        QString constraint = QStringLiteral("pk_") + info.TableName;
        constraint.remove(u' ');
        constraint.replace(u'-', u'_');
        constraint.truncate(MaxFieldNameLength());
        CreateSql += QStringLiteral("CONSTRAINT ") + constraint + QStringLiteral(" PRIMARY KEY(") +
                     keys + u')';
    } else {
        CreateSql = CreateSql.trimmed();
        if (CreateSql.endsWith(u',')) CreateSql.chop(1);
    }
    // 5.
    CreateSql += CrLf + u')' + GetTableOptions();
    // 6. Indexes, except those over a key column.
    IndexSqls.clear();
    IndexNames.clear();
    QStringList used;
    // An index is skipped when any of its columns is a key column. Column texts are trimmed before
    // the key lookup and before quoting.
    for (int i = 0; i < info.IndexColumns.Count(); ++i) {
        const QString indexName = info.IndexColumns.Name(i);
        QStringList columns = info.IndexColumns.ValueFromIndex(i).split(u',');
        bool overKey = false;
        for (QString& column : columns) {
            column = column.trimmed();
            if (StrToBool(info.KeyColumns.Value(column))) overKey = true;
        }
        if (overKey) continue;
        QString name = indexName;
        // Unless kept as is, a name gets "_" + table name appended, except when it already ends
        // with the table name in any case.
        if (!KeepIndexNameAsIs() && !name.endsWith(info.TableName, Qt::CaseInsensitive))
            name += u'_' + info.TableName;
        name.remove(u' ');
        name.truncate(MaxFieldNameLength());
        name.replace(u'.', u'_');
        // On a clash with a name already built in this call, the last three characters are
        // replaced by "_" and a random number below 100, so the name never gets longer; for
        // example "ix_a" may become "i_42". Names of three characters or fewer are left unchanged.
        for (int guard = 0; name.size() > 3 && used.contains(name) && guard < 1000; ++guard) {
            name.chop(3);
            name += u'_' + QString::number(QRandomGenerator::global()->bounded(100));
        }
        used << name;
        IndexNames << name;
        QStringList quoted;
        for (const QString& column : columns) quoted << FHelper->QuoteName(column);
        const bool unique = info.IndexKinds.Value(indexName) == QLatin1String("UNIQUE");
        IndexSqls << QStringLiteral("create ") + (unique ? QStringLiteral("unique ") : QString()) +
                         QStringLiteral("index ") + name + QStringLiteral(" on ") +
                         GetQualifiedTableName() + QStringLiteral(" (") + quoted.join(u',') + u')';
    }
}

bool TTableCreator::Execute() {
    if (!FExecutor) throw Exception(QStringLiteral("TTableCreator.Execute: no SQL executor."));
    // Results of an earlier run are cleared first, so empty values mean no index failed in this
    // run.
    FailedIndex.clear();
    IndexError.clear();
    BeforeExecute();
    // An exception from the CREATE TABLE leaves at once without calling AfterExecute; a false
    // answer runs no index statements.
    const bool created = FExecutor->Execute(CreateSql);
    if (created) {
        for (int i = 0; i < IndexSqls.size(); ++i) {
            try {
                FExecutor->Execute(IndexSqls.at(i));
            } catch (const std::exception& e) {
                FailedIndex = IndexNames.value(i);
                IndexError = ExceptionMessage(e);
                break;
            }
        }
    }
    AfterExecute();
    return created;
}

bool TTableCreator::CreateTable() {
    BuildSql();
    return Execute();
}

QString TTableCreator::GetSql() const {
    QString sql = CreateSql + CrLf;
    for (const QString& index : IndexSqls) sql += index + CrLf;
    return sql;
}

// The checks run in this order: Boolean true or false, then the three time keywords (written in
// upper case), then a number for a numeric type, and finally a quoted literal. The checks look at
// the trimmed value, while the literal uses the value as given.
QString DefaultClauseOf(const QString& type, const QString& value, const QString& trueText,
                        const QString& falseText) {
    const QString t = type.trimmed().toLower();
    const QString v = value.trimmed();
    if (t.startsWith(QLatin1String("bool"))) {
        if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QStringLiteral(" DEFAULT ") + trueText + u' ';
        if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QStringLiteral(" DEFAULT ") + falseText + u' ';
    }
    for (const char* keyword : {"current_timestamp", "current_date", "current_time"})
        if (v.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return QStringLiteral(" DEFAULT ") + v.toUpper() + u' ';
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    static const QStringList numeric = {"int",  "dec",   "num",  "real",
                                        "doub", "float", "bool", "serial"};
    bool numericType = false;
    // A type is numeric when its lower-cased name contains any listed part; "interval" also counts
    // because it contains "int". Example: type "integer" with value "-3.5e2" gives " DEFAULT
    // -3.5e2 ", while type "varchar(10)" with value "12" gives " DEFAULT '12' ".
    for (const QString& part : numeric) numericType = numericType || t.contains(part);
    if (numericType && number.match(v).hasMatch()) return QStringLiteral(" DEFAULT ") + v + u' ';
    QString text = value;
    text.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral(" DEFAULT '") + text + QStringLiteral("' ");
}
