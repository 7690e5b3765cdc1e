#include "engine/UGridDataConverter.h"

#include "base/UAppConfig.h"
#include "base/UDataReader.h"
#include "base/UDataWriter.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "base/UStrUtils.h"
#include "db/odbc/UDatabaseError.h"
#include "session/UConvertItem.h"
#include "session/UDestOptions.h"
#include "text/UBadFileCreator.h"

TGridDataConverter::TGridDataConverter() {
    Status()->OnRowRejected.Add([this](TConvertStatus* status) {
        // Beside the bad file, wherever it went.
        if (FBadFileCreator) FRejectLog.FollowBadFile(FBadFileCreator->FileName);
        FRejectLog.Add(status->LastRowError);
    });
}

TDestOptions* TGridDataConverter::Dest() const {
    return ConvertItem() ? ConvertItem()->DestOptions : nullptr;
}

void TGridDataConverter::Init() {
    TLogger* log = GlobalLog();
    TConvertItem* item = ConvertItem();
    if (!item) throw Exception(QStringLiteral("TGridDataConverter.Init: no convert item."));
    // Nothing of the previous item is used or finished again.
    FDataReader = nullptr;
    FBadFileCreator = nullptr;
    FBadFileStarted = false;
    FRemainSent = false;
    FLostBadRowsReported = false;
    FRejectLogStarted = false;

    log->Debug(QStringLiteral("TGridDataConverter.Init ConvertItem.Prepare"));
    item->Prepare();
    log->Debug(QStringLiteral("TGridDataConverter.Init DataReader"));
    FDataReader = item->GetDataReader();
    log->Debug(QStringLiteral("TGridDataConverter.Init DataWriter"));
    if (FDataWriter != item->GetDataWriter()) {
        // Another writer: whatever the old one began is not ours to end any more.
        FDataWriter = item->GetDataWriter();
        FWorkStarted = false;
    }
    log->Debug(QStringLiteral("TGridDataConverter.Init BadFileCreator"));
    FBadFileCreator = item->GetBadFileCreator();
    MaxErrorCount = item->GetMaxErrorCount();
    Status()->SourceDesc = FDataReader->GetSourceDesc();
    Status()->DestDesc = FDataWriter->GetDestDesc();
    log->Debug(QStringLiteral("TGridDataConverter.Init DataReader.Open"));
    FDataReader->Open();
    // What the reader noticed on the way (a header that spans lines) comes before an error
    // of the checks that follow, which it may explain.
    ReportReaderNotes();
    log->Debug(QStringLiteral("TGridDataConverter.Init ConvertItem.DoAfterDataReaderOpen"));
    item->DoAfterDataReaderOpen();
    // The reject log follows the bad file's name, which the reader gave it just now.
    const QString source = FDataReader->GetSourceFileName();
    FRejectLog.Start(FBadFileCreator->FileName,
                     source.isEmpty() ? FDataReader->GetSourceDesc() : source,
                     TRejectLog::Enabled());
    FRejectLogStarted = true;
    log->Debug(QStringLiteral("TGridDataConverter.Init BadFileCreator.StartCreate"));
    FBadFileCreator->StartCreate();
    FBadFileStarted = true;
    ColumnCount = FDataReader->GetFieldCount();
}

void TGridDataConverter::StartConvert() {
    TIterativeConverter::StartConvert();
    TLogger* log = GlobalLog();
    try {
        // 1. The writer's work begins once per destination (a shared one: with its
        // first item that gets this far).
        TDestOptions* dest = Dest();
        if (!dest->IsShared || dest->IsFirstItem || !FWorkStarted) {
            log->Debug(QStringLiteral("TGridDataConverter.StartConvert DataWriter.BeforeWork"));
            FWorkStarted = false;
            FDataWriter->BeforeWork();
            FWorkStarted = true;
        }
        // 2. To the first row.
        log->Debug(QStringLiteral("TGridDataConverter.StartConvert DataReader.GotoIndex"));
        if (!FDataReader->IsRecordCountUnknown() && FDataReader->GetRecordCount() > 0)
            FDataReader->GotoIndex(1);
        ReportReaderNotes();
        log->Debug(QStringLiteral("TGridDataConverter.StartConvert Done"));
    } catch (const std::exception& e) {
        ReportError(e);
        throw;
    }
}

