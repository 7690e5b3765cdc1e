#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "base/UNameValueList.h"
#include "db/odbc/UOdbcApi.h"
#include "db/odbc/UUniDataSet.h"
#include "db/odbc/UUniParams.h"

class TUniDirectRow;
class TUniNativeStatement;

// The SQL text with every ":name" outside quotes and comments replaced by "?", and the
// parameter name of each marker in order ("::" stays as it is).
QString TranslateNamedParams(const QString& sql, QStringList& markerNames);

// The field type of an ODBC column type.
TFieldType FieldTypeOfSqlType(int sqlType, qint64 size, int scale);

// A statement on a connection, with named parameters. Executing the same prepared
// statement again rebinds nothing unless a parameter's type or buffer changed.
class TUniQuery : public TUniDataSet {
public:
    explicit TUniQuery(TUniConnection* connection = nullptr);
    ~TUniQuery() override;

    const QString& SQL() const { return FSQL; }
    // A new text unprepares the statement; parameters of the same name keep their values.
    void SetSQL(const QString& sql);
    // False: the text runs as it is written, a ":name" in it is no parameter (statements
    // typed by the user). Set before SetSQL.
    bool ParamCheck = true;
    const QString& TranslatedSQL() const { return FTranslated; }

    TUniParams& Params() { return FParams; }
    TUniParam* ParamByName(const QString& name) const { return FParams.ParamByName(name); }
    TUniParam* FindParam(const QString& name) const { return FParams.FindParam(name); }

    // Options. Rows are always read forward; `QueryRecCount` makes Open count the rows of
    // the result with a second statement, `FetchRows` and `UniDirectional` are accepted
    // for the callers that set them.
    bool QueryRecCount = false;
    bool UniDirectional = false;
    bool AutoPrepare = false;
    int FetchRows = 25;
    TNameValueList SpecificOptions;  // "FetchAll"

    void Open() override;
    void Close() override;
    // Runs the statement; result rows, if any, are discarded.
    void Execute();
    void ExecSQL() { Execute(); }
    qint64 RowsAffected() const { return FRowsAffected; }

    void Prepare();
    void Unprepare();
    bool Prepared() const { return FPrepared; }

    // A prepared statement run once per row can take its values straight, without the
    // parameters (a native connection's statement that allows it): the row binder, and in
    // markers the marker of each parameter of `params` in order. Null, with markers empty,
    // where it cannot (ODBC, not prepared, parameter arrays, a parameter that is no
    // marker's or stands at more than one). Valid until the statement changes.
    TUniDirectRow* DirectRow(const std::vector<TUniParam*>& params, std::vector<int>& markers);

    // With QueryRecCount or after CountRecords: the rows of the result; otherwise the rows
    // read once the end was reached, else -1.
    qint64 RecordCount() const;
    // Counts the rows of the result now, with a second statement (what Open does with
    // QueryRecCount): a caller that shows the first rows before the count opens without it.
    // A text that cannot be counted leaves the count unknown.
    void CountRecords();

    // Parameter arrays: with a size above 1 every parameter sends that many text values
    // (TUniParam::SetArrayText) in one execution; ParamStatus then holds one ODBC status
    // per row (SQL_PARAM_SUCCESS, SQL_PARAM_ERROR, ...).
    void SetArraySize(int size);
    int ArraySize() const { return FArraySize; }
    const std::vector<SQLUSMALLINT>& ParamStatus() const { return FParamStatus; }
    SQLULEN ParamsProcessed() const { return FParamsProcessed; }

    void ReleaseHandle() override;

protected:
    bool FetchRow() override;

private:
    // A native connection's statement (UUniNative.h) instead of an ODBC one.
    bool IsNative() const;
    TUniNativeStatement* NativeStatement();
    void RunNative(bool wantResult);
    void DescribeNativeColumns();
    bool FetchNativeRow();
    void CountNativeRecords();
    const std::vector<const TUniParam*>& NativeMarkers();

    SQLHSTMT Statement();
    void BindParams(SQLHSTMT stmt, std::vector<TUniParam::TBinding>& bound);
    void Run(bool wantResult);
    void DescribeColumns();
    void CloseCursor();
    // Frees the native or ODBC statement with its plan and bindings.
    void FreeStatement();
    [[noreturn]] void Raise(SQLRETURN rc, const char* what);

    QString FSQL;
    QString FTranslated;
    TUniParams FParams;
    std::vector<int> FMarkers;                 // index in FParams of each "?" in order
    std::vector<TUniParam::TBinding> FStaged;  // per parameter, reused by every execution
    std::vector<TUniParam::TBinding> FBound;

    Odbc::TStatement FStatement;
    bool FPrepared = false;
    bool FCursorOpen = false;
    qint64 FRowsAffected = -1;
    qint64 FRecordCount = -1;

    int FArraySize = 1;
    std::vector<SQLUSMALLINT> FParamStatus;
    SQLULEN FParamsProcessed = 0;

    std::vector<SQLWCHAR> FReadBuffer;

    std::unique_ptr<TUniNativeStatement> FNative;
    std::vector<const TUniParam*> FNativeMarkers;
    std::vector<TUniField*> FNativeFields;
    bool FNativeRowWaiting = false;  // the first row, stepped to by the run, not yet read
};
