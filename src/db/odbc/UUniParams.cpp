/*
 * Holds query parameter values and turns them into ODBC parameter bindings. Each TUniParam records
 * a value through its SetAs methods as a kind plus one of text, integer, float or bytes. Stage,
 * for a single value, or StageArray, for one text per row, copies that value into the parameter's
 * own grow-only buffer and returns a TBinding with the C type, SQL type, sizes, buffer and
 * indicator. Because buffers and capacities only grow, values of similar size staged again give an
 * equal binding, which the query compares to skip rebinding. TUniParams keeps the parameters and
 * finds them by name without regard to case.
 */
#include "db/odbc/UUniParams.h"

#include <QIODevice>
#include <cstring>

#include "base/UException.h"

namespace {
// Texts longer than this go as long texts (some CLI drivers cap double-byte text parameters near
// here).
constexpr SQLULEN MaxShortText = 16000;
// The most digits of a decimal type (the widest DECIMAL of the CLI drivers).
constexpr SQLULEN MaxDecimalDigits = 31;

// Doubles from current, or from 64 when current is 0, until the result covers needed, so it never
// shrinks. Example: current 0 and needed 100 give 64, then 128; current 128 and needed 100 stay
// 128.
SQLULEN GrowCapacity(SQLULEN current, SQLULEN needed) {
    SQLULEN capacity = current ? current : 64;
    while (capacity < needed) capacity *= 2;
    return capacity;
}

// Any CLOB field type counts as long text, and Stage then binds it as SQL_WLONGVARCHAR whatever
// its length.
bool IsLongTextType(TFieldType type) {
    return IsClobFieldType(type);
}

// Precision and scale of a decimal number text: its digits, and the digits after ".".
void DecimalShape(const QString& text, SQLULEN& precision, SQLSMALLINT& scale) {
    // Only digits and '.' are looked at; a sign, an exponent letter or any other character is
    // skipped. Example: "-12.345" gives 5 digits with 3 after the point, so precision 5 and scale
    // 3.
    SQLULEN digits = 0;
    SQLSMALLINT fraction = 0;
    bool point = false;
    for (QChar c : text) {
        if (c == u'.') {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            ++digits;
            if (point) ++fraction;
        }
    }
    // A text with no digits still gets precision 1, so the bound column size is never 0.
    precision = qMax<SQLULEN>(digits, 1);
    scale = fraction;
}
}  // namespace

void TUniParam::Clear() {
    // Only the kind is reset and DataType stays, so Stage sends the null as the last type that was
    // set.
    FKind = TKind::Null;
    // A text buffer of the parameter's own stays for the next value (SetAsText). Nothing is
    // done to a text or bytes that are null already (a number's parameter, once per value).
    if (FText.isDetached())
        FText.truncate(0);
    else if (!FText.isNull())
        FText = QString();
    if (!FBytes.isNull()) FBytes.clear();
}

void TUniParam::SetAsString(const QString& value) {
    DataType = ftString;
    FKind = TKind::Text;
    FText = value;
}

void TUniParam::SetAsText(QStringView value, TFieldType type) {
    DataType = type;
    FKind = TKind::Text;
    // When FText shares its data with no other string and is already large enough, the characters
    // are copied into it in place, so a per-row loop with values of similar length does not
    // allocate; otherwise a new string is built from the view.
    if (FText.isDetached() && FText.capacity() >= value.size()) {
        FText.resize(value.size());
        // An empty view may have no data at all (a field that ends the file inside quotes).
        if (!value.isEmpty())
            std::memcpy(static_cast<void*>(FText.data()), value.data(),
                        size_t(value.size()) * sizeof(QChar));
    } else {
        FText = value.toString();
    }
}

void TUniParam::SetAsWideString(const QString& value) {
    DataType = ftWideString;
    FKind = TKind::Text;
    FText = value;
}

void TUniParam::SetAsInteger(int value) {
    DataType = ftInteger;
    FKind = TKind::Integer;
    FInt = value;
}

void TUniParam::SetAsLargeInt(qint64 value) {
    DataType = ftLargeint;
    FKind = TKind::LargeInt;
    FInt = value;
}

