#pragma once

#include "db/UUniDBWriter.h"

// The SQLite table writer: always one prepared statement per row, inside one transaction
// for the whole run. SQLite compiles a statement once and then only binds values, which is
// faster than any statement of literal value lists it would have to compile per group.
class TSqliteWriter : public TUniDBWriter {
public:
    QString ChooseStrategy() override { return QStringLiteral("one_by_one"); }
};
