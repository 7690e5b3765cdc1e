/*
 * Provides the shared behaviour of single-file readers. SetFileName checks the file and drops any
 * kept line count. LineCount counts lines on first request through the process-wide cache and
 * keeps the result. When ShowFileNameColumn is set, one column past ColumnNames returns the file's
 * name. LogFileInfo writes the file's details to the log at most once per file name.
 */
#include "text/UFileReader.h"

#include <QFileInfo>

#include "base/UDebugHelper.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "text/UFileLineCountCache.h"
#include "text/URunFiles.h"
#include "text/UTxtFileLineCounter.h"

namespace {
// Position of the extension's point in path (after the last folder separator), or -1.
qsizetype ExtensionPoint(const QString& path) {
    // lastIndexOf gives -1 when there is no separator, so slash is -1 for a bare name; a point
    // inside a folder name, as in "a.b/c", lies before the slash and gives -1.
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype point = path.lastIndexOf(u'.');
    return point > slash ? point : -1;
}
}  // namespace

void TFileReader::SetFileName(const QString& name) {
    const QFileInfo info(name);
    if (!info.exists()) throw Exception(QStringLiteral("Can not find file: ") + name);
    if (info.size() == 0) throw Exception(QStringLiteral("The file is empty: ") + name);
    FileName = name;
    // -1 makes the next LineCount count the new file instead of returning the old file's count.
    FLineCount = -1;
}

qint64 TFileReader::LineCount() {
    if (FLineCount < 0) {
        // A reader that does not count lines stores 0, not -1, so this branch runs only once.
        FLineCount = CountsLines() ? TFileLineCountCache::GetLineCount(FileName) : 0;
        if (CountsLines())
            GlobalLog()->Debug(FileName + QStringLiteral(": ") + QString::number(FLineCount) +
                               QStringLiteral(" lines"));
    }
    return FLineCount;
}

int TFileReader::GetFieldCount() {
    return int(ColumnNames.size()) + (ShowFileNameColumn ? 1 : 0);
}

QString TFileReader::GetFieldName(int index) {
    // The extra column's index equals the number of named columns: with three ColumnNames, index 3
    // is "FileName" and indexes 0 to 2 go to ColumnNames.
    if (ShowFileNameColumn && index == ColumnNames.size()) return QStringLiteral("FileName");
    return ColumnNames.at(index);
}

QString TFileReader::FileNameColumnValue() const {
    QString name = QFileInfo(FileName).fileName();
    if (FileNameWithoutExt) {
        const qsizetype point = ExtensionPoint(name);
        // Only the last extension is cut: "report.v2.csv" becomes "report.v2".
        if (point >= 0) name.truncate(point);
    }
    return name;
}

QString TFileReader::GetValue(int index) {
    if (ShowFileNameColumn && index == ColumnNames.size()) return FileNameColumnValue();
    return ColumnValueNoFileName(index);
}

QString TFileReader::GetBadFileName() {
    return BadFileNameOf(FileName);
}

QString TFileReader::BadFileNameOf(const QString& fileName) {
    return TRunFiles::BadFileOf(fileName);
}

void TFileReader::LogFileInfo() {
    // The mark set at the end keeps later readers of the same file from logging it again.
    if (TDebugHelper::IsLogged(FileName)) return;
    TLogger* log = GlobalLog();
    log->Debug(FileName);
    log->Debug(FileSizeText(FileName));
    // The line count is logged when it is first asked for (counting reads the whole file).
    if (LogsFilePreview()) log->Debug(FilePreviewText(FileName, LineCount()));
    TDebugHelper::MarkLogged(FileName);
}
