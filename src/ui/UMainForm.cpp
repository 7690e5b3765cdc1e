/*
 * Builds the main window: the tool's title, a tabbed MDI area as the central widget, and a
 * starting size of 1024 by 700.
 */
#include "UMainForm.h"

#include <QMdiArea>

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tavrine2"));
    auto* area = new QMdiArea(this);
    area->setObjectName(QStringLiteral("MDIArea"));
    area->setViewMode(QMdiArea::TabbedView);
    setCentralWidget(area);
    resize(1024, 700);
}
