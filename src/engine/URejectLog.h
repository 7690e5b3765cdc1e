#pragma once

#include <QString>
#include <memory>

#include "base/URowError.h"

class TTxtWriter;

// The machine-readable companion of the bad file: one CSV line (UTF-8, a header, every
// value quoted, line breaks inside values as blanks) per rejected row, with its source file, line,
// record, column, value, the stage that refused it, the database's SQLSTATE and native code, and
// the message. Named after the bad file ("orders_bad.csv" gives "orders_rejects.csv"), beside it;
// opened at the first rejected row of a run, when an existing file becomes ".bak" as the bad file
// does. A failure to write it is logged once and never fails the import.
class TRejectLog {
public:
    TRejectLog();
    ~TRejectLog();

    // "config.ini" section "DBImport", key "RejectLog": 0 turns it off (on by default).
    static bool Enabled();
    static QString FileNameFor(const QString& badFileName);
    // The header line and the line of one row as the file has them (for reports that show
    // rejected rows in the same form).
    static QString HeaderLine();
    static QString LineOf(const QString& sourceFile, const TRowError& row);

    // A new run for one source; nothing is written until the first row.
    void Start(const QString& badFileName, const QString& sourceFile);
    void Add(const TRowError& row);
    // Closes the file; answers its name when this run wrote rows to it, else empty.
    QString Finish();
    qint64 RowCount() const { return FRowCount; }

private:
    bool Open();

    QString FFileName;
    QString FSourceFile;
    std::unique_ptr<TTxtWriter> FWriter;
    qint64 FRowCount = 0;
    bool FFailed = false;
};
