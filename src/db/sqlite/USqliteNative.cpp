#include "db/sqlite/USqliteNative.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

#include "base/UException.h"
#include "base/ULogger.h"
#include "base/UUtf8Encode.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniDataSet.h"
#include "db/odbc/UUniParams.h"

namespace {

// The nearest ODBC type of a field type: TUniField tells binary columns by it.
int SqlTypeOf(TFieldType type) {
    // DescribeColumn passes its field type through here; anything not listed, plain strings
    // included, counts as wide variable text.
    switch (type) {
        case ftBlob:
            return SQL_LONGVARBINARY;
        case ftSmallint:
            return SQL_SMALLINT;
        case ftInteger:
            return SQL_INTEGER;
        case ftLargeint:
            return SQL_BIGINT;
        case ftFloat:
            return SQL_DOUBLE;
        case ftBoolean:
            return SQL_BIT;
        case ftDate:
            return SQL_TYPE_DATE;
        case ftTime:
            return SQL_TYPE_TIME;
        case ftDateTime:
            return SQL_TYPE_TIMESTAMP;
        case ftMemo:
            return SQL_WLONGVARCHAR;
        default:
            return SQL_WVARCHAR;
    }
}

// The field type of a computed column, by the storage class of its first value.
TFieldType FieldTypeOfValue(int storageClass) {
    // Text, and a null first value too, give ftString, since nothing more is known of the column.
    switch (storageClass) {
        case SQLITE_INTEGER:
            return ftLargeint;
        case SQLITE_FLOAT:
            return ftFloat;
        case SQLITE_BLOB:
            return ftBlob;
        default:
            return ftString;
    }
}

// A declared type split into its name and the numbers in its brackets: "varchar(60)",
// "decimal(12, 2)".
void SplitDeclType(const QString& declType, QString& name, QString& first, QString& second) {
    // Example: "decimal(12, 2)" gives "decimal", "12" and "2"; "varchar(60)" gives "varchar", "60"
    // and an empty second; "text" has no bracket and leaves both numbers empty.
    const qsizetype open = declType.indexOf(u'(');
    if (open < 0) {
        name = declType.trimmed();
        first.clear();
        second.clear();
        return;
    }
    name = declType.left(open).trimmed();
    qsizetype close = declType.indexOf(u')', open);
    // With no closing bracket, everything after the opening one is taken as its contents.
    if (close < 0) close = declType.size();
    const QString inside = declType.mid(open + 1, close - open - 1);
    first = inside.section(u',', 0, 0).trimmed();
    second = inside.contains(u',') ? inside.section(u',', 1, 1).trimmed() : QString();
}

}  // namespace

TFieldType FieldTypeOfSqliteDeclType(const QString& declType) {
    // The tests run in the order SQLite decides column affinity, each a substring test on the
    // upper-cased name, so "VARCHAR(30)" is ftString and "MEDIUMINT" is ftInteger.
    const QString t = declType.trimmed().toUpper();
    // A column declared with no type has BLOB affinity in SQLite and can hold anything, so it is
    // read as bytes.
    if (t.isEmpty()) return ftBlob;
    // Booleans and the common integer widths before the general "INT" rule.
    if (t.startsWith(QLatin1String("BOOL"))) return ftBoolean;
    if (t.contains(QLatin1String("BIGINT")) || t == QLatin1String("INT8")) return ftLargeint;
    if (t.contains(QLatin1String("SMALLINT")) || t.contains(QLatin1String("TINYINT")) ||
        t == QLatin1String("INT2"))
        return ftSmallint;
    if (t.contains(QLatin1String("INT"))) return ftInteger;
    // CLOB is tested before CHAR and TEXT so such columns become memos, not short strings.
    if (t.contains(QLatin1String("CLOB"))) return ftMemo;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT"))) return ftString;
    if (t.contains(QLatin1String("BLOB"))) return ftBlob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")))
        return ftFloat;
    // Numeric affinity: dates and times by name, the rest are numbers.
    if (t.contains(QLatin1String("DATETIME")) || t.contains(QLatin1String("TIMESTAMP")))
        return ftDateTime;
    if (t.contains(QLatin1String("DATE"))) return ftDate;
    if (t.contains(QLatin1String("TIME"))) return ftTime;
    // Whatever is left, such as NUMERIC or DECIMAL(10,2), is taken as a floating number.
    return ftFloat;
}

