#pragma once

#include <QIcon>
#include <QString>

// The program's icon (drawn, so that no image files need to travel with the program).
QIcon AppIcon();

// The glyphs of the commands and of the object tree, from the style in use.
enum class TGlyph {
    Logon,
    Logoff,
    Session,
    Import,
    SqlQuery,
    SelectTask,
    Database,
    Folder,
    Table,
    View,
    File,
    Url
};
QIcon GlyphIcon(TGlyph glyph);

// The product's version: "Version 2.0 (Release 0 Build 0)".
QString VersionText();
// "Tavrine2 (x86_64)": the product name and the CPU architecture of the build.
QString ProductTitle();
