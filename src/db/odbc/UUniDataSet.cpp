/*
 * Converts field values and runs the forward-only cursor that queries and metadata share. A field
 * holds its current value as text, or as bytes for binary ODBC types, and each typed getter parses
 * that text on every call; a null gives an empty, zero, false or invalid value rather than an
 * error. The dataset keeps its fields in a vector plus an index by lower-cased name, and a
 * subclass fills them through FetchRow. AfterOpen marks the dataset active and reads the first
 * row, and Next moves on until FetchRow reports the end, after which Eof stays set.
 */
#include "db/odbc/UUniDataSet.h"

#include "base/UException.h"
#include "db/odbc/UOdbcApi.h"
#include "db/odbc/UUniConnection.h"

QString TUniField::AsString() const {
    if (FNull) return QString();
    // Binary values come out as upper-case hex: the bytes 0x0a 0xff give "0AFF".
    if (IsBinary()) return QString::fromLatin1(FBytes.toHex().toUpper());
    return FText;
}

bool TUniField::IsBinary() const {
    return SqlType == SQL_BINARY || SqlType == SQL_VARBINARY || SqlType == SQL_LONGVARBINARY ||
           SqlType == Odbc::CliType::Blob;
}

qint64 TUniField::AsLargeInt() const {
    if (FNull) return 0;
    bool ok = false;
    qint64 value = FText.trimmed().toLongLong(&ok);
    if (ok) return value;
    // The integer parse fails on "12.9", so the decimal parse takes it and the cast truncates
    // toward zero, giving 12.
    double d = FText.trimmed().toDouble(&ok);
    if (ok) return qint64(d);
    // Text that neither parse accepts raises; this includes "abc" and an empty value that is not
    // null.
    throw Exception(u'\'' + FText + QStringLiteral("' is not a valid integer value"));
}

double TUniField::AsFloat() const {
    if (FNull) return 0;
    bool ok = false;
    double value = FText.trimmed().toDouble(&ok);
    if (!ok)
        throw Exception(u'\'' + FText + QStringLiteral("' is not a valid floating point value"));
    return value;
}

bool TUniField::AsBoolean() const {
    if (FNull) return false;
    const QString t = FText.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return false;
    // Any other text is true only when it is a nonzero number: "2" and "0.5" give true, while "0",
    // "yes" and "" give false.
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}

QDateTime TUniField::AsDateTime() const {
    if (FNull) return QDateTime();
    const QString t = FText.trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(QString(t).replace(u' ', u'T'), Qt::ISODateWithMs);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        // A date alone becomes midnight of that day.
        if (d.isValid()) return QDateTime(d, QTime(0, 0));
        const QTime time = QTime::fromString(t, Qt::ISODateWithMs);
        // A time alone is placed on the date 1899-12-30, so that only its time part carries the
        // value.
        if (time.isValid()) return QDateTime(QDate(1899, 12, 30), time);
    }
    // Text that matches none of the forms returns the invalid QDateTime from the parse.
    return dt;
}

QByteArray TUniField::AsBytes() const {
    // A non-binary value is returned as its text in UTF-8.
    return FNull ? QByteArray() : (IsBinary() ? FBytes : FText.toUtf8());
}

TUniDataSet::~TUniDataSet() {
    // The dataset unregisters, so the connection keeps no pointer to a destroyed dataset.
    if (FConnection) FConnection->DetachDataSet(this);
}

void TUniDataSet::SetConnection(TUniConnection* connection) {
    if (connection == FConnection) return;
    // The cursor and the statement handle belong to the old connection, so they are closed and
    // released before the switch.
    Close();
    ReleaseHandle();
    if (FConnection) FConnection->DetachDataSet(this);
    FConnection = connection;
    if (FConnection) FConnection->AttachDataSet(this);
}

void TUniDataSet::ConnectionDestroyed() {
    // After this call FConnection is null, so neither the destructor nor SetConnection calls back
    // into the connection that is gone.
    ReleaseHandle();
    FConnection = nullptr;
    FActive = false;
    FEof = true;
}

void TUniDataSet::Close() {
    FActive = false;
    FEof = true;
    FRecNo = 0;
}

void TUniDataSet::Next() {
    // Once past the end, Next does nothing, so RecNo stops at the count of rows read.
    if (FEof) return;
    if (FetchRow()) {
        ++FRecNo;
    } else {
        FEof = true;
    }
}

void TUniDataSet::AfterOpen() {
    FActive = true;
    FRecNo = 0;
    FEof = false;
    // Reads the first row: RecNo becomes 1 when there is data, and Eof is set at once when the
    // result is empty.
    Next();
}

void TUniDataSet::ClearFields() {
    FFields.clear();
    FFieldIndex.clear();
}

TUniField* TUniDataSet::AddField(const QString& name, TFieldType type) {
    auto field = std::make_unique<TUniField>();
    field->FieldName = name;
    field->DataType = type;
    // The first of several equal names wins lookups.
    if (!FFieldIndex.contains(name.toLower()))
        FFieldIndex.insert(name.toLower(), int(FFields.size()));
    // The index holds the position before the push, so the third field added is stored as 2.
    FFields.push_back(std::move(field));
    return FFields.back().get();
}

TUniField* TUniDataSet::FindField(const QString& name) const {
    auto it = FFieldIndex.constFind(name.toLower());
    // An unknown name gives null here; FieldByName turns that into an exception.
    return it == FFieldIndex.constEnd() ? nullptr : FFields.at(*it).get();
}

TUniField* TUniDataSet::FieldByName(const QString& name) const {
    TUniField* field = FindField(name);
    if (!field) throw Exception(QStringLiteral("Field '") + name + QStringLiteral("' not found"));
    return field;
}

QStringList TUniDataSet::GetFieldNames() const {
    QStringList names;
    names.reserve(FFields.size());
    for (const auto& field : FFields) names.append(field->FieldName);
    return names;
}
