/*
 * The base SQL dialect shared by every kind's helper, plus the free text helpers used around it:
 * escaping of text and names, the generic MERGE upsert, mapping between provider names and kinds
 * through the registered kinds, a short connection label, tests for null and blank import values,
 * and builders for parameter marker names. QualifiedName and MergeFromValuesSql go through the
 * virtual QuoteName, so a kind's override changes every name they emit.
 */
#include "db/UDBHelper.h"

#include "base/UException.h"
#include "db/UDBKinds.h"
#include "db/odbc/UUniConnection.h"

QString TDBHelper::EscapeText(const QString& text) const {
    QString result = text;
    result.replace(QStringLiteral("'"), QStringLiteral("''"));
    return result;
}

QString DoubleQuotedName(const QString& name) {
    // 1. Already quoted: an opening and a closing quote, and only doubled quotes between.
    if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"') {
        bool quoted = true;
        for (qsizetype i = 1; i < name.size() - 1 && quoted; ++i) {
            if (name.at(i) != u'"') continue;
            // A quote inside must be followed by a second one before the closing quote; the pair
            // is skipped. A lone inner quote, as in "a"b", makes the name count as unquoted, so it
            // is wrapped again: """a""b""".
            if (i + 1 < name.size() - 1 && name.at(i + 1) == u'"')
                ++i;
            else
                quoted = false;
        }
        if (quoted) return name;
    }
    // 2. Quoted here, inner quotes doubled.
    QString result = name;
    result.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + result + u'"';
}

// Reached only when a kind does not override this. A kind that says it has a conversion function
// but does not name it fails loudly, while a kind without one gets the empty text.
QString TDBHelper::GetStringToDateFunction(TFieldType fieldType) const {
    if (HasStringToDateFunction())
        throw Exception(QStringLiteral("Class: ") + ClassName() +
                        QStringLiteral(" Should implement GetStringToDateFunction"));
    return QString();
}

QString TDBHelper::QualifiedName(const QString& schema, const QString& name) const {
    const QString trimmedSchema = schema.trimmed();
    const QString quoted = QuoteName(name.trimmed());
    // Example with a kind that double-quotes: schema " dbo " and name "T" give "dbo"."T". A blank
    // schema gives only "T".
    return trimmedSchema.isEmpty() ? quoted : QuoteName(trimmedSchema) + u'.' + quoted;
}

QString TDBHelper::MergeFromValuesSql(const QString& schema, const QString& table,
                                      const QStringList& params, const QStringList& columns,
                                      const QString& key, const QString& setTargetPrefix) const {
    const QString crlf = QStringLiteral("\r\n");
    QStringList quoted, updates, merged;
    // The three lists keep the order of columns, and the merge alias list names the VALUES
    // positionally, so params must come in that same order. The key column is also among the SET
    // targets.
    for (const QString& column : columns) {
        const QString q = QuoteName(column);
        quoted.append(q);
        updates.append(setTargetPrefix + q + QStringLiteral("=merge.") + q);
        merged.append(QStringLiteral("merge.") + q);
    }
    const QString list = quoted.join(u',');
    return QStringLiteral("MERGE INTO ") + QualifiedName(schema, table) +
           QStringLiteral(" AS tab") + crlf + QStringLiteral("USING (VALUES") + crlf + u'\t' +
           u'(' + params.join(u',') + u')' + crlf + QStringLiteral(") AS merge (") + list + u')' +
           crlf + QStringLiteral("ON tab.") + QuoteName(key) + QStringLiteral(" = merge.") +
           QuoteName(key) + crlf + QStringLiteral("WHEN MATCHED THEN") + crlf + u'\t' +
           QStringLiteral("UPDATE SET ") + updates.join(u',') + crlf +
           QStringLiteral("WHEN NOT MATCHED THEN") + crlf + u'\t' + QStringLiteral("INSERT (") +
           list + u')' + crlf + u'\t' + QStringLiteral("VALUES (") + merged.join(u',') + u')';
}

// With no matching kind, the text passes through unchanged as its own kind.
QString KindOfProviderName(const QString& providerName) {
    const TDBKind* kind = TDBKinds::Find(providerName);
    return kind ? kind->Name : providerName;
}

QString ProviderNameOfKind(const QString& kind) {
    const TDBKind* known = TDBKinds::Find(kind);
    // A kind registered without a provider name maps to its own name.
    return known && !known->ProviderName.isEmpty() ? known->ProviderName : kind;
}

// Example: user sa, server db1, port 0 and database sales give sa@db1:sales. With an empty
// database, sa@db1: loses its trailing colon and becomes sa@db1.
QString ConnectionDescription(const TUniConnection* connection) {
    QString result;
    if (!connection->Username.isEmpty()) result += connection->Username + u'@';
    if (!connection->Server.isEmpty()) result += connection->Server + u':';
    if (connection->Port > 0) result += QString::number(connection->Port) + u':';
    result += connection->Database;
    if (result.endsWith(u':')) result.chop(1);
    return result;
}

void ReopenConnection(TUniConnection* connection) {
    if (connection->ProviderName != QStringLiteral("DBF")) return;
    connection->Disconnect();
    connection->Connect();
}

bool IsNullText(const QString& text) {
    return IsNullText(QStringView(text));
}

bool IsBlankValue(const QString& text) {
    return IsBlankValue(QStringView(text));
}

// There is no trimming, so " -" is not blank. "n/a" is blank.
bool IsBlankValue(QStringView text) {
    // Texts of other lengths are turned away first.
    switch (text.size()) {
        case 0:
            return true;
        case 1:
            return text == u"-";
        case 2:
            return text == u"--";
        case 3:
            return text.compare(u"N/A", Qt::CaseInsensitive) == 0;
        default:
            return false;
    }
}

// Example: "Order Qty/kg" drops "/kg", the blank becomes "_", and the result is p_Order_Qty_0. The
// 28-character cut plus "_0" keeps every result at 30 characters or fewer.
QString ParamNameOf(const QString& column) {
    // Only ASCII letters, digits and "_" go into a marker's name: whatever else a column is
    // called (";", ",", "=", blanks of any kind, other scripts) becomes "_", so no name can
    // end a marker early or put SQL text of its own into the statement.
    QString name;
    name.reserve(column.size() + 4);
    for (QChar c : column) {
        if (c == u'\n' || c == u'\r') continue;
        if (c == u'/') break;
        const char16_t u = c.unicode();
        const bool safe = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                          (u >= u'0' && u <= u'9') || u == u'_';
        name += safe ? c : QChar(u'_');
    }
    return (QStringLiteral("p_") + name).left(28) + QStringLiteral("_0");
}

// Example with 30 and 4: headLength is 26. A 30-character name ending in "xx_0" has the rest
// "xx_0", which does not start with "_", so the counter is 1 and the result is its first 26
// characters plus "_001". Called again on that result, the rest "_001" gives 1, and the result
// ends in "_002". A short name such as p_Id_0 is kept whole, giving p_Id_0_001.
QString NextParamName(const QString& name, int maxLength, int width) {
    const int headLength = maxLength - width;
    const QString head = name.left(headLength);
    int counter = 1;
    if (name.size() > headLength) {
        const QString rest = name.mid(headLength);
        if (rest.startsWith(u'_')) {
            bool ok = false;
            const int n = rest.mid(1).toInt(&ok);
            if (ok) counter = n + 1;
        }
    }
    return head + u'_' + QStringLiteral("%1").arg(counter, width - 1, 10, QChar(u'0'));
}
