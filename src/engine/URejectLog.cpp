#include "engine/URejectLog.h"

#include <QDir>
#include <QFileInfo>

#include "base/UAppConfig.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "text/UTxtWriter.h"

namespace {
const QStringList Columns = {"source_file", "line",  "record",   "column_index", "field",
                             "value",       "stage", "sqlstate", "native_code",  "message"};
}  // namespace

TRejectLog::TRejectLog() = default;
TRejectLog::~TRejectLog() {
    Finish();
}

bool TRejectLog::Enabled() {
    return AppConfig().Value(QStringLiteral("DBImport"), QStringLiteral("RejectLog"),
                             QStringLiteral("1")) != QLatin1String("0");
}

QString TRejectLog::FileNameFor(const QString& badFileName) {
    const QFileInfo info(badFileName);
    QString base = info.completeBaseName();
    if (base.endsWith(QLatin1String("_bad"))) base.chop(4);
    return info.dir().filePath(base + QStringLiteral("_rejects.csv"));
}

void TRejectLog::Start(const QString& badFileName, const QString& sourceFile) {
    Finish();
    FFileName = badFileName.isEmpty() ? QString() : FileNameFor(badFileName);
    FSourceFile = sourceFile;
    FRowCount = 0;
    FFailed = false;
}

bool TRejectLog::Open() {
    if (FWriter) return true;
    if (FFailed || FFileName.isEmpty()) return false;
    try {
        auto writer = std::make_unique<TTxtWriter>();
        writer->SetEncoding(QStringLiteral("UTF-8"));
        writer->SetDelimiter(QStringLiteral(","));
        writer->SetQuoteChar(u'"');
        // One physical line per row, for line-oriented tools: a line break inside a value or
        // a message becomes a blank.
        writer->RemoveLineBreaks = true;
        writer->SetWriteHeader(true);
        writer->SetFieldNames(Columns);
        writer->SetSourceFieldNames(Columns);
        writer->FileName = FFileName;
        writer->BeforeWork();
        FWriter = std::move(writer);
        return true;
    } catch (const std::exception& e) {
        FFailed = true;
        GlobalLog()->Error(QStringLiteral("Cannot write the reject log \"") + FFileName +
                           QStringLiteral("\": ") + ExceptionMessage(e));
        return false;
    }
}

namespace {

QStringList ValuesOf(const QString& sourceFile, const TRowError& row) {
    return {sourceFile,
        row.LineNo > 0 ? QString::number(row.LineNo) : QString(),
        QString::number(row.RecordNo),
        row.ColumnIndex >= 0 ? QString::number(row.ColumnIndex) : QString(),
        row.FieldName,
        row.Value,
        TRowError::StageName(row.Stage),
        row.SqlState,
        row.SqlState.isEmpty() && row.NativeCode == 0 ? QString() : QString::number(row.NativeCode),
        row.Message};
}

QString CsvLine(const QStringList& values) {
    QString line;
    for (const QString& value : values) {
        if (!line.isEmpty()) line += u',';
        QString v = value;
        v.replace(QLatin1String("\r\n"), QLatin1String(" "))
            .replace(u'\r', u' ')
            .replace(u'\n', u' ')
            .replace(QLatin1String("\""), QLatin1String("\"\""));
        line += u'"' + v + u'"';
    }
    return line;
}

}  // namespace

QString TRejectLog::HeaderLine() {
    return CsvLine(Columns);
}

QString TRejectLog::LineOf(const QString& sourceFile, const TRowError& row) {
    return CsvLine(ValuesOf(sourceFile, row));
}

void TRejectLog::Add(const TRowError& row) {
    if (!Open()) return;
    const QStringList values = ValuesOf(FSourceFile, row);
    try {
        FWriter->NewRecord();
        for (int i = 0; i < int(values.size()); ++i) FWriter->SetValue(i, values.at(i));
        FWriter->Write();
        ++FRowCount;
    } catch (const std::exception& e) {
        FFailed = true;
        GlobalLog()->Error(QStringLiteral("Cannot write the reject log \"") + FFileName +
                           QStringLiteral("\": ") + ExceptionMessage(e));
        FWriter.reset();
    }
}

QString TRejectLog::Finish() {
    if (!FWriter) return QString();
    try {
        FWriter->AfterWork();
    } catch (const std::exception& e) {
        GlobalLog()->Error(QStringLiteral("Cannot write the reject log \"") + FFileName +
                           QStringLiteral("\": ") + ExceptionMessage(e));
    }
    FWriter.reset();
    return FRowCount > 0 ? FFileName : QString();
}