// ---------------------------------------------------------------------------------------
// TSqliteNativeStatement

TSqliteNativeStatement::~TSqliteNativeStatement() {
    Finalize();
}

void TSqliteNativeStatement::Finalize() {
    ClearResult();
    if (FStmt) Sqlite::Check(sqlite3_finalize(FStmt), FDb, "sqlite3_finalize", false);
    FStmt = nullptr;
    FPrepared = false;
    FHasRow = false;
}

void TSqliteNativeStatement::ClearResult() {
    // With read-ahead off, ReadRow and Next go back to reading the statement directly until
    // StartResult runs again.
    FReadAhead = false;
    FRowCount = 0;
    FRowAt = 0;
    FRowsBefore = 0;
    FResultDone = true;
    FRowBytes.clear();
    FCells.clear();
}

bool TSqliteNativeStatement::StartResult() {
    ClearResult();
    FReadAhead = true;
    FColumns = sqlite3_column_count(FStmt);
    // Each result starts with the small first block; Next doubles it for the blocks after.
    FBlockRows = FirstBlockRows;
    FFirstStorage.resize(size_t(FColumns));
    // The storage classes of the first row are kept for DescribeColumn, since a computed column
    // has no declared type and the row itself is gone once the block is read and the statement
    // reset.
    for (int c = 0; c < FColumns; ++c) FFirstStorage[size_t(c)] = sqlite3_column_type(FStmt, c);
    return ReadBlock();
}

bool TSqliteNativeStatement::ReadBlock() {
    // 1. Rows from the one the statement stands on, each value copied as it is stored.
    FRowBytes.clear();
    FCells.clear();
    FRowCount = 0;
    FRowAt = 0;
    // A statement that writes (an INSERT with RETURNING, say) is read to its end in one block,
    // because running it again for a later block would repeat its changes.
    const bool toTheEnd = !sqlite3_stmt_readonly(FStmt);
    bool more = FHasRow;
    while (more && (toTheEnd || FRowCount < FBlockRows)) {
        for (int c = 0; c < FColumns; ++c) {
            TCell cell;
            cell.Storage = sqlite3_column_type(FStmt, c);
            if (cell.Storage != SQLITE_NULL) {
                // Values are copied into FRowBytes because the pointers SQLite hands out hold only
                // until the next step or reset; each cell keeps its offset and length in that one
                // buffer.
                const void* data = cell.Storage == SQLITE_BLOB
                                       ? sqlite3_column_blob(FStmt, c)
                                       : static_cast<const void*>(sqlite3_column_text(FStmt, c));
                cell.Bytes = sqlite3_column_bytes(FStmt, c);
                cell.Start = FRowBytes.size();
                if (data && cell.Bytes > 0)
                    FRowBytes.append(static_cast<const char*>(data), size_t(cell.Bytes));
            }
            FCells.push_back(cell);
        }
        ++FRowCount;
        // Step returns false after the last row, which ends the loop, and raises on an error.
        more = Step();
    }
    // 2. The statement lets go of the file until the next block is wanted.
    FResultDone = !more;
    FHasRow = false;
    sqlite3_reset(FStmt);
    // False when the statement stood on no row, which leaves an empty block.
    return FRowCount > 0;
}

void TSqliteNativeStatement::Prepare(const QString& sql) {
    Finalize();
    FSqlBuffer.clear();
    // The UTF-8 text stays in FSqlBuffer for as long as the statement lives;
    // SQLITE_PREPARE_PERSISTENT tells the library the statement will be run many times.
    Sqlite::AppendUtf8(FSqlBuffer, sql);
    const char* tail = nullptr;
    Sqlite::Check(sqlite3_prepare_v3(FDb, FSqlBuffer.data(), int(FSqlBuffer.size()),
                                     SQLITE_PREPARE_PERSISTENT, &FStmt, &tail),
                  FDb, "sqlite3_prepare_v3");
    // A second statement would silently not run: refuse it.
    if (tail && *tail) {
        // Only the rest is compiled, to see whether it holds a statement; blanks or a trailing
        // comment give none and are accepted.
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        const int rc = sqlite3_prepare_v2(FDb, tail, -1, &next, &rest);
        if (next) sqlite3_finalize(next);
        if (rc == SQLITE_OK && next) {
            Finalize();
            throw EDatabaseError(
                QStringLiteral("The query text holds more than one statement; run it as a script."),
                QString(), SQLITE_MISUSE);
        }
    }
    FPrepared = true;
}

