/*
 * Turns a file-name pattern into the output file name by replacing date and time macros, creates
 * the file's folder, and copies the table name, field names and field types from a source table
 * structure.
 */
#include "text/UFileWriter.h"

#include <QDir>
#include <QFileInfo>

#include "base/UException.h"
#include "db/UTableStruct.h"

QString TFileWriter::ReplaceDateMacros(const QString& pattern, const QDateTime& now) {
    // A pattern without '#' holds no macro and is returned unchanged.
    if (!pattern.contains(u'#')) return pattern;
    const QDate date = now.date();
    const QTime time = now.time();
    // Pads to two digits, so month 3 becomes "03".
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString name = pattern;
    name.replace(QStringLiteral("#yyyy#"),
                 QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')),
                 Qt::CaseInsensitive);
    // Matching ignores case, so "#MM#" is replaced too; "#mm#" is the month and "#mi#" the minute.
    name.replace(QStringLiteral("#mm#"), two(date.month()), Qt::CaseInsensitive);
    name.replace(QStringLiteral("#dd#"), two(date.day()), Qt::CaseInsensitive);
    name.replace(QStringLiteral("#hh#"), two(time.hour()), Qt::CaseInsensitive);
    name.replace(QStringLiteral("#mi#"), two(time.minute()), Qt::CaseInsensitive);
    name.replace(QStringLiteral("#ss#"), two(time.second()), Qt::CaseInsensitive);
    return name;
}

void TFileWriter::SetFileName(const QString& name) {
    FileNamePattern = name;
    // The pattern is kept and the time is taken once here: "#mm#_#dd#" with month 3 and day 7
    // gives "03_07".
    FileName = ReplaceDateMacros(name, QDateTime::currentDateTime());
}

void TFileWriter::ForceFileFolder() {
    const QString folder = QFileInfo(FileName).absolutePath();
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) throw Exception(QStringLiteral("Cannot create \"") + folder + u'"');
}

void TFileWriter::InitBySourceTableStruct(TTableStruct* sourceTable) {
    if (!sourceTable) return;
    // The write field names are used when the list is non-empty; otherwise the table's own field
    // names are used.
    const QStringList names = sourceTable->WriteFieldNames.isEmpty() ? sourceTable->TableFieldNames
                                                                     : sourceTable->WriteFieldNames;
    TableName = sourceTable->TableName;
    // Field names already set on the writer are kept, but SourceFieldNames always takes the
    // source's names.
    if (FieldNames.isEmpty()) FieldNames = names;
    SourceFieldNames = names;
    FieldTypes = sourceTable->FieldTypes;
}
