#pragma once

#include "db/UTableCreator.h"

// SQLite DDL. A key column of type "integer" is the table's row id, which SQLite fills by
// itself, so there is no identity clause; names keep their letter case (SQLite compares
// them without it); a default value is written as a number, a Boolean, a time keyword or a
// quoted text.
class TSqliteTableCreator : public TTableCreator {
public:
    TSqliteTableCreator();

    TDBHelper* CreateHelper() override;
    QString GetDefaultClause(const QString& type, const QString& value) const override;
    QString GetIdentityClause() const override { return QString(); }
    bool KeepIndexNameAsIs() const override { return false; }
    void FillTypeNames() override;
    void FillLobTypeNames() override;
};
