#pragma once

#include <functional>

#include "app/UCmdLineProcessor.h"

class TDBConvertObjectFactory;
class TDBObjectFactory;

// The command line of a conversion with databases: logs on, then runs a workspace, a
// session file or an SQL script.
class TDBConvertCmdLineProcessor : public TCmdLineProcessor {
public:
    using TCmdLineProcessor::TCmdLineProcessor;

    QString WorkspaceFile;
    QString SessionFile;
    QString SqlFile;
    QString SqlTarget;  // "source", "dest" or "check"

    // Not owned; either may be absent, and both may be the same object.
    void SetDBObjectFactories(TDBObjectFactory* source, TDBObjectFactory* dest) {
        FSourceDBObjectFactory = source;
        FDestDBObjectFactory = dest;
    }
    void SetDBConvertObjectFactories(TDBConvertObjectFactory* source,
                                     TDBConvertObjectFactory* dest) {
        FSourceDBConvertObjectFactory = source;
        FDestDBConvertObjectFactory = dest;
    }

    // The kind of a side's database is known only from its logon: the "dbtype" argument
    // for a logon from the arguments, the "DBType" key of the session file's logon section
    // (else the argument) for a logon from the file, the factory's own kind when neither
    // names one. When it is another kind, this answers the factory of that kind (the
    // application replaces its own). Without it, or for an unknown kind, the logon fails
    // with an error that names the kind: it never falls back to another kind.
    std::function<TDBObjectFactory*(TDBObjectFactory* current, const QString& kind)> OnChooseDBKind;

    // The logon, then the workspace, the session or the script; true when the logon
    // succeeded, whatever the runs did (their outcome is in ExitCode).
    bool Process() override;
    bool LogonDatabases();
    void RunWorkspace();
    void RunSession();
    void RunSqlFile();

    // Empty, or why the log file may not be written: it is (the same file as) a file that
    // the run reads or writes: a session or workspace file, a session's source data file or
    // bad file (every file of a folder session's folder), or an SQL script.
    QString LogFileClash() const;

    // Empty, or what is wrong with the argument names: a name that no part of the run
    // reads, or a logon argument of another kind than the one the run logs on to.
    QString ArgumentProblem() const;

private:
    // Some argument's name, lower-cased, contains "database" or "server".
    bool HasLogonParams() const;
    // The session file has a section of that name (none when SessionFile is empty).
    bool SessionHasSection(const QString& section) const;
    // The kind the logon names (see OnChooseDBKind); raises for an unknown one.
    QString ChosenKind(TDBObjectFactory* factory, bool fromArgs, const QString& section) const;
    // A logon that raises is logged and answers false.
    bool Logon(TDBObjectFactory* factory, bool fromArgs, const QString& section);
    // A password among the logon arguments is visible in the process list: the log of a run
    // says so (once) and names the ways that keep it out.
    void WarnOfPasswordArgument();
    // RunSession for one path; a blank workspace line names no session and fails nothing.
    void RunSessionFile(bool countMissing);

    TDBObjectFactory* FSourceDBObjectFactory = nullptr;
    TDBObjectFactory* FDestDBObjectFactory = nullptr;
    TDBConvertObjectFactory* FSourceDBConvertObjectFactory = nullptr;
    TDBConvertObjectFactory* FDestDBConvertObjectFactory = nullptr;
    bool FPasswordWarned = false;
};