void TSqliteNativeStatement::BindText(int index, QStringView text) {
    // The buffer only grows (a std::string fills what it grows by): the text is encoded
    // into it and bound with its length.
    std::string& buffer = FBuffers[size_t(index)];
    // Example: a buffer of 100 bytes that needs room for 150 grows to 200, so a column whose texts
    // slowly get longer is not resized at every row.
    const size_t room = Sqlite::Utf8Room(text);
    if (buffer.size() < room) buffer.resize(std::max(room, 2 * buffer.size()));
    const size_t bytes = size_t(Utf8::Encode(text, buffer.data()) - buffer.data());
    // The buffer stays as it is until the marker is bound again, before the next step.
    Sqlite::Check(sqlite3_bind_text(FStmt, index + 1, buffer.data(), int(bytes), SQLITE_STATIC),
                  FDb, "sqlite3_bind_text");
}

// Returns the statement as its own TUniDirectRow, or null when the query cannot be bound marker by
// marker.
TUniDirectRow* TSqliteNativeStatement::DirectRow(size_t markerCount) {
    // A "?" of the text that the query did not count would stay unbound: not straight then.
    if (!FStmt || size_t(sqlite3_bind_parameter_count(FStmt)) != markerCount) return nullptr;
    // Every marker's buffer now: the texts bound from them stay where they are.
    if (FBuffers.size() < markerCount) FBuffers.resize(markerCount);
    return this;
}

void TSqliteNativeStatement::BindNull(int marker) {
    // Markers count from 0 here and from 1 in SQLite, hence the + 1 in every bind.
    Sqlite::Check(sqlite3_bind_null(FStmt, marker + 1), FDb, "sqlite3_bind_null");
}

void TSqliteNativeStatement::BindInteger(int marker, qint64 value) {
    Sqlite::Check(sqlite3_bind_int64(FStmt, marker + 1, value), FDb, "sqlite3_bind_int64");
}

void TSqliteNativeStatement::BindFloat(int marker, double value) {
    Sqlite::Check(sqlite3_bind_double(FStmt, marker + 1, value), FDb, "sqlite3_bind_double");
}

void TSqliteNativeStatement::ExecuteBound() {
    FRowsAffected = -1;
    // The total before the step lets Step tell whether this run changed any rows.
    FChangesBefore = sqlite3_total_changes64(FDb);
    // Any row the statement yields is not read: this path runs a statement once per bound row.
    Step();
    // Ready for the next row's values; the bindings stay until they are replaced.
    FHasRow = false;
    sqlite3_reset(FStmt);
}

bool TSqliteNativeStatement::Step() {
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW) {
        FHasRow = true;
        return true;
    }
    FHasRow = false;
    // Example: after an INSERT of 5 rows, a CREATE TABLE leaves sqlite3_changes64 at 5 but the
    // total unchanged, so 0 is reported.
    if (rc == SQLITE_DONE) {
        // The connection's count of changed rows moves only for INSERT, UPDATE and DELETE;
        // a statement that changed none (DDL, a select) leaves the last one's count.
        FRowsAffected = sqlite3_total_changes64(FDb) != FChangesBefore ? sqlite3_changes64(FDb) : 0;
        return false;
    }
    try {
        // Any code other than a row or the end goes to Check; if it raises, the statement is reset
        // before the error passes on.
        Sqlite::Check(rc, FDb, "sqlite3_step");
    } catch (...) {
        // The failed run releases its locks; the statement stays compiled for the next one.
        sqlite3_reset(FStmt);
        throw;
    }
    return false;
}

void TSqliteNativeStatement::CheckMarkers(size_t given) const {
    // A parameter of the text that no marker fills ("?" or "$x" written in the SQL) would
    // be sent as null without a word: refused.
    const int wanted = sqlite3_bind_parameter_count(FStmt);
    // More markers than the statement counts are allowed; BeginExecution binds only the
    // statement's own count.
    if (size_t(wanted) > given)
        throw EDatabaseError(QStringLiteral("The statement has ") + QString::number(wanted) +
                                 QStringLiteral(" parameters, ") + QString::number(given) +
                                 QStringLiteral(" given."),
                             QString(), SQLITE_RANGE);
}

