/*
 * Runs a database conversion from the command line. Process first rejects a log file that would
 * land on a file the run uses, and any argument name that nothing reads. It then logs on the
 * source and destination databases, and only after that runs one workspace, one session or one SQL
 * script. Logon settings come from the arguments when any argument name mentions a database or
 * server; otherwise they come from the session file's SourceDB and TargetDB sections. SessionFile
 * is shared state: RunWorkspace overwrites it for each listed session before RunSessionFile reads
 * it. Every run path reports its result through NoteRan or NoteNotRun, not through Process's
 * return value.
 */
#include "app/UDBConvertCmdLineProcessor.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "app/UConvertSessionCmdHandler.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "base/UMyIniFile.h"
#include "base/UStrUtils.h"
#include "base/UTextFileUtils.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UUniSqlExecutor.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UFolderChoiceOptions.h"
#include "session/UWorkspaceFile.h"
#include "text/UFileReader.h"

namespace {
// Section names in the session's ini file: the two logon sections, and the section that holds the
// data source and folder keys.
const QString SourceSection = QStringLiteral("SourceDB");
const QString TargetSection = QStringLiteral("TargetDB");
const QString SessionSection = QStringLiteral("Load");

// Two paths name the same file: the same file on disk (through links too) when both exist,
// else the same absolute path (the folder's links resolved).
bool SameFile(const QString& a, const QString& b) {
    // An empty path names nothing, so it never clashes.
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo fa(a), fb(b);
    // Comparing device and inode catches hard links and different spellings of one path; the
    // canonical comparison is used only when stat fails.
    if (fa.exists() && fb.exists()) {
        struct stat sa = {};
        struct stat sb = {};
        if (::stat(QFile::encodeName(fa.absoluteFilePath()).constData(), &sa) == 0 &&
            ::stat(QFile::encodeName(fb.absoluteFilePath()).constData(), &sb) == 0)
            return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    }
    // With the current folder /w, "sub/../x.log" and "/w/x.log" both become "/w/x.log", so a log
    // that does not exist yet still matches.
    auto absolute = [](const QFileInfo& info) {
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + u'/' +
                               info.fileName());
    };
    return absolute(fa) == absolute(fb);
}

// The files a session file reads or writes besides itself: the source data file and its bad
// file, or every file of a folder session's folder and their bad files.
QStringList SessionDataFiles(const QString& sessionFile) {
    QStringList files;
    // A session path that is not an existing file contributes nothing.
    if (!QFileInfo(sessionFile).isFile()) return files;
    TMyIniFile ini(sessionFile);
    QString source = ini.ReadString(SessionSection, QStringLiteral("SourceFile"), QString());
    // DataFile is read only when SourceFile is absent or empty.
    if (source.isEmpty())
        source = ini.ReadString(SessionSection, QStringLiteral("DataFile"), QString());
    // Files come in pairs, the data file and then its bad file; LogFileClash labels even indexes
    // as data files and odd ones as bad files from this order.
    if (!source.trimmed().isEmpty()) files << source << TFileReader::BadFileNameOf(source);
    TFolderChoiceOptions folder;
    folder.ReadKeys(sessionFile, SessionSection);
    // The folder keys are read and rescanned for every session, so a session with both a source
    // file and a folder contributes both.
    folder.Rescan();
    for (const QString& file : folder.Scanner().Files)
        files << file << TFileReader::BadFileNameOf(file);
    return files;
}
// The argument names that the run reads besides the logon arguments of the kinds.
const char* const GeneralKeys[] = {"logfile",  "session",    "workspace", "sql",
                                   "dest_sql", "source_sql", "check",     "dbtype",
                                   "server",   "database",   "username",  "password",
                                   "hostname", "port",       "protocol",  "password_file"};

// The logon arguments of each kind: the kind's prefix and the names after it.
struct TKindKeys {
    const char* Prefix;
    const char* Kind;
    // The names that may follow the prefix: "pg_port" is known, while "pg_protocol" is not.
    QStringList Names;
};
// Built once on first call; no prefix begins another, so at most one entry can match a name.
const QList<TKindKeys>& KindKeys() {
    static const QList<TKindKeys> keys = {
        {"db2_",
         "DB2",
         {"server", "hostname", "port", "protocol", "username", "password", "unicode",
          "password_file"}},
        {"pg_",
         "Postgres",
         {"database", "server", "hostname", "port", "username", "password", "unicode",
          "password_file"}},
        {"sqlite_", "Sqlite", {"database"}},
    };
    return keys;
}
}  // namespace