void TUniParam::SetAsFloat(double value) {
    DataType = ftFloat;
    FKind = TKind::Float;
    FFloat = value;
}

// Stored as 0 or 1 in FInt, which AsString and Stage read back.
void TUniParam::SetAsBoolean(bool value) {
    DataType = ftBoolean;
    FKind = TKind::Boolean;
    FInt = value ? 1 : 0;
}

void TUniParam::SetAsBytes(const QByteArray& value, TFieldType type) {
    DataType = type;
    FKind = TKind::Bytes;
    FBytes = value;
}

void TUniParam::SetAsMemo(const QString& value, TFieldType type) {
    DataType = type;
    FKind = TKind::Text;
    FText = value;
}

void TUniParam::LoadFromStream(QIODevice& stream, TFieldType type) {
    const QByteArray bytes = stream.readAll();
    if (IsClobFieldType(type)) {
        // fromUtf16 takes bytes.size() / 2 units, so an odd trailing byte is dropped.
        if (type == ftWideMemo)
            SetAsMemo(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                         bytes.size() / 2),
                      type);
        else
            SetAsMemo(QString::fromUtf8(bytes), type);
    } else {
        SetAsBytes(bytes, type);
    }
}

QString TUniParam::AsString() const {
    switch (FKind) {
        case TKind::Null:
            return QString();
        case TKind::Text:
            return FText;
        case TKind::Integer:
        case TKind::LargeInt:
            return QString::number(FInt);
        case TKind::Float:
            // 'g' with 17 significant digits is enough for the text of a double to read back as
            // the same double.
            return QString::number(FFloat, 'g', 17);
        case TKind::Boolean:
            return FInt ? QStringLiteral("True") : QStringLiteral("False");
        case TKind::Bytes:
            // Bytes are shown as one character per byte (Latin-1), not decoded as UTF-8.
            return QString::fromLatin1(FBytes);
    }
    return QString();
}

void TUniParam::SetArrayText(int row, const QString& value) {
    // Rows past the current end are added as nulls (flag 1), so rows skipped between writes go as
    // null. Example: writing row 3 into an empty array makes rows 0 to 2 null.
    if (row >= int(FArrayValues.size())) {
        FArrayValues.resize(row + 1);
        FArrayNulls.resize(row + 1, 1);
    }
    FArrayValues[row] = value;
    FArrayNulls[row] = 0;
}

void TUniParam::SetArrayNull(int row) {
    if (row >= int(FArrayValues.size())) {
        FArrayValues.resize(row + 1);
        FArrayNulls.resize(row + 1, 1);
    }
    FArrayValues[row].clear();
    FArrayNulls[row] = 1;
}

// Grows FBuffer to at least bytes and never shrinks it; a resize may move the data, which is why
// each Stage call returns the pointer afresh.
char* TUniParam::Reserve(size_t bytes) {
    if (FBuffer.size() < bytes) FBuffer.resize(bytes);
    return FBuffer.data();
}

