#pragma once

#include <QString>

#include "ui/wizard/frame/UPartUIPackage.h"

class QLabel;
class QTableWidget;

// Base of the packages of a source kind's page part. SetType tells how the part is used:
// "SetType1To1" (one source, the page chooses it) or "SetTypeNTo1" (the item of a folder,
// chosen elsewhere). A page may show the source's sample rows in a grid "grdData" and the
// reader's notes on reading them (lines read as Ansi, text encoded twice) in a label
// "lblEncodingNote" with its icon "imgEncodingNote" (all optional).
class TSourceUIPackage : public TPartUIPackage {
public:
    QString SetType = QStringLiteral("SetType1To1");

    void Bind(QWidget* page) override;
    QTableWidget* DataGrid() const { return FDataGrid; }
    QLabel* ReadingNote() const { return FReadingNote; }
    QLabel* ReadingNoteIcon() const { return FReadingNoteIcon; }

private:
    QTableWidget* FDataGrid = nullptr;
    QLabel* FReadingNote = nullptr;
    QLabel* FReadingNoteIcon = nullptr;
};