int TSqliteNativeStatement::BeginExecution(size_t markerCount) {
    FRowsAffected = -1;
    FChangesBefore = sqlite3_total_changes64(FDb);
    if (!FStmt) return -1;
    // A statement that has run must be reset before SQLite accepts new bindings; this also drops
    // any rows left unread from the last run.
    sqlite3_reset(FStmt);
    CheckMarkers(markerCount);
    // Example: three markers given for a statement of two parameters bind two.
    const int count = std::min<int>(int(markerCount), sqlite3_bind_parameter_count(FStmt));
    if (FBuffers.size() < size_t(count)) FBuffers.resize(size_t(count));
    return count;
}

bool TSqliteNativeStatement::Execute(const std::vector<const TUniParam*>& markers) {
    ClearResult();
    const int count = BeginExecution(markers.size());
    if (count < 0) return false;
    for (int i = 0; i < count; ++i) {
        const TUniParam* p = markers[size_t(i)];
        switch (p->Kind()) {
            case TUniParam::TKind::Null:
                BindNull(i);
                break;
            case TUniParam::TKind::Text:
                BindText(i, p->TextValue());
                break;
            case TUniParam::TKind::Integer:
            case TUniParam::TKind::LargeInt:
            case TUniParam::TKind::Boolean:
                // Booleans are bound through IntValue, as SQLite has no boolean storage class.
                BindInteger(i, p->IntValue());
                break;
            case TUniParam::TKind::Float:
                BindFloat(i, p->FloatValue());
                break;
            case TUniParam::TKind::Bytes: {
                const QByteArray& bytes = p->BytesValue();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, so the parameter's array need not
                // outlive the call, unlike the texts bound from FBuffers.
                Sqlite::Check(sqlite3_bind_blob(FStmt, i + 1, bytes.constData(), int(bytes.size()),
                                                SQLITE_TRANSIENT),
                              FDb, "sqlite3_bind_blob");
                break;
            }
        }
    }
    // A run that yields no row returns false without reading; one with a row starts a result and
    // reads its first block.
    return Step() && StartResult();
}

bool TSqliteNativeStatement::ExecuteArrayRow(const std::vector<const TUniParam*>& markers,
                                             int row) {
    const int count = BeginExecution(markers.size());
    if (count < 0) return false;
    for (int i = 0; i < count; ++i) {
        const TUniParam* p = markers[size_t(i)];
        // Array rows bind each value as text or null, leaving a column's affinity to convert it on
        // insert; no result is read.
        if (p->ArrayIsNull(row))
            BindNull(i);
        else
            BindText(i, p->ArrayText(row));
    }
    return Step();
}

int TSqliteNativeStatement::ColumnCount() const {
    return FStmt ? sqlite3_column_count(FStmt) : 0;
}

void TSqliteNativeStatement::DescribeColumn(int column, QString& name, TFieldType& type,
                                            int& sqlType) const {
    name = QString::fromUtf8(sqlite3_column_name(FStmt, column));
    const char* decl = sqlite3_column_decltype(FStmt, column);
    // A table column has a declared type. An expression has none and is typed by the first value
    // of the result when that was read ahead, else by the current row, else as a string.
    if (decl)
        type = FieldTypeOfSqliteDeclType(QString::fromUtf8(decl));
    else if (FReadAhead && size_t(column) < FFirstStorage.size())
        type = FieldTypeOfValue(FFirstStorage[size_t(column)]);
    else
        type = FHasRow ? FieldTypeOfValue(sqlite3_column_type(FStmt, column)) : ftString;
    sqlType = SqlTypeOf(type);
}

