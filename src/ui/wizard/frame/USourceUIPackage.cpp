/*
 * Binds the page and looks up the optional sample grid and the note label and icon; any that are
 * missing stay null.
 */
#include "ui/wizard/frame/USourceUIPackage.h"

#include <QLabel>
#include <QTableWidget>

void TSourceUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    FDataGrid = Optional<QTableWidget>(page, QStringLiteral("grdData"));
    FReadingNote = Optional<QLabel>(page, QStringLiteral("lblEncodingNote"));
    FReadingNoteIcon = Optional<QLabel>(page, QStringLiteral("imgEncodingNote"));
}
