#include "ui/query/UQueryResultModel.h"

#include <QPalette>

#include "base/UException.h"
#include "db/odbc/UUniQuery.h"

TQueryResultModel::TQueryResultModel(std::unique_ptr<TUniQuery> query, QObject* parent)
    : QAbstractTableModel(parent), FQuery(std::move(query)) {
    FColumns = FQuery->GetFieldNames();
    for (int c = 0; c < FQuery->FieldCount(); ++c) FTypes.push_back(FQuery->Fields(c)->DataType);
    FAtEnd = !FQuery->Active() || FQuery->Eof();
}

TQueryResultModel::~TQueryResultModel() = default;

int TQueryResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FRows;
}

int TQueryResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FColumns.size());
}

QStringView TQueryResultModel::CellView(int row, int column) const {
    const TBlock& block = FBlocks[size_t(row / FetchStep)];
    const size_t cell = size_t(row % FetchStep) * size_t(FColumns.size()) + size_t(column);
    const quint32 start = cell == 0 ? 0 : (block.Ends[cell - 1] & ~NullBit);
    const quint32 end = block.Ends[cell] & ~NullBit;
    return QStringView(block.Text).mid(start, end - start);
}

bool TQueryResultModel::IsNull(int row, int column) const {
    if (row < 0 || row >= FRows || column < 0 || column >= FColumns.size()) return true;
    const TBlock& block = FBlocks[size_t(row / FetchStep)];
    return block.Ends[size_t(row % FetchStep) * size_t(FColumns.size()) + size_t(column)] & NullBit;
}

QString TQueryResultModel::CellText(int row, int column) const {
    if (IsNull(row, column)) return QString();
    return CellView(row, column).toString();
}

bool TQueryResultModel::IsViewerColumn(int column) const {
    return column >= 0 && column < int(FTypes.size()) && IsLobFieldType(FTypes[size_t(column)]);
}

qint64 TQueryResultModel::HeldCharacters() const {
    qint64 total = 0;
    for (const TBlock& block : FBlocks) total += block.Text.size();
    return total;
}

QVariant TQueryResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= FRows) return {};
    const bool null = IsNull(index.row(), index.column());
    if (role == Qt::DisplayRole) {
        if (null) return QStringLiteral("(null)");
        const QStringView text = CellView(index.row(), index.column());
        // One line of at most DisplayLength characters; the viewer has the rest.
        qsizetype cut = qMin<qsizetype>(text.size(), DisplayLength);
        const qsizetype lineEnd = text.left(cut).indexOf(u'\n');
        if (lineEnd >= 0) cut = lineEnd;
        return cut < text.size() ? text.left(cut).toString() + QStringLiteral("…")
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
    return !parent.isValid() && !FAtEnd;
}

void TQueryResultModel::ReadRows(int count) {
    // 1. Read up to `count` rows into the blocks; an error ends the reading, the rows read
    //    whole so far stay.
    const size_t columns = size_t(FColumns.size());
    const size_t blockCells = size_t(FetchStep) * columns;
    int read = 0;
    TBlock* block = nullptr;
    size_t endsMark = 0;
    qsizetype textMark = 0;
    try {
        while (read < count && !FQuery->Eof()) {
            if (FBlocks.empty() || FBlocks.back().Ends.size() >= blockCells) {
                if (!FBlocks.empty()) FBlocks.back().Text.squeeze();
                FBlocks.emplace_back();
                FBlocks.back().Ends.reserve(blockCells);
            }
            block = &FBlocks.back();
            endsMark = block->Ends.size();
            textMark = block->Text.size();
            for (size_t c = 0; c < columns; ++c) {
                const TUniField* field = FQuery->Fields(int(c));
                if (field->IsNull()) {
                    block->Ends.push_back(quint32(block->Text.size()) | NullBit);
                } else {
                    block->Text += field->AsString();
                    block->Ends.push_back(quint32(block->Text.size()));
                }
            }
            ++read;
            endsMark = block->Ends.size();
            textMark = block->Text.size();
            FQuery->Next();
        }
        FAtEnd = FQuery->Eof();
    } catch (const std::exception& e) {
        FError = ExceptionMessage(e);
        FAtEnd = true;
        if (block) {
            block->Ends.resize(endsMark);
            block->Text.truncate(textMark);
            if (block->Ends.empty()) FBlocks.pop_back();
        }
    }
    if (FAtEnd && !FBlocks.empty()) FBlocks.back().Text.squeeze();
    // 2. The grid hears of them.
    if (read == 0) return;
    beginInsertRows(QModelIndex(), FRows, FRows + read - 1);
    FRows += read;
    endInsertRows();
}

void TQueryResultModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || FAtEnd) return;
    ReadRows(FetchStep);
}

void TQueryResultModel::FetchAll() {
    while (!FAtEnd) fetchMore(QModelIndex());
}
