#include "ui/wizard/execution/UGridPreviewController.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include "session/UDestOptions.h"
#include "session/USourceOptions.h"
#include "ui/wizard/execution/UGridPreviewUIPackage.h"

QTableWidget* TGridPreviewController::Grid() const {
    auto* package = dynamic_cast<TGridPreviewUIPackage*>(FPackage);
    return package ? package->Grid() : nullptr;
}

void TGridPreviewController::SourceChanged() {
    Fill();
}

void TGridPreviewController::MappingChanged() {
    Headers();
}

void TGridPreviewController::LoadControls() {
    Fill();
    Headers();
}

void TGridPreviewController::Reset() {
    QTableWidget* grid = Grid();
    grid->clear();
    grid->setColumnCount(2);
    grid->setRowCount(2);
    grid->setColumnWidth(1, 64);
}

void TGridPreviewController::Widen(int column, const QString& text) {
    QTableWidget* grid = Grid();
    const int width = grid->columnWidth(column);
    if (width > 200) {
        grid->setColumnWidth(column, 200);
        return;
    }
    const int wanted = qMin(200, grid->fontMetrics().horizontalAdvance(text) + 12);
    if (wanted > width) grid->setColumnWidth(column, wanted);
}

// Fill: one column per source field after the row number, one row per sample row.
void TGridPreviewController::Fill() {
    QTableWidget* grid = Grid();
    if (!grid) return;
    Reset();
    if (!FSource || FSource->OriginNames.isEmpty()) return;
    const QStringList& names = FSource->OriginNames;
    grid->setColumnCount(int(names.size()) + 1);
    grid->setRowCount(int(FSource->SampleRows.size()));
    grid->setColumnWidth(0, 20 + grid->fontMetrics().horizontalAdvance(QStringLiteral("99")));
    QStringList header{QStringLiteral("#")};
    header << names;
    grid->setHorizontalHeaderLabels(header);
    for (int c = 0; c < names.size(); ++c) {
        grid->setColumnWidth(c + 1, 40);
        Widen(c + 1, names.at(c));
    }
    for (int r = 0; r < FSource->SampleRows.size(); ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        const QStringList& values = FSource->SampleRows.at(r);
        for (int c = 0; c < values.size() && c < names.size(); ++c) {
            grid->setItem(r, c + 1, new QTableWidgetItem(values.at(c).left(200)));
            Widen(c + 1, values.at(c).left(200));
        }
    }
    // The first rows are shown, and the scroll bars say so.
    grid->scrollToTop();
    grid->verticalScrollBar()->setValue(0);
    grid->horizontalScrollBar()->setValue(0);
}

// Headers: an imported column is headed by its destination field (the record at its place
// among the imported columns); a column that is not imported is hidden. A record the
// saved list does not reach (the file's columns changed since) leaves its header empty.
void TGridPreviewController::Headers() {
    QTableWidget* grid = Grid();
    if (!grid || !FSource || !FDest) return;
    const QStringList& names = FSource->OriginNames;
    if (names.isEmpty() || FDest->GetFieldCount() == 0) return;
    if (grid->columnCount() != names.size() + 1) Fill();
    const QStringList& included = FSource->SelectedIndexes;
    for (int c = 0; c < names.size(); ++c) {
        const qsizetype place = included.isEmpty() ? c : included.indexOf(QString::number(c));
        QString header;
        if (place >= 0 && place < FDest->GetFieldCount()) header = FDest->GetFieldName(int(place));
        grid->setHorizontalHeaderItem(c + 1, new QTableWidgetItem(header));
        const bool shown = place >= 0;
        grid->setColumnHidden(c + 1, !shown);
        if (shown) Widen(c + 1, header);
    }
}