TUniParam::TBinding TUniParam::Stage() {
    // A single value uses only the first indicator; the vector may be longer after StageArray.
    if (FIndicators.size() < 1) FIndicators.resize(1);
    TBinding b;
    b.Indicator = &FIndicators[0];
    switch (FKind) {
        case TKind::Null:
        case TKind::Text: {
            const bool isNull = FKind == TKind::Null;
            const SQLULEN length = isNull ? 0 : SQLULEN(FText.size());
            // Capacity counts characters, is at least 1, and the buffer holds one more for the
            // terminating 0. Example: a 100-character text with capacity 0 grows it to 128 and
            // reserves 129 SQLWCHARs.
            FTextCapacity = GrowCapacity(FTextCapacity, qMax<SQLULEN>(length, 1));
            char* buffer = Reserve((FTextCapacity + 1) * sizeof(SQLWCHAR));
            // QChar units are copied directly, so SQLWCHAR is taken to be one 2-byte UTF-16 unit.
            if (!isNull) std::memcpy(buffer, FText.utf16(), length * sizeof(SQLWCHAR));
            reinterpret_cast<SQLWCHAR*>(buffer)[length] = 0;
            // The indicator is the length in bytes without the terminator, or SQL_NULL_DATA.
            FIndicators[0] = isNull ? SQL_NULL_DATA : SQLLEN(length * sizeof(SQLWCHAR));
            b.CType = SQL_C_WCHAR;
            // Example: a 20000-character ftString goes as SQL_WLONGVARCHAR because it is longer
            // than MaxShortText.
            b.SqlType = (IsLongTextType(DataType) || length > MaxShortText) ? SQL_WLONGVARCHAR
                                                                            : SQL_WVARCHAR;
            // The column size is the grow-only capacity rather than the text length, so a shorter
            // next value keeps the same binding.
            b.ColumnSize = FTextCapacity;
            // A null of a known non-text type goes as that type.
            if (isNull) {
                if (DataType == ftInteger || DataType == ftSmallint || DataType == ftLargeint)
                    b.SqlType = SQL_BIGINT;
                else if (DataType == ftFloat)
                    b.SqlType = SQL_DOUBLE;
                else if (DataType == ftBCD) {
                    b.SqlType = SQL_DECIMAL;
                    b.ColumnSize = MaxDecimalDigits;
                } else if (IsBlobFieldType(DataType))
                    b.SqlType = SQL_LONGVARBINARY;
            } else if (DataType == ftBCD) {
                // A number as text (SetAsText): the driver reads it as a decimal of exactly
                // its digits.
                b.SqlType = SQL_DECIMAL;
                // Example: "1234.5" gives ColumnSize 5 and Digits 1; both follow each value, so a
                // value of a new shape is bound again.
                DecimalShape(FText, b.ColumnSize, b.Digits);
                // Longer than any decimal type: the database reads a floating-point number.
                if (b.ColumnSize > MaxDecimalDigits) {
                    // Example: a 40-digit text has more than 31 digits, so it is sent as
                    // SQL_DOUBLE with the capacity as column size and no scale.
                    b.SqlType = SQL_DOUBLE;
                    b.ColumnSize = FTextCapacity;
                    b.Digits = 0;
                }
            } else if (DataType == ftFloat) {
                // A float or integer set as text still sits in the wide-character buffer; only the
                // SQL type tells the driver to convert it.
                b.SqlType = SQL_DOUBLE;
            } else if (DataType == ftInteger) {
                b.SqlType = SQL_INTEGER;
            }
            b.Buffer = buffer;
            b.BufferLength = SQLLEN((FTextCapacity + 1) * sizeof(SQLWCHAR));
            break;
        }
        case TKind::Integer: {
            char* buffer = Reserve(sizeof(SQLINTEGER));
            // FInt holds the int given to SetAsInteger, so narrowing to 32 bits keeps the value.
            const SQLINTEGER v = SQLINTEGER(FInt);
            std::memcpy(buffer, &v, sizeof v);
            // An indicator of 0 marks a non-null value of a fixed-size C type, whose length the
            // driver takes from the type.
            FIndicators[0] = 0;
            b.CType = SQL_C_SLONG;
            b.SqlType = SQL_INTEGER;
            b.Buffer = buffer;
            break;
        }
        case TKind::LargeInt: {
            char* buffer = Reserve(sizeof(SQLBIGINT));
            const SQLBIGINT v = FInt;
            std::memcpy(buffer, &v, sizeof v);
            FIndicators[0] = 0;
            b.CType = SQL_C_SBIGINT;
            b.SqlType = SQL_BIGINT;
            b.Buffer = buffer;
            break;
        }
        case TKind::Float: {
            char* buffer = Reserve(sizeof(double));
            std::memcpy(buffer, &FFloat, sizeof FFloat);
            FIndicators[0] = 0;
            b.CType = SQL_C_DOUBLE;
            b.SqlType = SQL_DOUBLE;
            b.Buffer = buffer;
            break;
        }
        case TKind::Boolean: {
            char* buffer = Reserve(1);
            // SQL_C_BIT takes one byte holding 0 or 1.
            buffer[0] = char(FInt ? 1 : 0);
            FIndicators[0] = 0;
            b.CType = SQL_C_BIT;
            b.SqlType = SQL_BIT;
            b.Buffer = buffer;
            break;
        }
        case TKind::Bytes: {
            const SQLULEN length = SQLULEN(FBytes.size());
            // Bytes share FTextCapacity with texts, counted here in bytes and with no terminator.
            FTextCapacity = GrowCapacity(FTextCapacity, qMax<SQLULEN>(length, 1));
            char* buffer = Reserve(FTextCapacity);
            std::memcpy(buffer, FBytes.constData(), length);
            FIndicators[0] = SQLLEN(length);
            b.CType = SQL_C_BINARY;
            // ftBytes and ftVarBytes go as SQL_VARBINARY; every other binary type goes as
            // SQL_LONGVARBINARY.
            b.SqlType =
                DataType == ftBytes || DataType == ftVarBytes ? SQL_VARBINARY : SQL_LONGVARBINARY;
            b.ColumnSize = FTextCapacity;
            b.Buffer = buffer;
            b.BufferLength = SQLLEN(FTextCapacity);
            break;
        }
    }
    return b;
}

