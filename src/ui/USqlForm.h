#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QTableView;
class TDBObjectFactory;
class TUniQuery;

// The rows of an open query, fetched from the server as the view scrolls to them (the
// query reads forward only; what was read is kept for scrolling back).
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

    // True once the last row was read.
    bool AllFetched() const { return FAtEnd; }
    // The error that stopped the reading, if any.
    const QString& FetchError() const { return FError; }

    static constexpr int FetchStep = 256;

private:
    std::unique_ptr<TUniQuery> FQuery;
    QStringList FColumns;
    std::vector<std::vector<QString>> FRows;
    std::vector<std::vector<bool>> FNulls;
    bool FAtEnd = false;
    QString FError;
};

// A child window of the main window on the destination connection: an SQL statement and
// its result rows (or the message of a statement without rows, or its error).
class TSqlForm : public QWidget {
    Q_OBJECT
public:
    explicit TSqlForm(QWidget* parent = nullptr);
    ~TSqlForm() override;

    void SetDBObjectFactory(TDBObjectFactory* factory) { FFactory = factory; }
    void SetSqlText(const QString& sql);
    QString SqlText() const;
    // Runs the statement; the rows go to the grid, a message or an error to the memo.
    void Run();

    TQueryResultModel* Result() const { return FModel.get(); }

private:
    void ShowMessage(const QString& text, bool error);
    void UpdateStatus();

    TDBObjectFactory* FFactory = nullptr;
    QPlainTextEdit* FSql = nullptr;
    QTableView* FGrid = nullptr;
    QPlainTextEdit* FMessage = nullptr;
    QLabel* FStatus = nullptr;
    std::unique_ptr<TQueryResultModel> FModel;
    double FSeconds = 0;
};
