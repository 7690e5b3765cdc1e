/*
 * Builds a fixed-size About dialog on a grid. A 64-pixel icon sits in column 0. Column 1 holds the
 * product title, the version, the rights notice and the data and session folders. A single OK
 * button spans both columns underneath.
 */
#include "ui/mainwindow/UAboutBox.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "base/UAppFolders.h"
#include "ui/common/UGuiResources.h"

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    auto* grid = new QGridLayout(this);
    // SetFixedSize fixes the dialog at its layout's size hint, so the user cannot resize it and
    // long folder paths widen it rather than wrap.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(16);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgProgramIcon"));
    icon->setPixmap(AppIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);
    // A row span of 4 covers rows 0 to 3 (title, version, rights, folders), so the icon stands
    // beside all the text while the buttons in row 4 run below it.
    grid->addWidget(icon, 0, 0, 4, 1);
    auto* product = new QLabel(ProductTitle(), this);
    product->setObjectName(QStringLiteral("lblProductName"));
    QFont bold = product->font();
    bold.setBold(true);
    // The title is 1.3 times the label's own font, e.g. a 10-point font becomes 13 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    product->setFont(bold);
    grid->addWidget(product, 0, 1);
    auto* version = new QLabel(VersionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    grid->addWidget(version, 1, 1);
    auto* rights =
        new QLabel(QStringLiteral("Copyright \u00A9 Quorvane. All rights reserved."), this);
    rights->setObjectName(QStringLiteral("lblCopyright"));
    grid->addWidget(rights, 2, 1);
    // Where the tool keeps its files: settings, logs and the error log in one data folder,
    // sessions in the documents folder unless saved elsewhere.
    auto* folders = new QLabel(QStringLiteral("Data folder (settings, logs, errors): ") +
                                   QDir::toNativeSeparators(GetTavrineDataFolder()) +
                                   QStringLiteral("\nSessions are saved in: ") +
                                   QDir::toNativeSeparators(GetDocumentsTavrineFolder()),
                               this);
    folders->setObjectName(QStringLiteral("lblFolders"));
    // The paths can be selected with the mouse so they can be copied; the label takes no keyboard
    // focus.
    folders->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(folders, 3, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(buttons, 4, 0, 1, 2);
}
