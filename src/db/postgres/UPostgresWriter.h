#pragma once

#include "UUniDBWriter.h"

// The PostgreSQL table writer: multi-row value lists for appending and replacing, one
// prepared statement per row for updates, upserts and tables with binary large objects (as
// for DB2: through psqlODBC a group of 100 rows in one statement is many times faster than
// 100 executions).
class TPostgresWriter : public TUniDBWriter {
public:
    QString ChooseStrategy() override;
};
