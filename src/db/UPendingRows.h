#pragma once

#include <QByteArray>
#include <QStringView>
#include <QTemporaryFile>
#include <memory>
#include <utility>
#include <vector>

#include "base/URowError.h"

// The source values of the rows written since the last commit. They are kept as given (a
// copy of each value, nothing quoted) and made into bad-file lines only when the rows are
// lost; beyond a limit they wait in a temporary file, so that a long transaction (one per
// run on SQLite) does not hold the source in memory. Every row has the same number of
// values.
//
// Each value is kept as its length in UTF-16 units (7 bits a byte) and its units packed one
// by one into one to three bytes (ASCII as one): every value comes back exactly as given,
// unpaired surrogates too, in about half the bytes of UTF-16.
class TPendingRows {
public:
    TPendingRows();
    ~TPendingRows();
    qint64 Count() const { return FCount; }
    // The values of the next row follow; a row begun and not ended is dropped.
    void BeginRow();
    void AddValue(QStringView text);
    // The row begun last was written (EndRow, with its position in the source) or not
    // (DropRow).
    void EndRow(qint64 recordNo = 0, qint64 lineNo = 0);
    void DropRow();
    // The bad-file lines of every row (values quoted, CR LF between rows); then empty.
    QString Take();
    // The positions of the rows, as far as they are kept; then empty.
    std::vector<TRowPosition> TakePositions() { return std::exchange(FPositions, {}); }
    void Clear();

private:
    static constexpr qsizetype SpillLength = 1 << 20;  // bytes held in memory
    void Spill();

    QByteArray FText;  // storage: FSize bytes of it are the values of the rows in memory
    qsizetype FSize = 0;
    qsizetype FRowText = 0;    // where the row begun last starts
    qsizetype FRowValues = 0;  // its values so far
    qsizetype FValuesPerRow = -1;
    qint64 FCount = 0;
    // Positions of the first rows only, so that a long transaction stays small in memory.
    static constexpr size_t MaxPositions = 100000;
    std::vector<TRowPosition> FPositions;
    std::unique_ptr<QTemporaryFile> FSpill;  // blocks: their size in bytes, then the bytes
    bool FSpillFailed = false;
};
