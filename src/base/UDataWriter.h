#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "base/UObject.h"
#include "base/URowError.h"

class TTableStruct;

// Up to ten sample rows of a source, each a list of field texts in source order.
using TSampleRows = QList<QStringList>;

// A row sink that takes one text value per destination field and writes the row.
class TDataWriter : public TObject {
public:
    ~TDataWriter() override = default;

    // The destination field names in write order; their count is the write column count.
    virtual QStringList GetFieldNames() = 0;
    virtual void BeforeWork() {}
    virtual void AfterWork() {}
    virtual void NewRecord() {}
    virtual void SetValue(int index, const QString& value) {}
    // Writers that read a value only during the call (and copy what they keep) take it as a
    // view: the row loop then hands them the reader's own buffers, with no string shared or
    // copied per value. The others get SetValue.
    virtual bool TakesValueViews() { return false; }
    virtual void SetValueView(int index, QStringView value) { SetValue(index, value.toString()); }
    virtual void Write() {}
    // Rows are queued and written in groups; a failure then concerns a whole group.
    virtual bool IsBatchMode() { return false; }
    virtual QString GetBatchRowsText() { return QString(); }
    virtual QString GetBatchErrorText() { return QString(); }
    virtual int GetBatchRowCount() { return 0; }
    // The rows of the last failed group that were refused again one by one, with the
    // positions the row loop gave them (RecordNo, LineNo) when they were written; taken
    // once.
    virtual std::vector<TRowError> TakeBatchRowErrors() { return {}; }
    // The column that the destination's refusal of the current row (with these values, as
    // read) is about; -1 when it cannot tell.
    virtual int RefusedColumn(const QString& message, const QStringList& values) { return -1; }
    // The position of the row the next Write writes, set by the row loop.
    qint64 RecordNo = 0;
    qint64 LineNo = 0;
    // Writes what is queued, and (for a writer in transactions) makes the rows written so far
    // durable; the row loop calls it after the last row of each item.
    virtual void FlushBatch() {}
    // Rows handed to Write earlier and taken as written that the destination did not keep
    // after all (their transaction did not commit): their bad-file lines, CR LF between rows,
    // go into rowsText; answers their count. Each such row is answered once.
    // Their positions in the source go into positions when given (as far as the writer
    // kept them, in the same order).
    virtual qint64 TakeLostRows(QString& rowsText, std::vector<TRowPosition>* positions = nullptr) {
        return 0;
    }
    virtual QString GetDestDesc() { return QString(); }
    virtual bool NeedInitBySourceTableStruct() { return true; }
    virtual void InitBySourceTableStruct(TTableStruct* sourceTable) {}
    virtual bool NeedReadSourceSample() { return false; }
    virtual void ReadSourceSample(const TSampleRows& rows) {}

    QString GetDescription() {
        return QStringLiteral("DataWriter class ") + ClassName() + QStringLiteral("\r\n Desc: ") +
               GetDestDesc();
    }
};
