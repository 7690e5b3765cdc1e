#include "db/UTableStruct.h"

#include <QRegularExpression>

#include "base/UException.h"
#include "base/ULogger.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniQuery.h"
#include "formats/UDateFormatParser.h"

namespace {

const QString AutoDetect = QStringLiteral("auto detect");

// Sample texts that say nothing about a column's type.
bool IsSkippedSample(const QString& text) {
    return text.isEmpty() || text.compare(QStringLiteral("N/A"), Qt::CaseInsensitive) == 0;
}

// Applies test to the column's checked texts: true when every one passes and at least one
// was checked. Rows shorter than the column count as having no text there.
template <class Test>
bool AllSamples(const TSampleRows& samples, int index, Test test) {
    bool checked = false;
    for (const QStringList& row : samples) {
        if (index >= row.size()) continue;
        const QString& text = row.at(index);
        if (IsSkippedSample(text)) continue;
        if (!test(text)) return false;
        checked = true;
    }
    return checked;
}

bool IsAllInteger(const TSampleRows& samples, int index) {
    return AllSamples(samples, index, [](const QString& text) {
        bool ok = false;
        text.trimmed().toInt(&ok);
        return ok;
    });
}

bool IsAllFloat(const TSampleRows& samples, int index) {
    return AllSamples(samples, index, [](const QString& text) {
        bool ok = false;
        text.trimmed().toDouble(&ok);
        if (!ok) text.trimmed().toLongLong(&ok);
        return ok;
    });
}

// Signs, decimals and an exponent, as a general numeric scan takes them.
bool IsAllNumeric(const TSampleRows& samples, int index) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return AllSamples(samples, index,
                      [](const QString& text) { return number.match(text).hasMatch(); });
}

bool HasLongText(const TSampleRows& samples, int index) {
    for (const QStringList& row : samples)
        if (index < row.size() && row.at(index).size() >= 256) return true;
    return false;
}

// A raw detection result that names a usable date format (not a failure, not one of the
// Excel serial forms, not one of the digit-only forms that plain numbers match too).
bool IsCountedDateFormat(const QString& raw) {
    return raw.compare(QStringLiteral("CANNOT DETECT"), Qt::CaseInsensitive) != 0 &&
           !raw.contains(QStringLiteral("EXCEL"), Qt::CaseInsensitive) &&
           raw != QStringLiteral("yyyymm") && raw != QStringLiteral("yymmdd");
}

// A column beyond the sample's fields is a mapping fault; with no sample rows there is
// nothing to compare against and detection simply finds nothing.
void CheckSampleIndex(const char* operation, const QString& column, int index,
                      const TSampleRows& samples) {
    if (samples.isEmpty()) return;
    const int count = int(samples.first().size());
    if (index >= count)
        throw Exception(QStringLiteral("TTableStruct.") + QLatin1String(operation) +
                        QStringLiteral(", FieldName: ") + column + QStringLiteral(" FieldIndex: ") +
                        QString::number(index) + QStringLiteral(" > ") +
                        QStringLiteral(" Source Column Count: ") + QString::number(count));
}

}  // namespace

TTableStruct::TTableStruct() {
    FDateFormatParser = std::make_unique<TDateFormatParser>();
}

TTableStruct::~TTableStruct() = default;

void TTableStruct::Clear() {
    DateFormats.Clear();
    NullTexts.Clear();
    NumericColumns.clear();
    TableFieldNames.clear();
    DBFieldTypes.Clear();
    FieldTypes.clear();
    WriteFieldNames.clear();
    Schema.clear();
    TableName.clear();
    KeyField.clear();
    WriteMode = QStringLiteral("Replace");
}

void TTableStruct::SetDBType(const QString& kind) {
    if (kind.isEmpty()) {
        if (!FDateFormatParser || !DBType.isEmpty())
            FDateFormatParser = std::make_unique<TDateFormatParser>();
    } else if (kind != DBType || !FDateFormatParser) {
        FDateFormatParser.reset(TDBConvertObjectFactory::CreateDateFormatParser(kind));
    }
    DBType = kind;
}

void TTableStruct::SetWriteFieldNames(const QStringList& names) {
    WriteFieldNames = names;
}

TFieldType TTableStruct::FieldTypeOf(const QString& column) const {
    const auto exact = FieldTypes.constFind(column);
    if (exact != FieldTypes.cend()) return exact.value();
    for (auto it = FieldTypes.cbegin(); it != FieldTypes.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0) return it.value();
    return ftUnknown;
}

QStringList TTableStruct::GetFieldTypesText() const {
    QStringList result;
    result.reserve(WriteFieldNames.size());
    for (const QString& name : WriteFieldNames)
        result.append(name + u'=' + FieldTypeName(FieldTypeOf(name)));
    return result;
}

bool TTableStruct::IsDateField(const QString& column) const {
    return IsDateTimeFieldType(FieldTypeOf(column));
}

