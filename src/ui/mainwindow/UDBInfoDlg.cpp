/*
 * Shows what the application reports of its source and target databases. Execute clears the page,
 * fills it from InfoText inside Guarded and then runs the dialog modally. The toolbar's Copy puts
 * the whole text on the clipboard.
 */
#include "ui/mainwindow/UDBInfoDlg.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/UDBConvertApp.h"
#include "ui/common/UErrorReport.h"

TDBInfoDlg::TDBInfoDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DBInfoDlg"));
    setWindowTitle(QStringLiteral("Database Information"));
    auto* main = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tbInfo"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* close = tools->addAction(QStringLiteral("Close"), this, &QDialog::accept);
    close->setObjectName(QStringLiteral("actClose"));
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    QAction* copy = tools->addAction(QStringLiteral("Copy"), this, [this] {
        // Copies the text as shown, so an empty page copies an empty string.
        QGuiApplication::clipboard()->setText(FInfo->toPlainText());
    });
    copy->setObjectName(QStringLiteral("actCopy"));
    copy->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    main->addWidget(tools);
    auto* pages = new QTabWidget(this);
    FInfo = new QPlainTextEdit(pages);
    FInfo->setObjectName(QStringLiteral("memInfo"));
    FInfo->setReadOnly(true);
    pages->addTab(FInfo, QStringLiteral(" Info"));
    main->addWidget(pages);
    // Sized to about 64 average characters wide and 16 lines high, so it follows the font.
    resize(fontMetrics().averageCharWidth() * 64, fontMetrics().height() * 16);
}

QString TDBInfoDlg::InfoText() {
    // With no application object, or one that is not a TDBConvertApp, the text is empty rather
    // than an error.
    if (!TApp::HasInstance()) return QString();
    auto* app = dynamic_cast<TDBConvertApp*>(TApp::Instance());
    if (!app) return QString();
    QStringList lines;
    auto add = [&lines](const char* heading, const QString& info) {
        if (info.isEmpty()) return;
        lines << QLatin1String(heading);
        // The info is split on CRLF. For example, "A\r\nB" adds the heading, "A", "B" and then an
        // empty separator line; a side with empty info adds nothing.
        lines << info.split(QStringLiteral("\r\n"));
        lines << QString();
    };
    add("[Source DB]", app->GetSourceDBInfo());
    add("[Target DB]", app->GetDestDBInfo());
    return lines.join(u'\n');
}

void TDBInfoDlg::Execute() {
    // Cleared first so that a failing InfoText leaves an empty page, not the previous call's text.
    FInfo->clear();
    Guarded([&] { FInfo->setPlainText(InfoText()); });
    exec();
}
