#pragma once

#include <memory>
#include <vector>

#include "UFlatFileWriter.h"
#include "USqlCreator.h"

class TTableStruct;

// "Save To SQL File": the INSERT statements of the rows written into a text file instead
// of being run. Each row is the insert template with its literals spliced in.
class TSqlWriter : public TFlatFileWriter {
public:
    TSqlWriter();
    ~TSqlWriter() override;

    TSqlCreator* SqlCreator() const { return FCreator.get(); }
    // The destination table structure; FieldNames := its written columns.
    void SetTableStruct(TTableStruct* table);

    bool NeedReadSourceSample() override { return true; }
    void ReadSourceSample(const TSampleRows& rows) override;
    void InitBySourceTableStruct(TTableStruct* sourceTable) override;

    // Opens the file; a "Replace" load begins with the delete statement.
    void BeforeWork() override;
    void NewRecord() override;
    void SetValue(int index, const QString& value) override;
    bool TakesValueViews() override { return true; }
    void SetValueView(int index, QStringView value) override;
    void Write() override;

    // The insert statement with placeholders, followed by ";" CR LF.
    const QString& Template() const { return FRow.Text(); }

private:
    std::unique_ptr<TSqlCreator> FCreator;
    TSqlRowTemplate FRow;
    std::vector<TSqlLiteral> FLiterals;
    QString FLine;
};
