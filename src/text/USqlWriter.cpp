#include "USqlWriter.h"

#include "UException.h"
#include "UTableStruct.h"

namespace {
const QString LineEnd = QStringLiteral(";\r\n");
}

TSqlWriter::TSqlWriter() : FCreator(std::make_unique<TSqlCreator>()) {}

TSqlWriter::~TSqlWriter() = default;

void TSqlWriter::SetTableStruct(TTableStruct* table) {
    FCreator->SetTableStruct(table);
    FieldNames = table ? table->WriteFieldNames : QStringList();
}

void TSqlWriter::ReadSourceSample(const TSampleRows& rows) {
    FCreator->ReadSourceSampleForToFile(rows);
}

void TSqlWriter::InitBySourceTableStruct(TTableStruct* sourceTable) {
    TFlatFileWriter::InitBySourceTableStruct(sourceTable);
    FCreator->SetSourceFieldTypes(FieldTypes);
}

void TSqlWriter::BeforeWork() {
    OpenFile();
    FCreator->Prepare();
    if (FCreator->WriteMode().toLower() == QLatin1String("replace"))
        WriteText(FCreator->GetDeleteSql() + LineEnd);
    QString head, values;
    FCreator->GetInsertParts(head, values);
    QStringList placeholders;
    for (const QString& name : FCreator->ParamNames()) placeholders << u':' + name;
    // The placeholders are found after "values", never in the column list.
    if (!FRow.Compile(head + values + LineEnd, FCreator->ParamExprs(), placeholders, head.size()))
        throw Exception(QStringLiteral("TSqlWriter.BeforeWork: no value list in ") + head + values);
    FLiterals.assign(size_t(FCreator->ColumnCount()), TSqlLiteral());
}

void TSqlWriter::NewRecord() {
    for (TSqlLiteral& literal : FLiterals) literal.Set = false;
}

void TSqlWriter::SetValue(int index, const QString& value) {
    FCreator->MakeLiteral(index, value, FLiterals.at(size_t(index)));
}

void TSqlWriter::SetValueView(int index, QStringView value) {
    FCreator->MakeLiteral(index, value, FLiterals.at(size_t(index)));
}

void TSqlWriter::Write() {
    FLine.resize(0);
    FRow.AppendTo(FLine, FLiterals);
    WriteText(FLine);
}
