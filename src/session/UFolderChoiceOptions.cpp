/*
 * Treats the files found by a folder scan as the items of a source set and moves imported files
 * away after a run. The folder, filter and recursion settings, read from or written to an INI
 * section, drive a TFolderScanner. Its file list backs the item count, lookup and selection. Each
 * scan's settings are recorded so ScanIsCurrent can tell whether the list is stale. Item names are
 * paths relative to DataFolder and are turned back into full paths for lookup. CheckRunKeys and
 * CheckMoveToFolder test the settings, and AfterConvertAll moves each imported file, raising one
 * error that lists every file left behind.
 */
#include "session/UFolderChoiceOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/UException.h"
#include "base/UIniFile.h"
#include "base/ULogger.h"
#include "base/UMyIniFile.h"
#include "base/UStrUtils.h"
#include "session/UFileSourceOptions.h"
#include "session/URunKeys.h"

namespace {
const QChar Slash = u'/';

// Every leading slash is removed, so "//a/b" gives "a/b".
QString WithoutLeadingSlashes(QString text) {
    while (text.startsWith(Slash)) text.remove(0, 1);
    return text;
}

// Every trailing slash is removed, so "a/b//" gives "a/b".
QString WithoutTrailingSlashes(QString text) {
    while (text.endsWith(Slash)) text.chop(1);
    return text;
}

// The canonical path of an existing folder (links resolved), else the cleaned absolute one.
QString ComparablePath(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist. Example: a missing "x/../y" under
    // working folder /w still compares as "/w/y".
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}
}  // namespace

void TFolderChoiceOptions::SaveToIni(const QString& fileName, const QString& section) {
    TIniFile ini(fileName);
    // Only Filter is written; the older Ext key is read but never written back.
    ini.WriteString(section, QStringLiteral("DataFolder"), DataFolder);
    ini.WriteBool(section, QStringLiteral("Recursive"), Recursive);
    ini.WriteString(section, QStringLiteral("Filter"), Filter);
    ini.WriteBool(section, QStringLiteral("MoveFiles"), MoveFiles);
    ini.WriteString(section, QStringLiteral("MoveToFolder"), MoveToFolder);
    // The folder page sets them for every file of the folder; a run without them would
    // miss the column a map takes from the file's name.
    ini.WriteBool(section, QStringLiteral("ShowFileNameColumn"), ShowFileNameColumn);
    ini.WriteBool(section, QStringLiteral("FileNameWithoutExt"), FileNameWithoutExt);
}

void TFolderChoiceOptions::LoadFromIni(const QString& fileName, const QString& section) {
    // A refused section raises before AfterLoad, so no scan runs for it.
    ReadKeys(fileName, section);
    // Moving without a folder would put the imported files into the root folder.
    if (MoveFiles && TrimText(MoveToFolder).isEmpty())
        throw Exception(QStringLiteral("\"MoveFiles\" is set but \"MoveToFolder\" is empty in "
                                       "section [") +
                        section + QStringLiteral("] of ") + fileName +
                        QStringLiteral(": choose the folder that imported files move to."));
    AfterLoad();
}

void TFolderChoiceOptions::ReadKeys(const QString& fileName, const QString& section) {
    TMyIniFile ini(fileName);
    DataFolder = ini.ReadString(section, QStringLiteral("DataFolder"), QString());
    Recursive = ini.ReadBool(section, QStringLiteral("Recursive"), false);
    Filter = ini.ReadString(section, QStringLiteral("Filter"), QString());
    // Example: Ext "csv" gives "*.csv", while Ext "all" or no Ext gives "*.*"; a stored Filter
    // always wins.
    if (Filter.isEmpty()) {
        const QString ext = ini.ReadString(section, QStringLiteral("Ext"), QString());
        Filter = (!ext.isEmpty() && ext != QLatin1String("all")) ? QStringLiteral("*.") + ext
                                                                 : QStringLiteral("*.*");
    }
    MoveFiles = ini.ReadBool(section, QStringLiteral("MoveFiles"), false);
    MoveToFolder = ini.ReadString(section, QStringLiteral("MoveToFolder"), QString());
    // Files written before these keys have no file name column.
    ShowFileNameColumn = ini.ReadBool(section, QStringLiteral("ShowFileNameColumn"), false);
    FileNameWithoutExt = ini.ReadBool(section, QStringLiteral("FileNameWithoutExt"), false);
}

