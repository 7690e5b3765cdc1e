#pragma once

#include "text/UFilterDataReader.h"

// A window of the wrapped reader's rows: row numbers shift so that row FirstRow of the
// wrapped reader is row 1, and the record count is capped at RowLimit. HasNext answers
// only for rows inside the window: a skipped row is never delivered (the wrapped reader is
// moved past them first), nor any row once RowLimit rows were, so an empty window (no rows
// to load) delivers nothing.
class TPartRowDataReader : public TFilterDataReader {
public:
    TPartRowDataReader(TDataReader* inner, qint64 rowLimit, qint64 firstRow)
        : TFilterDataReader(inner), FirstRow(firstRow), RowLimit(rowLimit) {}

    qint64 FirstRow;  // skip rows + 1
    qint64 RowLimit;

    qint64 GetRecordCount() override {
        return qBound<qint64>(0, Inner->GetRecordCount() + 1 - FirstRow, qMax<qint64>(RowLimit, 0));
    }
    qint64 GotoIndex(qint64 rowNumber) override {
        return Inner->GotoIndex(rowNumber + FirstRow - 1) - FirstRow + 1;
    }
    qint64 GetRecNo() override { return Inner->GetRecNo() - FirstRow + 1; }
    bool HasNext() override {
        if (RowLimit <= 0) return false;
        if (GetRecNo() < 1) {
            Inner->GotoIndex(FirstRow);
            if (GetRecNo() < 1) return false;
        }
        return GetRecNo() <= RowLimit && Inner->HasNext();
    }
};