QString TDBConvertCmdLineProcessor::ArgumentProblem() const {
    // The kind the run logs on to: "dbtype", else the destination's own.
    QString kind;
    // Without a destination factory the kind stays empty, and no cross-kind check is made.
    if (FDestDBObjectFactory) {
        try {
            kind = TDBObjectFactory::ResolveKind(ParamValue(QStringLiteral("dbtype")),
                                                 FDestDBObjectFactory->GetKind());
        } catch (const std::exception&) {
            // An unknown kind is reported by the logon, with the known ones.
        }
    }
    // Another kind's logon argument matters only when the logon comes from the arguments.
    const bool logonFromArgs = HasLogonParams();
    // Checking stops at the first problem, so only one argument is reported per run.
    for (const QString& param : Params) {
        if (!param.contains(u'='))
            return QStringLiteral("The argument \"") + param +
                   QStringLiteral("\" is not of the form name=value.");
        // Names compare trimmed and lower-cased, so "PG_Port" is the same as "pg_port".
        const QString name = NameOfEntry(param).trimmed().toLower();
        bool known = false;
        for (const char* key : GeneralKeys)
            if (name == QLatin1String(key)) known = true;
        if (known) continue;
        for (const TKindKeys& keys : KindKeys()) {
            if (!name.startsWith(QLatin1String(keys.Prefix))) continue;
            // A prefix match whose rest is not listed, such as "sqlite_server", leaves the name
            // unknown instead of trying the other prefixes.
            if (!keys.Names.contains(name.mid(int(qstrlen(keys.Prefix))))) break;
            known = true;
            const QString owner = QLatin1String(keys.Kind);
            // Example: with dbtype=Postgres and server= given, "db2_port" is rejected; when the
            // logon comes from the session file, the same argument passes unchecked.
            if (logonFromArgs && !kind.isEmpty() && owner.compare(kind, Qt::CaseInsensitive) != 0)
                return QStringLiteral("The argument \"") + NameOfEntry(param).trimmed() +
                       QStringLiteral("\" is a logon of the ") + owner +
                       QStringLiteral(" kind, but the run logs on to ") + kind +
                       QStringLiteral(": use dbtype=") + owner + u'.';
            break;
        }
        if (!known)
            return QStringLiteral("Unknown argument \"") + NameOfEntry(param).trimmed() +
                   QStringLiteral("\" (tavrine2 --help lists the arguments).");
    }
    return QString();
}

QString TDBConvertCmdLineProcessor::LogFileClash() const {
    if (LogFile.isEmpty()) return QString();
    // 1. What the arguments name.
    struct TNamed {
        QString What;
        QString Path;
    };
    QList<TNamed> named;
    const QString session = ParamValue(QStringLiteral("session"));
    const QString workspace = ParamValue(QStringLiteral("workspace"));
    QStringList sessions;
    if (!session.isEmpty()) sessions << session;
    if (!workspace.isEmpty()) {
        named.append({QStringLiteral("the workspace file"), workspace});
        // A workspace's session list is read only when the workspace is a file, but the workspace
        // path is checked either way.
        if (QFileInfo(workspace).isFile()) {
            try {
                sessions << ReadWorkspaceFile(workspace);
            } catch (const std::exception&) {
                // An unreadable workspace is reported when it runs.
            }
        }
    }
    for (const char* key : {"sql", "source_sql", "dest_sql"}) {
        const QString script = ParamValue(QLatin1String(key));
        if (!script.isEmpty()) named.append({QStringLiteral("the SQL file"), script});
    }
    // 2. Each session and the files it reads and writes.
    for (const QString& path : sessions) {
        // Blank workspace lines name no session.
        if (path.trimmed().isEmpty()) continue;
        named.append({QStringLiteral("the session file"), path});
        const QStringList data = SessionDataFiles(path);
        for (qsizetype i = 0; i < data.size(); ++i)
            named.append({i % 2 == 0 ? QStringLiteral("a source data file of ") + path
                                     : QStringLiteral("a bad file of ") + path,
                          data.at(i)});
    }
    // The first match wins, in the order workspace, SQL files, then each session with its data
    // files.
    for (const TNamed& file : named)
        if (SameFile(LogFile, file.Path))
            return QStringLiteral("The log file \"") + LogFile + QStringLiteral("\" is ") +
                   file.What + QStringLiteral(" (\"") + file.Path +
                   QStringLiteral(
                       "\"): the run would write its log into it. Choose another "
                       "\"logfile\".");
    return QString();
}

