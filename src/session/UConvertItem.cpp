/*
 * Sets up one source-to-destination item for the engine: Prepare must run first, then
 * DoAfterDataReaderOpen once the reader is open, since the latter uses the reader and writer that
 * Prepare chose. Prepare checks that all five option pointers are set, prepares the source, takes
 * its reader, prepares or reuses the destination's writer, wraps the reader in a row window when a
 * part is selected, and hands the writer the source structure and samples. FWriterReady lasts
 * across Prepare calls, so items of a shared destination reuse one writer.
 */
#include "session/UConvertItem.h"

#include "base/UDataReader.h"
#include "base/UDataWriter.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "session/UConvertMiscOptions.h"
#include "session/UConvertRowsSelectOptions.h"
#include "session/UConvertTypeOptions.h"
#include "session/UDestOptions.h"
#include "session/USourceOptions.h"
#include "text/UBadFileCreator.h"
#include "text/UPartRowDataReader.h"

TConvertItem::TConvertItem() : FBadFileCreator(std::make_unique<TBadFileCreator>()) {}
TConvertItem::~TConvertItem() = default;

// False while no destination options are set.
bool TConvertItem::NeedConvertData() const {
    return DestOptions && DestOptions->NeedConvertData();
}

// 0 while no misc options are set.
int TConvertItem::GetMaxErrorCount() const {
    return MiscOptions ? MiscOptions->ErrorsToAllow : 0;
}

void TConvertItem::Prepare() {
    if (!SourceOptions || !DestOptions || !ConvertTypeOptions || !RowsSelectOptions || !MiscOptions)
        throw Exception(QStringLiteral("TConvertItem.Prepare: the item's options are not set."));
    TLogger* log = GlobalLog();

    // 1. Source: field names, samples, the column choice.
    log->Debug(QStringLiteral("SourceOptions.PrepareConvert"));
    CmdLineLog()->Debug(QStringLiteral("SourceOptions.PrepareConvert"));
    SourceOptions->PrepareConvert();

    // 2. The reader, or a column-selecting wrapper over it.
    log->Debug(QStringLiteral("SourceOptions.DataReader"));
    // The previous item's row window is freed here; FDataReader is reassigned on the next line, so
    // it never keeps pointing into it.
    FRowRangeReader.reset();
    FDataReader = SourceOptions->GetDataReader();

    // 3. Destination: one writer per destination, shared by all items of a shared one.
    // When the first items of a shared destination failed before their writer was
    // ready, the next item prepares it.
    if (!DestOptions->IsShared || DestOptions->IsFirstItem) FWriterReady = false;
    // The writer is prepared afresh for an unshared destination, for the first item of a shared
    // one, or when no earlier item got a writer; FWriterReady is set only for a non-null writer.
    if (!FWriterReady) {
        log->Debug(QStringLiteral("DestOptions.PrepareConvert"));
        DestOptions->PrepareConvert();
        DestOptions->PrepareDataWriter();
        log->Debug(QStringLiteral("DestOptions.DataWriter"));
        FDataWriter = DestOptions->GetDataWriter();
        FWriterReady = FDataWriter != nullptr;
    } else if (DestOptions->NeedRefreshAfterNTo1First()) {
        log->Debug(QStringLiteral("SourceOptions.SelectAllColumns"));
        SourceOptions->SelectAllColumns();
        log->Debug(QStringLiteral("DestOptions.RefreshAfterNTo1First"));
        DestOptions->RefreshAfterNTo1First(SourceOptions->SelectedNames);
        FDataWriter = DestOptions->GetDataWriter();
    }
    // FWriterReady is false here, so the next item of a shared destination tries the preparation
    // again.
    if (!FDataWriter)
        throw Exception(
            QStringLiteral("TConvertItem.Prepare: the destination has no data writer."));

    // 4. The row window.
    log->Debug(QStringLiteral("ConfigDataReaderWithConvertRowsSelectOptions"));
    ConfigDataReaderWithConvertRowsSelectOptions();

    // 5. The writer learns the source structure.
    if (FDataWriter->NeedInitBySourceTableStruct()) {
        log->Debug(QStringLiteral("FDataWriter.InitBySourceTableStruct"));
        FDataWriter->InitBySourceTableStruct(SourceOptions->SourceTable());
    }

    // 6. ... and the sample rows.
    if (IsMultiItem || ConvertTypeOptions->DestType == QLatin1String("Table")) {
        if (FDataWriter->NeedReadSourceSample()) {
            log->Debug(QStringLiteral("FDataWriter.ReadSourceSample"));
            FDataWriter->ReadSourceSample(SourceOptions->SampleRows);
        }
    }

    // 7. What was prepared.
    if (log->IsEnabled(llDebug)) {
        log->Debug(SourceOptions->GetDescription());
        log->Debug(DestOptions->GetDescription());
        log->Debug(FDataReader->GetDescription());
        log->Debug(FDataWriter->GetDescription());
    }
}

void TConvertItem::ConfigDataReaderWithConvertRowsSelectOptions() {
    // Without a part the reader stays the source's own.
    if (!RowsSelectOptions->IsPart()) return;
    const qint64 skipRows = RowsSelectOptions->SkipRows;
    // A part of no rows would import nothing and report success.
    if (RowsSelectOptions->LoadRows < 1)
        throw Exception(QStringLiteral("Error: Rows to convert (") +
                        QString::number(RowsSelectOptions->LoadRows) +
                        QStringLiteral(") must be at least 1"));
    // A count of 0 or less skips this check; with 100 rows, SkipRows 100 throws and SkipRows 99
    // passes.
    const qint64 total = FDataReader->GetRecordCount();
    if (total > 0 && total <= skipRows)
        throw Exception(QStringLiteral("Error: Skip rows (") + QString::number(skipRows) +
                        QStringLiteral(") >= Total rows (") + QString::number(total) + u')');
    // The wrapper gets LoadRows and skipRows + 1, so SkipRows 0 passes 1.
    FRowRangeReader = std::make_unique<TPartRowDataReader>(FDataReader, RowsSelectOptions->LoadRows,
                                                           skipRows + 1);
    // FDataReader now points into FRowRangeReader and stays valid until the next Prepare frees it.
    FDataReader = FRowRangeReader.get();
}

void TConvertItem::DoAfterDataReaderOpen() {
    // 1. The bad file takes its name, header and fields from the reader.
    FBadFileCreator->Init(FDataReader);
    // 2. Every read column needs a destination field.
    const int readColumns = FDataReader->GetFieldCount();
    const int writeColumns = int(FDataWriter->GetFieldNames().size());
    // More destination fields than read columns pass; 5 read columns against 4 fields throw.
    if (writeColumns < readColumns)
        throw Exception(QStringLiteral("ReadColumnCount: %1 > WriteColumnCount: %2, "
                                       "SourceOptions.SelectedColumnCount: %3, "
                                       "SourceOptions.OriginColumnCount: %4. ")
                            .arg(readColumns)
                            .arg(writeColumns)
                            .arg(SourceOptions->GetSelectedCount())
                            .arg(SourceOptions->GetOriginCount()));
}
