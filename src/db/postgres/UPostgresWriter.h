#pragma once

#include "db/UUniDBWriter.h"

// The PostgreSQL table writer: appending and replacing stream the rows with COPY over the
// server's own client library ("copy"; "config.ini" section "PostgreSQL", key "BulkCopy",
// 0 turns it off), or send multi-row value lists ("values_array"); one prepared statement
// per row for updates, upserts and tables with binary large objects (as for DB2: through
// psqlODBC a group of 100 rows in one statement is many times faster than 100 executions).
class TPostgresWriter : public TUniDBWriter {
public:
    QString ChooseStrategy() override;
    TDBWriteExecutor* CreateExecutor(const QString& strategy) override;

    // Whether "config.ini" lets appends and replaces go with COPY (the default).
    static bool BulkCopyEnabled();
    // Rows per COPY of the executors made from now on (0: the executor's own).
    int CopyBatchRows = 0;
};
