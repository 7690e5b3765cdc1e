/*
 * Answers catalogue requests for TUniMetaData in one fixed column layout per kind, whatever the
 * source. Open unquotes the catalogue, schema and table restrictions, then either hands the
 * request to the native connection's ReadMetaData or calls the matching ODBC catalogue function on
 * a fresh statement through TCatalogCall. The ODBC answer is read whole as rows of texts and
 * reshaped into FRows, keeping only the columns the kind promises. AfterOpen then starts the
 * cursor, and each FetchRow copies one stored row into the string fields.
 */
#include "db/odbc/UUniMetaData.h"

#include <map>

#include "base/UException.h"
#include "db/odbc/UOdbcApi.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniNative.h"

namespace {

// A catalogue restriction as an identifier: quotes removed from a quoted name.
QString IdentifierOf(const QString& value) {
    const QString t = value.trimmed();
    // The outer quotes are removed and each doubled quote becomes one: `"a""b"` gives a"b, while
    // an unquoted Foo only loses its surrounding spaces.
    if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"')
        return t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return t;
}

// Runs a catalogue function on a fresh statement and reads every row as texts.
class TCatalogCall {
public:
    // The statement is allocated on the same connection handle that the escape query below uses.
    explicit TCatalogCall(SQLHDBC dbc) : FDbc(dbc), FStatement(dbc) {}
    SQLHSTMT Stmt() const { return FStatement.Handle(); }

    // The identifier escaped for a pattern argument.
    QString Pattern(const QString& identifier) const {
        // The escape character is asked for once per call object. When that query does not
        // succeed, an empty but non-null string is cached, so the query is not repeated and
        // identifiers then pass without escaping.
        if (FEscape.isNull()) {
            SQLWCHAR escape[8] = {};
            SQLSMALLINT length = 0;
            FEscape =
                Odbc::Succeeded(Odbc::Check(
                    SQLGetInfoW(FDbc, SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof escape, &length),
                    SQL_HANDLE_DBC, FDbc, "SQLGetInfo(SEARCH_PATTERN_ESCAPE)", false))
                    ? Odbc::FromW(escape, length / SQLSMALLINT(sizeof(SQLWCHAR)))
                    : QStringLiteral("");
        }
        if (FEscape.isEmpty()) return identifier;
        QString out;
        for (QChar c : identifier) {
            // With the escape "\", "my_tab" becomes "my\_tab", so "_" matches only itself; an
            // escape character inside the name is escaped as well.
            if (c == u'_' || c == u'%' || QString(c) == FEscape) out += FEscape;
            out += c;
        }
        return out;
    }

    // Rows of texts (null as a null QString).
    QList<QStringList> ReadAll() {
        QList<QStringList> rows;
        SQLSMALLINT columns = 0;
        Odbc::Check(SQLNumResultCols(Stmt(), &columns), SQL_HANDLE_STMT, Stmt(),
                    "SQLNumResultCols");
        // One buffer and one pair of text and byte holders are reused for every cell of every row.
        std::vector<SQLWCHAR> buffer(2048);
        QString text;
        QByteArray bytes;
        for (;;) {
            SQLRETURN rc = SQLFetch(Stmt());
            // SQL_NO_DATA ends the result; any other return code goes through Odbc::Check before
            // the row is read.
            if (rc == SQL_NO_DATA) break;
            Odbc::Check(rc, SQL_HANDLE_STMT, Stmt(), "SQLFetch(catalog)");
            QStringList row;
            for (SQLSMALLINT col = 1; col <= columns; ++col)
                // A null stays a null QString; an empty value becomes an empty, non-null one.
                row.append(Odbc::ReadColumn(Stmt(), SQLUSMALLINT(col), false, buffer, text, bytes)
                               ? (text.isNull() ? QStringLiteral("") : text)
                               : QString());
            rows.append(row);
        }
        return rows;
    }

private:
    SQLHDBC FDbc;
    Odbc::TStatement FStatement;
    mutable QString FEscape;
};

// Null for an empty restriction: no restriction at all.
SQLWCHAR* Arg(const QString& text) {
    return text.isEmpty() ? nullptr : Odbc::W(text);
}
SQLSMALLINT Len(const QString& text) {
    // The length counts QString characters and is 0 together with the null pointer of an empty
    // restriction.
    return text.isEmpty() ? 0 : SQLSMALLINT(text.size());
}

}  // namespace

