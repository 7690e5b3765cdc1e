#pragma once

#include <QString>
#include <memory>

#include "base/URowError.h"

class TTxtWriter;

// The machine-readable companion of the bad file: one CSV line (UTF-8, a header, every
// value quoted, line breaks inside values as blanks) per rejected row, with its source file, line,
// record, column, value, the stage that refused it, the database's SQLSTATE and native code, and
// the message. Named after the bad file ("orders_bad.csv" gives "orders_rejects.csv"), beside it
// (where the bad file went when the source folder could not be written); opened at the first
// rejected row of a run, when an existing file becomes ".bak" as the bad file does. A run that
// writes no line removes the reject log of an earlier run. Each line is on disk when Add
// returns; lines that cannot be written are counted with the first error, so that the run can
// say so (the rows themselves are in the bad file).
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

    // A new run for one source; nothing is written until the first row (nothing at all when
    // not `enabled`).
    void Start(const QString& badFileName, const QString& sourceFile, bool enabled = true);
    // The bad file of this run is where badFileName says (it moved to the documents folder):
    // the reject log goes beside it, unless it is open already.
    void FollowBadFile(const QString& badFileName);
    void Add(const TRowError& row);
    // Closes the file; answers its name when this run wrote rows to it and all of them are
    // there, else empty. A run that wrote no line and lost none removes the reject log of an
    // earlier run.
    QString Finish();
    qint64 RowCount() const { return FRowCount; }
    // Lines of this run that could not be written, and why (the first error).
    qint64 LostRowCount() const { return FLostRowCount; }
    const QString& LostRowsError() const { return FLostRowsError; }
    // The file the lines go to (or went to).
    const QString& FileName() const { return FFileName; }

private:
    bool Open();
    void Lost(const QString& error);

    QString FFileName;
    QString FStaleFileName;  // where an earlier run's reject log would be
    QString FSourceFile;
    bool FEnabled = false;
    std::unique_ptr<TTxtWriter> FWriter;
    qint64 FRowCount = 0;
    qint64 FLostRowCount = 0;
    QString FLostRowsError;
    bool FFailed = false;
};
