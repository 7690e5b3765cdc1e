#pragma once

#include <memory>
#include <vector>

#include "db/USqlCreator.h"
#include "text/UFlatFileWriter.h"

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
    // A UTF-8 file: rows are built straight into the file's bytes. The SQL text of each
    // value is encoded once as it comes (texts and plain numbers from the value itself, the
    // rest through the literal), and the row is the template's bytes with those spliced in.
    struct TCell {
        qsizetype At = 0, Size = 0;  // the value's SQL text in FCellBytes
        bool Set = false;
        bool WholeExpr = false;
    };
    void PrepareUtf8Row();
    // Where the next cell's bytes go (room for the text's longest SQL form); EndCell makes
    // the bytes up to end the cell of column index.
    char* CellRoom(QStringView text);
    void EndCell(int index, const char* end);
    void AppendCell(int index, const TSqlLiteral& literal);
    void AppendCellText(int index, QStringView text, bool quoted);
    bool AppendPlainText(int index, QStringView text);
    bool AppendPlainDate(int index, QStringView value);
    void WriteUtf8Row();

    std::unique_ptr<TSqlCreator> FCreator;
    TSqlRowTemplate FRow;
    std::vector<TSqlLiteral> FLiterals;
    QString FLine;
    bool FUtf8 = false;
    QByteArray FTemplateBytes;                   // the template as UTF-8
    std::vector<TSqlRowTemplate::TSlot> FSlots;  // its slots, in bytes
    std::vector<TSqlCreator::TColumnKind> FKinds;
    QByteArray FCellBytes;
    QString FDateHolder;  // a prepared date
    qsizetype FCellSize = 0;
    std::vector<TCell> FCells;
};
