#pragma once

#include "db/UUniDBWriter.h"

// The DB2 table writer: multi-row value lists for appending and replacing, one prepared
// statement per row for updates, upserts and tables with binary large objects.
class TDB2Writer : public TUniDBWriter {
public:
    QString ChooseStrategy() override;
};
