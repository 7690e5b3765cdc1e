#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "base/UDataConvertModel.h"
#include "base/UDataWriter.h"

class TDataReader;
class TTableStruct;
class TPartColumnDataReaderAdapter;

// Base of the source options of one source (a file, ...): the chosen columns, the names
// and sample rows read from the source, the reader of the source and the source table
// structure built from the chosen columns.
//
// The reader and the table structure are created on first use (CreateDataReader,
// CreateSourceTable), so a subclass needs no extra call after construction.
class TSourceOptions : public TDataConvertModel {
public:
    TSourceOptions();
    ~TSourceOptions() override;

    QString SetType = QStringLiteral("SetType1To1");  // "SetTypeNTo1" in a folder source
    bool MapColumns = false;
    QStringList SelectedIndexes;  // 0-based indexes as decimal texts, in write order
    QStringList SelectedNames;    // names of the selected columns, in write order
    QStringList OriginNames;      // all source column names, in source order
    TSampleRows SampleRows;       // up to 10 rows of raw values
    // Display name of the source and the name given to its table structure.
    QString SourceName;
    QString SourceTableName;

    static constexpr int SampleRowCount = 10;
    // A sample value keeps at most this many characters: samples show formats (dates,
    // numbers), and a field of many megabytes is kept once, in the reader, not again here.
    static constexpr qsizetype SampleValueLength = 65536;

    // Keys "Columns" (1-based, "|"-joined), "SelectedColumnNames", "MapColumns".
    void SaveToIni(const QString& fileName, const QString& section) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    bool SameAs(const TDataConvertModel* other) const override;
    // ReadSourceInfo.
    void AfterLoad() override;
    // Why the session file cannot run for lack of a key of these options; empty when it
    // can (URunKeys.h).
    virtual QString CheckRunKeys(const QString& fileName, const QString& section) const {
        return QString();
    }
    QString GetDescription() override;

    virtual void CreateSourceTable();
    // The reader to convert from: the reader itself when all columns are selected in
    // source order, else a column-selecting wrapper over it. The chosen columns are taken
    // by position; a name saved with a column that the source has elsewhere (or not at
    // all) raises an error that says so.
    virtual TDataReader* GetDataReader();
    // The source positions of the chosen columns, checked against their saved names (see
    // GetDataReader).
    QStringList ResolveSelectedIndexes() const;
    // The position of a column that the source adds itself, whatever the file holds (a
    // file's name); -1 for any other name.
    virtual int OwnColumnIndex(const QString& name) const { return -1; }
    // Creates the kind's reader and hands it to SetDataReader.
    virtual void CreateDataReader() = 0;
    virtual void ConfigDataReader() {}
    virtual void PrepareReader() { ConfigDataReader(); }
    // SourceTable from SelectedNames.
    virtual void RefreshStructure();
    virtual QStringList GetSelectedNames() const;
    virtual void ValidateSelection();
    virtual bool UseSelectedNames() const { return true; }
    virtual void BeforePrepare() {}
    virtual int IndexOfOriginName(const QString& name) const {
        return int(OriginNames.indexOf(name));
    }
    virtual void RebuildFromSample() { RefreshStructure(); }
    virtual QString GetDataLocation() const = 0;
    virtual QString GetItemName() const = 0;
    virtual void SetFileName(const QString& path) = 0;
    virtual void SetParam(const QString& name, const QString& value) = 0;
    virtual QString GetParam(const QString& name) const = 0;

    // Field names and up to ten sample rows from the source (the reader is closed again).
    void ReadSourceInfo();
    // Before a conversion: read the source, check and complete the column choice, build
    // the table structure and configure the reader.
    void PrepareConvert();
    void SelectAllColumns();
    // Every column, in source order.
    bool IsAllColumnsSelected() const;
    int GetSelectedCount() const { return int(SelectedIndexes.size()); }
    int GetOriginCount() const { return int(OriginNames.size()); }

    // The kind's own reader (created on first use).
    TDataReader* Reader();
    TTableStruct* SourceTable();

protected:
    // Takes ownership of the kind's reader.
    void SetDataReader(TDataReader* reader);
    void SetSourceTable(TTableStruct* table);

private:
    std::unique_ptr<TDataReader> FDataReader;
    std::unique_ptr<TTableStruct> FSourceTable;
    std::unique_ptr<TPartColumnDataReaderAdapter> FColumnAdapter;
    QStringList FWrapIndexes;  // the indexes the column wrapper reads through
};
