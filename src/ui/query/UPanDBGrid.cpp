/*
 * Implements a read-only table view over a TQueryResultModel. It tracks a selection mode (column,
 * row, cell or all) from where the user pressed, and Copy builds its clipboard text from that
 * mode, not from the selected indexes. Header presses, body presses and selectAll all go through
 * EnterMode, which also switches between row and item selection. When the column or all mode needs
 * rows that are not read yet and FetchAllThen is set, the reading is handed to that callback and
 * the copy is made afterwards. Double-click or Enter on a large-value column opens a shared text
 * viewer, or calls ViewWholeValue for a cell that was read only in part.
 */
#include "ui/query/UPanDBGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QStyle>

#include "ui/common/UTextViewerForm.h"
#include "ui/query/UQueryResultModel.h"

TPanDBGrid::TPanDBGrid(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("grdResult"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    // Row height is the font's line height plus 6 pixels; ChooseFont applies the same formula to a
    // new font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(30);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    horizontalHeader()->setSectionsClickable(true);
    // The header clicks choose the mode; the selection itself follows the mode.
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this,
            [this](int column) { EnterMode(TDBGridSelectOptions::ColumnMode, column); });
    // Row mode keeps the current column as FSelect.Column (0 when there is no current cell).
    // EnterMode switches to SelectRows before selectRow runs, so the whole row is selected.
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int row) {
        EnterMode(TDBGridSelectOptions::RowMode,
                  currentIndex().isValid() ? currentIndex().column() : 0);
        selectRow(row);
    });
    connect(this, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        EnterMode(TDBGridSelectOptions::CellMode, index.column());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, &TPanDBGrid::ViewCell);

    FMenu = new QMenu(this);
    FMenu->setObjectName(QStringLiteral("mnuGrid"));
    QAction* font = FMenu->addAction(QStringLiteral("&Font..."), this, &TPanDBGrid::ChooseFont);
    font->setObjectName(QStringLiteral("actGridFont"));
    QAction* copyAction = FMenu->addAction(QStringLiteral("&Copy"), this, &TPanDBGrid::Copy);
    copyAction->setObjectName(QStringLiteral("actGridCopy"));
    copyAction->setToolTip(QStringLiteral("Copy From Grid"));
    // The shortcut is shown in the menu; keyPressEvent catches the same key sequence itself, so
    // Ctrl+C copies according to the mode while the grid has focus.
    copyAction->setShortcut(QKeySequence::Copy);
    // The grid is read-only: nothing is pasted into it.
    QAction* paste = FMenu->addAction(QStringLiteral("&Paste"));
    paste->setObjectName(QStringLiteral("actGridPaste"));
    paste->setToolTip(QStringLiteral("Paste To Grid"));
    paste->setEnabled(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, so it is mapped from
    // the viewport.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { FMenu->popup(viewport()->mapToGlobal(pos)); });
}

TPanDBGrid::~TPanDBGrid() = default;

// A new result resets the mode to a cell in column 0, so a column number from the previous result
// is not reused. The first cell becomes current when there are rows.
void TPanDBGrid::SetResult(TQueryResultModel* model) {
    FModel = model;
    setModel(model);
    FSelect = TDBGridSelectOptions();
    if (model && model->rowCount() > 0) setCurrentIndex(model->index(0, 0));
}

void TPanDBGrid::EnterMode(TDBGridSelectOptions::TMode mode, int column) {
    FSelect.Mode = mode;
    FSelect.Column = column;
    setSelectionBehavior(mode == TDBGridSelectOptions::RowMode ? QAbstractItemView::SelectRows
                                                               : QAbstractItemView::SelectItems);
}

// Overridden so that both Ctrl+A and the corner button, which calls selectAll, enter AllMode.
void TPanDBGrid::selectAll() {
    EnterMode(TDBGridSelectOptions::AllMode, 0);
    QTableView::selectAll();
}

void TPanDBGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    // Enter opens the viewer for the current cell and is not passed on to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ViewCell(currentIndex());
        return;
    }
    QTableView::keyPressEvent(event);
}

QString TPanDBGrid::Value(int row, int column) const {
    // Assumes FModel is set; every caller checks it first.
    return FModel->CellText(row, column);
}

