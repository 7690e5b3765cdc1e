/*
 * Runs one SQL statement on the factory's connection and shows its result. TQueryResultModel holds
 * the open query and reads rows forward, FetchStep at a time as the view asks, keeping each row's
 * text and null flags. TSqlForm builds the SQL text, grid, message memo and status label. Run
 * drops any earlier model, opens the query, fetches the first step and ties row inserts to the
 * status line. A statement without fields, or an error, shows in the memo instead of the grid.
 */
#include "USqlForm.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "UDBObjectFactory.h"
#include "UException.h"
#include "UUniQuery.h"

// --- TQueryResultModel ---

TQueryResultModel::TQueryResultModel(std::unique_ptr<TUniQuery> query, QObject* parent)
    : QAbstractTableModel(parent), FQuery(std::move(query)) {
    // Column names are taken once from the open query; every row read later holds this many
    // values.
    FColumns = FQuery->GetFieldNames();
    // A query without rows starts at its end, so canFetchMore is false at once.
    FAtEnd = FQuery->Eof();
}

TQueryResultModel::~TQueryResultModel() = default;

int TQueryResultModel::rowCount(const QModelIndex& parent) const {
    // Only the top level has rows; a valid parent is a cell, which has no children in a table.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TQueryResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TQueryResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= FRows.size()) return {};
    // Nulls are kept apart from the text, so an empty string and a null show differently.
    const bool null = FNulls[index.row()][index.column()];
    if (role == Qt::DisplayRole)
        return null ? QStringLiteral("(null)") : FRows[index.row()][index.column()];
    // Null cells are drawn in the palette's placeholder colour.
    if (role == Qt::ForegroundRole && null) return QPalette().color(QPalette::PlaceholderText);
    return {};
}

QVariant TQueryResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section < FColumns.size() ? FColumns[section] : QVariant();
    // Rows are numbered from 1 in the vertical header.
    return section + 1;
}

bool TQueryResultModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !FAtEnd;
}

void TQueryResultModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || FAtEnd) return;
    std::vector<std::vector<QString>> rows;
    std::vector<std::vector<bool>> nulls;
    try {
        // At most FetchStep rows are read per call: with 256, a 600-row result fills in steps of
        // 256, 256 and 88 as the view scrolls.
        for (int n = 0; n < FetchStep && !FQuery->Eof(); ++n) {
            std::vector<QString> row(FColumns.size());
            std::vector<bool> rowNulls(FColumns.size());
            for (int c = 0; c < FColumns.size(); ++c) {
                const TUniField* field = FQuery->Fields(c);
                // A null field leaves an empty string in the row and true in its null flag.
                rowNulls[c] = field->IsNull();
                if (!rowNulls[c]) row[c] = field->AsString();
            }
            rows.push_back(std::move(row));
            nulls.push_back(std::move(rowNulls));
            FQuery->Next();
        }
        FAtEnd = FQuery->Eof();
    } catch (const std::exception& e) {
        // The rows read so far stay; the reading ends here.
        FError = ExceptionMessage(e);
        FAtEnd = true;
    }
    // Rows are collected first and then inserted in one block, so the view is told once; a call
    // that read nothing sends no signal.
    if (rows.empty()) return;
    // For 256 rows added to 256 existing ones, the inserted range is 256 to 511.
    beginInsertRows(QModelIndex(), int(FRows.size()), int(FRows.size() + rows.size() - 1));
    for (size_t i = 0; i < rows.size(); ++i) {
        FRows.push_back(std::move(rows[i]));
        FNulls.push_back(std::move(nulls[i]));
    }
    endInsertRows();
}

// --- TSqlForm ---

