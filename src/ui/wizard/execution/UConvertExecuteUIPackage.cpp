/*
 * Binds the execution page's widgets by object name. Each class calls its base's Bind first, so a
 * derived package also holds every widget of its bases. The several-item package expects either a
 * "grdTables" grid or the four batch widgets, not both.
 */
#include "ui/wizard/execution/UConvertExecuteUIPackage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

void TOutputUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    FProgress = Required<QProgressBar>(page, QStringLiteral("pbConvert"));
    FMessage = Required<QLabel>(page, QStringLiteral("lblMessage"));
    FNotify = Required<QLabel>(page, QStringLiteral("lblNotify"));
    FPercent = Required<QLabel>(page, QStringLiteral("lblPercent"));
    FOutput = Required<QPlainTextEdit>(page, QStringLiteral("memOutput"));
}

void TConvertExecuteUIPackage::Bind(QWidget* page) {
    TOutputUIPackage::Bind(page);
    FView = Required<QPushButton>(page, QStringLiteral("btnView"));
}

void TNItemConvertExecuteUIPackage::Bind(QWidget* page) {
    TConvertExecuteUIPackage::Bind(page);
    FTables = Optional<QTableWidget>(page, QStringLiteral("grdTables"));
    // When the grid is present, the batch widgets are not looked up and stay null. When it is
    // absent, all four batch widgets are required.
    if (FTables) return;
    FBatchProgress = Required<QProgressBar>(page, QStringLiteral("pbBatch"));
    FBatchMessage = Required<QLabel>(page, QStringLiteral("lblBatchMessage"));
    FBatchNotify = Required<QLabel>(page, QStringLiteral("lblBatchNotify"));
    FBatchPercent = Required<QLabel>(page, QStringLiteral("lblBatchPercent"));
}