bool TDBConvertCmdLineProcessor::Process() {
    // 0. The log never goes into a file that the run reads or writes: nothing runs.
    const QString clash = LogFileClash();
    if (!clash.isEmpty()) {
        // The log file is detached before reporting, so nothing is written into the clashing file;
        // the message goes to stderr instead.
        DetachLogFile();
        std::fprintf(stderr, "%s\n", clash.toLocal8Bit().constData());
        NoteNotRun();
        return false;
    }
    // 0. Arguments that nothing reads, or that belong to another kind's logon: nothing runs
    // (a mistyped name would otherwise change the run without a word).
    const QString problem = ArgumentProblem();
    // This check runs only after the clash check, so the message can go to the log without landing
    // in a file the run uses.
    if (!problem.isEmpty()) {
        FLog->Error(problem);
        NoteNotRun();
        return false;
    }
    // 1.
    SessionFile = ParamValue(QStringLiteral("session"));
    // 2.
    if (!LogonDatabases()) {
        // A failed logon counts as not run, and nothing else runs. Logon from the file reads the
        // session= path, so a workspace run without session= needs logon arguments whenever a
        // database factory is set.
        NoteNotRun();
        return false;
    }
    // 3.
    WorkspaceFile = ParamValue(QStringLiteral("workspace"));
    // Only one of the three runs, with a workspace first, then a session, then a script.
    if (!WorkspaceFile.isEmpty()) {
        WarnOfPasswordArgument();
        RunWorkspace();
    } else if (!SessionFile.isEmpty()) {
        WarnOfPasswordArgument();
        RunSession();
    } else {
        const QString sourceSql = ParamValue(QStringLiteral("source_sql"));
        const QString destSql = ParamValue(QStringLiteral("dest_sql"));
        const QString sql = ParamValue(QStringLiteral("sql"));
        // The SQL arguments rank source_sql over dest_sql over sql, so when two are given only the
        // first is used.
        if (!sourceSql.isEmpty()) {
            SqlFile = sourceSql;
            SqlTarget = QStringLiteral("source");
        } else if (!destSql.isEmpty()) {
            SqlFile = destSql;
            SqlTarget = QStringLiteral("dest");
        } else if (!sql.isEmpty()) {
            SqlFile = sql;
            // With "check", the script runs against the source database, or against the
            // destination when there is no source (see RunSqlFile).
            SqlTarget = QStringLiteral("check");
        }
        if (!SqlFile.isEmpty()) {
            WarnOfPasswordArgument();
            RunSqlFile();
        } else {
            FLog->Error(QStringLiteral(
                "Nothing to run: give session=, workspace= or sql= (tavrine2 --help)."));
            NoteNotRun();
        }
    }
    // 4.
    return true;
}

bool TDBConvertCmdLineProcessor::HasLogonParams() const {
    for (const QString& param : Params) {
        const QString name = NameOfEntry(param).toLower();
        // This is a substring match, so "pg_database", "db2_server" and "sqlite_database" count; a
        // logon given only by hostname= or port= does not.
        if (name.contains(QLatin1String("database")) || name.contains(QLatin1String("server")))
            return true;
    }
    return false;
}

bool TDBConvertCmdLineProcessor::SessionHasSection(const QString& section) const {
    // No session file means no section, so a logon from the file cannot happen.
    if (SessionFile.isEmpty()) return false;
    TMyIniFile ini(SessionFile);
    return ini.SectionExists(section);
}

