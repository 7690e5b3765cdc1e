#pragma once

#include <QStringList>

#include "base/UDataWriter.h"

class QTableWidget;

// Fills a grid with a source's column names (header row) and sample rows (numbered).
class TSourceDataGridMapper {
public:
    // Widest a column gets from its texts.
    static constexpr int MaxColumnWidth = 200;

    static void Fill(QTableWidget* grid, const QStringList& names, const TSampleRows& rows);
};
