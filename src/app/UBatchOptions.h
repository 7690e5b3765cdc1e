#pragma once

#include <QString>
#include <QStringList>

#include "base/UObject.h"

class TLogonOption;

// A batch file that runs one session unattended: a shell script whose one command line
// starts this program with the session file and the log file.
class TBatchOptions : public TObject {
public:
    TBatchOptions();

    QString ParamName = QStringLiteral("session");  // the key that names the file
    QString SessionFile;
    QString LogFile;
    QString BatchFile;
    QString ErrorMessage;  // the reason of the last failed validation
    // The field that failed ("SessionFile", "LogFile", "BatchFile"; empty for a logon).
    QString ErrorField;
    // The program the command line starts; the running program unless set.
    QString ProgramFile;
    // The locale the script runs in, as "NAME=value": that of this program unless set, so
    // that numbers and dates read the same under cron as where the session was made.
    QStringList Locale;

    // Each file named; and no two of them the same file (a script or log lines written
    // over the session, log lines over the script).
    virtual bool Validate();
    // Writes the script (replacing the file) and makes it executable: it goes into the
    // session file's folder (where relative paths of the session are read from), sets the
    // locale and runs the command line. Raises an error naming the file when it cannot be
    // written.
    virtual void Write();
    // The script's lines before the command line: "cd" into the session file's folder
    // (exit code 2 when that fails) and an "export" of each locale variable.
    QString GetSetupLines() const;

    // The command line: the program, two blanks, ParamName="session file" and
    // logfile="log file", each value in double quotes with the characters that stay
    // special there ("\"", "\\", "$", "`") escaped, so that no path can change what the
    // shell runs.
    QString GetCommandLine() const;
};

// A batch file whose session file carries the database logon ("SourceDB", "TargetDB"),
// so that the command line holds no logon values.
class TLogonBatchOptions : public TBatchOptions {
public:
    // Not owned; either may be absent.
    TLogonOption* SourceLogonOption = nullptr;
    TLogonOption* DestLogonOption = nullptr;

    // The logon options' own validation first (source, then destination), then the
    // file names.
    bool Validate() override;
    // The logon sections into the session file (passwords enciphered), then the script.
    void Write() override;

    QString GetSourceEntryName() const;
    QString GetDestEntryName() const;
    // The logon options' command-line text with the password shown as six asterisks.
    QString GetSourceParams() const;
    QString GetDestParams() const;

    // Every password="..." value of a command-line text replaced by "******" (an escaped
    // quote inside the value does not end it).
    static QString HidePassword(const QString& params);
};