bool TTableStruct::NeedReadSourceSample() const {
    for (int i = 0; i < DateFormats.Count(); ++i)
        if (DateFormats.ValueFromIndex(i).compare(AutoDetect, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TTableStruct::ReadSourceSample(const TSampleRows& samples) {
    for (int i = 0; i < DateFormats.Count(); ++i) {
        if (DateFormats.ValueFromIndex(i).compare(AutoDetect, Qt::CaseInsensitive) != 0) continue;
        const QString column = DateFormats.Name(i);
        const int index = int(WriteFieldNames.indexOf(column));
        if (index < 0) continue;  // a column that is not written needs no format
        CheckSampleIndex("ReadSourceSample", column, index, samples);
        DateFormats.SetValue(column, FDateFormatParser->DetectColumnFormat(samples, index));
    }
}

void TTableStruct::ReadSourceSampleForToFile(const TSampleRows& samples) {
    // A format the user set is kept; detection fills only columns without one ("auto
    // detect" asks for it).
    const TNameValueList given = DateFormats;
    DateFormats.Clear();
    NumericColumns.clear();
    for (int index = 0; index < WriteFieldNames.size(); ++index) {
        const QString& column = WriteFieldNames.at(index);
        const QString format = given.Value(column);
        if (!format.trimmed().isEmpty() && format.compare(AutoDetect, Qt::CaseInsensitive) != 0) {
            DateFormats.SetValue(column, format);
            continue;
        }
        CheckSampleIndex("ReadSourceSampleForToFile", column, index, samples);
        const QString raw = FDateFormatParser->DetectColumnRawFormat(samples, index);
        if (IsCountedDateFormat(raw))
            DateFormats.SetValue(column, FDateFormatParser->ToCatalogueFormat(raw));
        else if (IsAllNumeric(samples, index))
            NumericColumns.append(column);
    }
}

TFieldType TTableStruct::DateFieldTypeOf(const QString& rawFormat, const QString& format) {
    // Fractions of a second: a time stamp. A date without a time of day: a date. Anything
    // with a time of day keeps it (a column of a date type would drop it from every value).
    if (format.contains(QStringLiteral("ff"), Qt::CaseInsensitive)) return ftTimeStamp;
    const bool time = rawFormat.contains(QStringLiteral("hh"), Qt::CaseInsensitive) ||
                      rawFormat.contains(QStringLiteral("Time"));
    const bool date = rawFormat.contains(QStringLiteral("yy"), Qt::CaseInsensitive) ||
                      rawFormat.contains(QStringLiteral("dd"), Qt::CaseInsensitive) ||
                      rawFormat.contains(QStringLiteral("mon"), Qt::CaseInsensitive) ||
                      rawFormat.contains(QStringLiteral("Date"));
    return date && !time ? ftDate : ftDateTime;
}

void TTableStruct::ReadSourceSampleForFieldTypes(const TSampleRows& samples) {
    for (const QString& column : WriteFieldNames) FieldTypes.insert(column, ftString);
    if (samples.isEmpty()) return;
    for (int index = 0; index < WriteFieldNames.size(); ++index) {
        const QString& column = WriteFieldNames.at(index);
        CheckSampleIndex("ReadSourceSampleForFieldTypes", column, index, samples);
        if (HasLongText(samples, index)) {
            FieldTypes.insert(column, ftMemo);
            continue;
        }
        const QString raw = FDateFormatParser->DetectColumnRawFormat(samples, index);
        if (IsCountedDateFormat(raw)) {
            FieldTypes.insert(column,
                              DateFieldTypeOf(raw, FDateFormatParser->ToCatalogueFormat(raw)));
        } else if (IsAllInteger(samples, index)) {
            FieldTypes.insert(column, ftInteger);
        } else if (IsAllFloat(samples, index)) {
            FieldTypes.insert(column, ftFloat);
        }
    }
}

void TDBTableStruct::SetDBObjectFactory(TDBObjectFactory* factory) {
    FFactory = factory;
    if (factory) SetDBType(factory->GetKind());
}

void TDBTableStruct::FillStruct() {
    // 1. The kind.
    GlobalLog()->Info(QStringLiteral("TDBTableStruct.FillStruct, DBType: ") + DBType);
    // 2. The DB type text of every column.
    TDBDictionary* dictionary = FFactory->GetDictionary();
    DBFieldTypes = dictionary->GetDBFieldTypes(Schema, TableName);
    GlobalLog()->Info(QStringLiteral("TDBTableStruct.FillStruct, GetFieldDBTypes: ") + Schema +
                      u'.' + TableName);
    // 3. Names and field types from a query that returns no row; errors go to the caller.
    const QString probe =
        dictionary->GetSelectSql(Schema, TableName) + QStringLiteral(" where 1=0");
    TUniQuery query(FFactory->GetConnection());
    query.QueryRecCount = false;
    query.UniDirectional = true;
    query.FetchRows = 1;
    query.SetSQL(probe);
    query.Open();
    TableFieldNames = query.GetFieldNames();
    WriteFieldNames = TableFieldNames;
    for (int i = 0; i < query.FieldCount(); ++i)
        FieldTypes.insert(query.Fields(i)->FieldName, query.Fields(i)->DataType);
    query.Close();
    GlobalLog()->Info(QStringLiteral("TDBTableStruct.FillStruct, FetchFieldNamesAndTypes: ") +
                      probe);
}
