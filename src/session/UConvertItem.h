#pragma once

#include <memory>

#include "base/UObject.h"

class TBadFileCreator;
class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TConvertTypeOptions;
class TDataReader;
class TDataWriter;
class TDestOptions;
class TSourceOptions;

// The engine's view of one source-to-destination pair of a session: the options of the
// current item (set by the session before each item, not owned), the reader and writer
// they give, and the bad file of the item.
class TConvertItem : public TObject {
public:
    TConvertItem();
    ~TConvertItem() override;

    TConvertTypeOptions* ConvertTypeOptions = nullptr;
    TSourceOptions* SourceOptions = nullptr;
    TDestOptions* DestOptions = nullptr;
    TConvertRowsSelectOptions* RowsSelectOptions = nullptr;
    TConvertMiscOptions* MiscOptions = nullptr;
    bool IsMultiItem = false;

    bool NeedConvertData() const;
    // "ErrorsToAllow" of the misc options.
    int GetMaxErrorCount() const;
    // Source and destination prepared, reader (with its row window) and writer chosen.
    void Prepare();
    // Bad file set up for the opened reader; the writer must take every read column.
    void DoAfterDataReaderOpen();

    TDataReader* GetDataReader() const { return FDataReader; }
    TDataWriter* GetDataWriter() const { return FDataWriter; }
    TBadFileCreator* GetBadFileCreator() const { return FBadFileCreator.get(); }

private:
    void ConfigDataReaderWithConvertRowsSelectOptions();

    TDataReader* FDataReader = nullptr;
    TDataWriter* FDataWriter = nullptr;
    bool FWriterReady = false;  // the destination's writer is prepared for this run
    std::unique_ptr<TBadFileCreator> FBadFileCreator;
    // The row window over the source options' reader, replaced at each Prepare.
    std::unique_ptr<TDataReader> FRowRangeReader;
};
