/*
 * Supplies the application's drawn icon, the toolbar glyphs taken from the current Qt style, and
 * the version and product texts. The icon is painted once at six sizes and cached. The version
 * numbers come from macros that the build may define; otherwise they are all zero.
 */
#include "ui/common/UGuiResources.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QSysInfo>

#ifndef TAVRINE_VERSION_MAJOR
#define TAVRINE_VERSION_MAJOR 0
#define TAVRINE_VERSION_MINOR 0
#define TAVRINE_VERSION_PATCH 0
#define TAVRINE_VERSION_TWEAK 0
#endif

namespace {
// Proportions scale with size: at 32 px the margin is 1.92, the corner radius 5.76 and the letters
// 13 pixels tall. The letters sit on a vertical gradient from the lighter top colour to the darker
// bottom.
QPixmap DrawAppIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, QColor(0x2f, 0x6f, 0xb3));
    fill.setColorAt(1, QColor(0x1b, 0x45, 0x78));
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    const qreal m = size * 0.06;
    painter.drawRoundedRect(QRectF(m, m, size - 2 * m, size - 2 * m), size * 0.18, size * 0.18);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(int(size * 0.42));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("T2"));
    return pixmap;
}
}  // namespace

QIcon AppIcon() {
    // Built on the first call and then kept, so the application object must exist by then for the
    // pixmaps to be drawn; QIcon picks the nearest of the six sizes.
    static QIcon icon = [] {
        QIcon result;
        for (int size : {16, 24, 32, 48, 64, 128}) result.addPixmap(DrawAppIcon(size));
        return result;
    }();
    return icon;
}

QIcon GlyphIcon(TGlyph glyph) {
    QStyle* style = QApplication::style();
    // Table and File share the file icon; a value outside the enum falls through to an empty icon.
    switch (glyph) {
        case TGlyph::Logon:
            return style->standardIcon(QStyle::SP_DialogApplyButton);
        case TGlyph::Logoff:
            return style->standardIcon(QStyle::SP_DialogCloseButton);
        case TGlyph::Session:
            return style->standardIcon(QStyle::SP_DialogOpenButton);
        case TGlyph::Import:
            return style->standardIcon(QStyle::SP_ArrowDown);
        case TGlyph::SqlQuery:
            return style->standardIcon(QStyle::SP_FileDialogContentsView);
        case TGlyph::SelectTask:
            return style->standardIcon(QStyle::SP_FileDialogListView);
        case TGlyph::Database:
            return style->standardIcon(QStyle::SP_DriveHDIcon);
        case TGlyph::Folder:
            return style->standardIcon(QStyle::SP_DirIcon);
        case TGlyph::Table:
            return style->standardIcon(QStyle::SP_FileIcon);
        case TGlyph::View:
            return style->standardIcon(QStyle::SP_FileLinkIcon);
        case TGlyph::File:
            return style->standardIcon(QStyle::SP_FileIcon);
        case TGlyph::Url:
            return style->standardIcon(QStyle::SP_DriveNetIcon);
    }
    return QIcon();
}

QString VersionText() {
    // Without the macros this reads "Version 0.0 (Release 0 Build 0)".
    return QStringLiteral("Version %1.%2 (Release %3 Build %4)")
        .arg(TAVRINE_VERSION_MAJOR)
        .arg(TAVRINE_VERSION_MINOR)
        .arg(TAVRINE_VERSION_PATCH)
        .arg(TAVRINE_VERSION_TWEAK);
}

QString ProductTitle() {
    // The CPU architecture Qt was built for, such as x86_64, goes in brackets after the name.
    return QStringLiteral("Tavrine2 (") + QSysInfo::buildCpuArchitecture() + u')';
}
