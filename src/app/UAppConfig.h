#pragma once

#include <QString>

// Process-wide settings read once from "config.ini" at module initialisation, before the
// application object exists; missing file or keys keep the defaults.
struct TAppConfig {
    // "DBImport"
    QString DefaultFieldType;                 // "DefaultFieldType"
    // A multi-line record of a text file that spans more lines, or more characters, than
    // these is logged as a warning (0: never).
    qint64 RecordWarnLines = 10000;           // "RecordWarnLines"
    qint64 RecordWarnSize = 16777216;         // "RecordWarnSize"
    // "DBExport"
    bool NotCreateEmptyExportFile = false;    // "NotCreateEmptyExportFile"
    // "General"
    int AnsiCodePage = 1252;                  // "AnsiCodePage"
    // The constant from which the key of stored passwords is derived; stored passwords are
    // readable only with the value they were written with.
    QString PasswordCipherConstant = QStringLiteral("Qv7Tk");  // "PasswordCipherConstant"
    // Addresses the interactive tool opens with the desktop; empty: the README beside the
    // program for help, nothing for the others.
    QString HelpUrl;       // "HelpUrl"
    QString Homepage;      // "Homepage"
    QString SupportEmail;  // "SupportEmail"
    // "DB2"
    QString Db2OdbcDriver = QStringLiteral("IBM DB2 ODBC DRIVER");   // "OdbcDriver"
    QString Db2ConnectionTemplate = QStringLiteral(
        "DRIVER=%DRIVER%;DATABASE=%DATABASE%;HOSTNAME=%HOSTNAME%;PORT=%PORT%;PROTOCOL=TCPIP;"
        "UID=%USERNAME%;PWD=%PASSWORD%");                              // "ConnectionTemplate"
    QString Db2StandardConnectionTemplate =
        QStringLiteral("DSN=%DATABASE%;UID=%USERNAME%;PWD=%PASSWORD%");  // "StandardConnectionTemplate"
    // "PostgreSQL"
    QString PgOdbcDriver = QStringLiteral("PostgreSQL Unicode");  // "OdbcDriver"
    // Results are read through a server cursor in portions of 1000 rows, not whole at once.
    QString PgConnectionTemplate = QStringLiteral(
        "DRIVER={%DRIVER%};SERVER=%HOSTNAME%;PORT=%PORT%;DATABASE=%DATABASE%;UID=%USERNAME%;"
        "PWD=%PASSWORD%;UseDeclareFetch=1;Fetch=1000");  // "ConnectionTemplate"

    // Reads the file when it exists; the system ANSI code page follows "AnsiCodePage".
    void LoadFromFile(const QString& path);
    // Sets DefaultFieldType and writes it to the file (created when missing; its other keys
    // are kept).
    void SaveDefaultFieldType(const QString& path, const QString& type);
};

// The settings of this process.
TAppConfig& AppConfig();
