#pragma once

#include "db/UTableCreator.h"

// DB2 DDL: the DB2 column types, upper-case names, identity columns and index names that
// end with the table name.
class TDB2TableCreator : public TTableCreator {
public:
    TDB2TableCreator();

    TDBHelper* CreateHelper() override;
    QString GetDefaultClause(const QString& type, const QString& value) const override;
    QString GetIdentityClause() const override;
    bool KeepIndexNameAsIs() const override { return false; }
    void FillTypeNames() override;
    void FillLobTypeNames() override;
    QString ConvertNameCase(const QString& name) const override { return name.toUpper(); }
    bool ShowAutoIncColumn() const override { return true; }
};