TUniParam::TBinding TUniParam::StageArray(int size) {
    // Rows missing up to size are added as nulls.
    if (int(FArrayValues.size()) < size) {
        FArrayValues.resize(size);
        FArrayNulls.resize(size, 1);
    }
    // 1. The widest value decides the stride, which only grows.
    qsizetype widest = 1;
    for (int row = 0; row < size; ++row)
        if (!FArrayNulls[row]) widest = qMax(widest, FArrayValues[row].size());
    // The bytes per row include a terminator. Example: a widest text of 10 characters needs 22
    // bytes.
    const SQLLEN needed = SQLLEN((widest + 1) * sizeof(SQLWCHAR));
    if (needed > FArrayStride)
        FArrayStride = SQLLEN(GrowCapacity(SQLULEN(FArrayStride / 2), SQLULEN(needed / 2)) * 2);
    // Column-wise layout: row r starts r strides into the buffer.
    char* buffer = Reserve(size_t(FArrayStride) * size_t(size));
    // One indicator per row; FIndicators.data() is given to the driver as the indicator array.
    if (FIndicators.size() < size_t(size)) FIndicators.resize(size);
    // 2. Copy each row's text into its slot.
    for (int row = 0; row < size; ++row) {
        char* slot = buffer + size_t(row) * size_t(FArrayStride);
        if (FArrayNulls[row]) {
            FIndicators[row] = SQL_NULL_DATA;
            reinterpret_cast<SQLWCHAR*>(slot)[0] = 0;
            continue;
        }
        const QString& text = FArrayValues[row];
        std::memcpy(slot, text.utf16(), size_t(text.size()) * sizeof(SQLWCHAR));
        reinterpret_cast<SQLWCHAR*>(slot)[text.size()] = 0;
        FIndicators[row] = SQLLEN(text.size() * sizeof(SQLWCHAR));
    }
    TBinding b;
    b.CType = SQL_C_WCHAR;
    b.SqlType = SQL_WVARCHAR;
    // Characters per slot less the terminator. Example: a stride of 128 bytes gives 63.
    b.ColumnSize = SQLULEN(FArrayStride / SQLLEN(sizeof(SQLWCHAR)) - 1);
    b.Buffer = buffer;
    b.BufferLength = FArrayStride;
    b.Indicator = FIndicators.data();
    return b;
}

TUniParam* TUniParams::FindParam(const QString& name) const {
    // Linear search that compares names without regard to case; the first match wins.
    for (const auto& item : FItems)
        if (item->Name.compare(name, Qt::CaseInsensitive) == 0) return item.get();
    return nullptr;
}

TUniParam* TUniParams::ParamByName(const QString& name) const {
    TUniParam* param = FindParam(name);
    if (!param)
        throw Exception(QStringLiteral("Parameter '") + name + QStringLiteral("' not found"));
    return param;
}

void TUniParams::ClearValues() {
    for (const auto& item : FItems) item->Clear();
}