void TSqliteNativeStatement::ReadRow(const std::vector<TUniField*>& fields, qsizetype lobLimit) {
    if (FReadAhead) {
        // Past the block's last row nothing is set, and the fields keep their values.
        if (FRowAt >= FRowCount) return;
        const TCell* row = FCells.data() + size_t(FRowAt) * size_t(FColumns);
        for (size_t i = 0; i < fields.size() && i < size_t(FColumns); ++i) {
            TUniField* field = fields[i];
            const TCell& cell = row[i];
            const char* data = FRowBytes.data() + cell.Start;
            // A negative lobLimit means no limit; only binary and LOB fields are cut.
            const bool limited =
                lobLimit >= 0 && (field->IsBinary() || IsLobFieldType(field->DataType));
            if (cell.Storage == SQLITE_NULL) {
                field->SetNull();
            } else if (field->IsBinary()) {
                // Binary values are cut by bytes, texts by QString units after full decoding: a
                // limit of 100 keeps the first 100 units of a 300-unit text and marks the field as
                // cut.
                const bool cut = limited && cell.Bytes > lobLimit;
                field->SetBytes(QByteArray(data, cut ? qsizetype(lobLimit) : qsizetype(cell.Bytes)));
                field->SetCut(cut);
            } else {
                QString value = QString::fromUtf8(data, cell.Bytes);
                if (limited && value.size() > lobLimit) {
                    value.truncate(lobLimit);
                    field->SetText(std::move(value));
                    field->SetCut(true);
                } else {
                    field->SetText(std::move(value));
                }
            }
        }
        return;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        TUniField* field = fields[i];
        const int col = int(i);
        const int storage = sqlite3_column_type(FStmt, col);
        const bool limited =
            lobLimit >= 0 && (field->IsBinary() || IsLobFieldType(field->DataType));
        if (storage == SQLITE_NULL) {
            field->SetNull();
        } else if (field->IsBinary()) {
            const void* data = sqlite3_column_blob(FStmt, col);
            const int size = sqlite3_column_bytes(FStmt, col);
            const bool cut = limited && size > lobLimit;
            field->SetBytes(QByteArray(static_cast<const char*>(data),
                                       cut ? qsizetype(lobLimit) : qsizetype(size)));
            field->SetCut(cut);
        } else {
            const unsigned char* text = sqlite3_column_text(FStmt, col);
            const int size = sqlite3_column_bytes(FStmt, col);
            // A character takes at most four bytes: that many are enough for the limit.
            if (limited && qint64(size) > qint64(lobLimit)) {
                // Example: with a limit of 100 and a 1000-byte text, only the first 400 bytes are
                // decoded, and the field is cut since 400 < 1000; a UTF-16 unit takes at most
                // three bytes and a pair four, so 400 bytes give at least 100 units.
                const int head = int(qMin<qint64>(size, qint64(lobLimit) * 4));
                QString value = Sqlite::FromUtf8(text, head);
                const bool cut = head < size || value.size() > lobLimit;
                if (value.size() > lobLimit) value.truncate(lobLimit);
                field->SetText(std::move(value));
                field->SetCut(cut);
            } else {
                field->SetText(Sqlite::FromUtf8(text, size));
            }
        }
    }
}

bool TSqliteNativeStatement::Next() {
    // Without read-ahead, each row is stepped in place.
    if (!FReadAhead) {
        if (!FStmt || !FHasRow) return false;
        return Step();
    }
    // 1. The next row of the block.
    if (FRowAt + 1 < FRowCount) {
        ++FRowAt;
        return true;
    }
    // 2. The result's end.
    if (FResultDone) {
        // Clearing the result also turns read-ahead off, so a later Next steps a statement that
        // has no row and returns false.
        ClearResult();
        return false;
    }
    // 3. The next block: the statement runs again and passes over the rows read before.
    FRowsBefore += FRowCount;
    // Blocks go FirstBlockRows, twice that, four times, and so on, until they reach MaxBlockRows.
    FBlockRows = std::min(FBlockRows * 2, MaxBlockRows);
    const qint64 before = FRowsBefore;
    // After the reset the statement starts from the first row, so before + 1 steps stand it on row
    // index before, the first one not yet read: with 10 rows read, the eleventh step lands on the
    // eleventh row.
    for (qint64 k = 0; k <= before; ++k) {
        if (!Step()) {
            // The result has fewer rows now (another connection deleted some).
            ClearResult();
            return false;
        }
    }
    FRowsBefore = before;
    return ReadBlock();
}

void TSqliteNativeStatement::Reset() {
    FHasRow = false;
    ClearResult();
    // The answer repeats the last step's failure, which was reported already.
    if (FStmt) sqlite3_reset(FStmt);
}

