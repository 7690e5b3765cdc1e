#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "base/UNameValueList.h"
#include "session/UDestOptions.h"

class TDBConvertObjectFactory;
class TDBObjectFactory;
class TDBTableStruct;
class TDBWriter;
class TDestSchemaOptions;
class TDestTableOptions;
class TSqlWriter;

// The destination options of a database table destination (destination type "Table"): schema,
// table, load type and key, the SQL file choice, and the field map with its date formats
// and null texts. Owns the destination table structure, which it prepares before a
// conversion, the date format matcher over it (only the table's date and time columns take
// a format from the field map), and the two data writers, of which it hands the converter
// one.
class TTableDestOptions : public TDestOptions {
public:
    // With the destination factories the application published.
    TTableDestOptions();
    TTableDestOptions(TDBObjectFactory* factory, TDBConvertObjectFactory* convertFactory);
    ~TTableDestOptions() override;

    TDestSchemaOptions* SchemaOptions() const { return FSchemaOptions.get(); }
    TDestTableOptions* TableOptions() const { return FTableOptions.get(); }
    TDBTableStruct* TableStruct() const { return FTableStruct.get(); }
    TDBWriter* DBWriter() const { return FDBWriter.get(); }
    TSqlWriter* SqlWriter() const { return FSqlWriter.get(); }

    // Schema options, table options, then "DestFields".
    void SaveToIni(const QString& fileName, const QString& section) override;
    // Schema options, table options (whose schema copy follows), then the fields.
    void LoadFromIni(const QString& fileName, const QString& section) override;
    // The table ("DestTable") and its fields ("DestFields").
    QString CheckRunKeys(const QString& fileName, const QString& section) const override;
    bool SameAs(const TDataConvertModel* other) const override;
    // Prepares the table structure from the database.
    void AfterLoad() override;
    QString GetDescription() override;

    void CreateWriters() override;
    void FreeWriters() override;
    void PrepareDataWriter() override;
    bool NeedConvertData() const override { return true; }
    // "DB: " + logon entry + ", Table: " + [schema + "."] + table.
    QString GetDestDescription() const override;
    QString GetItemDestName() const override;
    // Every column of the table, with "auto detect" kept for its date columns.
    void InitFieldsFromSource() override;
    // The table structure and the writers on the run's database.
    void UseDatabase(TDBObjectFactory* factory, TDBConvertObjectFactory* convertFactory) override;

    QString GetSchema() const;
    void SetSchema(const QString& schema);
    QString GetTableName() const;
    void SetTableName(const QString& table);
    QString GetLoadType() const;
    void SetLoadType(const QString& loadType);
    QString GetUpdateKey() const;
    void SetUpdateKey(const QString& key);
    bool GetSaveToSql() const;
    QString GetSqlFile() const;
    QString GetEncoding() const;
    const TNameValueList& GetDBFieldTypes() const;
    const QStringList& GetTableFieldNames() const;

    // Why the SQL file cannot be used: it is (by canonical path, also for files that do not
    // exist yet) the source file, the source's bad file or the log file, which writing the
    // statements would overwrite. Empty when it is none of them.
    static QString SqlFileConflict(const QString& sqlFile, const QString& sourceFile,
                                   const QString& logFile);

    // The "DestFields" value: name#DB type#data format#null text per field, joined by "|".
    QString FormatDestFields() const;
    // Reads a "DestFields" value into the field list; raises
    // "TTableDestOptions.LoadFromFile, Parse Fields Error." for an item of fewer than 3 parts.
    void ParseDestFields(const QString& value);

private:
    // The factories in use, and those of the logon the options were made with.
    TDBObjectFactory* FFactory = nullptr;
    TDBConvertObjectFactory* FConvertFactory = nullptr;
    TDBObjectFactory* FHomeFactory = nullptr;
    TDBConvertObjectFactory* FHomeConvertFactory = nullptr;
    std::unique_ptr<TDestSchemaOptions> FSchemaOptions;
    std::unique_ptr<TDestTableOptions> FTableOptions;
    std::unique_ptr<TDBTableStruct> FTableStruct;
    std::unique_ptr<TDBWriter> FDBWriter;
    std::unique_ptr<TSqlWriter> FSqlWriter;
};
