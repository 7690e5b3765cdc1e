/*
 * Runs SQL through an ODBC statement or, when the connection has a native half, through a native
 * statement, and reads result rows into fields. SetSQL rewrites :name markers to '?' and maps each
 * marker to a parameter; Run, Prepare and BindParams then stage parameter values and bind only
 * those whose binding changed. Open runs with a result, describes the columns and may count rows
 * with a wrapped count query; FetchRow reads one row per call until the cursor closes. FStatement,
 * FBound and FPrepared move together: freeing the statement clears the bindings and the prepared
 * flag.
 */
#include "db/odbc/UUniQuery.h"

#include <algorithm>

#include "base/UException.h"
#include "db/odbc/UOdbcApi.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniNative.h"

namespace {
bool IsNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool IsNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}
}  // namespace

QString TranslateNamedParams(const QString& sql, QStringList& markerNames) {
    // The text is walked once; quoted parts and comments are copied unchanged, so a colon inside
    // them is not a marker. Example: "where a = :id and b = ':x'" becomes "where a = ? and b =
    // ':x'" with markerNames ["id"]; a repeated name is listed once per occurrence.
    markerNames.clear();
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // Quoted texts and names: copied up to the closing quote (doubled quotes stay inside).
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote runs to the end of the text: j reaches n and qMin keeps the copy
            // inside the string.
            out += sql.mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        // Comments: "--" to the line end, "/* */".
        if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            // The newline itself is left for the main loop to copy.
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment is copied to the end of the text.
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u':') {
            if (i + 1 < n && sql.at(i + 1) == u':') {  // a cast, not a parameter
                out += QStringLiteral("::");
                i += 2;
                continue;
            }
            // A colon not followed by a letter or '_' (such as ":1" or a lone ':') is copied as it
            // is.
            if (i + 1 < n && IsNameStart(sql.at(i + 1))) {
                // The first name character at i + 1 is already checked, so the scan starts at i +
                // 2; names may also hold digits, '$' and '#'.
                qsizetype j = i + 2;
                while (j < n && IsNamePart(sql.at(j))) ++j;
                markerNames.append(sql.mid(i + 1, j - i - 1));
                out += u'?';
                i = j;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

TFieldType FieldTypeOfSqlType(int sqlType, qint64 size, int scale) {
    switch (sqlType) {
        case SQL_CHAR:
            return ftFixedChar;
        case SQL_VARCHAR:
            return ftString;
        case SQL_WCHAR:
            return ftFixedWideChar;
        case SQL_WVARCHAR:
            return ftWideString;
        case Odbc::CliType::Graphic:
            return ftFixedWideChar;
        case Odbc::CliType::VarGraphic:
            return ftWideString;
        case SQL_LONGVARCHAR:
            return ftMemo;
        case Odbc::CliType::Clob:
            return ftMemo;
        case SQL_WLONGVARCHAR:
        case Odbc::CliType::LongVarGraphic:
        case Odbc::CliType::DbClob:
        case Odbc::CliType::Xml:
            return ftWideMemo;
        case SQL_SMALLINT:
            return ftSmallint;
        case SQL_TINYINT:
            return ftShortint;
        case SQL_INTEGER:
            return ftInteger;
        case SQL_BIGINT:
            return ftLargeint;
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            // Decimals without scale become integers by their digits: up to 9 is ftInteger, 10 to
            // 18 ftLargeint. A scale, a size of 0 or more than 18 digits gives ftFloat.
            if (scale == 0 && size > 0 && size <= 9) return ftInteger;
            if (scale == 0 && size > 0 && size <= 18) return ftLargeint;
            return ftFloat;
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return ftFloat;
        case SQL_BIT:
        case Odbc::CliType::Boolean:
            return ftBoolean;
        case SQL_TYPE_DATE:
        case SQL_DATE:
            return ftDate;
        case SQL_TYPE_TIME:
        case SQL_TIME:
            return ftTime;
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP:
            return ftDateTime;
        case SQL_BINARY:
            return ftBytes;
        case SQL_VARBINARY:
            return ftVarBytes;
        case SQL_LONGVARBINARY:
        case Odbc::CliType::Blob:
            return ftBlob;
        case SQL_GUID:
            return ftGuid;
        default:
            // Any type not listed is read as a string.
            return ftString;
    }
}

TUniQuery::TUniQuery(TUniConnection* connection) {
    SetConnection(connection);
}

TUniQuery::~TUniQuery() {
    ReleaseHandle();
}

void TUniQuery::SetSQL(const QString& sql) {
    if (FActive) Close();
    Unprepare();
    FSQL = sql;
    QStringList names;
    // With ParamCheck off the text goes unchanged and names stays empty, so the query ends with no
    // parameters.
    FTranslated = ParamCheck ? TranslateNamedParams(sql, names) : sql;
    // Keep the parameters whose names stay; the order follows the new text.
    std::vector<std::unique_ptr<TUniParam>> old = std::move(FParams.FItems);
    FParams.FItems.clear();
    FMarkers.clear();
    for (const QString& name : names) {
        // A name already seen in this text reuses its parameter, which then stands at several
        // markers.
        TUniParam* param = FParams.FindParam(name);
        if (!param) {
            auto it = std::find_if(old.begin(), old.end(), [&](const auto& p) {
                return p && p->Name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (it != old.end()) {
                // Moving from old keeps the value and buffers of a parameter whose name survives;
                // parameters not named in the new text are destroyed with old.
                FParams.FItems.push_back(std::move(*it));
            } else {
                FParams.FItems.push_back(std::make_unique<TUniParam>(name));
            }
            param = FParams.FItems.back().get();
        }
        const auto it = std::find_if(FParams.FItems.begin(), FParams.FItems.end(),
                                     [param](const auto& item) { return item.get() == param; });
        // FMarkers[m] is the index in FItems of the parameter at marker m. Example: ":a, :b, :a"
        // gives items [a, b] and markers [0, 1, 0].
        FMarkers.push_back(int(it - FParams.FItems.begin()));
    }
    // Emptied so the next BindParams sets the statement attributes and binds every marker again.
    FBound.clear();
}

SQLHSTMT TUniQuery::Statement() {
    if (!FConnection) throw Exception(QStringLiteral("TUniQuery: no connection"));
    // The handle is created on first use; a new handle has nothing bound or prepared, so the
    // cached state is reset with it.
    if (FStatement.IsNull()) {
        FStatement = Odbc::TStatement(FConnection->CheckedHandle());
        FBound.clear();
        FPrepared = false;
    }
    return FStatement.Handle();
}

void TUniQuery::FreeStatement() {
    FNative.reset();
    FNativeRowWaiting = false;
    FStatement.Reset();
    FBound.clear();
    FPrepared = false;
}

void TUniQuery::ReleaseHandle() {
    FreeStatement();
    FCursorOpen = false;
    FActive = false;
    FEof = true;
}

[[noreturn]] void TUniQuery::Raise(SQLRETURN rc, const char* what) {
    // If Odbc::Check returns without throwing, a generic "<what> failed" exception follows, so the
    // function never returns.
    Odbc::Check(rc, SQL_HANDLE_STMT, FStatement.Handle(), what);
    throw Exception(QLatin1String(what) + QStringLiteral(" failed"));
}

void TUniQuery::Prepare() {
    if (FPrepared) return;
    // A native connection compiles the translated text in its own statement rather than through
    // SQLPrepare.
    if (IsNative()) {
        NativeStatement()->Prepare(FTranslated);
        FPrepared = true;
        return;
    }
    SQLHSTMT stmt = Statement();
    Odbc::Check(SQLPrepareW(stmt, Odbc::W(FTranslated), SQL_NTS), SQL_HANDLE_STMT, stmt,
                "SQLPrepare");
    FPrepared = true;
}

TUniDirectRow* TUniQuery::DirectRow(const std::vector<TUniParam*>& params,
                                    std::vector<int>& markers) {
    markers.clear();
    // A direct row is offered only for a prepared native statement with single-row execution and
    // no open result set; markers maps each entry of params to its marker index, or -1.
    if (!FPrepared || !FNative || FArraySize > 1 || FActive) return nullptr;
    TUniDirectRow* row = FNative->DirectRow(FMarkers.size());
    if (!row) return nullptr;
    // Each marker is one of the parameters, and each parameter stands at one marker at most.
    markers.assign(params.size(), -1);
    for (size_t m = 0; m < FMarkers.size(); ++m) {
        const TUniParam* param = FParams.FItems[size_t(FMarkers[m])].get();
        const auto at = std::find(params.begin(), params.end(), param);
        // A marker whose parameter is not in params, or a parameter standing at two markers, rules
        // the direct row out. Example: markers [0, 1, 0] from a repeated name always give null.
        if (at == params.end() || markers[size_t(at - params.begin())] >= 0) {
            markers.clear();
            return nullptr;
        }
        markers[size_t(at - params.begin())] = int(m);
    }
    return row;
}

void TUniQuery::Unprepare() {
    if (FActive) Close();
    // Freeing the statement drops the plan and the bindings together.
    FreeStatement();
}

void TUniQuery::SetArraySize(int size) {
    // Sizes below 1 count as 1.
    size = qMax(1, size);
    if (size == FArraySize) return;
    FArraySize = size;
    FBound.clear();  // the statement attributes are set again at the next execution
    if (!FStatement.IsNull()) {
        // Unbinds every parameter on the statement; with FBound empty, BindParams then sets the
        // array attributes and binds all markers again.
        Odbc::Check(SQLFreeStmt(FStatement.Handle(), SQL_RESET_PARAMS), SQL_HANDLE_STMT,
                    FStatement.Handle(), "SQLFreeStmt(RESET_PARAMS)");
    }
}

void TUniQuery::BindParams(SQLHSTMT stmt, std::vector<TUniParam::TBinding>& bound) {
    // bound holds one entry per marker, the binding last given to stmt; an empty vector means
    // nothing is bound yet.
    if (FMarkers.empty()) return;
    const bool array = FArraySize > 1;
    if (bound.empty()) {
        // First binding on this statement: the array attributes go with it.
        bound.resize(FMarkers.size());
        if (array) {
            // The driver writes per-row results into FParamStatus and the processed count into
            // FParamsProcessed, whose addresses are handed over here.
            FParamStatus.assign(size_t(FArraySize), SQL_PARAM_UNUSED);
            Odbc::Check(SQLSetStmtAttrW(stmt, SQL_ATTR_PARAM_BIND_TYPE,
                                        reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0),
                        SQL_HANDLE_STMT, stmt, "SQLSetStmtAttr(PARAM_BIND_TYPE)");
            Odbc::Check(SQLSetStmtAttrW(stmt, SQL_ATTR_PARAMSET_SIZE,
                                        reinterpret_cast<SQLPOINTER>(SQLULEN(FArraySize)), 0),
                        SQL_HANDLE_STMT, stmt, "SQLSetStmtAttr(PARAMSET_SIZE)");
            Odbc::Check(SQLSetStmtAttrW(stmt, SQL_ATTR_PARAM_STATUS_PTR, FParamStatus.data(), 0),
                        SQL_HANDLE_STMT, stmt, "SQLSetStmtAttr(PARAM_STATUS_PTR)");
            Odbc::Check(SQLSetStmtAttrW(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &FParamsProcessed, 0),
                        SQL_HANDLE_STMT, stmt, "SQLSetStmtAttr(PARAMS_PROCESSED_PTR)");
        } else {
            // Single-row mode resets the attributes that an earlier array run may have left on the
            // handle.
            Odbc::Check(SQLSetStmtAttrW(stmt, SQL_ATTR_PARAMSET_SIZE,
                                        reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0),
                        SQL_HANDLE_STMT, stmt, "SQLSetStmtAttr(PARAMSET_SIZE)");
            Odbc::Check(SQLSetStmtAttrW(stmt, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0),
                        SQL_HANDLE_STMT, stmt, "SQLSetStmtAttr(PARAM_STATUS_PTR)");
            Odbc::Check(SQLSetStmtAttrW(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0),
                        SQL_HANDLE_STMT, stmt, "SQLSetStmtAttr(PARAMS_PROCESSED_PTR)");
        }
    }
    // Each parameter is staged once, however many markers it has; nothing is allocated
    // here once the buffers have their size.
    FStaged.resize(FParams.FItems.size());
    // Every parameter is staged before binding because staging may move its buffer; a moved buffer
    // makes the binding differ from bound[i], so the marker is bound again.
    for (size_t p = 0; p < FParams.FItems.size(); ++p)
        FStaged[p] = array ? FParams.FItems[p]->StageArray(FArraySize) : FParams.FItems[p]->Stage();
    for (size_t i = 0; i < FMarkers.size(); ++i) {
        const TUniParam::TBinding* b = &FStaged[size_t(FMarkers[i])];
        // An equal binding means the same buffer, types and sizes, and the new bytes are already
        // in place, so no call is needed.
        if (bound[i] == *b) continue;
        // ODBC numbers parameters from 1, so marker i is parameter i + 1.
        Odbc::Check(
            SQLBindParameter(stmt, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, b->CType, b->SqlType,
                             b->ColumnSize, b->Digits, b->Buffer, b->BufferLength, b->Indicator),
            SQL_HANDLE_STMT, stmt, "SQLBindParameter");
        bound[i] = *b;
    }
}

void TUniQuery::CloseCursor() {
    if (FNative) {
        // The native statement is reset only when a result set is open.
        if (FCursorOpen) FNative->Reset();
        FNativeRowWaiting = false;
        FCursorOpen = false;
        return;
    }
    if (FCursorOpen && !FStatement.IsNull())
        Odbc::Check(SQLFreeStmt(FStatement.Handle(), SQL_CLOSE), SQL_HANDLE_STMT,
                    FStatement.Handle(), "SQLFreeStmt(CLOSE)", false);
    FCursorOpen = false;
}

void TUniQuery::Run(bool wantResult) {
    if (IsNative()) {
        RunNative(wantResult);
        return;
    }
    SQLHSTMT stmt = Statement();
    // Any earlier result set is closed before binding and executing again.
    CloseCursor();
    // Without AutoPrepare an unprepared query goes through SQLExecDirect on every run.
    if (AutoPrepare && !FPrepared) Prepare();
    BindParams(stmt, FBound);
    SQLRETURN rc;
    {
        const TUniConnection::TExecuting executing(FConnection, stmt);
        rc = FPrepared ? SQLExecute(stmt) : SQLExecDirectW(stmt, Odbc::W(FTranslated), SQL_NTS);
    }
    // With parameter arrays a failing row is reported in ParamStatus; the rows that
    // succeeded stay done.
    Odbc::Check(rc, SQL_HANDLE_STMT, stmt, FPrepared ? "SQLExecute" : "SQLExecDirect");
    FRowsAffected = -1;
    // SQL_NO_DATA counts as 0 affected rows; otherwise SQLRowCount's value is kept, which may be
    // -1.
    if (rc != SQL_NO_DATA) {
        SQLLEN count = -1;
        Odbc::Check(SQLRowCount(stmt, &count), SQL_HANDLE_STMT, stmt, "SQLRowCount");
        FRowsAffected = count;
    } else {
        FRowsAffected = 0;
    }
    SQLSMALLINT columns = 0;
    if (rc != SQL_NO_DATA)
        Odbc::Check(SQLNumResultCols(stmt, &columns), SQL_HANDLE_STMT, stmt, "SQLNumResultCols");
    // A statement with result columns leaves a cursor open; Execute passes wantResult false, so it
    // is closed at once.
    FCursorOpen = columns > 0;
    if (!wantResult) CloseCursor();
}

void TUniQuery::DescribeColumns() {
    if (FNative) {
        DescribeNativeColumns();
        return;
    }
    ClearFields();
    SQLSMALLINT columns = 0;
    Odbc::Check(SQLNumResultCols(FStatement.Handle(), &columns), SQL_HANDLE_STMT,
                FStatement.Handle(), "SQLNumResultCols");
    for (SQLSMALLINT col = 1; col <= columns; ++col) {
        // Names longer than 511 characters are cut; nameLength may report the full length, so it
        // is capped at the buffer less the terminator.
        SQLWCHAR name[512];
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        Odbc::Check(SQLDescribeColW(FStatement.Handle(), SQLUSMALLINT(col), name,
                                    SQLSMALLINT(std::size(name)), &nameLength, &sqlType, &size,
                                    &digits, &nullable),
                    SQL_HANDLE_STMT, FStatement.Handle(), "SQLDescribeCol");
        TUniField* field =
            AddField(Odbc::FromW(name, qMin<qsizetype>(nameLength, std::size(name) - 1)),
                     FieldTypeOfSqlType(sqlType, qint64(size), digits));
        field->SqlType = sqlType;
        field->Size = qint64(size);
        field->Scale = digits;
        field->Nullable = nullable != SQL_NO_NULLS;
    }
}

void TUniQuery::Open() {
    if (FActive) Close();
    // -1 means unknown until the rows are counted or read to the end.
    FRecordCount = -1;
    Run(true);
    DescribeColumns();
    if (QueryRecCount && FCursorOpen) CountRecords();
    // A statement without a result set still opens, empty and at its end.
    if (!FCursorOpen) {
        FActive = true;
        FEof = true;
        FRecNo = 0;
        return;
    }
    AfterOpen();
}

void TUniQuery::CountRecords() {
    if (FNative) {
        CountNativeRecords();
        return;
    }
    // A second statement over the same parameter buffers.
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    // A separate handle leaves the cursor on FStatement untouched; the guard frees it on every
    // path, exceptions included.
    SQLHDBC dbc = FConnection->CheckedHandle();
    Odbc::Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc,
                "SQLAllocHandle(STMT)");
    struct TFree {
        SQLHSTMT h;
        ~TFree() { Odbc::FreeHandle(SQL_HANDLE_STMT, h); }
    } guard{stmt};
    std::vector<TUniParam::TBinding> bound;
    // A fresh bound vector binds every marker on the new handle to the same staged buffers.
    BindParams(stmt, bound);
    // Example: "select a from t where b = ?" becomes "select count(*) from (select a from t where
    // b = ?) q"; the markers keep their order, so the bindings line up.
    const QString sql =
        QStringLiteral("select count(*) from (") + FTranslated + QStringLiteral(") q");
    try {
        SQLRETURN rc;
        {
            const TUniConnection::TExecuting executing(FConnection, stmt);
            rc = SQLExecDirectW(stmt, Odbc::W(sql), SQL_NTS);
        }
        Odbc::Check(rc, SQL_HANDLE_STMT, stmt, "SQLExecDirect(count)");
        SQLBIGINT count = 0;
        SQLLEN ind = 0;
        // When no row comes back, FRecordCount stays at -1.
        if (Odbc::Check(SQLFetch(stmt), SQL_HANDLE_STMT, stmt, "SQLFetch(count)") != SQL_NO_DATA) {
            Odbc::Check(SQLGetData(stmt, 1, SQL_C_SBIGINT, &count, sizeof count, &ind),
                        SQL_HANDLE_STMT, stmt, "SQLGetData(count)");
            FRecordCount = count;
        }
    } catch (const EDatabaseError&) {
        FRecordCount = -1;  // a text that cannot be wrapped is simply not counted
    }
}

qint64 TUniQuery::RecordCount() const {
    if (FRecordCount >= 0) return FRecordCount;
    // Without a count, the record number becomes the count once the end has been reached; before
    // that the answer is -1.
    return FEof && FActive ? FRecNo : -1;
}

void TUniQuery::Close() {
    CloseCursor();
    TUniDataSet::Close();
}

void TUniQuery::Execute() {
    if (FActive) Close();
    Run(false);
}

bool TUniQuery::FetchRow() {
    if (!FCursorOpen) return false;
    if (FNative) return FetchNativeRow();
    SQLRETURN rc;
    {
        // A server cursor fetches its next portion here: as long as a statement may take.
        const TUniConnection::TExecuting executing(FConnection, FStatement.Handle());
        rc = SQLFetch(FStatement.Handle());
    }
    if (rc == SQL_NO_DATA) {
        CloseCursor();
        return false;
    }
    Odbc::Check(rc, SQL_HANDLE_STMT, FStatement.Handle(), "SQLFetch");
    QString text;
    QByteArray bytes;
    for (int col = 0; col < int(FFields.size()); ++col) {
        TUniField* field = FFields[col].get();
        const bool binary = field->IsBinary();
        // A limit applies only to binary and LOB columns and only when LobReadLimit is not
        // negative; -1 reads the whole value.
        const qsizetype limit =
            LobReadLimit >= 0 && (binary || IsLobFieldType(field->DataType)) ? LobReadLimit : -1;
        bool cut = false;
        // text, bytes and FReadBuffer are reused for every column; a false result sets the field
        // null.
        if (!Odbc::ReadColumn(FStatement.Handle(), SQLUSMALLINT(col + 1), binary, FReadBuffer, text,
                              bytes, limit, &cut))
            field->SetNull();
        else if (binary)
            field->SetBytes(bytes);
        else
            field->SetText(text);
        // The flag is stored on every field, nulls included, so a flag from an earlier row does
        // not stay behind.
        field->SetCut(cut);
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Native statements

bool TUniQuery::IsNative() const {
    return FConnection && FConnection->Native();
}

TUniNativeStatement* TUniQuery::NativeStatement() {
    if (!FConnection) throw Exception(QStringLiteral("TUniQuery: no connection"));
    // The native statement is created on first use and starts unprepared.
    if (!FNative) {
        TUniNativeConnection* native = FConnection->Native();
        if (!native) throw Exception(QStringLiteral("Connection is not opened"));
        FNative = native->CreateStatement();
        FPrepared = false;
    }
    return FNative.get();
}

const std::vector<const TUniParam*>& TUniQuery::NativeMarkers() {
    // One pointer per marker, so a repeated name gives the same pointer twice; the vector is
    // reused between runs.
    FNativeMarkers.resize(FMarkers.size());
    for (size_t i = 0; i < FMarkers.size(); ++i)
        FNativeMarkers[i] = FParams.FItems[size_t(FMarkers[i])].get();
    return FNativeMarkers;
}

void TUniQuery::RunNative(bool wantResult) {
    TUniNativeStatement* statement = NativeStatement();
    CloseCursor();
    // A native statement runs compiled; an unprepared query compiles it for this run and
    // keeps it until its text changes.
    if (!statement->Prepared()) statement->Prepare(FTranslated);
    // FPrepared follows AutoPrepare alone; the native statement stays compiled either way.
    if (AutoPrepare) FPrepared = true;
    const std::vector<const TUniParam*>& markers = NativeMarkers();
    bool row = false;
    if (FArraySize > 1) {
        // Parameter arrays: one run per row; a failing row is marked and the others run, and
        // the first failure is raised afterwards, as the ODBC driver reports it.
        FParamStatus.assign(size_t(FArraySize), SQL_PARAM_UNUSED);
        FParamsProcessed = 0;
        qint64 affected = 0;
        std::exception_ptr first;
        for (int r = 0; r < FArraySize; ++r) {
            try {
                statement->ExecuteArrayRow(markers, r);
                statement->Reset();
                // A negative count, meaning unknown, adds nothing to the total.
                affected += qMax<qint64>(0, statement->RowsAffected());
                FParamStatus[size_t(r)] = SQL_PARAM_SUCCESS;
            } catch (const EDatabaseError&) {
                FParamStatus[size_t(r)] = SQL_PARAM_ERROR;
                // Only the first failure is kept to be raised; later ones are recorded in
                // FParamStatus alone.
                if (!first) first = std::current_exception();
            }
            ++FParamsProcessed;
        }
        FRowsAffected = affected;
        // An array run never leaves a result set open.
        FCursorOpen = false;
        if (first) std::rethrow_exception(first);
        return;
    }
    row = statement->Execute(markers);
    FRowsAffected = statement->RowsAffected();
    FCursorOpen = wantResult && statement->ColumnCount() > 0;
    // Execute may already hold a first row; FetchNativeRow then reads it without calling Next.
    FNativeRowWaiting = FCursorOpen && row;
    // With no result set wanted or returned, the statement is reset at once so it can run again.
    if (!FCursorOpen) statement->Reset();
}

void TUniQuery::DescribeNativeColumns() {
    ClearFields();
    const int columns = FNative->ColumnCount();
    FNativeFields.clear();
    for (int col = 0; col < columns; ++col) {
        QString name;
        TFieldType type = ftUnknown;
        int sqlType = 0;
        FNative->DescribeColumn(col, name, type, sqlType);
        TUniField* field = AddField(name, type);
        field->SqlType = sqlType;
        // FNativeFields keeps the fields in column order for ReadRow.
        FNativeFields.push_back(field);
    }
}

bool TUniQuery::FetchNativeRow() {
    if (!FNativeRowWaiting && !FNative->Next()) {
        CloseCursor();
        return false;
    }
    FNativeRowWaiting = false;
    FNative->ReadRow(FNativeFields, LobReadLimit);
    return true;
}

void TUniQuery::CountNativeRecords() {
    // A second statement over the same parameters.
    try {
        // A separate statement leaves the open cursor of FNative undisturbed.
        std::unique_ptr<TUniNativeStatement> count = FConnection->Native()->CreateStatement();
        count->Prepare(QStringLiteral("select count(*) from (") + FTranslated +
                       QStringLiteral(") q"));
        // When Execute reports no row, FRecordCount keeps the -1 that Open set.
        if (count->Execute(NativeMarkers())) {
            TUniField field;
            count->ReadRow({&field});
            FRecordCount = field.AsLargeInt();
        }
    } catch (const EDatabaseError&) {
        FRecordCount = -1;  // a text that cannot be wrapped is simply not counted
    }
}