QString TPanDBGrid::CopyText() {
    if (!FModel || FModel->rowCount() == 0) return QString();
    const QString crlf = QStringLiteral("\r\n");
    // Row and cell modes read the current row, not the selection; when there is no current index,
    // row 0 is used.
    const int current = currentIndex().isValid() ? currentIndex().row() : 0;
    QString text;
    switch (FSelect.Mode) {
        case TDBGridSelectOptions::ColumnMode: {
            // FetchAll returns without reading when the model has a Fetcher or is busy; only the
            // rows already held are copied then.
            FModel->FetchAll();
            // A label line, then one value per line, each ending in CRLF. Column "ID" with rows 1
            // and 2 gives "ID\r\n1\r\n2\r\n".
            text = FModel->ColumnLabel(FSelect.Column) + crlf;
            for (int r = 0; r < FModel->rowCount(); ++r) text += Value(r, FSelect.Column) + crlf;
            break;
        }
        case TDBGridSelectOptions::RowMode: {
            QStringList values;
            for (int c = 0; c < FModel->columnCount(); ++c) values << Value(current, c);
            // The row's values joined by tabs, with no label line and no line break at the end.
            text = values.join(u'\t');
            break;
        }
        case TDBGridSelectOptions::CellMode:
            text = Value(current, FSelect.Column);
            break;
        case TDBGridSelectOptions::AllMode: {
            FModel->FetchAll();
            QStringList labels;
            for (int c = 0; c < FModel->columnCount(); ++c) labels << FModel->ColumnLabel(c);
            // Tab-separated labels, then one tab-separated line per row, each ending in CRLF.
            // Columns A and B with one row x, y give "A\tB\r\nx\ty\r\n".
            text = labels.join(u'\t') + crlf;
            for (int r = 0; r < FModel->rowCount(); ++r) {
                QStringList values;
                for (int c = 0; c < FModel->columnCount(); ++c) values << Value(r, c);
                text += values.join(u'\t') + crlf;
            }
            break;
        }
    }
    return text;
}

void TPanDBGrid::Copy() {
    if (!FModel || FModel->rowCount() == 0) return;
    const bool allRows = FSelect.Mode == TDBGridSelectOptions::ColumnMode ||
                         FSelect.Mode == TDBGridSelectOptions::AllMode;
    // The deferred path is taken only when rows remain and a FetchAllThen callback is installed.
    // Otherwise the copy runs at once, and CopyText reads any rows that are left.
    if (allRows && !FModel->AllFetched() && FetchAllThen) {
        // The QPointer becomes null if the grid is destroyed before the callback runs; the
        // callback checks it and the model before copying.
        const QPointer<TPanDBGrid> grid = this;
        FetchAllThen([grid] {
            if (grid && grid->FModel) QApplication::clipboard()->setText(grid->CopyText());
        });
        return;
    }
    // The wait cursor covers reading rows inside CopyText, which may take a while.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString text = CopyText();
    QApplication::restoreOverrideCursor();
    QApplication::clipboard()->setText(text);
}

void TPanDBGrid::ChooseFont() {
    QFontDialog dialog(font(), this);
    dialog.setObjectName(QStringLiteral("dlgFont"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return;
    setFont(dialog.selectedFont());
    // The same line-height-plus-6 formula as in the constructor, applied to the new font.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(dialog.selectedFont()).height() + 6);
}

void TPanDBGrid::ViewCell(const QModelIndex& index) {
    // Only large-value columns open the viewer; null cells open nothing.
    if (!FModel || !index.isValid() || !FModel->IsViewerColumn(index.column())) return;
    if (FModel->IsNull(index.row(), index.column())) return;
    // A cut cell goes to ViewWholeValue when that callback is set; without it, the part that was
    // read is shown.
    if (FModel->IsCut(index.row(), index.column()) && ViewWholeValue) {
        ViewWholeValue(index.row(), index.column());
        return;
    }
    ShowInViewer(Value(index.row(), index.column()));
}

void TPanDBGrid::ShowInViewer(const QString& text) {
    // The viewer is created on first use as a child of the grid and is reused after that.
    if (!FViewer) FViewer = new TTextViewerForm(this);
    FViewer->Execute(text);
}

void TPanDBGrid::LimitColumnWidths(int width) {
    // As wide as the rows read so far need, but room for ten digits in a number column
    // (later rows may be longer) and eight characters in any other; never wider than
    // `width`.
    resizeColumnsToContents();
    const QFontMetrics metrics(font());
    // The padding is two focus-frame margins plus 8 pixels.
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    for (int c = 0; FModel && c < FModel->columnCount(); ++c) {
        // A column counts as a number column when the model right-aligns row 0. With no rows,
        // index(0, c) is invalid, the data is empty and converts to 0, so the column is treated as
        // text.
        const bool number =
            FModel->data(FModel->index(0, c), Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
        const int least = metrics.horizontalAdvance(QString(number ? 10 : 8, u'0')) + padding;
        // The width is clamped between the minimum and the limit. With width 200 and a minimum of
        // 80, a content width of 50 becomes 80 and one of 300 becomes 200.
        setColumnWidth(c, qMin(width, qMax(columnWidth(c), least)));
    }
}