// ---------------------------------------------------------------------------------------
// TSqliteNativeConnection

TSqliteNativeConnection::~TSqliteNativeConnection() {
    Disconnect();
}

void TSqliteNativeConnection::Connect(const TUniConnection& connection) {
    Disconnect();
    // The path is trimmed as in AssignToConnection; an empty one fails here rather than letting
    // the library open a temporary database.
    const QString path = connection.Database.trimmed();
    if (path.isEmpty())
        throw EDatabaseError(QStringLiteral("No SQLite database file given."), QString(),
                             SQLITE_CANTOPEN);
    // A connection and its statements are used by one thread at a time: the library's
    // lock around every call on them is not needed (a statement per row takes several).
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
#ifdef SQLITE_OPEN_EXRESCODE
    flags |= SQLITE_OPEN_EXRESCODE;
#endif
    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE makes a missing file a new empty database.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The message is read before the handle is closed; sqlite3_open_v2 can hand back a handle
        // even when it fails, and that handle must still be closed.
        const QString message = Sqlite::Message(rc, db);
        sqlite3_close_v2(db);
        throw EDatabaseError(message, QString(), rc);
    }
    FDb = db;
    // Extended result codes are also turned on by this call, which covers builds whose headers
    // lack SQLITE_OPEN_EXRESCODE.
    sqlite3_extended_result_codes(FDb, 1);
    // Another process writing the same file (a user's shell, another run) makes us wait
    // for it, as long as config.ini says, before the statement fails.
    sqlite3_busy_timeout(FDb, Sqlite::LockWaitMs());
    try {
        // A file that is not a database fails here, at logon, not at the first query.
        ExecSQL(QStringLiteral("select count(*) from sqlite_schema"));
    } catch (...) {
        Disconnect();
        throw;
    }
}

void TSqliteNativeConnection::Disconnect() {
    if (!FDb) return;
    // Statements not yet finalized keep the handle alive until they are.
    Sqlite::Check(sqlite3_close_v2(FDb), FDb, "sqlite3_close_v2", false);
    FDb = nullptr;
}

void TSqliteNativeConnection::Interrupt() {
    // sqlite3_interrupt makes statements running on this handle stop with an interrupt error at
    // their next check.
    if (FDb) sqlite3_interrupt(FDb);
}

void TSqliteNativeConnection::StartTransaction() {
    // A plain BEGIN is deferred: the file is locked only by the first read or write after it.
    ExecSQL(QStringLiteral("BEGIN"));
}

void TSqliteNativeConnection::Commit() {
    ExecSQL(QStringLiteral("COMMIT"));
}

void TSqliteNativeConnection::Rollback() {
    ExecSQL(QStringLiteral("ROLLBACK"));
}

bool TSqliteNativeConnection::InTransaction() const {
    // SQLite rolls a transaction back by itself on some errors (a full disk, I/O errors).
    return FDb && sqlite3_get_autocommit(FDb) == 0;
}

void TSqliteNativeConnection::ExecSQL(const QString& sql) {
    if (!FDb) throw Exception(QStringLiteral("Connection is not opened"));
    std::string text;
    Sqlite::AppendUtf8(text, sql);
    // The text may hold many statements; each pass compiles one, runs it to the end while
    // discarding its rows, and moves on to the tail.
    const char* next = text.c_str();
    while (next && *next) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        Sqlite::Check(sqlite3_prepare_v2(FDb, next, -1, &stmt, &tail), FDb, "sqlite3_prepare_v2");
        next = tail;
        if (!stmt) continue;  // blanks or a comment
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            try {
                Sqlite::Check(rc, FDb, "sqlite3_step");
            } catch (...) {
                // The statement is finalized before the error passes on, so a failing script
                // leaves no compiled statement behind.
                sqlite3_finalize(stmt);
                throw;
            }
        }
        Sqlite::Check(sqlite3_finalize(stmt), FDb, "sqlite3_finalize");
    }
}

QString TSqliteNativeConnection::DriverName() const {
    return QStringLiteral("SQLite ") + Sqlite::LibraryVersion();
}

QString TSqliteNativeConnection::ServerVersion() const {
    return Sqlite::LibraryVersion();
}

