#pragma once

#include "db/UDBHelper.h"

// The SQL dialect of PostgreSQL databases. Parameters of columns that are not texts are
// cast to the column's type, so that a value sent as text lands in a number, date or
// Boolean column also where no column gives it a type (the value list of MERGE).
class TPostgresDBHelper : public TDBHelper {
public:
    // Double quotes around the name, unless it already holds one.
    QString QuoteName(const QString& name) const override;
    // MERGE with the value list as its source (PostgreSQL 15): SET targets are bare column
    // names, as PostgreSQL requires.
    QString GetMergeSql(const QString& schema, const QString& table, const QStringList& params,
                        const QStringList& columns, const QString& key) const override;
    // "CAST(:name AS type)" for a column type that is not a text type; ":name" otherwise (a
    // cast to a text type of a given length would cut longer values without an error).
    QString GetParamPlaceholder(const QString& name, const QString& columnType) const override;
    bool HasStringToDateFunction() const override { return true; }
    QString GetStringToDateFunction(TFieldType fieldType) const override {
        return QStringLiteral("to_timestamp");
    }
    QString GetTestSql() const override { return QStringLiteral("select 1"); }
    // TRUNCATE is part of the transaction it runs in.
    bool TruncateInTransaction() const override { return true; }
    QString LimitRows(const QString& sql, int rows) const override {
        return sql + QStringLiteral(" limit ") + QString::number(rows);
    }
    QString GetBlobTypeName() const override { return QStringLiteral("BYTEA"); }
    QString GetClobTypeName() const override { return QStringLiteral("TEXT"); }

    // A column type text that holds text ("varchar(60)", "bpchar", "text", ...).
    static bool IsTextType(const QString& columnType);
};
