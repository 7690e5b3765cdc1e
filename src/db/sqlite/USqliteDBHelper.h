#pragma once

#include "db/UDBHelper.h"

// The SQL dialect of SQLite databases. SQLite has no schemas here (the tables live in the
// database file's main schema), so qualified names leave the schema out; dates are stored
// as ISO texts that the date format parser writes, so there is no conversion function.
class TSqliteDBHelper : public TDBHelper {
public:
    // Double quotes around the name, unless it already holds one.
    QString QuoteName(const QString& name) const override;
    // The quoted name alone, whatever the schema.
    QString QualifiedName(const QString& schema, const QString& name) const override;
    // One transaction per run: a commit every 1000 rows would cost a file sync each.
    int GetCommitInterval() const override;
    // INSERT ... ON CONFLICT (key) DO UPDATE SET every other column from "excluded"
    // (DO NOTHING when the key is the only column; without a key, any uniqueness conflict).
    QString GetMergeSql(const QString& schema, const QString& table, const QStringList& params,
                        const QStringList& columns, const QString& key) const override;
    bool HasStringToDateFunction() const override { return false; }
    // Texts are bound with their length: a NUL inside one is data.
    bool TextHoldsNul() const override { return true; }
    QString GetTestSql() const override { return QStringLiteral("select 1"); }
    QString LimitRows(const QString& sql, int rows) const override {
        return sql + QStringLiteral(" limit ") + QString::number(rows);
    }
    QString GetClobTypeName() const override { return QStringLiteral("TEXT"); }
};
