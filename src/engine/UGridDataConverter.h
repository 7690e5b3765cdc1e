#pragma once

#include "engine/UIterativeConverter.h"
#include "engine/URejectLog.h"

class ESourceReadError;
class TBadFileCreator;
class TDataReader;
class TDataWriter;
class TDestOptions;

// The iterative converter of a data reader into a data writer: each field of a row is
// read as text and handed to the writer; rejected rows go to the bad file, and as data to
// the reject log beside it.
class TGridDataConverter : public TIterativeConverter {
public:
    TGridDataConverter();

    int ColumnCount = 0;

    TDataReader* DataReader() const { return FDataReader; }
    TDataWriter* DataWriter() const { return FDataWriter; }
    TBadFileCreator* BadFileCreator() const { return FBadFileCreator; }
    // The reject log of the last item, empty when it wrote none.
    QString RejectLogFile() const;

    void Init() override;
    void StartConvert() override;
    void ConvertRemain() override;
    void EndConvert() override;
    void Finish() override;
    bool SkipConvert() override;
    bool HasNext() override;
    void Next() override;
    void ConvertOneRecord() override;
    bool IsTotalUnknown() override;
    void CalcTotalRows() override;
    qint64 GetRecNo() override;
    qint64 GetLineNo() override;

    void ReadError(const std::exception& error);
    void SetValueError(const std::exception& error, int index, const QString& value);
    void WriteError(const std::exception& error);

    // The writer of a shared destination whose work began (BeforeWork) but was not
    // ended because the run stopped or its last item failed: ends it (AfterWork), so
    // that nothing written stays uncommitted. An error there is reported on the status
    // and raised again.
    void FinishOpenWork();
    bool HasOpenWork() const { return FWorkStarted; }

private:
    TDestOptions* Dest() const;
    void RunAfterWork();
    [[noreturn]] void StopReading(const ESourceReadError& error);
    // The reader's notes on how it read the source, as status messages.
    void ReportReaderNotes();
    // Rows the writer took as written but did not keep (their transaction did not commit):
    // rejected into the bad file, counted as errors and not as converted, and reported with
    // their count. Answers their count.
    qint64 TakeLostRows(const std::exception& error);
    // Closes the bad file of the item (once).
    void FinishBadFile();
    // Rows the bad file could not keep: an error naming the file and how many, reported
    // once per item; answers whether there were any.
    bool ReportLostBadRows();
    // Closes the reject log of the item (once) and says where its lines are, or how many of
    // them it could not keep.
    void FinishRejectLog();

    TDataReader* FDataReader = nullptr;
    TDataWriter* FDataWriter = nullptr;
    TBadFileCreator* FBadFileCreator = nullptr;
    bool FBadFileStarted = false;
    // The loop's last group went to the writer (ConvertRemain ran for this item).
    bool FRemainSent = false;
    TRejectLog FRejectLog;
    bool FLostBadRowsReported = false;
    // The reject log of the current item was started and not yet finished.
    bool FRejectLogStarted = false;
    // BeforeWork of the current writer ran and AfterWork did not yet.
    bool FWorkStarted = false;
    // What a reader without buffers of its own puts a value into for the row loop.
    QString FValueHolder;
};
