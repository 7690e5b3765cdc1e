#pragma once

#include <QString>
#include <QStringList>

#include "base/UFieldType.h"
#include "base/UObject.h"

class TUniConnection;

// The SQL dialect of one DB kind: quoting, parameter placeholders, row limits, the test
// query, the upsert text and large-object type names. Kind-specific helpers derive from it
// and are created by name ("U" + kind + "DBHelper.T" + kind + "DBHelper").
class TDBHelper : public TObject {
public:
    ~TDBHelper() override = default;

    virtual QString QuoteName(const QString& name) const { return name; }
    // Every "'" doubled.
    virtual QString EscapeText(const QString& text) const;
    virtual bool UseCommitInterval() const { return true; }
    virtual int GetCommitInterval() const { return 1000; }
    virtual QString GetMergeSql(const QString& schema, const QString& table,
                                const QStringList& params, const QStringList& columns,
                                const QString& key) const = 0;
    // The value expression of a column as the VALUES of the kind's MERGE take it (here the
    // expression itself; a kind may type it by the column's type).
    virtual QString TypedValue(const QString& expr, const QString& columnType) const {
        return expr;
    }
    virtual QString GetParamPlaceholder(const QString& name, const QString& columnType) const {
        return u':' + name;
    }
    virtual QString GetLobParamPlaceholder(const QString& name, const QString& columnType) const {
        return u':' + name;
    }
    virtual QString GetEmptyDateText() const { return QString(); }
    // Whether TRUNCATE inside a transaction is undone with it (then a Replace empties its
    // table so; elsewhere with DELETE, which every kind rolls back).
    virtual bool TruncateInTransaction() const { return false; }
    // Whether a text column holds a NUL character as data: a text that holds one is stored
    // whole where it does and refused where it does not, never cut at the NUL.
    virtual bool TextHoldsNul() const { return false; }
    virtual bool HasStringToDateFunction() const = 0;
    // Raises "Class: <class> Should implement GetStringToDateFunction" when the kind says it
    // has such a function but does not name it.
    virtual QString GetStringToDateFunction(TFieldType fieldType) const;
    virtual QString GetTestSql() const { return QString(); }
    virtual QString LimitRows(const QString& sql, int rows) const { return sql; }
    virtual QString QuoteTableName(const QString& name) const { return QuoteName(name); }
    virtual QString QuoteFieldName(const QString& name) const { return QuoteName(name); }
    virtual QString GetBlobTypeName() const { return QStringLiteral("BLOB"); }
    virtual QString GetClobTypeName() const { return QStringLiteral("CLOB"); }
    virtual bool CanCountRecords(TUniConnection* connection) const { return true; }
    // A kind may rewrite the mapped column types (column=type lines).
    virtual void AdjustFieldTypes(QStringList& fieldTypes) const {}

    // QuoteName(trim(name)), preceded by QuoteName(trim(schema)) and "." when the trimmed
    // schema is not empty. Virtual so that a kind without schemas can leave the schema out.
    virtual QString QualifiedName(const QString& schema, const QString& name) const;

protected:
    // MERGE with the value list as its source, lines joined by CRLF: the target aliased "tab",
    // the values "merge", matched on the key column. Each SET target is setTargetPrefix
    // followed by the quoted column (empty: the bare column names that DB2 and PostgreSQL
    // want).
    QString MergeFromValuesSql(const QString& schema, const QString& table,
                               const QStringList& params, const QStringList& columns,
                               const QString& key, const QString& setTargetPrefix) const;
};

// Kind texts: a provider name of the access layer maps to a kind and back.
QString KindOfProviderName(const QString& providerName);
QString ProviderNameOfKind(const QString& kind);

// user + "@", server + ":", port + ":" (above 0), database; each only when present; then
// one trailing ":" removed.
QString ConnectionDescription(const TUniConnection* connection);
// Closes and opens the connection again for the "DBF" provider; nothing for the others.
void ReopenConnection(TUniConnection* connection);

// "null" and "(null)", exact case.
bool IsNullText(const QString& text);
inline bool IsNullText(QStringView text) {
    // Once per value: the length first.
    const qsizetype n = text.size();
    return (n == 4 && text == QStringView(u"null", 4)) ||
           (n == 6 && text == QStringView(u"(null)", 6));
}
// Empty, "-", "--" and "N/A" (any case).
bool IsBlankValue(const QString& text);
bool IsBlankValue(QStringView text);

// A name as a quoted identifier: in double quotes, every double quote inside it doubled. A
// name that is already such a quoted identifier comes back unchanged, so that quoting twice
// changes nothing.
QString DoubleQuotedName(const QString& name);

// The parameter name of a column: line breaks go, anything from the first "/" is cut, every
// character but ASCII letters, digits and "_" becomes "_", "p_" in front, at most 28
// characters, then "_0".
QString ParamNameOf(const QString& column);
// The next candidate when a parameter name is taken (always called with 30 and 4).
QString NextParamName(const QString& name, int maxLength = 30, int width = 4);
