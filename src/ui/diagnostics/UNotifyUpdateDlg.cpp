/*
 * Shows the result of an update check: the header, the notice and the page link depend on whether
 * a newer version exists, and the title on whether the check was manual. ShowAnswer is the entry
 * point; it reports a manual check that hit a problem as an error, and otherwise runs the dialog
 * modally over the current modal dialog or active window. The "do not remind" box reads and writes
 * the stored setting directly.
 */
#include "ui/diagnostics/UNotifyUpdateDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/UDesktopOpener.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UMessageService.h"

TNotifyUpdateDlg::TNotifyUpdateDlg(const TUpdateCheck::TAnswer& answer, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("NotifyUpdateDlg"));
    setWindowTitle(answer.Manual ? QStringLiteral("Check Update")
                                 : QStringLiteral("Upgrade Notify"));
    auto* main = new QVBoxLayout(this);
    QString header, notice;
    if (answer.Newer) {
        header = QStringLiteral("Updates are available for Tavrine2, version ") + answer.Latest;
        notice = QStringLiteral("Please download and install latest version from ");
        // FPage is kept as a member because the link's handler opens it later.
        FPage = TUpdateCheck::ProductPage();
    } else {
        header = QStringLiteral("This is the latest version (") + answer.Current +
                 QStringLiteral(") of ") + QStringLiteral("Tavrine2");
        notice = QStringLiteral("You can see update news on this page: ");
        FPage = TUpdateCheck::UpdateNewsPage();
    }
    auto* headerLabel = new QLabel(header, this);
    headerLabel->setObjectName(QStringLiteral("lblHeader"));
    QFont bold = headerLabel->font();
    bold.setBold(true);
    headerLabel->setFont(bold);
    main->addWidget(headerLabel);
    auto* noticeLabel = new QLabel(notice, this);
    noticeLabel->setObjectName(QStringLiteral("lblNotice"));
    main->addWidget(noticeLabel);
    auto* link = new QLabel(this);
    link->setObjectName(QStringLiteral("lnkPage"));
    const QString address = FPage.toString();
    // The address is escaped before it goes into the rich text, so characters such as quotes or
    // angle brackets cannot break the anchor.
    link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setAccessibleName(address);
    // The page opens with the desktop, through the one replaceable opener.
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this,
            [this] { Guarded([&] { OpenWithDesktop(FPage); }); });
    main->addWidget(link);
    auto* notRemind = new QCheckBox(QStringLiteral("&Do not remind me again"), this);
    notRemind->setObjectName(QStringLiteral("chkNotRemind"));
    // Starts from the stored setting and writes it on each toggle, so closing the dialog has no
    // further effect on it.
    notRemind->setChecked(TUpdateCheck::NotNotifyUpdate());
    connect(notRemind, &QCheckBox::toggled, this,
            [](bool checked) { Guarded([&] { TUpdateCheck::SetNotNotifyUpdate(checked); }); });
    main->addWidget(notRemind);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
}

void TNotifyUpdateDlg::ShowAnswer(const TUpdateCheck::TAnswer& answer) {
    // "Check Update" that could not ask the server says so (the check at start keeps quiet).
    if (answer.Manual && !answer.Problem.isEmpty()) {
        Messages().ShowError(QStringLiteral("The update server could not be reached (") +
                                 TUpdateCheck::Host() + QStringLiteral("): ") + answer.Problem,
                             QStringLiteral("Check Update"));
        return;
    }
    // The active modal widget comes first so the dialog stacks above an open modal dialog; parent
    // may still be null.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    TNotifyUpdateDlg dialog(answer, parent);
    dialog.exec();
}
