#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "base/UFieldType.h"

class TUniQuery;

// Rows read from an open query, as one piece: every cell's text one after the other, and
// per cell where its text ends (NullBit for null, CutBit for a large value read only up to
// the limit). Made on any thread (ReadRows), taken by the model on the window's thread.
struct TResultRows {
    static constexpr quint32 NullBit = 0x80000000u;
    static constexpr quint32 CutBit = 0x40000000u;
    static constexpr quint32 EndMask = 0x3fffffffu;

    QString Text;
    std::vector<quint32> Ends;
    int Rows = 0;
    bool AtEnd = false;  // the query has no row left
    QString Error;       // the error that ended the reading, if any
};

// The rows of an open query for a grid, read from the server in portions as the grid
// scrolls to them: the query reads forward only, so what was read is kept (compactly, in
// blocks of rows) for scrolling back. Large-object and byte values are read up to
// LobDisplayLimit characters (the cell viewer reads a value whole). Read-only.
//
// The query may be read on another thread: with a Fetcher set, fetchMore asks it for the
// next portion (read with ReadRows where the Fetcher likes, then given to AppendRows) and
// the model asks for no more until that has come.
class TQueryResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Takes the open query; sets its LobReadLimit.
    explicit TQueryResultModel(std::unique_ptr<TUniQuery> query, QObject* parent = nullptr);
    ~TQueryResultModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Reads up to `count` rows of the query (any thread; only one at a time, and none while
    // the window reads); `stop`, when set, ends the reading at the next row.
    static TResultRows ReadRows(TUniQuery* query, int columns, int count,
                                const std::atomic<bool>* stop = nullptr);
    // The rows read join the model (the window's thread).
    void AppendRows(TResultRows rows);
    // Reads the next portion somewhere else: fetchMore calls it (at most one at a time);
    // FetchDone tells the model that the portion has come (or not).
    std::function<void()> Fetcher;
    void FetchDone() { FFetching = false; }
    bool Fetching() const { return FFetching; }
    // While the query is in use elsewhere (another thread counts its rows), nothing is read.
    void SetBusy(bool busy) { FBusy = busy; }

    // Reads every row that is left, here and now (nothing with a Fetcher: see the form).
    void FetchAll();
    // True once the last row was read.
    bool AllFetched() const { return FAtEnd; }
    // The error that stopped the reading, if any.
    const QString& FetchError() const { return FError; }

    TUniQuery* Query() const { return FQuery.get(); }
    // A cell's whole text as read (binary values as upper-case hexadecimal digits, two per
    // byte); empty for null.
    QString CellText(int row, int column) const;
    bool IsNull(int row, int column) const;
    // The value was read only up to the limit.
    bool IsCut(int row, int column) const;
    QString ColumnLabel(int column) const { return FColumns.value(column); }
    TFieldType ColumnType(int column) const { return FTypes.at(size_t(column)); }
    // Memo and large text columns, and byte columns: their values open in the text viewer.
    bool IsViewerColumn(int column) const;
    // The characters held for the rows read so far.
    qint64 HeldCharacters() const;

    static constexpr int FetchStep = 256;
    // Longer values are cut in the grid (the text viewer shows them whole).
    static constexpr int DisplayLength = 500;
    // Large values are read up to this many characters (bytes) for the grid.
    static constexpr int LobDisplayLimit = 64 * 1024;

private:
    struct TBlock {
        int FirstRow = 0;
        TResultRows Rows;
    };

    const TBlock* BlockOf(int row) const;
    quint32 CellEnd(int row, int column, QStringView* text) const;

    std::unique_ptr<TUniQuery> FQuery;
    QStringList FColumns;
    std::vector<TFieldType> FTypes;
    std::vector<TBlock> FBlocks;
    int FRows = 0;
    bool FAtEnd = false;
    bool FFetching = false;
    bool FBusy = false;
    QString FError;
};
