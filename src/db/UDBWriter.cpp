/*
 * Implements the table writer on top of one SQL creator that it owns and points at the destination
 * table structure. The structure supplies the field names, the source sampling and the lookup of
 * the refused column. Those calls give empty or negative results while no structure is set.
 */
#include "db/UDBWriter.h"

#include "db/URefusedColumn.h"
#include "db/USqlCreator.h"
#include "db/UTableStruct.h"

TDBWriter::TDBWriter() : FCreator(std::make_unique<TSqlCreator>()) {
    FCreator->SetForDatabase(true);
}

TDBWriter::~TDBWriter() = default;

void TDBWriter::SetTableStruct(TDBTableStruct* table) {
    FTable = table;
    // The creator is kept on the same structure as the writer, so both always change together.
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

int TDBWriter::RefusedColumn(const QString& message, const QStringList& values) {
    if (!FCreator || !FTable) return -1;
    // Each value converted as it was written (one that no longer converts stays null).
    std::vector<TSqlLiteral> literals(static_cast<size_t>(values.size()));
    for (int i = 0; i < values.size() && i < FCreator->ColumnCount(); ++i) {
        try {
            FCreator->MakeLiteral(i, values.at(i), literals[size_t(i)]);
        } catch (const std::exception&) {
            literals[size_t(i)] = TSqlLiteral();
        }
    }
    // Gives -1 without a creator or structure; otherwise FindRefusedColumn matches the message
    // against the write field names and the literals.
    return FindRefusedColumn(message, FTable->WriteFieldNames, literals, FTable);
}