QString TDBConvertCmdLineProcessor::ChosenKind(TDBObjectFactory* factory, bool fromArgs,
                                               const QString& section) const {
    QString named = ParamValue(QStringLiteral("dbtype"));
    // For a logon from the file, a non-empty DBType key overrides dbtype=; for a logon from the
    // arguments, the file is never read.
    if (!fromArgs) {
        TMyIniFile ini(SessionFile);
        const QString stored =
            ini.ReadString(section, QStringLiteral("DBType"), QString()).trimmed();
        if (!stored.isEmpty()) named = stored;
    }
    // An unknown name raises here, and Logon catches it and logs it.
    return TDBObjectFactory::ResolveKind(named, factory->GetKind());
}

bool TDBConvertCmdLineProcessor::Logon(TDBObjectFactory* factory, bool fromArgs,
                                       const QString& section) {
    try {
        // The factory of the kind the logon names.
        const QString kind = ChosenKind(factory, fromArgs, section);
        if (kind != factory->GetKind()) {
            if (!OnChooseDBKind)
                throw Exception(QStringLiteral("The logon is of DB type ") + kind +
                                QStringLiteral(", the database here of DB type ") +
                                factory->GetKind() + u'.');
            // Both side pointers are replaced when they held the old factory, so a source and
            // destination that share one factory stay shared, and later runs use the chosen one.
            TDBObjectFactory* chosen = OnChooseDBKind(factory, kind);
            if (FSourceDBObjectFactory == factory) FSourceDBObjectFactory = chosen;
            if (FDestDBObjectFactory == factory) FDestDBObjectFactory = chosen;
            factory = chosen;
        }
        TDBLogon* logon = factory->GetLogon();
        return fromArgs ? logon->LogonFromCmdParams(Params)
                        : logon->LogonFromIni(SessionFile, section);
    } catch (const std::exception& e) {
        // A failure to resolve the kind, an exception from the callback, and a failed logon itself
        // all end here as a logged error and false.
        FLog->Error(ExceptionMessage(e));
        return false;
    }
}

void TDBConvertCmdLineProcessor::WarnOfPasswordArgument() {
    // The warning is given at most once per processor, and only when the logon comes from the
    // arguments.
    if (FPasswordWarned || !HasLogonParams()) return;
    for (const QString& param : Params) {
        // Names ending in "password" cover password, db2_password and pg_password but not
        // password_file; an empty value shows no password.
        if (!NameOfEntry(param).toLower().endsWith(QLatin1String("password")) ||
            ValueOfEntry(param).trimmed().isEmpty())
            continue;
        FPasswordWarned = true;
        FLog->Warn(QStringLiteral(
            "A password given as an argument can be seen by other users of this computer while "
            "the program runs. Prefer a password file (password_file=), the environment "
            "variable of the kind (TAVRINE_DB2_PASSWORD, TAVRINE_PG_PASSWORD), PostgreSQL's "
            "password file, or the logon that a batch file keeps in the session file."));
        return;
    }
}

bool TDBConvertCmdLineProcessor::LogonDatabases() {
    // 1.
    if (!FSourceDBObjectFactory && !FDestDBObjectFactory) return true;
    // 2.
    const bool fromArgs = HasLogonParams();
    // 3. The source.
    bool sourceResult = false;
    // The source tries, in order, the arguments, its own SourceDB section, and, when source and
    // destination are one factory, the TargetDB section.
    if (FSourceDBObjectFactory) {
        if (fromArgs) {
            sourceResult = Logon(FSourceDBObjectFactory, true, QString());
        } else if (SessionHasSection(SourceSection)) {
            sourceResult = Logon(FSourceDBObjectFactory, false, SourceSection);
        } else if (FDestDBObjectFactory == FSourceDBObjectFactory &&
                   SessionHasSection(TargetSection)) {
            sourceResult = Logon(FSourceDBObjectFactory, false, TargetSection);
        } else {
            FLog->Error(QStringLiteral("Can not logon Source DB, no cmd params, no ini values."));
            return false;
        }
        // A failed source logon stops the method before the destination is tried.
        if (!sourceResult) return false;
    }
    // 4. The destination, when it is another database.
    if (FDestDBObjectFactory && FDestDBObjectFactory != FSourceDBObjectFactory) {
        // When both sides share one factory, this branch is skipped and the source logon stands
        // for both; with logon arguments, the same Params log on both databases.
        if (fromArgs) return Logon(FDestDBObjectFactory, true, QString());
        if (SessionHasSection(TargetSection))
            return Logon(FDestDBObjectFactory, false, TargetSection);
        FLog->Error(QStringLiteral("Can not logon Target DB, no cmd params, no ini values."));
        return false;
    }
    // 5.
    return sourceResult;
}

