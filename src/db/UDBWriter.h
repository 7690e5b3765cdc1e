#pragma once

#include <memory>

#include "base/UDataWriter.h"

class TDBTableStruct;
class TSqlCreator;

// The data writer of a database table: the destination table structure (set by the table
// destination options, not owned) and the SQL creator bound to it.
class TDBWriter : public TDataWriter {
public:
    TDBWriter();
    ~TDBWriter() override;

    void SetTableStruct(TDBTableStruct* table);
    TDBTableStruct* TableStruct() const { return FTable; }
    TSqlCreator* SqlCreator() const { return FCreator.get(); }

    // The structure's WriteFieldNames.
    QStringList GetFieldNames() override;
    // "To Table: " + the qualified table name.
    QString GetDestDesc() override;
    bool NeedInitBySourceTableStruct() override { return false; }
    // A date format "auto detect" asks for sample rows.
    bool NeedReadSourceSample() override;
    void ReadSourceSample(const TSampleRows& rows) override;
    int RefusedColumn(const QString& message, const QStringList& values) override;

protected:
    TDBTableStruct* FTable = nullptr;
    std::unique_ptr<TSqlCreator> FCreator;
};
