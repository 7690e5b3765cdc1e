/*
 * Implements a table model that reads a TUniQuery's rows in blocks. Each block packs its cells
 * into one string plus a list of end offsets whose high bits flag null and cut values. Rows arrive
 * through AppendRows, either from fetchMore's own synchronous ReadRows or after fetchMore sets
 * FFetching and calls Fetcher; AppendRows clears FFetching again. A row's block is found by binary
 * search on each block's first row. data shows at most one line of DisplayLength characters, shows
 * nulls as "(null)" in placeholder colour, and right-aligns numeric types.
 */
#include "ui/query/UQueryResultModel.h"

#include <QPalette>
#include <algorithm>

#include "base/UException.h"
#include "db/odbc/UUniQuery.h"

TQueryResultModel::TQueryResultModel(std::unique_ptr<TUniQuery> query, QObject* parent)
    : QAbstractTableModel(parent), FQuery(std::move(query)) {
    FColumns = FQuery->GetFieldNames();
    for (int c = 0; c < FQuery->FieldCount(); ++c) FTypes.push_back(FQuery->Fields(c)->DataType);
    // An inactive query, or one already at its end, starts the model at end, so canFetchMore is
    // false and no read is attempted.
    FAtEnd = !FQuery->Active() || FQuery->Eof();
    // The rows from the second on (the first was read by the open).
    FQuery->LobReadLimit = LobDisplayLimit;
}

TQueryResultModel::~TQueryResultModel() = default;

int TQueryResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FRows;
}

int TQueryResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FColumns.size());
}

const TQueryResultModel::TBlock* TQueryResultModel::BlockOf(int row) const {
    // upper_bound finds the first block that starts after the row; the block before it holds the
    // row. With blocks at 0, 100 and 200, row 150 gives the block at 100. The result is null only
    // when no block starts at or before the row.
    auto it = std::upper_bound(FBlocks.begin(), FBlocks.end(), row,
                               [](int r, const TBlock& block) { return r < block.FirstRow; });
    return it == FBlocks.begin() ? nullptr : &*(it - 1);
}

quint32 TQueryResultModel::CellEnd(int row, int column, QStringView* text) const {
    const TBlock* block = BlockOf(row);
    // Within a block, cells are stored row-major. With 3 columns, row 5 in a block starting at 4
    // is cell 1*3 + column.
    const size_t cell =
        size_t(row - block->FirstRow) * size_t(FColumns.size()) + size_t(column);
    const quint32 end = block->Rows.Ends[cell];
    if (text) {
        // A cell starts where the previous cell ends, with the flag bits masked off; the block's
        // first cell starts at 0.
        const quint32 start =
            cell == 0 ? 0 : (block->Rows.Ends[cell - 1] & TResultRows::EndMask);
        *text = QStringView(block->Rows.Text).mid(start, (end & TResultRows::EndMask) - start);
    }
    return end;
}

bool TQueryResultModel::IsNull(int row, int column) const {
    // Out-of-range cells count as null, which keeps CellEnd, which needs a block for the row, from
    // being reached for them.
    if (row < 0 || row >= FRows || column < 0 || column >= FColumns.size()) return true;
    return CellEnd(row, column, nullptr) & TResultRows::NullBit;
}

bool TQueryResultModel::IsCut(int row, int column) const {
    if (row < 0 || row >= FRows || column < 0 || column >= FColumns.size()) return false;
    return CellEnd(row, column, nullptr) & TResultRows::CutBit;
}

QString TQueryResultModel::CellText(int row, int column) const {
    // A null cell returns a null QString; its stored text is empty.
    if (IsNull(row, column)) return QString();
    QStringView text;
    CellEnd(row, column, &text);
    return text.toString();
}

bool TQueryResultModel::IsViewerColumn(int column) const {
    return column >= 0 && column < int(FTypes.size()) && IsLobFieldType(FTypes[size_t(column)]);
}

qint64 TQueryResultModel::HeldCharacters() const {
    qint64 total = 0;
    // The total number of characters of cell text held across all blocks.
    for (const TBlock& block : FBlocks) total += block.Rows.Text.size();
    return total;
}

