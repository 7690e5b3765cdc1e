/*
 * Wraps another reader and passes each call of the TDataReader interface straight to it, so that a
 * subclass overrides only the calls whose answer it changes and inherits the rest. The wrapped
 * reader is held by pointer and not owned, so it must outlive the filter, and nothing here checks
 * it for null. Position, header, counts, values, errors and notes all come from the wrapped reader
 * unless a subclass answers them itself.
 */
#pragma once

#include "base/UDataReader.h"

// A reader that forwards everything to the reader it wraps (not owned); the filters
// override what they change.
class TFilterDataReader : public TDataReader {
public:
    explicit TFilterDataReader(TDataReader* inner) : Inner(inner) {}

    TDataReader* Inner;

    qint64 GetRecNo() override { return Inner->GetRecNo(); }
    qint64 GetLineNo() override { return Inner->GetLineNo(); }
    QString GetSourceFileName() override { return Inner->GetSourceFileName(); }
    QString GetPositionDesc() override { return Inner->GetPositionDesc(); }
    bool GetHasHeader() override { return Inner->GetHasHeader(); }
    QString GetDescription() override {
        // The description names this filter by ClassName() and then, on the next line, gives the
        // wrapped reader's own description, so nested filters give one line per layer.
        return QStringLiteral("FilterDataReader class ") + ClassName() + QStringLiteral("\r\n ") +
               Inner->GetDescription();
    }
    void Open() override { Inner->Open(); }
    void OpenFirst(int rowCount) override { Inner->OpenFirst(rowCount); }
    void Close() override { Inner->Close(); }
    qint64 GotoIndex(qint64 rowNumber) override { return Inner->GotoIndex(rowNumber); }
    bool HasNext() override { return Inner->HasNext(); }
    void Next() override { Inner->Next(); }
    QString GetFieldName(int index) override { return Inner->GetFieldName(index); }
    QString GetValue(int index) override { return Inner->GetValue(index); }
    QString GetFilteredValue(int index) override { return Inner->GetFilteredValue(index); }
    QStringView FilteredValueView(int index, QString& holder) override {
        return Inner->FilteredValueView(index, holder);
    }
    QString GetRecordError() override { return Inner->GetRecordError(); }
    QStringList GetValuesBeyondColumns() override { return Inner->GetValuesBeyondColumns(); }
    QString TakeNote() override { return Inner->TakeNote(); }
    qint64 GetRecordCount() override { return Inner->GetRecordCount(); }
    int GetFieldCount() override { return Inner->GetFieldCount(); }
    QString GetSourceDesc() override { return Inner->GetSourceDesc(); }
    QString GetBadFileName() override { return Inner->GetBadFileName(); }
};