bool TFolderChoiceOptions::SameAs(const TDataConvertModel* other) const {
    auto* o = dynamic_cast<const TFolderChoiceOptions*>(other);
    // The scan state is not compared, so two options whose folders now hold different files can
    // still be equal.
    return o && DataFolder == o->DataFolder && Filter == o->Filter && Recursive == o->Recursive &&
           MoveFiles == o->MoveFiles && MoveToFolder == o->MoveToFolder &&
           ShowFileNameColumn == o->ShowFileNameColumn &&
           FileNameWithoutExt == o->FileNameWithoutExt;
}

bool TFolderChoiceOptions::ScanIsCurrent() const {
    // FScanned keeps an object that was never scanned from matching while its settings are empty.
    return FScanned && FScannedFolder == DataFolder && FScannedFilter == Filter &&
           FScannedRecursive == Recursive;
}

void TFolderChoiceOptions::Rescan() {
    // The settings are recorded before the empty-folder check, so a scan with no folder also
    // counts as current.
    FScanned = true;
    FScannedFolder = DataFolder;
    FScannedFilter = Filter;
    FScannedRecursive = Recursive;
    FScanner.Reset();
    // No folder chosen: no files (not the files of the root folder).
    if (TrimText(DataFolder).isEmpty()) return;
    // One trailing slash is added when none is there.
    FScanner.Folder = DataFolder.endsWith(Slash) ? DataFolder : DataFolder + Slash;
    FScanner.Filter = Filter;
    FScanner.Recursive = Recursive;
    FScanner.Scan();
}

void TFolderChoiceOptions::AfterLoad() {
    Rescan();
    // ItemNames is cleared and refilled with one relative name per scanned file, in the scanner's
    // order.
    ItemNames.clear();
    for (const QString& path : FScanner.Files) ItemNames << ToItemName(path);
}

QString TFolderChoiceOptions::GetDescription() {
    // The file count is that of the last scan, which may be stale; ScanIsCurrent tells whether it
    // is.
    return TSourceSetChoiceOptions::GetDescription() + CRLF + QStringLiteral("DataFolder: ") +
           DataFolder + QStringLiteral(", Filter: ") + Filter + QStringLiteral(", Recursive: ") +
           QString::number(Recursive ? 1 : 0) + QStringLiteral(", Files: ") +
           QString::number(FScanner.Count);
}

QString TFolderChoiceOptions::ToItemName(const QString& path) const {
    // DataFolder is searched anywhere in the path, not only at its start. Example: with DataFolder
    // /d, /d/sub/a.csv gives sub/a.csv, and a path without /d is returned whole.
    const qsizetype at = DataFolder.isEmpty() ? -1 : path.indexOf(DataFolder);
    if (at < 0) return path;
    return WithoutLeadingSlashes(path.mid(at + DataFolder.size()));
}

QString TFolderChoiceOptions::ToItemPath(const QString& itemName) const {
    // A name that already contains DataFolder is taken as a full path. Example: with DataFolder
    // /d, "sub/a.csv/" gives /d/sub/a.csv.
    if (!DataFolder.isEmpty() && itemName.contains(DataFolder)) return itemName;
    const QString name = WithoutTrailingSlashes(itemName);
    return DataFolder.endsWith(Slash) ? DataFolder + name : DataFolder + Slash + name;
}

QString TFolderChoiceOptions::ToDisplayName(const QString& path) const {
    // Example: with DataFolder /d, /d/sub/a.b.csv gives sub/a.b. A dot that lies only in a folder
    // name, as in sub.x/a, is kept because it comes before the last slash.
    QString name = WithoutTrailingSlashes(ToItemName(path));
    const qsizetype slash = name.lastIndexOf(Slash);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > slash) name.truncate(dot);
    return name;
}

int TFolderChoiceOptions::IndexOfItem(const QString& name) const {
    // The rebuilt full path is compared as an exact string with the scanned paths; -1 when none
    // matches.
    return int(FScanner.Files.indexOf(ToItemPath(name)));
}

