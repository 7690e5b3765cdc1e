#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/UDataWriter.h"
#include "base/UFieldType.h"
#include "base/UNameValueList.h"
#include "base/UObject.h"

class TDateFormatParser;
class TDBObjectFactory;

// The description of one table: the destination side that the database writer and SQL
// creator work from, and the source side built from a text source's field names and
// sample rows (field types and date formats detected from the samples).
class TTableStruct : public TObject {
public:
    TTableStruct();
    ~TTableStruct() override;

    // Kind text; a different non-empty kind replaces the date format parser by the
    // kind's own, an empty kind gives the plain parser.
    QString DBType;
    TNameValueList DateFormats;             // column=date format ("auto detect" asks for detection)
    TNameValueList NullTexts;               // column=text that stands for null
    QStringList NumericColumns;             // columns found numeric in sample rows
    QStringList TableFieldNames;            // the table's columns in table order
    TNameValueList DBFieldTypes;            // column=DB type text
    QHash<QString, TFieldType> FieldTypes;  // column -> field type
    QStringList WriteFieldNames;            // the columns written, in write order
    QString Schema;
    QString TableName;
    QString WriteMode = QStringLiteral("Replace");  // "append", "replace", "update", "upsert"
    QString KeyField;

    TDateFormatParser* DateFormatParser() const { return FDateFormatParser.get(); }

    void Clear();
    void SetDBType(const QString& kind);
    void SetWriteFieldNames(const QStringList& names);
    // The field type of a column by its name; a name spelled in another letter case than
    // the table's finds the column too, as the database's catalogue finds it (an exact
    // match wins where the table has names that differ only in case).
    TFieldType FieldTypeOf(const QString& column) const;
    // column=field type name ("ftString") for every write field.
    QStringList GetFieldTypesText() const;
    bool IsDateField(const QString& column) const;
    // Some date format is "auto detect".
    bool NeedReadSourceSample() const;
    void ReadSourceSample(const TSampleRows& samples);
    void ReadSourceSampleForToFile(const TSampleRows& samples);
    void ReadSourceSampleForFieldTypes(const TSampleRows& samples);
    // The field type of a column of dates detected with `rawFormat` (its catalogue form
    // `format`): ftTimeStamp with fractions of a second, ftDate for a date alone,
    // ftDateTime for anything with a time of day.
    static TFieldType DateFieldTypeOf(const QString& rawFormat, const QString& format);

protected:
    std::unique_ptr<TDateFormatParser> FDateFormatParser;
};

// A destination table of a database kind.
class TDBTableStruct : public TTableStruct {
public:
    void SetDBObjectFactory(TDBObjectFactory* factory);
    TDBObjectFactory* DBObjectFactory() const { return FFactory; }
    // Field names and types from the catalogue and a probe query.
    void FillStruct();

private:
    TDBObjectFactory* FFactory = nullptr;
};