void TUniMetaData::SetColumns(const QStringList& names) {
    // Every metadata field is a string field, and its value keeps the driver's text.
    ClearFields();
    for (const QString& name : names) AddField(name, ftString);
}

void TUniMetaData::Close() {
    FRows.clear();
    FRow = 0;
    TUniDataSet::Close();
}

void TUniMetaData::Open() {
    if (!FConnection) throw Exception(QStringLiteral("TUniMetaData: no connection"));
    // Clearing the rows of an earlier Open lets the same object be reopened with new restrictions.
    Close();
    const QString catalog = IdentifierOf(Restrictions.Value(QStringLiteral("TABLE_CATALOG")));
    const QString schema = IdentifierOf(Restrictions.Value(QStringLiteral("TABLE_SCHEMA")));
    const QString table = IdentifierOf(Restrictions.Value(QStringLiteral("TABLE_NAME")));
    const QString kind = MetaDataKind.trimmed();
    // The native path receives the raw TABLE_TYPE restriction and no catalogue.
    if (TUniNativeConnection* native = FConnection->Native()) {
        QStringList fields;
        native->ReadMetaData(kind, schema, table, Restrictions.Value(QStringLiteral("TABLE_TYPE")),
                             fields, FRows);
        SetColumns(fields);
        AfterOpen();
        return;
    }
    // CheckedHandle raises when the connection is not open.
    TCatalogCall call(FConnection->CheckedHandle());

    if (kind.compare(QStringLiteral("Tables"), Qt::CaseInsensitive) == 0) {
        // SQLTables takes patterns for schema and table, so those two are escaped; the catalogue
        // and the type list are passed as given.
        const QString schemaPattern = call.Pattern(schema), tablePattern = call.Pattern(table);
        const QString types = Restrictions.Value(QStringLiteral("TABLE_TYPE"));
        Odbc::Check(SQLTablesW(call.Stmt(), Arg(catalog), Len(catalog), Arg(schemaPattern),
                               Len(schemaPattern), Arg(tablePattern), Len(tablePattern), Arg(types),
                               Len(types)),
                    SQL_HANDLE_STMT, call.Stmt(), "SQLTables");
        SetColumns({QStringLiteral("TABLE_CATALOG"), QStringLiteral("TABLE_SCHEMA"),
                    QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_TYPE")});
        // Only the first four ODBC columns are kept; any further ones are dropped.
        for (const QStringList& r : call.ReadAll()) FRows.append(r.mid(0, 4));
    } else if (kind.compare(QStringLiteral("Columns"), Qt::CaseInsensitive) == 0) {
        const QString schemaPattern = call.Pattern(schema), tablePattern = call.Pattern(table);
        Odbc::Check(
            SQLColumnsW(call.Stmt(), Arg(catalog), Len(catalog), Arg(schemaPattern),
                        Len(schemaPattern), Arg(tablePattern), Len(tablePattern), nullptr, 0),
            SQL_HANDLE_STMT, call.Stmt(), "SQLColumns");
        SetColumns({QStringLiteral("TABLE_CATALOG"), QStringLiteral("TABLE_SCHEMA"),
                    QStringLiteral("TABLE_NAME"), QStringLiteral("COLUMN_NAME"),
                    QStringLiteral("POSITION"), QStringLiteral("DATA_TYPE"),
                    QStringLiteral("DATA_LENGTH"), QStringLiteral("DATA_PRECISION"),
                    QStringLiteral("DATA_SCALE"), QStringLiteral("NULLABLE"),
                    QStringLiteral("DEFAULT_VALUE")});
        // ODBC columns: 0 CAT, 1 SCHEM, 2 TABLE, 3 COLUMN, 4 DATA_TYPE, 5 TYPE_NAME,
        // 6 COLUMN_SIZE, 7 BUFFER_LENGTH, 8 DECIMAL_DIGITS, 9 RADIX, 10 NULLABLE,
        // 11 REMARKS, 12 COLUMN_DEF, ..., 16 ORDINAL_POSITION.
        for (const QStringList& r : call.ReadAll()) {
            // Rows with fewer than 17 columns lack ORDINAL_POSITION and are skipped.
            if (r.size() < 17) continue;
            // DATA_LENGTH and DATA_PRECISION both take COLUMN_SIZE. NULLABLE is "0" only for
            // SQL_NO_NULLS (0), so "unknown" (2) is reported as "1".
            FRows.append({r[0], r[1], r[2], r[3], r[16], r[5], r[6], r[6], r[8],
                          r[10] == QStringLiteral("0") ? QStringLiteral("0") : QStringLiteral("1"),
                          r[12]});
        }
    } else if (kind.compare(QStringLiteral("Indexes"), Qt::CaseInsensitive) == 0 ||
               kind.compare(QStringLiteral("IndexColumns"), Qt::CaseInsensitive) == 0) {
        // The names are passed unescaped here, unlike the pattern arguments of SQLTables and
        // SQLColumns.
        Odbc::Check(SQLStatisticsW(call.Stmt(), Arg(catalog), Len(catalog), Arg(schema),
                                   Len(schema), Arg(table), Len(table), SQL_INDEX_ALL, SQL_QUICK),
                    SQL_HANDLE_STMT, call.Stmt(), "SQLStatistics");
        // ODBC columns: 0 CAT, 1 SCHEM, 2 TABLE, 3 NON_UNIQUE, 4 INDEX_QUALIFIER,
        // 5 INDEX_NAME, 6 TYPE, 7 ORDINAL_POSITION, 8 COLUMN_NAME, 9 ASC_OR_DESC.
        const bool columns = kind.compare(QStringLiteral("IndexColumns"), Qt::CaseInsensitive) == 0;
        if (columns)
            SetColumns({QStringLiteral("TABLE_CATALOG"), QStringLiteral("TABLE_SCHEMA"),
                        QStringLiteral("TABLE_NAME"), QStringLiteral("INDEX_SCHEMA"),
                        QStringLiteral("INDEX_NAME"), QStringLiteral("COLUMN_NAME"),
                        QStringLiteral("COLUMN_POSITION"), QStringLiteral("SORT_ORDER")});
        else
            SetColumns({QStringLiteral("TABLE_CATALOG"), QStringLiteral("TABLE_SCHEMA"),
                        QStringLiteral("TABLE_NAME"), QStringLiteral("INDEX_SCHEMA"),
                        QStringLiteral("INDEX_NAME"), QStringLiteral("UNIQUE")});
        QStringList seen;
        for (const QStringList& r : call.ReadAll()) {
            // The table-statistics row (TYPE SQL_TABLE_STAT) and rows without an index name
            // describe no index and are dropped.
            if (r.size() < 10 || r[6] == QString::number(SQL_TABLE_STAT) || r[5].isEmpty())
                continue;
            if (columns) {
                FRows.append(
                    {r[0], r[1], r[2], r[4], r[5], r[8], r[7],
                     r[9] == QStringLiteral("D") ? QStringLiteral("DESC") : QStringLiteral("ASC")});
            } else if (!seen.contains(r[5])) {
                seen.append(r[5]);
                FRows.append(
                    {r[0], r[1], r[2], r[4], r[5],
                     r[3] == QStringLiteral("0") ? QStringLiteral("1") : QStringLiteral("0")});
            }
        }
    } else {
        // The exception leaves the dataset closed: Close ran above, and AfterOpen is never
        // reached.
        throw Exception(QStringLiteral("Unknown metadata kind: ") + MetaDataKind);
    }
    AfterOpen();
}

bool TUniMetaData::FetchRow() {
    // FRow counts the rows already handed out; it is reset to 0 by Close.
    if (FRow >= FRows.size()) return false;
    const QStringList& row = FRows.at(FRow++);
    for (int i = 0; i < FieldCount(); ++i) {
        // Missing trailing columns and null texts both become null fields.
        if (i < row.size() && !row.at(i).isNull())
            Fields(i)->SetText(row.at(i));
        else
            Fields(i)->SetNull();
    }
    return true;
}
