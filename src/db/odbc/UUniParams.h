#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "base/UFieldType.h"
#include "db/odbc/UOdbcApi.h"

class QIODevice;

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

// One named parameter of a query. A value set here is copied into a buffer that the
// parameter owns and that grows but is never given back, so a statement executed once per
// row binds it once and afterwards only sees new bytes in the same place.
//
// Parameter arrays: with the query's array size n above 1, each parameter holds n text
// values (SetArrayText / SetArrayNull), sent in one execution.
class TUniParam {
public:
    explicit TUniParam(QString name) : Name(std::move(name)) {}

    QString Name;
    // ftUnknown until set; a null of a known type is sent as that type.
    TFieldType DataType = ftUnknown;
    TParamType ParamType = ptInput;

    void Clear();  // null, type kept
    bool IsNull() const { return FKind == TKind::Null; }

    void SetAsString(const QString& value);  // ftString
    // A text copied into the parameter's own buffer (nothing shared with the caller's
    // string). type says how the database takes it: ftString a text of the column's type;
    // ftBCD a decimal number written with "." (its precision and scale those of the text,
    // as a decimal literal has them); ftFloat a floating-point number; ftInteger an integer.
    void SetAsText(QStringView value, TFieldType type = ftString);
    void SetAsWideString(const QString& value);  // ftWideString
    void SetAsInteger(int value);                // ftInteger
    void SetAsLargeInt(qint64 value);            // ftLargeint
    void SetAsFloat(double value);               // ftFloat
    void SetAsBoolean(bool value);               // ftBoolean
    void SetAsBytes(const QByteArray& value, TFieldType type = ftBlob);
    // Large text: ftMemo, ftWideMemo, ftOraClob, ftFmtMemo.
    void SetAsMemo(const QString& value, TFieldType type = ftMemo);
    // A large object read from a stream: binary types take the bytes; text types read the
    // bytes as UTF-16LE for ftWideMemo and as UTF-8 otherwise.
    void LoadFromStream(QIODevice& stream, TFieldType type);

    // The value as text (null: empty).
    QString AsString() const;

    // Parameter arrays.
    void SetArrayText(int row, const QString& value);
    void SetArrayNull(int row);

    // The value as it was set, for the native statements that bind it themselves.
    enum class TKind { Null, Text, Integer, LargeInt, Float, Boolean, Bytes };
    TKind Kind() const { return FKind; }
    const QString& TextValue() const { return FText; }
    qint64 IntValue() const { return FInt; }  // Integer, LargeInt, Boolean (0/1)
    double FloatValue() const { return FFloat; }
    const QByteArray& BytesValue() const { return FBytes; }
    bool ArrayIsNull(int row) const {
        return row >= int(FArrayNulls.size()) || FArrayNulls[size_t(row)];
    }
    const QString& ArrayText(int row) const { return FArrayValues[size_t(row)]; }

private:
    friend class TUniQuery;

    // How the parameter is bound now; compared before each execution.
    struct TBinding {
        SQLSMALLINT CType = 0;
        SQLSMALLINT SqlType = 0;
        SQLULEN ColumnSize = 0;
        SQLSMALLINT Digits = 0;
        SQLPOINTER Buffer = nullptr;
        SQLLEN BufferLength = 0;
        SQLLEN* Indicator = nullptr;
        bool operator==(const TBinding&) const = default;
    };
    // Copies the value into the buffer and answers the binding it needs.
    TBinding Stage();
    TBinding StageArray(int size);
    char* Reserve(size_t bytes);

    TKind FKind = TKind::Null;
    QString FText;
    qint64 FInt = 0;
    double FFloat = 0;
    QByteArray FBytes;

    std::vector<char> FBuffer;
    std::vector<SQLLEN> FIndicators = std::vector<SQLLEN>(1);
    SQLULEN FTextCapacity = 0;  // characters, grow-only: the bound column size of texts

    std::vector<QString> FArrayValues;
    std::vector<char> FArrayNulls;
    SQLLEN FArrayStride = 0;  // bytes per row, grow-only
};

// The parameters of a query, in order of first appearance; names compare without regard
// to letter case.
class TUniParams {
public:
    int Count() const { return int(FItems.size()); }
    TUniParam* Items(int index) const { return FItems.at(index).get(); }
    TUniParam* FindParam(const QString& name) const;
    // Raises "Parameter '<name>' not found".
    TUniParam* ParamByName(const QString& name) const;
    // Every parameter null again.
    void ClearValues();

private:
    friend class TUniQuery;
    std::vector<std::unique_ptr<TUniParam>> FItems;
};
