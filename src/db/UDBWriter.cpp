#include "UDBWriter.h"

#include "USqlCreator.h"
#include "UTableStruct.h"

TDBWriter::TDBWriter() : FCreator(std::make_unique<TSqlCreator>()) {}

TDBWriter::~TDBWriter() = default;

void TDBWriter::SetTableStruct(TDBTableStruct* table) {
    FTable = table;
    FCreator->SetTableStruct(table);
}

QStringList TDBWriter::GetFieldNames() {
    return FTable ? FTable->WriteFieldNames : QStringList();
}

QString TDBWriter::GetDestDesc() {
    return QStringLiteral("To Table: ") + FCreator->GetQualifiedTableName();
}

bool TDBWriter::NeedReadSourceSample() {
    return FTable && FTable->NeedReadSourceSample();
}

void TDBWriter::ReadSourceSample(const TSampleRows& rows) {
    if (FTable) FTable->ReadSourceSample(rows);
}
