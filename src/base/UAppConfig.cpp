/*
 * Holds the process settings: LoadFromFile copies the known keys of "config.ini" into typed
 * fields, switches the system code page, then copies every key of every section into a
 * case-insensitive table read by Value. The Save methods write one key back into the file through
 * TIniFile.
 */
#include "base/UAppConfig.h"

#include <QFile>

#include "base/UAnsiEncoding.h"
#include "base/UIniFile.h"
#include "base/ULogger.h"

TAppConfig& AppConfig() {
    static TAppConfig config;
    return config;
}

void TAppConfig::LoadFromFile(const QString& path) {
    // A missing file leaves every default untouched and the code page as it was.
    if (!QFile::exists(path)) return;
    TIniFile ini(path);
    // The code page first: the rest of the file is decoded with it.
    AnsiCodePage =
        ini.ReadInteger(QStringLiteral("General"), QStringLiteral("AnsiCodePage"), AnsiCodePage);
    if (!TAnsiEncoding::SetSystemCodePage(AnsiCodePage))
        GlobalLog()->Error(QStringLiteral("AnsiCodePage ") + QString::number(AnsiCodePage) +
                           QStringLiteral(" is not a single-byte code page; using 1252."));
    PasswordCipherConstant =
        ini.ReadString(QStringLiteral("General"), QStringLiteral("PasswordCipherConstant"),
                       PasswordCipherConstant);
    HelpUrl = ini.ReadString(QStringLiteral("General"), QStringLiteral("HelpUrl"), HelpUrl);
    Homepage = ini.ReadString(QStringLiteral("General"), QStringLiteral("Homepage"), Homepage);
    SupportEmail =
        ini.ReadString(QStringLiteral("General"), QStringLiteral("SupportEmail"), SupportEmail);
    DefaultFieldType = ini.ReadString(QStringLiteral("DBImport"),
                                      QStringLiteral("DefaultFieldType"), DefaultFieldType);
    RecordWarnLines = ini.ReadInteger(QStringLiteral("DBImport"), QStringLiteral("RecordWarnLines"),
                                      int(RecordWarnLines));
    RecordWarnSize = ini.ReadInteger(QStringLiteral("DBImport"), QStringLiteral("RecordWarnSize"),
                                     int(RecordWarnSize));
    NotCreateEmptyExportFile =
        ini.ReadBool(QStringLiteral("DBExport"), QStringLiteral("NotCreateEmptyExportFile"),
                     NotCreateEmptyExportFile);
    // The typed keys are copied too, so Value also answers them, for example Value("general",
    // "ansicodepage").
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section))
            SetValue(section, key, ini.ReadString(section, key, QString()));
}

void TAppConfig::SaveDefaultFieldType(const QString& path, const QString& type) {
    DefaultFieldType = type;
    TIniFile(path).WriteString(QStringLiteral("DBImport"), QStringLiteral("DefaultFieldType"),
                               type);
}

void TAppConfig::SaveValue(const QString& path, const QString& section, const QString& key,
                           const QString& value) {
    // An empty value removes the key from the table but is still written to the file.
    SetValue(section, key, value);
    TIniFile(path).WriteString(section, key, value);
}

namespace {
QString ValueKey(const QString& section, const QString& key) {
    // The line feed keeps section and key apart, and lowering both makes "General"/"LogLevel" and
    // "general"/"LOGLEVEL" one key.
    return section.toLower() + u'\n' + key.toLower();
}
}  // namespace

QString TAppConfig::Value(const QString& section, const QString& key,
                          const QString& defaultValue) const {
    const QString value = FValues.value(ValueKey(section, key));
    // An empty stored value counts as missing, matching SetValue, which removes a key instead of
    // storing an empty text.
    return value.isEmpty() ? defaultValue : value;
}

void TAppConfig::SetValue(const QString& section, const QString& key, const QString& value) {
    if (value.isEmpty())
        FValues.remove(ValueKey(section, key));
    else
        FValues.insert(ValueKey(section, key), value);
}
