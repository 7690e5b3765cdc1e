/*
 * Builds batch files for session files: NewOptions fills a TLogonBatchOptions with the two logon
 * options, MakeBatchFile adds the three paths, validates and writes, and MakeAndScheduleBatchFile
 * then hands the batch file to the scheduling hook. The dialog and scheduling hooks are
 * function-local statics that stay empty until a front end installs them.
 */
#include "app/ULogonBatchFileCreator.h"

#include <QFileInfo>

#include "app/UBatchOptions.h"

namespace {
// The path with its extension (the last one of the file name) replaced by ext; a name
// without extension gets ext appended.
QString WithExtension(const QString& path, const QString& ext) {
    // Only the suffix after the last dot of the file name counts, so "/data/a.b/run" has none and
    // becomes "/data/a.b/run.sh", while "/data/x.ldr" drops "ldr" and its dot (size minus 3 minus
    // 1 keeps "/data/x").
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    if (suffix.isEmpty()) return path + ext;
    return path.left(path.size() - suffix.size() - 1) + ext;
}
}  // namespace

std::unique_ptr<TLogonBatchOptions> TLogonBatchFileCreator::NewOptions() const {
    auto options = std::make_unique<TLogonBatchOptions>();
    options->SourceLogonOption = FSourceLogonOption;
    options->DestLogonOption = FDestLogonOption;
    // Without a program file the options keep whatever program they default to.
    if (!ProgramFile.isEmpty()) options->ProgramFile = ProgramFile;
    return options;
}

QString TLogonBatchFileCreator::ProposedLogFile(const QString& sessionFile) {
    return WithExtension(sessionFile, QStringLiteral(".log"));
}

QString TLogonBatchFileCreator::ProposedBatchFile(const QString& sessionFile) {
    return WithExtension(sessionFile, QStringLiteral(".sh"));
}

bool TLogonBatchFileCreator::MakeBatchFile(const QString& sessionFile, const QString& logFile,
                                           const QString& batchFile, QString* error) {
    std::unique_ptr<TLogonBatchOptions> options = NewOptions();
    options->SessionFile = sessionFile;
    options->LogFile = logFile;
    options->BatchFile = batchFile;
    // Validation comes first, so a failing check writes no file.
    if (!options->Validate()) {
        if (error) *error = options->ErrorMessage;
        return false;
    }
    options->Write();
    return true;
}

bool TLogonBatchFileCreator::MakeAndScheduleBatchFile(const QString& sessionFile,
                                                      const QString& logFile,
                                                      const QString& batchFile, QString* error) {
    if (!MakeBatchFile(sessionFile, logFile, batchFile, error)) return false;
    // The hook's answer is not used; once the file is written the call succeeds whether or not a
    // task was created.
    if (ScheduleHook()) ScheduleHook()(batchFile);
    return true;
}

std::function<bool(const QString&)>& TLogonBatchFileCreator::ScheduleHook() {
    static std::function<bool(const QString&)> hook;
    return hook;
}

std::function<void(TLogonBatchFileCreator*, const QString&)>& TLogonBatchFileCreator::DialogHook() {
    static std::function<void(TLogonBatchFileCreator*, const QString&)> hook;
    return hook;
}

void TLogonBatchFileCreator::ShowDialog() {
    if (DialogHook()) DialogHook()(this, QString());
}

void TLogonBatchFileCreator::ShowDialogFor(const QString& sessionFile) {
    if (DialogHook()) DialogHook()(this, sessionFile);
}
