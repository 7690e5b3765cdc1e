#include "db/URefusedColumn.h"

#include <QRegularExpression>

#include "db/UCatalogueCheck.h"
#include "db/USqlCreator.h"
#include "db/UTableStruct.h"

int FindRefusedColumn(const QString& message, const QStringList& columns,
                      const std::vector<TSqlLiteral>& literals, const TTableStruct* table) {
    // 1. The database's own words: a message may begin with the lines of the statement it ran.
    static const QRegularExpression statementLine(
        QStringLiteral("^\\s*(insert|values|update|merge|delete|select|into|set|where|on|when)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QString error;
    for (const QString& line : message.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        if (!statementLine.match(line).hasMatch()) error += line + u'\n';
    const int count = int(std::min<qsizetype>(columns.size(), qsizetype(literals.size())));
    // 2. A column it names in quotes, in brackets or after its table's name.
    auto named = [&](bool bare) {
        for (int i = 0; i < count; ++i) {
            const QString name = QRegularExpression::escape(columns.at(i));
            const QRegularExpression pattern(
                bare ? QStringLiteral("(^|[^\\w])") + name + QStringLiteral("($|[^\\w])")
                     : QStringLiteral("[\"(.]") + name + QStringLiteral("([\")]|$)"),
                QRegularExpression::CaseInsensitiveOption);
            if (pattern.match(error).hasMatch()) return i;
        }
        return -1;
    };
    if (const int i = named(false); i >= 0) return i;
    // 3. A value it quotes.
    for (int i = 0; i < count; ++i) {
        const TSqlLiteral& literal = literals[size_t(i)];
        if (literal.Form == TSqlLiteral::fmNull) continue;
        const QString& value = literal.ParamText();
        if (value.size() >= 2 && error.contains(u'"' + value + u'"')) return i;
    }
    // 4. A value its column's declared type cannot take.
    for (int i = 0; i < count; ++i) {
        if (!table) break;
        const TCatalogueCheck check =
            TCatalogueCheck::FromCatalogue(table->DBFieldTypes.Value(columns.at(i)), false, false);
        bool rounded = false;
        if (!check.Check(literals[size_t(i)], rounded).isEmpty()) return i;
    }
    // 5. A column it names as a bare word ("discount > -1000").
    return named(true);
}
