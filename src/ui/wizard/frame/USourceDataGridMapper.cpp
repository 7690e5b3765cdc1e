#include "ui/wizard/frame/USourceDataGridMapper.h"

#include <QHeaderView>
#include <QTableWidget>

// Fill:
// 1. Columns: one per name after the row-number column; rows: one per sample row.
// 2. The header: the names; a column is as wide as its name needs.
// 3. Each sample row: its number, then its values; a column widens to its widest text, up
//    to MaxColumnWidth.
void TSourceDataGridMapper::Fill(QTableWidget* grid, const QStringList& names,
                                 const TSampleRows& rows) {
    // 1.
    grid->clear();
    grid->setColumnCount(int(names.size()) + 1);
    grid->setRowCount(int(rows.size()));
    const QFontMetrics metrics = grid->fontMetrics();
    auto widen = [&](int column, const QString& text) {
        const int wanted = qMin(MaxColumnWidth, metrics.horizontalAdvance(text) + 12);
        if (wanted > grid->columnWidth(column)) grid->setColumnWidth(column, wanted);
    };
    // 2.
    QStringList header{QStringLiteral("#")};
    header << names;
    grid->setHorizontalHeaderLabels(header);
    grid->setColumnWidth(0, metrics.horizontalAdvance(QString::number(rows.size())) + 16);
    for (int i = 0; i < names.size(); ++i) {
        grid->setColumnWidth(i + 1, 40);
        widen(i + 1, names.at(i));
    }
    // 3.
    for (int r = 0; r < rows.size(); ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        const QStringList& values = rows.at(r);
        for (int i = 0; i < values.size() && i < names.size(); ++i) {
            // A long value shows its start; the cell's tip has a little more.
            const QString shown = values.at(i).left(200);
            auto* item = new QTableWidgetItem(shown);
            item->setToolTip(values.at(i).left(1000));
            grid->setItem(r, i + 1, item);
            widen(i + 1, shown);
        }
    }
}
