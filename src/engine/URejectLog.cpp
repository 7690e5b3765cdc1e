#include "engine/URejectLog.h"

#include <QFile>

#include "base/UAppConfig.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "text/URunFiles.h"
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
    return TRunFiles::RejectLogOf(badFileName);
}

void TRejectLog::Start(const QString& badFileName, const QString& sourceFile, bool enabled) {
    Finish();
    FFileName = badFileName.isEmpty() ? QString() : FileNameFor(badFileName);
    FStaleFileName = FFileName;
    FSourceFile = sourceFile;
    FEnabled = enabled && !FFileName.isEmpty();
    FRowCount = 0;
    FLostRowCount = 0;
    FLostRowsError.clear();
    FFailed = false;
}

void TRejectLog::FollowBadFile(const QString& badFileName) {
    if (FWriter || FFailed || badFileName.isEmpty()) return;
    FFileName = FileNameFor(badFileName);
}

void TRejectLog::Lost(const QString& error) {
    if (FLostRowCount == 0) FLostRowsError = error;
    ++FLostRowCount;
}

bool TRejectLog::Open() {
    if (FWriter) return true;
    if (FFailed) return false;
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
        // Beside the bad file, or where a bad file would go when that folder cannot be
        // written.
        FFileName = TRunFiles::WritablePlaceFor(FFileName);
        writer->FileName = FFileName;
        writer->BeforeWork();
        writer->Flush();
        FWriter = std::move(writer);
        return true;
    } catch (const std::exception& e) {
        FFailed = true;
        FLostRowsError = ExceptionMessage(e);
        GlobalLog()->Debug(QStringLiteral("Cannot write the reject log \"") + FFileName +
                           QStringLiteral("\": ") + FLostRowsError);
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
    if (!FEnabled) return;
    if (!Open()) {
        Lost(FLostRowsError);
        return;
    }
    const QStringList values = ValuesOf(FSourceFile, row);
    try {
        FWriter->NewRecord();
        for (int i = 0; i < int(values.size()); ++i) FWriter->SetValue(i, values.at(i));
        FWriter->Write();
        // The line goes to disk now: a line that cannot be kept is known as it is handed.
        FWriter->Flush();
        ++FRowCount;
    } catch (const std::exception& e) {
        // The lines after it would follow a gap: none is written any more.
        FFailed = true;
        Lost(ExceptionMessage(e));
        GlobalLog()->Debug(QStringLiteral("Cannot write the reject log \"") + FFileName +
                           QStringLiteral("\": ") + ExceptionMessage(e));
        try {
            FWriter->CloseFile();
        } catch (const std::exception&) {
            // Already counted.
        }
        FWriter.reset();
    }
}

QString TRejectLog::Finish() {
    if (FWriter) {
        try {
            FWriter->AfterWork();
        } catch (const std::exception& e) {
            // Every line was flushed as it was written: nothing is lost by a failing close.
            GlobalLog()->Debug(QStringLiteral("Close reject log error: ") + ExceptionMessage(e));
        }
        FWriter.reset();
    }
    // A run without rejected rows leaves no reject log of an earlier run behind.
    if (FRowCount == 0 && FLostRowCount == 0 && !FStaleFileName.isEmpty())
        QFile::remove(FStaleFileName);
    FStaleFileName.clear();
    return FRowCount > 0 && FLostRowCount == 0 ? FFileName : QString();
}
