#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "base/UFieldType.h"

class TUniQuery;

// The rows of an open query for a grid, read from the server as the grid scrolls to them:
// the query reads forward only, so what was read is kept (compactly, in blocks of rows)
// for scrolling back. Read-only.
class TQueryResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Takes the open query.
    explicit TQueryResultModel(std::unique_ptr<TUniQuery> query, QObject* parent = nullptr);
    ~TQueryResultModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Reads every row that is left (copying a column or the whole grid needs them).
    void FetchAll();
    // True once the last row was read.
    bool AllFetched() const { return FAtEnd; }
    // The error that stopped the reading, if any.
    const QString& FetchError() const { return FError; }

    // A cell's whole text (binary values as upper-case hexadecimal digits, two per byte);
    // empty for null.
    QString CellText(int row, int column) const;
    bool IsNull(int row, int column) const;
    QString ColumnLabel(int column) const { return FColumns.value(column); }
    TFieldType ColumnType(int column) const { return FTypes.at(size_t(column)); }
    // Memo and large text columns, and byte columns: their values open in the text viewer.
    bool IsViewerColumn(int column) const;
    // The characters held for the rows read so far.
    qint64 HeldCharacters() const;

    static constexpr int FetchStep = 256;
    // Longer values are cut in the grid (the text viewer shows them whole).
    static constexpr int DisplayLength = 500;

private:
    // The rows of one block: every cell's text one after the other, and per cell where its
    // text ends (the top bit set for null).
    struct TBlock {
        QString Text;
        std::vector<quint32> Ends;
    };
    static constexpr quint32 NullBit = 0x80000000u;

    QStringView CellView(int row, int column) const;
    void ReadRows(int count);

    std::unique_ptr<TUniQuery> FQuery;
    QStringList FColumns;
    std::vector<TFieldType> FTypes;
    std::vector<TBlock> FBlocks;
    int FRows = 0;
    bool FAtEnd = false;
    QString FError;
};