std::unique_ptr<TUniNativeStatement> TSqliteNativeConnection::CreateStatement() {
    if (!FDb) throw Exception(QStringLiteral("Connection is not opened"));
    // Each statement gets the raw handle and shares it with this connection and every other
    // statement.
    return std::make_unique<TSqliteNativeStatement>(FDb);
}

QList<QStringList> TSqliteNativeConnection::Select(const QString& sql, const QStringList& params) {
    if (!FDb) throw Exception(QStringLiteral("Connection is not opened"));
    std::vector<std::unique_ptr<TUniParam>> owned;
    std::vector<const TUniParam*> markers;
    for (const QString& value : params) {
        // SetAsString gives every parameter its value as a string, whatever the column expects.
        owned.push_back(std::make_unique<TUniParam>(QString()));
        owned.back()->SetAsString(value);
        markers.push_back(owned.back().get());
    }
    TSqliteNativeStatement statement(FDb);
    statement.Prepare(sql);
    QList<QStringList> rows;
    const int columns = statement.ColumnCount();
    // Execute gives the first row and Next each following one; a result with no row ends the loop
    // at once.
    for (bool row = statement.Execute(markers); row; row = statement.Next()) {
        QStringList values;
        values.reserve(columns);
        // Fields are made anew for each row, while the column count is read once after Prepare.
        std::vector<TUniField> fields(static_cast<size_t>(columns));
        std::vector<TUniField*> pointers;
        for (TUniField& field : fields) pointers.push_back(&field);
        statement.ReadRow(pointers);
        for (const TUniField& field : fields)
            values.append(field.IsNull() ? QString() : field.AsString());
        rows.append(values);
    }
    return rows;
}

QStringList TSqliteNativeConnection::TableNames(const QString& table) {
    // Tables and views of the main database; SQLite's own tables left out.
    QString sql = QStringLiteral(
        "select name from sqlite_schema where type in ('table','view') and name not like "
        "'sqlite\\_%' escape '\\'");
    // The underscore is escaped because it is a LIKE wildcard; without that, a table named
    // "sqliteXdata" would be left out too.
    QStringList params;
    if (!table.isEmpty()) {
        sql += QStringLiteral(" and name = ?");
        params << table;
    }
    sql += QStringLiteral(" order by name");
    QStringList names;
    for (const QStringList& row : Select(sql, params)) names << row.value(0);
    return names;
}

