#include "USqliteTableCreator.h"

#include <QRegularExpression>

#include "USqliteDBHelper.h"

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
    for (const QString& part : numeric) numericType = numericType || t.contains(part);
    if (numericType && number.match(v).hasMatch()) return QStringLiteral(" DEFAULT ") + v + u' ';
    QString text = value;
    text.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral(" DEFAULT '") + text + QStringLiteral("' ");
}

TSqliteTableCreator::TSqliteTableCreator() {
    DefaultType = QStringLiteral("varchar(255)");
    Initialize();
}

TDBHelper* TSqliteTableCreator::CreateHelper() {
    return new TSqliteDBHelper();
}

QString TSqliteTableCreator::GetDefaultClause(const QString& type, const QString& value) const {
    return DefaultClauseOf(type, value, QStringLiteral("1"), QStringLiteral("0"));
}

void TSqliteTableCreator::FillTypeNames() {
    TypeNames = {"integer", "bigint",    "real",         "double", "decimal(18, 2)",
                 "boolean", "char(254)", "varchar(255)", "text",   "date",
                 "time",    "timestamp", "blob"};
}

void TSqliteTableCreator::FillLobTypeNames() {
    // SQLite keys may be of any type.
    LobTypeNames.clear();
}
