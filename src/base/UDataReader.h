#pragma once

#include <QString>
#include <QStringList>

#include "base/UObject.h"

// A forward-reading row source. Every value travels as text; field indexes count from
// 0, row numbers from 1. Values returned by GetValue stay valid as QStrings after Next
// (they are implicitly shared copies); readers reuse their buffers when the caller has
// dropped them, so the row loop does not allocate per field.
class TDataReader : public TObject {
public:
    ~TDataReader() override = default;

    bool HasHeader = false;
    qint64 RecNo = 0;

    virtual qint64 GetRecNo() { return RecNo; }
    // The file line where the current record begins; 0 when the source has no lines.
    virtual qint64 GetLineNo() { return 0; }
    // The path of the file read; empty when the source is not a file.
    virtual QString GetSourceFileName() { return QString(); }
    // Used in error messages: " Row " + RecNo (the text reader answers " Line " + line).
    virtual QString GetPositionDesc() {
        return QStringLiteral(" Row ") + QString::number(GetRecNo());
    }
    virtual bool GetHasHeader() { return HasHeader; }
    virtual QString GetDescription() {
        return QStringLiteral("DataReader class ") + ClassName() + QStringLiteral("\r\n Desc: ") +
               GetSourceDesc();
    }
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void OpenAll() { Open(); }
    virtual void OpenFirst(int rowCount) { Open(); }
    // Moves to the given data row (from 1).
    virtual qint64 GotoIndex(qint64 rowNumber) = 0;
    virtual bool HasNext() = 0;
    virtual void Next() = 0;
    virtual QString GetFieldName(int index) = 0;
    virtual QString GetValue(int index) = 0;
    // The value that is to be written (filter and mapping readers override it).
    virtual QString GetFilteredValue(int index) { return GetValue(index); }
    // GetFilteredValue as a view, for the row loop: readers that keep the current record in
    // buffers of their own answer a view into them, valid until Next; others put the value
    // into holder and answer a view of it (valid while holder is not changed).
    virtual QStringView FilteredValueView(int index, QString& holder) {
        holder = GetFilteredValue(index);
        return holder;
    }
    // Not empty when the current record cannot be read as it stands in the source (for
    // example a line that is not valid in the source's encoding): the row loop rejects it
    // into the bad file with this message.
    virtual QString GetRecordError() { return QString(); }
    // The current record's values past the source's columns (a record refused for holding
    // more values than there are columns): the bad file keeps them after the row's columns.
    virtual QStringList GetValuesBeyondColumns() { return QStringList(); }
    // A note for the run's log on how the source was read (a warning), each once; empty when
    // none is waiting.
    virtual QString TakeNote() { return QString(); }
    virtual qint64 GetRecordCount() = 0;
    virtual int GetFieldCount() = 0;
    virtual bool IsRecordCountUnknown() { return false; }
    virtual QString GetSourceDesc() = 0;
    virtual QString GetBadFileName() = 0;
};