void TGridDataConverter::ConvertRemain() {
    FRemainSent = true;
    // The last group goes, and a writer in transactions commits the item's rows: a later
    // failure then never takes rows of this item with it.
    const bool batch = FDataWriter->IsBatchMode();
    try {
        FDataWriter->FlushBatch();
    } catch (const EConnectionLost& e) {
        // The writer stopped: its rows that did not commit are rejected, and the item ends.
        WriteError(e);
        if (batch) DoAfterConvertSome(true);
        throw;
    } catch (const std::exception& e) {
        if (batch) {
            WriteError(e);
        } else if (TakeLostRows(e) == 0) {
            ReportError(e);
            throw Exception(ExceptionMessage(e));
        }
    }
    // The count also reflects a group that failed in the flush.
    if (batch) DoAfterConvertSome(true);
}

qint64 TGridDataConverter::TakeLostRows(const std::exception& error) {
    QString rows;
    std::vector<TRowPosition> positions;
    const qint64 count = FDataWriter->TakeLostRows(rows, &positions);
    if (count <= 0) return 0;
    // 1. Rejected rows like any other: in the bad file, counted as errors, not as written.
    Status()->ErrorCount += count;
    Status()->ConvertedRows = qMax<qint64>(0, Status()->ConvertedRows - count);
    if (!rows.isEmpty()) FBadFileCreator->AppendText(rows, count);
    // 2. The run says so, with the database's message (the last line of the error, after
    //    the statement it may begin with).
    const QString reason = ExceptionReason(error);
    const QString message = QString::number(count) +
                            QStringLiteral(
                                " rows written since the last commit are not in the table: their "
                                "transaction did not commit (") +
                            reason + QStringLiteral("). They go to the bad file.");
    // 3. Each of them in the reject log, where it is in the source when the writer kept it.
    TRowError lost;
    lost.Stage = TRowErrorStage::Write;
    lost.Message = QStringLiteral("The transaction did not commit (") + reason + u')';
    if (const auto* database = dynamic_cast<const EDatabaseError*>(&error)) {
        lost.SqlState = database->SqlState();
        lost.NativeCode = database->NativeCode();
    }
    for (qint64 i = 0; i < count; ++i) {
        TRowError row = lost;
        if (size_t(i) < positions.size()) {
            row.RecordNo = positions[size_t(i)].RecordNo;
            row.LineNo = positions[size_t(i)].LineNo;
        }
        Status()->LastRowError = std::move(row);
        Status()->FireRowRejected();
    }
    Status()->ErrorText = message;
    Status()->UserErrorText = message;
    Status()->FireError();
    GlobalLog()->Error(message);
    return count;
}

void TGridDataConverter::RunAfterWork() {
    GlobalLog()->Debug(QStringLiteral("TGridDataConverter.EndConvert DataWriter.AfterWork"));
    FWorkStarted = false;
    FDataWriter->AfterWork();
}

void TGridDataConverter::EndConvert() {
    try {
        // 1. The writer's work ends with the last item of its destination.
        TDestOptions* dest = Dest();
        if (!dest->IsShared || dest->IsLastItem) RunAfterWork();
        GlobalLog()->Debug(QStringLiteral("TGridDataConverter.EndConvert Done"));
    } catch (const std::exception& e) {
        // The end of the writer's work (the last commit) failed: the rows that did not
        // commit are rejected like any other; where the writer cannot say which they are,
        // the item fails rather than ending as converted.
        if (TakeLostRows(e) == 0) {
            ReportError(e);
            throw;
        }
    }
    // 3. Rejected rows are waiting in the bad file: all of them, or the item fails.
    ReportReaderNotes();
    FinishBadFile();
    if (ReportLostBadRows())
        throw Exception(QStringLiteral("The bad file ") + FBadFileCreator->FileName +
                        QStringLiteral(" could not keep ") +
                        QString::number(FBadFileCreator->LostRowCount) +
                        QStringLiteral(" rejected rows."));
    if (FBadFileCreator->HasRows)
        ReportError(Exception(QStringLiteral("Please see the Bad File: ") +
                              FBadFileCreator->FileName + QStringLiteral(".")));
    FinishRejectLog();
    // 4. Total and end of the item.
    TIterativeConverter::EndConvert();
}

