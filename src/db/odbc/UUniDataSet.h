#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "base/UFieldType.h"
#include "base/UObject.h"

class TUniConnection;

// One column of a result: its description and the value of the current row. Values are
// held as text (binary columns as bytes); the typed getters convert from it.
class TUniField {
public:
    QString FieldName;
    TFieldType DataType = ftUnknown;
    int SqlType = 0;  // the ODBC type of the column
    qint64 Size = 0;  // column size (characters or digits)
    int Scale = 0;    // decimal digits
    bool Nullable = true;

    bool IsNull() const { return FNull; }
    // The value was read only up to the dataset's LobReadLimit; the rest was left unread.
    bool IsCut() const { return FCut; }
    void SetCut(bool cut) { FCut = cut; }
    QString AsString() const;
    qint64 AsLargeInt() const;
    int AsInteger() const { return int(AsLargeInt()); }
    double AsFloat() const;
    bool AsBoolean() const;
    // Date-times as the driver writes them ("yyyy-mm-dd hh:mm:ss[.fff]", "yyyy-mm-dd",
    // "hh:mm:ss"); an invalid QDateTime when the value is null or not a date-time.
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;
    bool IsBinary() const;

    void SetNull() {
        FNull = true;
        FCut = false;
        FText.clear();
        FBytes.clear();
    }
    void SetText(QString text) {
        FNull = false;
        FCut = false;
        FText = std::move(text);
    }
    void SetBytes(QByteArray bytes) {
        FNull = false;
        FCut = false;
        FBytes = std::move(bytes);
    }

private:
    bool FNull = true;
    bool FCut = false;
    QString FText;
    QByteArray FBytes;
};

// The reading side shared by queries and metadata: open, walk forward row by row, read
// fields by index or by name (names compare without regard to letter case).
class TUniDataSet : public TObject {
public:
    ~TUniDataSet() override;

    virtual void Open() = 0;
    virtual void Close();
    bool Active() const { return FActive; }
    bool Eof() const { return FEof; }
    void Next();

    int FieldCount() const { return int(FFields.size()); }
    TUniField* Fields(int index) const { return FFields.at(index).get(); }
    // Raises "Field '<name>' not found" when there is no such field.
    TUniField* FieldByName(const QString& name) const;
    TUniField* FindField(const QString& name) const;
    QStringList GetFieldNames() const;
    // Rows read so far (the current row included).
    qint64 RecNo() const { return FRecNo; }

    // Large-object and byte columns are read up to this many characters (bytes) per value
    // from the next row on; the field tells a value that went on (IsCut). -1: whole.
    qsizetype LobReadLimit = -1;

    TUniConnection* Connection() const { return FConnection; }
    void SetConnection(TUniConnection* connection);

    // Called by the connection: its statements become invalid (disconnect), or it is gone.
    virtual void ReleaseHandle() {}
    void ConnectionDestroyed();

protected:
    // Reads the next row into the fields; false at the end of the data.
    virtual bool FetchRow() = 0;
    void ClearFields();
    TUniField* AddField(const QString& name, TFieldType type);
    void AfterOpen();  // reads the first row

    TUniConnection* FConnection = nullptr;
    std::vector<std::unique_ptr<TUniField>> FFields;
    QHash<QString, int> FFieldIndex;  // lower-cased name -> first index
    bool FActive = false;
    bool FEof = true;
    qint64 FRecNo = 0;
};
