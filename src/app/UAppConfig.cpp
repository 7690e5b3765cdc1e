/*
 * Keeps one settings object per process and fills it from an INI file. LoadFromFile reads each key
 * with the field's current value as its default, so a key missing from the file leaves that field
 * unchanged. SaveDefaultFieldType writes a single key back.
 */
#include "UAppConfig.h"

#include <QFile>

#include "UAnsiEncoding.h"
#include "UIniFile.h"
#include "ULogger.h"

// Built on the first call and then shared, so every caller reads and changes the same object.
TAppConfig& AppConfig() {
    static TAppConfig config;
    return config;
}

void TAppConfig::LoadFromFile(const QString& path) {
    // A missing file is not an error. Every field keeps what it already held, which on a first
    // load means the built-in defaults.
    if (!QFile::exists(path)) return;
    TIniFile ini(path);
    // The code page first: the rest of the file is decoded with it.
    AnsiCodePage = ini.ReadInteger(QStringLiteral("General"), QStringLiteral("AnsiCodePage"), AnsiCodePage);
    // A refused code page is only logged, and loading goes on with the remaining keys.
    if (!TAnsiEncoding::SetSystemCodePage(AnsiCodePage))
        GlobalLog()->Error(QStringLiteral("AnsiCodePage ") + QString::number(AnsiCodePage) +
                           QStringLiteral(" is not a single-byte code page; using 1252."));
    PasswordCipherConstant = ini.ReadString(QStringLiteral("General"), QStringLiteral("PasswordCipherConstant"),
                                            PasswordCipherConstant);
    HelpUrl = ini.ReadString(QStringLiteral("General"), QStringLiteral("HelpUrl"), HelpUrl);
    Homepage = ini.ReadString(QStringLiteral("General"), QStringLiteral("Homepage"), Homepage);
    SupportEmail = ini.ReadString(QStringLiteral("General"), QStringLiteral("SupportEmail"), SupportEmail);
    DefaultFieldType = ini.ReadString(QStringLiteral("DBImport"), QStringLiteral("DefaultFieldType"), DefaultFieldType);
    // Read through ReadInteger with the current value passed as int. A 0 in the file turns the
    // warning off.
    RecordWarnLines = ini.ReadInteger(QStringLiteral("DBImport"), QStringLiteral("RecordWarnLines"),
                                      int(RecordWarnLines));
    RecordWarnSize = ini.ReadInteger(QStringLiteral("DBImport"), QStringLiteral("RecordWarnSize"),
                                     int(RecordWarnSize));
    NotCreateEmptyExportFile = ini.ReadBool(QStringLiteral("DBExport"), QStringLiteral("NotCreateEmptyExportFile"),
                                            NotCreateEmptyExportFile);
    // Both database sections use the same key names, so only the section string keeps DB2 and
    // PostgreSQL values apart.
    const QString db2 = QStringLiteral("DB2");
    Db2OdbcDriver = ini.ReadString(db2, QStringLiteral("OdbcDriver"), Db2OdbcDriver);
    Db2ConnectionTemplate = ini.ReadString(db2, QStringLiteral("ConnectionTemplate"), Db2ConnectionTemplate);
    Db2StandardConnectionTemplate =
        ini.ReadString(db2, QStringLiteral("StandardConnectionTemplate"), Db2StandardConnectionTemplate);
    const QString pg = QStringLiteral("PostgreSQL");
    PgOdbcDriver = ini.ReadString(pg, QStringLiteral("OdbcDriver"), PgOdbcDriver);
    PgConnectionTemplate = ini.ReadString(pg, QStringLiteral("ConnectionTemplate"), PgConnectionTemplate);
}

void TAppConfig::SaveDefaultFieldType(const QString& path, const QString& type) {
    // The in-memory value is set before the file is touched. A temporary TIniFile then writes this
    // one key.
    DefaultFieldType = type;
    TIniFile(path).WriteString(QStringLiteral("DBImport"), QStringLiteral("DefaultFieldType"), type);
}
