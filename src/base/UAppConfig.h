#pragma once

#include <QHash>
#include <QString>

// Process-wide settings read once from "config.ini" at module initialisation, before the
// application object exists; missing file or keys keep the defaults.
struct TAppConfig {
    // "DBImport"
    QString DefaultFieldType;  // "DefaultFieldType"
    // A multi-line record of a text file that spans more lines, or more characters, than
    // these is logged as a warning (0: never).
    qint64 RecordWarnLines = 10000;    // "RecordWarnLines"
    qint64 RecordWarnSize = 16777216;  // "RecordWarnSize"
    // "DBExport"
    bool NotCreateEmptyExportFile = false;  // "NotCreateEmptyExportFile"
    // "General"
    int AnsiCodePage = 1252;  // "AnsiCodePage"
    // The constant from which the key of stored passwords is derived; stored passwords are
    // readable only with the value they were written with.
    QString PasswordCipherConstant = QStringLiteral("Qv7Tk");  // "PasswordCipherConstant"
    // Addresses the interactive tool opens with the desktop; empty: the README beside the
    // program for help, nothing for the others.
    QString HelpUrl;       // "HelpUrl"
    QString Homepage;      // "Homepage"
    QString SupportEmail;  // "SupportEmail"

    // Any key of the file, for the classes that own a section (each kind of database its
    // own): the value as the file has it or as set since, defaultValue when it is missing
    // or empty. Sections and keys compare without letter case.
    QString Value(const QString& section, const QString& key,
                  const QString& defaultValue = QString()) const;
    // Replaces the value for this process (the file is not written); empty removes it.
    void SetValue(const QString& section, const QString& key, const QString& value);

    // Reads the file when it exists; the system ANSI code page follows "AnsiCodePage".
    void LoadFromFile(const QString& path);
    // Sets DefaultFieldType and writes it to the file (created when missing; its other keys
    // are kept).
    void SaveDefaultFieldType(const QString& path, const QString& type);
    // Sets a value and writes it to the file at `path` (its other keys and lines stay).
    void SaveValue(const QString& path, const QString& section, const QString& key,
                   const QString& value);

private:
    QHash<QString, QString> FValues;  // "section" LF "key", lower case
};

// The settings of this process.
TAppConfig& AppConfig();