QVariant TQueryResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= FRows) return {};
    const bool null = IsNull(index.row(), index.column());
    if (role == Qt::DisplayRole) {
        if (null) return QStringLiteral("(null)");
        QStringView text;
        const bool cut = CellEnd(index.row(), index.column(), &text) & TResultRows::CutBit;
        // One line of at most DisplayLength characters; the viewer has the rest.
        qsizetype shown = qMin<qsizetype>(text.size(), DisplayLength);
        const qsizetype lineEnd = text.left(shown).indexOf(u'\n');
        if (lineEnd >= 0) shown = lineEnd;
        return shown < text.size() || cut ? text.left(shown).toString() + QStringLiteral("…")
                                          : text.toString();
    }
    if (role == Qt::ToolTipRole && !null && IsViewerColumn(index.column()))
        return QStringLiteral("Double-click to see the whole value");
    if (role == Qt::ForegroundRole && null) return QPalette().color(QPalette::PlaceholderText);
    if (role == Qt::TextAlignmentRole) {
        const TFieldType type = FTypes[size_t(index.column())];
        const bool number = type == ftSmallint || type == ftInteger || type == ftLargeint ||
                            type == ftFloat || type == ftBCD || type == ftFMTBcd ||
                            type == ftCurrency || type == ftWord || type == ftShortint;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant TQueryResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section < FColumns.size() ? FColumns[section] : QVariant();
    return section + 1;
}

bool TQueryResultModel::canFetchMore(const QModelIndex& parent) const {
    // Views trigger no read at the end of the data, while a Fetcher read is pending, or while
    // FBusy is set.
    return !parent.isValid() && !FAtEnd && !FFetching && !FBusy;
}

TResultRows TQueryResultModel::ReadRows(TUniQuery* query, int columns, int count,
                                        const std::atomic<bool>* stop) {
    // Up to `count` rows; an error ends the reading, the rows read whole so far stay.
    TResultRows rows;
    rows.Ends.reserve(size_t(count) * size_t(columns));
    try {
        while (rows.Rows < count && !query->Eof()) {
            // The stop flag is checked once per row, so stopping ends the reading between rows.
            if (stop && *stop) break;
            const size_t endsMark = rows.Ends.size();
            const qsizetype textMark = rows.Text.size();
            // If a row fails partway, its ends and text are rolled back so that only whole rows
            // remain, and the exception is then rethrown to the outer handler.
            try {
                for (int c = 0; c < columns; ++c) {
                    const TUniField* field = query->Fields(c);
                    if (field->IsNull()) {
                        rows.Ends.push_back(quint32(rows.Text.size()) | TResultRows::NullBit);
                    } else {
                        rows.Text += field->AsString();
                        rows.Ends.push_back(quint32(rows.Text.size()) |
                                            (field->IsCut() ? TResultRows::CutBit : 0));
                    }
                }
            } catch (...) {
                rows.Ends.resize(endsMark);
                rows.Text.truncate(textMark);
                throw;
            }
            ++rows.Rows;
            query->Next();
        }
        rows.AtEnd = query->Eof();
    } catch (const std::exception& e) {
        rows.Error = ExceptionMessage(e);
        rows.AtEnd = true;
    }
    // Unused capacity is released because the text is kept in a block for the model's lifetime.
    rows.Text.squeeze();
    return rows;
}

void TQueryResultModel::AppendRows(TResultRows rows) {
    FFetching = false;
    // Once at the end, the model stays at the end.
    FAtEnd = FAtEnd || rows.AtEnd;
    // Only the first error is kept.
    if (!rows.Error.isEmpty() && FError.isEmpty()) FError = rows.Error;
    // An empty read still clears FFetching and updates the end state, but inserts no rows.
    if (rows.Rows == 0) return;
    const int count = rows.Rows;
    beginInsertRows(QModelIndex(), FRows, FRows + count - 1);
    // Each new block starts at the old row count, which keeps FBlocks sorted by FirstRow, as
    // BlockOf's binary search requires.
    FBlocks.push_back(TBlock{FRows, std::move(rows)});
    FRows += count;
    endInsertRows();
}

void TQueryResultModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || FAtEnd || FFetching || FBusy) return;
    if (Fetcher) {
        FFetching = true;
        Fetcher();
        return;
    }
    // A synchronous read of up to FetchStep rows.
    AppendRows(ReadRows(FQuery.get(), int(FColumns.size()), FetchStep));
}

void TQueryResultModel::FetchAll() {
    // With a Fetcher or while busy, FetchAll does nothing. Otherwise each pass reads more rows or
    // reaches the end, since errors also set the end.
    if (Fetcher || FBusy) return;
    while (!FAtEnd) fetchMore(QModelIndex());
}
