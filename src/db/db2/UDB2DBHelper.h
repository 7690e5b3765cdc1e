#pragma once

#include <memory>

#include "db/UDBHelper.h"

class TUniConnection;
class TUniQuery;

// Reads the server version once and answers whether record counting may be used: not on
// servers whose version begins with "6".
class TDB2RecordCounter {
public:
    explicit TDB2RecordCounter(TUniConnection* connection);
    ~TDB2RecordCounter();

    const QString& Version() const { return FVersion; }
    bool CanCountRecords() const { return !FVersion.startsWith(u'6'); }

private:
    std::unique_ptr<TUniQuery> FQuery;
    QString FVersion;
};

class TDB2DBHelper : public TDBHelper {
public:
    // Double quotes around the name, unless it already holds one.
    QString QuoteName(const QString& name) const override;
    // SET columns unqualified, as DB2 wants them.
    QString GetMergeSql(const QString& schema, const QString& table, const QStringList& params,
                        const QStringList& columns, const QString& key) const override;
    // A typed value for the VALUES of a MERGE, where DB2 takes no untyped parameter marker:
    // CAST(<expr> AS <type>) with the column's type; character and graphic texts as the
    // longest VARCHAR or VARGRAPHIC and large objects as the largest of their kind, so that
    // the cast never cuts a value and a value too long for its column is refused by the
    // column as an INSERT would refuse it.
    QString TypedValue(const QString& expr, const QString& columnType) const override;
    bool HasStringToDateFunction() const override { return true; }
    QString GetStringToDateFunction(TFieldType fieldType) const override {
        return QStringLiteral("TIMESTAMP_FORMAT");
    }
    QString GetTestSql() const override {
        return QStringLiteral("select current time from (values 1) as test");
    }
    QString LimitRows(const QString& sql, int rows) const override {
        return sql + QStringLiteral(" fetch first ") + QString::number(rows) +
               QStringLiteral(" rows only");
    }
    bool CanCountRecords(TUniConnection* connection) const override;
};