QString TGridDataConverter::RejectLogFile() const {
    return FRejectLog.RowCount() > 0 ? FRejectLog.FileName() : QString();
}

void TGridDataConverter::FinishOpenWork() {
    if (!FWorkStarted || !FDataWriter) return;
    try {
        RunAfterWork();
    } catch (const std::exception& e) {
        ReportError(e);
        throw;
    }
}

void TGridDataConverter::FinishBadFile() {
    // The bad file of an item that never started its loop is left alone.
    if (!FBadFileStarted) return;
    FBadFileStarted = false;
    FBadFileCreator->Finish();
}

void TGridDataConverter::FinishRejectLog() {
    // The reject log of an item that never started its loop is left alone.
    if (!FRejectLogStarted) return;
    FRejectLogStarted = false;
    const QString rejects = FRejectLog.Finish();
    if (!rejects.isEmpty()) {
        Status()->Message = QStringLiteral("Rejected rows, one line each: ") + rejects;
        GlobalLog()->Info(Status()->Message);
        Status()->FireMessage();
    } else if (FRejectLog.LostRowCount() > 0) {
        // Reported as the bad file's are; the rows themselves are in the bad file, so the
        // item does not fail for it.
        ReportError(Exception(QStringLiteral("The reject log ") + FRejectLog.FileName() +
                              QStringLiteral(" could not keep ") +
                              QString::number(FRejectLog.LostRowCount()) +
                              QStringLiteral(" of its lines: ") + FRejectLog.LostRowsError()));
    }
}

bool TGridDataConverter::ReportLostBadRows() {
    if (!FBadFileCreator || FBadFileCreator->LostRowCount == 0) return false;
    if (!FLostBadRowsReported) {
        FLostBadRowsReported = true;
        ReportError(Exception(QStringLiteral("The bad file ") + FBadFileCreator->FileName +
                              QStringLiteral(" could not keep ") +
                              QString::number(FBadFileCreator->LostRowCount) +
                              QStringLiteral(" rejected rows: ") + FBadFileCreator->LostRowsError));
    }
    return true;
}

void TGridDataConverter::Finish() {
    // An item whose loop ended in an error (the source could not be read on): the rows the
    // writer still holds go now, while the bad file is open for the ones refused, so that
    // every row read ends in the table or in the bad file.
    if (FWorkStarted && FBadFileStarted && !FRemainSent && FDataWriter) {
        try {
            ConvertRemain();
        } catch (const std::exception& e) {
            GlobalLog()->Error(QStringLiteral("The rows waiting to be written could not go: ") +
                               ExceptionMessage(e));
        }
    }
    FinishBadFile();
    // An item that failed on the way still says which rejected rows were not kept.
    ReportLostBadRows();
    FinishRejectLog();
    if (FDataReader) FDataReader->Close();
}

bool TGridDataConverter::SkipConvert() {
    return FDataReader->GetRecordCount() == 0 && AppConfig().NotCreateEmptyExportFile;
}

bool TGridDataConverter::HasNext() {
    return FDataReader->HasNext();
}

void TGridDataConverter::Next() {
    try {
        FDataReader->Next();
    } catch (const ESourceReadError& e) {
        StopReading(e);
    } catch (const std::exception& e) {
        ReadError(e);
    }
    ReportReaderNotes();
}