void TDBConvertCmdLineProcessor::RunWorkspace() {
    if (!QFileInfo::exists(WorkspaceFile)) {
        FLog->Error(QStringLiteral("workspace file: ") + WorkspaceFile +
                    QStringLiteral(" not exists."));
        NoteNotRun();
        return;
    }
    FLog->Info(WorkspaceFile);
    const QStringList lines = ReadWorkspaceFile(WorkspaceFile);
    // Each line becomes SessionFile in turn, so after the loop SessionFile holds the last line.
    for (const QString& line : lines) {
        SessionFile = line;
        // A blank line is passed with countMissing false, so its missing-file error is logged but
        // not counted.
        RunSessionFile(!line.trimmed().isEmpty());
    }
    // An empty workspace ran nothing, and it is counted once as not run.
    if (lines.isEmpty()) NoteNotRun();
}

void TDBConvertCmdLineProcessor::RunSession() {
    RunSessionFile(true);
}

void TDBConvertCmdLineProcessor::RunSessionFile(bool countMissing) {
    if (!QFileInfo::exists(SessionFile)) {
        FLog->Error(QStringLiteral("session file: ") + SessionFile +
                    QStringLiteral(" not exists."));
        if (countMissing) NoteNotRun();
        return;
    }
    FLog->Info(SessionFile);
    // Without a session factory, every session is rejected as invalid.
    if (!FSessionObjectFactory || !FSessionObjectFactory->IsSessionFile(SessionFile)) {
        FLog->Error(QStringLiteral("invalid session file: ") + SessionFile);
        NoteNotRun();
        return;
    }
    // A session that cannot be loaded (a bad file, a failed download) is logged and the
    // next session of a workspace still runs.
    TConvertSessionCmdHandler handler(FSessionObjectFactory);
    try {
        // "check=1": the dry run, which writes nothing.
        if (ParamValue(QStringLiteral("check")) == QLatin1String("1"))
            handler.Check(SessionFile, LogFile);
        else
            handler.Run(SessionFile, LogFile);
    } catch (const std::exception& e) {
        FLog->Error(ExceptionMessage(e));
    }
    // The outcome is read even after a caught exception, so the handler's own state decides
    // whether a failed load counts as not run or as failed.
    switch (handler.Outcome()) {
        case TConvertSessionCmdHandler::soNotRun:
            NoteNotRun();
            break;
        case TConvertSessionCmdHandler::soSucceeded:
            NoteRan(true);
            break;
        case TConvertSessionCmdHandler::soFailed:
            NoteRan(false);
            break;
    }
}

void TDBConvertCmdLineProcessor::RunSqlFile() {
    // 1. The database of the target.
    TDBObjectFactory* factory = nullptr;
    if (SqlTarget == QLatin1String("source"))
        factory = FSourceDBObjectFactory;
    else if (SqlTarget == QLatin1String("dest"))
        factory = FDestDBObjectFactory;
    else if (SqlTarget == QLatin1String("check"))
        factory = FSourceDBObjectFactory ? FSourceDBObjectFactory : FDestDBObjectFactory;
    // A target whose side has no factory, or an unset SqlTarget, ends here.
    if (!factory) {
        FLog->Error(QStringLiteral(
            "can not execute sql file, check your parameter sql/source_sql/dest_sql."));
        NoteNotRun();
        return;
    }
    // 2.
    FLog->Info(QStringLiteral("start execute sql."));
    // 3. The script, read whole and logged, runs until its first failing statement.
    bool read = false;
    try {
        const QString sql = ReadTextFileWithBom(SqlFile);
        // read separates the two failures: a script that cannot be read counts as not run, while a
        // failure after reading counts as a failed run.
        read = true;
        FLog->Info(sql);
        TUniSqlExecutor executor(factory->GetConnection());
        NoteRan(executor.Execute(sql));
    } catch (const std::exception& e) {
        FLog->Error(QStringLiteral("exception: ") + ExceptionMessage(e));
        if (read)
            NoteRan(false);
        else
            NoteNotRun();
    }
    // 4.
    FLog->Info(QStringLiteral("end execute sql."));
}
