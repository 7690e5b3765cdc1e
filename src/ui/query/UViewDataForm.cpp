/*
 * Shows a statement's rows in a modal dialog. Open builds a TUniQuery on the factory's connection,
 * asks for a record count where the dictionary's helper allows it, and hands the open query to a
 * TQueryResultModel that the grid displays. The navigator's four actions move the grid's current
 * row, fetching from the model when a move would go past the rows already read. In Open, Execute
 * and the destructor the grid is detached from the model before the model is freed.
 */
#include "ui/query/UViewDataForm.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/UException.h"
#include "db/UDBDictionary.h"
#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniQuery.h"
#include "ui/query/UPanDBGrid.h"
#include "ui/query/UQueryResultModel.h"

TViewDataForm::TViewDataForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ViewDataForm"));
    setWindowTitle(QStringLiteral("View Data"));
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    auto* navigator = new QToolBar(this);
    navigator->setObjectName(QStringLiteral("navData"));
    navigator->setIconSize(QSize(14, 14));
    top->addWidget(navigator);
    top->addStretch(1);
    FCount = new QLabel(this);
    FCount->setObjectName(QStringLiteral("lblRecordCount"));
    top->addWidget(FCount);
    main->addLayout(top);
    FGrid = new TPanDBGrid(this);
    main->addWidget(FGrid, 1);
    const struct {
        const char* Name;
        const char* Hint;
        QStyle::StandardPixmap Icon;
        // Steps -2 and 2 mean first and last; -1 and 1 mean one row back or forward. The lambda
        // below reads them that way.
        int Step;
    } moves[] = {{"actFirst", "First record", QStyle::SP_MediaSkipBackward, -2},
                 {"actPrior", "Prior record", QStyle::SP_MediaSeekBackward, -1},
                 {"actNext", "Next record", QStyle::SP_MediaSeekForward, 1},
                 {"actLast", "Last record", QStyle::SP_MediaSkipForward, 2}};
    for (const auto& move : moves) {
        QAction* action =
            navigator->addAction(style()->standardIcon(move.Icon), QLatin1String(move.Hint));
        action->setObjectName(QLatin1String(move.Name));
        const int step = move.Step;
        connect(action, &QAction::triggered, this, [this, step] {
            if (!FModel || FModel->rowCount() == 0) return;
            // Without a current row the move counts from row 0, so Next on a fresh grid goes to
            // row 1.
            int row = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() : 0;
            // Last reads every remaining row first, so rowCount() - 1 is the true last row and not
            // just the last one loaded.
            if (step == 2) FModel->FetchAll();
            // Next on the last row read fetches another portion first. If nothing more arrives,
            // the range check below leaves the current row as it is.
            if (step == 1 && row + 1 >= FModel->rowCount()) FModel->fetchMore(QModelIndex());
            row = step == -2 ? 0 : step == 2 ? FModel->rowCount() - 1 : row + step;
            // Prior on row 0 gives -1, and Next past the end gives rowCount(); both return without
            // moving.
            if (row < 0 || row >= FModel->rowCount()) return;
            FGrid->setCurrentIndex(FModel->index(row, 0));
            FGrid->scrollTo(FGrid->currentIndex());
        });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setText(QStringLiteral("Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
    resize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 30);
}

TViewDataForm::~TViewDataForm() {
    // The grid is detached first so it no longer refers to the model that member destruction frees
    // afterwards.
    FGrid->SetResult(nullptr);
}

QString TViewDataForm::CountText() const {
    return FCount->text();
}

void TViewDataForm::Open(TDBObjectFactory* factory, const QString& sql) {
    // 1. The last query closes.
    FGrid->SetResult(nullptr);
    FModel.reset();
    FCount->clear();
    // This is checked after the old result is cleared, so a refused Open leaves an empty grid and
    // an empty count.
    if (!factory || !factory->GetConnection()) throw Exception(QStringLiteral("Not logged on."));
    // 2. Rows are counted where the kind can; a count that fails leaves the text empty.
    TDBDictionary* dictionary = factory->GetDictionary();
    const bool count = dictionary && dictionary->Helper() &&
                       dictionary->Helper()->CanCountRecords(factory->GetConnection());
    auto query = std::make_unique<TUniQuery>(factory->GetConnection());
    query->ParamCheck = false;
    // 50 rows per fetch, with the FetchAll option off, so further rows come from the server as the
    // grid asks for them.
    query->FetchRows = 50;
    query->SpecificOptions.SetValue(QStringLiteral("FetchAll"), QStringLiteral("False"));
    query->QueryRecCount = count;
    query->SetSQL(sql);
    query->Open();
    // A negative RecordCount means no count came back, and the label then stays empty.
    if (count && query->RecordCount() >= 0)
        FCount->setText(QString::number(query->RecordCount()) + QStringLiteral(" Records"));
    // 3. The rows in the grid, no column wider than 200 pixels.
    FModel = std::make_unique<TQueryResultModel>(std::move(query));
    // The first portion is fetched before the grid is attached, so the grid opens already showing
    // rows.
    FModel->fetchMore(QModelIndex());
    FGrid->SetResult(FModel.get());
    FGrid->LimitColumnWidths(200);
}

void TViewDataForm::Execute(TDBObjectFactory* factory, const QString& sql) {
    Open(factory, sql);
    exec();
    // After the modal session ends the grid is detached and the query released, so the query does
    // not outlive the dialog's run.
    FGrid->SetResult(nullptr);
    FModel.reset();
}