// The source cannot be read on (a read failed, the file changed while it was read): the
// rows read before go to the writer as at the end of the loop, and the item fails with the
// reader's words and the count of those rows. Nothing is rejected for it: it is no row.
void TGridDataConverter::StopReading(const ESourceReadError& error) {
    ReportReaderNotes();
    QString writeError;
    try {
        ConvertRemain();
    } catch (const std::exception& e) {
        writeError = ExceptionMessage(e);
    }
    DoAfterConvertSome(false);
    const TConvertStatus* status = Status();
    QString message = ExceptionMessage(error) + u' ' + QString::number(GetRecNo()) +
                      QStringLiteral(" rows were read: ") + QString::number(status->ConvertedRows) +
                      QStringLiteral(" written, ") + QString::number(status->ErrorCount) +
                      QStringLiteral(" rejected.");
    if (!writeError.isEmpty())
        message += QStringLiteral(" Writing the last of them failed: ") + writeError;
    throw ESourceReadError(message);
}

void TGridDataConverter::ReportReaderNotes() {
    for (QString note = FDataReader->TakeNote(); !note.isEmpty(); note = FDataReader->TakeNote()) {
        Status()->Message = note;
        Status()->FireMessage();
    }
}

void TGridDataConverter::ConvertOneRecord() {
    // 1. A record the reader could not read as it stands is rejected as read; otherwise a
    //    new row.
    const QString readError = FDataReader->GetRecordError();
    if (!readError.isEmpty()) {
        ++Status()->ErrorCount;
        FBadFileCreator->WriteCurrentRow();
        TRowError row;
        row.Stage = TRowErrorStage::Read;
        RecordError(QStringLiteral("Read Data Error, at: ") + FDataReader->GetPositionDesc(),
                    Exception(readError), row);
        return;
    }
    FDataWriter->NewRecord();
    // 2. Each field, as text: a view into the reader's buffers for writers that take one.
    const bool views = FDataWriter->TakesValueViews();
    for (int i = 0; i < ColumnCount; ++i) {
        QString value;
        QStringView view;
        try {
            if (views)
                view = FDataReader->FilteredValueView(i, FValueHolder);
            else
                value = FDataReader->GetFilteredValue(i);
        } catch (const std::exception& e) {
            GlobalLog()->Debug(
                QStringLiteral("TGridDataConverter.ConvertOneRecord DataReader.FilteredValue(") +
                QString::number(i) + u')');
            // The row read is refused: it goes to the bad file as any refused row.
            FBadFileCreator->WriteCurrentRow();
            ReadError(e);
            return;
        }
        try {
            if (views)
                FDataWriter->SetValueView(i, view);
            else
                FDataWriter->SetValue(i, value);
        } catch (const std::exception& e) {
            GlobalLog()->Debug(
                QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.SetValue(") +
                QString::number(i) + u')');
            SetValueError(e, i, views ? view.toString() : value);
            return;
        }
    }
    // 3. The row, with its position for a group that the database may refuse later.
    try {
        FDataWriter->RecordNo = FDataReader->GetRecNo();
        FDataWriter->LineNo = FDataReader->GetLineNo();
        FDataWriter->Write();
    } catch (const EConnectionLost& e) {
        // The writer cannot go on (its connection is gone): this row and the ones that did
        // not commit are rejected, and the item ends here; the rows after it are not read.
        WriteError(e);
        DoAfterConvertSome(false);
        FRemainSent = true;
        throw;
    } catch (const std::exception& e) {
        const qint64 errors = Status()->ErrorCount;
        if (errors < 20)
            GlobalLog()->Debug(
                QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write ") +
                FDataReader->GetPositionDesc() + QStringLiteral(": ") + ExceptionMessage(e));
        else if (errors == 20)
            GlobalLog()->Debug(QStringLiteral(
                "TGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20"));
        WriteError(e);
    }
}

bool TGridDataConverter::IsTotalUnknown() {
    return FDataReader->IsRecordCountUnknown();
}

void TGridDataConverter::CalcTotalRows() {
    Status()->TotalRows = FDataReader->GetRecordCount();
    GlobalLog()->Debug(QStringLiteral("CalcTotalRows: ") + QString::number(Status()->TotalRows));
}

qint64 TGridDataConverter::GetRecNo() {
    return FDataReader->GetRecNo();
}

qint64 TGridDataConverter::GetLineNo() {
    return FDataReader->GetLineNo();
}

void TGridDataConverter::ReadError(const std::exception& error) {
    ++Status()->ErrorCount;
    TRowError row;
    row.Stage = TRowErrorStage::Read;
    RecordError(QStringLiteral("Read Data Error, at: ") + FDataReader->GetPositionDesc(), error,
                row);
}

void TGridDataConverter::SetValueError(const std::exception& error, int index,
                                       const QString& value) {
    ++Status()->ErrorCount;
    const QString message = QStringLiteral("Set Value Error, at ") +
                            FDataReader->GetPositionDesc() + QStringLiteral(", Col: ") +
                            QString::number(index) + QStringLiteral(" [") +
                            FDataReader->GetFieldName(index) + QStringLiteral("]") +
                            QStringLiteral(", Value: ") + value;
    FBadFileCreator->WriteCurrentRow();
    TRowError row;
    row.Stage = TRowErrorStage::Convert;
    row.ColumnIndex = index;
    row.FieldName = FDataReader->GetFieldName(index);
    row.Value = value;
    RecordError(message, error, row);
}

void TGridDataConverter::WriteError(const std::exception& error) {
    // Rows written before this one that did not commit with it go first.
    TakeLostRows(error);
    QString message;
    if (FDataWriter->IsBatchMode()) {
        // The group's rows that still fail one by one.
        Status()->ErrorCount += FDataWriter->GetBatchRowCount();
        message = FDataWriter->GetBatchErrorText();
        const QString rows = FDataWriter->GetBatchRowsText();
        if (!rows.isEmpty()) FBadFileCreator->AppendText(rows, FDataWriter->GetBatchRowCount());
        // Each refused row of the group, as data.
        std::vector<TRowError> refused = FDataWriter->TakeBatchRowErrors();
        for (TRowError& row : refused) {
            if (row.ColumnIndex >= 0 && row.ColumnIndex < ColumnCount)
                row.FieldName = FDataReader->GetFieldName(row.ColumnIndex);
            Status()->LastRowError = std::move(row);
            Status()->FireRowRejected();
        }
        if (!refused.empty()) {
            RecordError(message, error, Status()->LastRowError, true);
            return;
        }
        // A writer that stopped named its rows as lost rows already.
        if (dynamic_cast<const EConnectionLost*>(&error)) {
            RecordError(message.isEmpty() ? ExceptionMessage(error) : message, error, TRowError(),
                        true);
            return;
        }
    } else {
        ++Status()->ErrorCount;
        message = QStringLiteral("Write Data Error, at: ") + FDataReader->GetPositionDesc() + CRLF;
        QStringList values;
        for (int i = 0; i < ColumnCount; ++i) {
            const QString v = TrimText(FDataReader->GetValue(i));
            message += QStringLiteral("Col: ") + QString::number(i) + QStringLiteral("  Value: ") +
                       v + QStringLiteral("  Length: ") + QString::number(v.size()) + CRLF;
            values << FDataReader->GetFilteredValue(i);
        }
        FBadFileCreator->WriteCurrentRow();
        TRowError row;
        row.Stage = TRowErrorStage::Write;
        // The column the refusal is about, and its value as read.
        row.ColumnIndex = FDataWriter->RefusedColumn(ExceptionMessage(error), values);
        if (row.ColumnIndex >= 0 && row.ColumnIndex < ColumnCount) {
            row.FieldName = FDataReader->GetFieldName(row.ColumnIndex);
            row.Value = values.at(row.ColumnIndex);
        } else {
            row.ColumnIndex = -1;
        }
        RecordError(message, error, row);
        return;
    }
    TRowError row;
    row.Stage = TRowErrorStage::Write;
    RecordError(message, error, row);
}