void TFolderChoiceOptions::SelectItem(TSourceOptions* sourceOptions, int index) {
    // The index refers to the list of the last scan.
    if (index < 0 || index >= FScanner.Files.size())
        throw Exception(QStringLiteral("TFolderChoiceOptions.SelectItem: no file at index ") +
                        QString::number(index) + QStringLiteral(" in ") + DataFolder);
    // The flags are copied before SetFileName, so a file source carries the folder's settings for
    // this item; other source kinds get only the path.
    if (auto* file = dynamic_cast<TFileSourceOptions*>(sourceOptions)) {
        file->ShowFileNameColumn = ShowFileNameColumn;
        file->FileNameWithoutExt = FileNameWithoutExt;
    }
    // A scanned path contains a non-empty DataFolder, so ToItemPath returns it unchanged.
    sourceOptions->SetFileName(ToItemPath(FScanner.Files.at(index)));
}

TFolderChoiceOptions::TMoveToProblem TFolderChoiceOptions::CheckMoveToFolder(
    const QString& dataFolder, bool moveFiles, const QString& moveToFolder) {
    // The checks run from the general to the specific: no move needs no folder, then an empty or
    // missing target fails, and only then are the overlap tests made.
    if (!moveFiles) return TMoveToProblem::None;
    const QString moveTo = TrimText(moveToFolder);
    if (moveTo.isEmpty()) return TMoveToProblem::Empty;
    if (!QFileInfo(moveTo).isDir()) return TMoveToProblem::Missing;
    // Without a data folder there is nothing the target could overlap.
    if (TrimText(dataFolder).isEmpty()) return TMoveToProblem::None;
    const QString data = ComparablePath(TrimText(dataFolder));
    const QString target = ComparablePath(moveTo);
    if (target == data) return TMoveToProblem::SameAsData;
    // The root folder ends in "/" already.
    const QString prefix = data.endsWith(Slash) ? data : data + Slash;
    // Example: with data /d, the target /d/done starts with the prefix "/d/", but /dd does not,
    // because the separator is part of the prefix.
    if (target.startsWith(prefix)) return TMoveToProblem::InsideData;
    return TMoveToProblem::None;
}

QString TFolderChoiceOptions::CheckRunKeys(const QString& fileName, const QString& section) const {
    const QString missing = MissingRunKey(fileName, section, {QStringLiteral("DataFolder")});
    if (!missing.isEmpty()) return missing;
    // A folder that is not there is not a folder without files: nothing can run.
    const QString folder =
        TrimText(TMyIniFile(fileName).ReadString(section, QStringLiteral("DataFolder"), QString()));
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("its folder \"") + folder +
               QStringLiteral("\" (key \"DataFolder\") is not there");
    return QString();
}

void TFolderChoiceOptions::AfterConvertAll(const QStringList& importedPaths) {
    if (!MoveFiles) return;
    // 1. Never into the root folder: without a folder nothing moves.
    const QString folder = WithoutTrailingSlashes(TrimText(MoveToFolder));
    if (folder.isEmpty())
        throw Exception(
            QStringLiteral("Imported files are not moved: no folder to move them to "
                           "(\"MoveToFolder\" is empty)."));
    // 2. Each file under its own name; a file of that name already there is never replaced.
    if (importedPaths.isEmpty()) return;
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Imported files are not moved: cannot create folder \"") +
                        folder + QStringLiteral("\"."));
    QStringList failures;
    for (const QString& path : importedPaths) {
        const QString target = folder + Slash + QFileInfo(path).fileName();
        GlobalLog()->Debug(QStringLiteral("Move file ") + path + QStringLiteral(" to ") + target);
        QString reason;
        // Checked first, so the reason states the name clash in plain words and the existing file
        // is left untouched.
        if (QFileInfo::exists(target)) {
            reason = QStringLiteral("a file of that name is already there");
        } else {
            QFile file(path);
            if (!file.rename(target)) reason = file.errorString();
        }
        // A moved file leaves no message, and the loop goes on past failures so every file is
        // tried.
        if (reason.isEmpty()) continue;
        const QString message = QStringLiteral("Cannot move file \"") + path +
                                QStringLiteral("\" to \"") + target + QStringLiteral("\": ") +
                                reason + QStringLiteral(". It stays where it is.");
        GlobalLog()->Error(message);
        // Each failure is logged at once and also collected for the single exception raised after
        // the loop.
        failures << message;
    }
    // 3. The run reports every file that stayed, so that it is not imported again unnoticed.
    if (!failures.isEmpty()) throw Exception(failures.join(CRLF));
}
