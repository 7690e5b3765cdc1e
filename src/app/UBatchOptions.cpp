/*
 * Builds and writes a shell script that runs one session unattended. Validate checks the three
 * file names. Write joins the setup lines (cd into the session's folder, then the locale exports)
 * with the command line, replaces the script in one step and marks it executable.
 * TLogonBatchOptions runs its logon options first in both steps and adds display helpers for entry
 * names and for parameters with the passwords masked.
 */
#include "app/UBatchOptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/UException.h"
#include "base/UFileWrite.h"
#include "base/UTextFileUtils.h"
#include "db/UDBLogon.h"
#include "db/ULogonOption.h"
#include "db/odbc/UUniConnection.h"
#include "tasks/UTaskScheduler.h"

// Both defaults come from the running process: its own executable and its locale environment as
// TTaskScheduler reports it.
TBatchOptions::TBatchOptions()
    : ProgramFile(QCoreApplication::applicationFilePath()),
      Locale(TTaskScheduler::LocaleEnvironment()) {}

bool TBatchOptions::Validate() {
    // Sets the failing field and its message together and answers false, so each check below is a
    // single return.
    const auto refuse = [this](const char* field, const QString& message) {
        ErrorField = QLatin1String(field);
        ErrorMessage = message;
        return false;
    };
    ErrorField.clear();
    if (SessionFile.isEmpty())
        return refuse("SessionFile", QStringLiteral("Please enter sessoin file name."));
    if (LogFile.isEmpty()) return refuse("LogFile", QStringLiteral("Please enter log file name."));
    if (BatchFile.isEmpty())
        return refuse("BatchFile", QStringLiteral("Please enter batch file name."));
    // The checks run in this order, so when all three names are the same file, BatchFile is the
    // field reported.
    if (SameFilePath(BatchFile, SessionFile))
        return refuse("BatchFile", QStringLiteral("The batch file can not be the session file."));
    if (SameFilePath(LogFile, SessionFile))
        return refuse("LogFile", QStringLiteral("The log file can not be the session file."));
    if (SameFilePath(LogFile, BatchFile))
        return refuse("LogFile", QStringLiteral("The log file can not be the batch file."));
    return true;
}

QString TBatchOptions::GetCommandLine() const {
    return ShellQuotedValue(ProgramFile) + QStringLiteral("  ") + ParamName + u'=' +
           ShellQuotedValue(SessionFile) + QStringLiteral(" logfile=") + ShellQuotedValue(LogFile);
}

QString TBatchOptions::GetSetupLines() const {
    QString lines = QStringLiteral("cd ") +
                    ShellQuotedValue(QFileInfo(SessionFile).absolutePath()) +
                    QStringLiteral(" || exit 2\n");
    // Entries with no "=" or an empty name (eq <= 0) are skipped. For example, "LANG=C.UTF-8"
    // becomes an export of LANG with "C.UTF-8" quoted.
    for (const QString& variable : Locale) {
        const qsizetype eq = variable.indexOf(u'=');
        if (eq <= 0) continue;
        const QString name = variable.left(eq);
        lines += QStringLiteral("export ") + name + u'=' + ShellQuotedValue(variable.mid(eq + 1)) +
                 u'\n';
    }
    return lines;
}

void TBatchOptions::Write() {
    // The bytes of the paths as the file system has them: the shell hands them to the
    // program unchanged, and the program reads its arguments in the same encoding.
    const QByteArray text = "#!/bin/sh\n" + QFile::encodeName(GetSetupLines()) +
                            QFile::encodeName(GetCommandLine()) + '\n';
    // QSaveFile writes to a temporary file, and only commit() replaces BatchFile, so a failed
    // write leaves any earlier script as it was.
    QSaveFile file(BatchFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteFully(file, text) ||
        !file.commit())
        throw Exception(QStringLiteral("Cannot write batch file \"") + BatchFile +
                        QStringLiteral("\": ") + FileWriteError(file));
    // Mode rwxr-xr-x: only the owner may edit the script, but anyone may run it.
    QFile::setPermissions(BatchFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::ExeOther);
}

bool TLogonBatchOptions::Validate() {
    ErrorField.clear();
    // A null option is skipped. The first failing option supplies its message, and ErrorField
    // stays empty because no file name is at fault.
    for (TLogonOption* option : {SourceLogonOption, DestLogonOption}) {
        if (option && !option->Validate()) {
            ErrorMessage = option->ErrorMessage;
            return false;
        }
    }
    return TBatchOptions::Validate();
}

void TLogonBatchOptions::Write() {
    // The logon sections are saved before the script is written, so an error raised here leaves
    // the script unwritten.
    if (SourceLogonOption) SourceLogonOption->SaveToIni(SessionFile, QStringLiteral("SourceDB"));
    if (DestLogonOption) DestLogonOption->SaveToIni(SessionFile, QStringLiteral("TargetDB"));
    TBatchOptions::Write();
}

namespace {
QString EntryNameOf(TLogonOption* option) {
    if (!option) return QString();
    // The entry name is built from the options' own values; the connection only supplies
    // what the options leave to it.
    TUniConnection connection;
    try {
        option->AssignToConnection(&connection);
    } catch (const std::exception&) {
        // A value the connection cannot take (a port that is no number) names nothing.
    }
    // This is also reached after a failed assignment; the name is then built from whatever the
    // connection took before the error.
    return option->GetEntryName(&connection);
}
}  // namespace

QString TLogonBatchOptions::GetSourceEntryName() const {
    return EntryNameOf(SourceLogonOption);
}

QString TLogonBatchOptions::GetDestEntryName() const {
    return EntryNameOf(DestLogonOption);
}

QString TLogonBatchOptions::HidePassword(const QString& params) {
    static const QString marker = QStringLiteral("password=\"");
    QString result;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = params.indexOf(marker, from);
        if (at < 0) break;
        // The value ends at the next quote that is not escaped.
        qsizetype end = at + marker.size();
        // A backslash skips itself and the next character. In password="a\"b" the scan passes the
        // escaped quote and stops at the final one.
        while (end < params.size() && params.at(end) != u'"')
            end += params.at(end) == u'\\' ? 2 : 1;
        result += params.mid(from, at - from) + marker + QStringLiteral("******");
        // The end can pass the last index when the value ends in a backslash. Either way, the rest
        // of the text is dropped.
        if (end >= params.size()) return result;  // no closing quote: hidden to the end
        result += u'"';
        // Scanning continues after the closing quote. For example, x password="p" y gives x
        // password="******" y.
        from = end + 1;
    }
    return result + params.mid(from);
}

QString TLogonBatchOptions::GetSourceParams() const {
    return SourceLogonOption ? HidePassword(SourceLogonOption->GetCmdParams()) : QString();
}

QString TLogonBatchOptions::GetDestParams() const {
    return DestLogonOption ? HidePassword(DestLogonOption->GetCmdParams()) : QString();
}