void TSqliteNativeConnection::ReadMetaData(const QString& kind, const QString& schema,
                                           const QString& table, const QString& tableType,
                                           QStringList& fields, QList<QStringList>& rows) {
    // SQLite has one schema here, "main"; a schema restriction does not narrow anything.
    (void)schema;
    // Each row names "main" as its schema, whatever schema was asked for.
    const QString main = QStringLiteral("main");
    rows.clear();
    if (kind.compare(QLatin1String("Tables"), Qt::CaseInsensitive) == 0) {
        fields = {QStringLiteral("TABLE_CATALOG"), QStringLiteral("TABLE_SCHEMA"),
                  QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_TYPE")};
        QString sql = QStringLiteral(
            "select name, upper(type) from sqlite_schema where type in ('table','view') and "
            "name not like 'sqlite\\_%' escape '\\'");
        QStringList params;
        if (!table.isEmpty()) {
            sql += QStringLiteral(" and name = ?");
            params << table;
        }
        sql += QStringLiteral(" order by name");
        // The type filter is a substring test on the upper-cased text: "TABLE" keeps tables,
        // "table,view" keeps both, and an empty filter keeps all.
        const QString types = tableType.toUpper();
        for (const QStringList& r : Select(sql, params)) {
            if (!types.isEmpty() && !types.contains(r.value(1))) continue;
            rows.append({QString(), main, r.value(0), r.value(1)});
        }
        return;
    }
    if (kind.compare(QLatin1String("Columns"), Qt::CaseInsensitive) == 0) {
        fields = {QStringLiteral("TABLE_CATALOG"), QStringLiteral("TABLE_SCHEMA"),
                  QStringLiteral("TABLE_NAME"),    QStringLiteral("COLUMN_NAME"),
                  QStringLiteral("POSITION"),      QStringLiteral("DATA_TYPE"),
                  QStringLiteral("DATA_LENGTH"),   QStringLiteral("DATA_PRECISION"),
                  QStringLiteral("DATA_SCALE"),    QStringLiteral("NULLABLE"),
                  QStringLiteral("DEFAULT_VALUE")};
        for (const QString& name : TableNames(table)) {
            const QList<QStringList> columns =
                Select(QStringLiteral("select cid, name, type, \"notnull\", dflt_value from "
                                      "pragma_table_info(?) order by cid"),
                       {name});
            for (const QStringList& c : columns) {
                QString type, first, second;
                SplitDeclType(c.value(2), type, first, second);
                // Example: cid 2, declared "decimal(12,2)" and NOT NULL, gives position 3, type
                // "decimal", length and precision "12", scale "2" and nullable "0".
                rows.append(
                    {QString(), main, name, c.value(1), QString::number(c.value(0).toInt() + 1),
                     type, first, first, second,
                     c.value(3) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"),
                     c.value(4)});
            }
        }
        return;
    }
    // Indexes and IndexColumns share the walk over each table's indexes; any other kind is
    // refused.
    const bool indexColumns = kind.compare(QLatin1String("IndexColumns"), Qt::CaseInsensitive) == 0;
    if (!indexColumns && kind.compare(QLatin1String("Indexes"), Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("Unknown metadata kind: ") + kind);
    if (indexColumns)
        fields = {QStringLiteral("TABLE_CATALOG"),   QStringLiteral("TABLE_SCHEMA"),
                  QStringLiteral("TABLE_NAME"),      QStringLiteral("INDEX_SCHEMA"),
                  QStringLiteral("INDEX_NAME"),      QStringLiteral("COLUMN_NAME"),
                  QStringLiteral("COLUMN_POSITION"), QStringLiteral("SORT_ORDER")};
    else
        fields = {QStringLiteral("TABLE_CATALOG"), QStringLiteral("TABLE_SCHEMA"),
                  QStringLiteral("TABLE_NAME"),    QStringLiteral("INDEX_SCHEMA"),
                  QStringLiteral("INDEX_NAME"),    QStringLiteral("UNIQUE")};
    for (const QString& name : TableNames(table)) {
        bool hasPkIndex = false;
        for (const QStringList& index :
             Select(QStringLiteral("select name, \"unique\", origin from pragma_index_list(?) "
                                   "order by name"),
                    {name})) {
            // Only an index SQLite made for a PRIMARY KEY has origin "pk"; a key with no such
            // index is reported after the loop.
            hasPkIndex = hasPkIndex || index.value(2) == QLatin1String("pk");
            if (!indexColumns) {
                rows.append({QString(), main, name, main, index.value(0),
                             index.value(1) == QLatin1String("1") ? QStringLiteral("1")
                                                                  : QStringLiteral("0")});
                continue;
            }
            // key = 1 keeps the indexed columns and drops the row id and other auxiliary columns
            // that index_xinfo also lists; seqno gives the position (from 1) and desc the order.
            for (const QStringList& c :
                 Select(QStringLiteral("select seqno, name, \"desc\" from pragma_index_xinfo(?) "
                                       "where key = 1 order by seqno"),
                        {index.value(0)}))
                rows.append({QString(), main, name, main, index.value(0), c.value(1),
                             QString::number(c.value(0).toInt() + 1),
                             c.value(2) == QLatin1String("1") ? QStringLiteral("DESC")
                                                              : QStringLiteral("ASC")});
        }
        // An INTEGER PRIMARY KEY is the table's row id and has no index of its own; it is
        // unique all the same.
        if (hasPkIndex) continue;
        // The key columns come in their order within the key, as pk counts from 1; a table with
        // none gets no key row.
        const QList<QStringList> keys =
            Select(QStringLiteral("select name from pragma_table_info(?) where pk > 0 order by pk"),
                   {name});
        if (keys.isEmpty()) continue;
        // Example: a table "orders" with an INTEGER PRIMARY KEY is reported with a unique index
        // "pk_orders" on that column.
        const QString pkName = QStringLiteral("pk_") + name;
        if (!indexColumns) {
            rows.append({QString(), main, name, main, pkName, QStringLiteral("1")});
            continue;
        }
        for (qsizetype k = 0; k < keys.size(); ++k)
            rows.append({QString(), main, name, main, pkName, keys.at(k).value(0),
                         QString::number(k + 1), QStringLiteral("ASC")});
    }
}