TSqlForm::TSqlForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SqlForm"));
    setWindowTitle(QStringLiteral("Query"));
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    auto* split = new QSplitter(Qt::Vertical, this);
    FSql = new QPlainTextEdit(split);
    FSql->setObjectName(QStringLiteral("edtSql"));
    FSql->setReadOnly(true);
    FSql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* results = new QWidget(split);
    auto* resultLayout = new QVBoxLayout(results);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    FGrid = new QTableView(results);
    FGrid->setObjectName(QStringLiteral("grdResult"));
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setAlternatingRowColors(true);
    FGrid->verticalHeader()->setDefaultSectionSize(FGrid->fontMetrics().height() + 6);
    resultLayout->addWidget(FGrid);
    FMessage = new QPlainTextEdit(results);
    FMessage->setObjectName(QStringLiteral("memMessage"));
    FMessage->setReadOnly(true);
    // The memo stays hidden until ShowMessage swaps it in for the grid.
    FMessage->setVisible(false);
    resultLayout->addWidget(FMessage);
    split->addWidget(FSql);
    split->addWidget(results);
    // The result area gets four times the room of the SQL text.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 4);
    main->addWidget(split, 1);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("lblStatus"));
    main->addWidget(FStatus);
}

TSqlForm::~TSqlForm() {
    // The model's query goes before the view that shows it.
    FGrid->setModel(nullptr);
}

void TSqlForm::SetSqlText(const QString& sql) {
    FSql->setPlainText(sql);
}

QString TSqlForm::SqlText() const {
    return FSql->toPlainText();
}

void TSqlForm::ShowMessage(const QString& text, bool error) {
    FMessage->setPlainText(text);
    QPalette palette = FMessage->palette();
    // Errors show in dark red. Other messages use the default text colour, which also clears a red
    // left by an earlier error.
    palette.setColor(QPalette::Text, error ? QColor(0xc0, 0, 0) : QPalette().color(QPalette::Text));
    FMessage->setPalette(palette);
    FGrid->setVisible(false);
    FMessage->setVisible(true);
}

void TSqlForm::UpdateStatus() {
    const int rows = FModel ? FModel->rowCount() : 0;
    QString text = QString::number(rows);
    // A "+" after the count means rows remain unread, as in "256+ record(s)  0.120 second(s)".
    if (FModel && !FModel->AllFetched()) text += u'+';
    FStatus->setText(text + QStringLiteral(" record(s)  ") + QString::number(FSeconds, 'f', 3) +
                     QStringLiteral(" second(s)"));
}

void TSqlForm::Run() {
    // The view lets go of the old model before the model and its query are destroyed.
    FGrid->setModel(nullptr);
    FModel.reset();
    QElapsedTimer clock;
    clock.start();
    try {
        if (!FFactory || !FFactory->GetConnection())
            throw Exception(QStringLiteral("Not logged on."));
        auto query = std::make_unique<TUniQuery>(FFactory->GetConnection());
        query->SetSQL(SqlText());
        query->Open();
        // A statement that returns no fields has no result set; its time and a message are shown
        // instead of the grid.
        if (query->FieldCount() == 0) {
            FSeconds = clock.elapsed() / 1000.0;
            ShowMessage(QStringLiteral("The statement returned no rows."), false);
            UpdateStatus();
            return;
        }
        FModel = std::make_unique<TQueryResultModel>(std::move(query));
        // The first step is read before the model reaches the view, so column widths fit real
        // rows.
        FModel->fetchMore(QModelIndex());
        FGrid->setModel(FModel.get());
        FGrid->resizeColumnsToContents();
        // Each later step, fetched as the grid scrolls, updates the record count.
        connect(FModel.get(), &QAbstractItemModel::rowsInserted, this, [this] { UpdateStatus(); });
        // The time covers opening the query and the first step only, not later fetches.
        FSeconds = clock.elapsed() / 1000.0;
        FMessage->setVisible(false);
        FGrid->setVisible(true);
        // A read error in the first step keeps the rows read so far, but hides the grid in favour
        // of the error.
        if (!FModel->FetchError().isEmpty()) ShowMessage(FModel->FetchError(), true);
    } catch (const std::exception& e) {
        FSeconds = clock.elapsed() / 1000.0;
        ShowMessage(ExceptionMessage(e), true);
    }
    // This is reached after success or a caught error; the no-fields return has already updated
    // the status.
    UpdateStatus();
}
