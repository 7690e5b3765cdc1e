/*
 * Keeps a file source's local path and optional URL and stores them in a session's INI section on
 * top of the base source keys. On load it downloads the URL to the path when needed. The download
 * goes through a process-wide hook function, so loading a URL source that needs a download fails
 * until a downloader installs one. SetFileName also derives SourceName and SourceTableName from
 * the path. RebuildFromSample refills the source table from the origin column names and reads the
 * sample rows for field types.
 */
#include "session/UFileSourceOptions.h"

#include <QFileInfo>

#include "base/UDataReader.h"
#include "base/UException.h"
#include "base/UGlobals.h"
#include "base/UIniFile.h"
#include "base/ULogger.h"
#include "base/UMyIniFile.h"
#include "db/UTableStruct.h"
#include "text/UFileReader.h"

namespace {
const QString KeySourceFile = QStringLiteral("SourceFile");
const QString KeyDataFile = QStringLiteral("DataFile");
const QString KeySourceUrl = QStringLiteral("SourceUrl");
}  // namespace

void TFileSourceOptions::SaveToIni(const QString& fileName, const QString& section) {
    TSourceOptions::SaveToIni(fileName, section);
    // The base class writes its keys first; these file keys are then added to the same section.
    TIniFile ini(fileName);
    // A folder's source file is the item being read (the folder choice sets it), no setting
    // of the session: a session saved after a run would otherwise differ by it.
    ini.WriteString(section, KeySourceFile,
                    SetType == QLatin1String("SetTypeNTo1") ? QString() : SourceFile);
    ini.WriteString(section, KeySourceUrl, SourceUrl);
}

void TFileSourceOptions::LoadFromIni(const QString& fileName, const QString& section) {
    TSourceOptions::LoadFromIni(fileName, section);
    TMyIniFile ini(fileName);
    SourceFile = ini.ReadString(section, KeySourceFile, QString());
    // DataFile is an older key, read only when SourceFile is absent or empty.
    if (SourceFile.isEmpty()) SourceFile = ini.ReadString(section, KeyDataFile, QString());
    SourceUrl = ini.ReadString(section, KeySourceUrl, QString());
    // In command-line mode a URL source is always fetched again, even when the file exists;
    // otherwise an existing local copy is used as it is.
    if (!SourceUrl.isEmpty() && (Globals().CommandLineMode || !QFileInfo::exists(SourceFile)))
        DownloadSourceFile();
}

TFileSourceOptions::TDownloadFunction& TFileSourceOptions::DownloadHook() {
    // A function-local static is created on first use and shared by every instance; assigning
    // through the returned reference installs the downloader.
    static TDownloadFunction hook;
    return hook;
}

void TFileSourceOptions::DownloadSourceFile() {
    TLogger* log = CmdLineLog();
    log->Info(QStringLiteral("Start download"));
    log->Info(QStringLiteral("From ") + SourceUrl);
    log->Info(QStringLiteral("To ") + SourceFile);
    // Any std::exception from the hook, including the one for a missing hook, is rethrown with the
    // "Download exception: " prefix, so "End download" is logged only after success.
    try {
        const TDownloadFunction& download = DownloadHook();
        if (!download) throw Exception(QStringLiteral("no file downloader is installed."));
        download(SourceUrl, SourceFile);
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Download exception: ") + ExceptionMessage(e));
    }
    log->Info(QStringLiteral("End download"));
}

bool TFileSourceOptions::SameAs(const TDataConvertModel* other) const {
    auto* o = dynamic_cast<const TFileSourceOptions*>(other);
    if (!o) return false;
    // The file of a folder's source is the item being read (the last one after a run), not
    // a setting of the session: the folder choice is compared in its place.
    if (SetType != QLatin1String("SetType1To1") && SetType != QLatin1String("SetTypeNTo1")) {
        // A URL source compares only URLs; a local one compares GetFileName, which a subclass may
        // override.
        if (!SourceUrl.isEmpty()) {
            if (SourceUrl != o->SourceUrl) return false;
        } else if (GetFileName() != o->GetFileName()) {
            return false;
        }
    }
    return TSourceOptions::SameAs(other);
}

void TFileSourceOptions::ConfigDataReader() {
    // A reader that is not a TFileReader gets neither flag.
    if (auto* fileReader = dynamic_cast<TFileReader*>(Reader())) {
        fileReader->ShowFileNameColumn = ShowFileNameColumn;
        fileReader->FileNameWithoutExt = FileNameWithoutExt;
    }
}

int TFileSourceOptions::OwnColumnIndex(const QString& name) const {
    // Example: with the flag on and OriginNames A, B, FileName, the name "FileName" gives 2. Any
    // other name, the flag off, or FileName not last gives -1.
    if (!ShowFileNameColumn || name != QLatin1String("FileName") || OriginNames.isEmpty() ||
        OriginNames.last() != QLatin1String("FileName"))
        return -1;
    return int(OriginNames.size()) - 1;
}

void TFileSourceOptions::RebuildFromSample() {
    SelectAllColumns();
    TTableStruct* table = SourceTable();
    // The table is cleared so nothing from an earlier sample remains before the names from
    // OriginNames and the new sample rows are taken in.
    table->Clear();
    table->TableName = SourceTableName;
    table->TableFieldNames = OriginNames;
    table->SetWriteFieldNames(OriginNames);
    table->ReadSourceSampleForFieldTypes(SampleRows);
}

QString TFileSourceOptions::GetDataLocation() const {
    // A URL source reports its URL, not the path it was downloaded to.
    return SourceUrl.isEmpty() ? SourceFile : SourceUrl;
}

QString TFileSourceOptions::GetItemName() const {
    return QFileInfo(GetFileName()).fileName();
}

void TFileSourceOptions::SetFileName(const QString& path) {
    SourceFile = path;
    // Example: /d/data.tar.gz gives SourceName and SourceTableName "data.tar", because
    // completeBaseName drops only the last suffix.
    SourceName = QFileInfo(path).completeBaseName();
    SourceTableName = SourceName;
}

void TFileSourceOptions::SetParam(const QString& name, const QString& value) {
    // The name is matched ignoring case; any other name is ignored.
    if (name.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0) SourceUrl = value;
}

QString TFileSourceOptions::GetParam(const QString& name) const {
    if (name.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0) return SourceUrl;
    // "datafile" reads SourceFile, though SetParam has no matching setter for it.
    if (name.compare(QLatin1String("datafile"), Qt::CaseInsensitive) == 0) return SourceFile;
    return QString();
}
