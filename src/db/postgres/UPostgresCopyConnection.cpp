/*
 * Wraps a libpq connection for COPY loads and plain statements, reporting each failure as an
 * EDatabaseError with its SQLSTATE, or "08006" when the client side failed. Connect stores a
 * cancel handle beside the connection; every use of that handle, in Connect, Disconnect and
 * Cancel, holds FCancelLock, so Cancel never meets a freed handle. Statements run either at once
 * (Exec, Query) or by Send, with ResultReady polled until Drain collects the outcome. A load runs
 * BeginCopy, PutCopyData any number of times, then EndCopy or AbortCopy, and FInCopy is true only
 * in between.
 */
#include "db/postgres/UPostgresCopyConnection.h"

#include <libpq-fe.h>

#include <vector>

#include "db/odbc/UDatabaseError.h"

namespace {
// The state of a failure on the client side (no connection, a broken one).
const QString ConnectionFailure = QStringLiteral("08006");
}  // namespace

TPostgresCopyConnection::TPostgresCopyConnection() = default;

TPostgresCopyConnection::~TPostgresCopyConnection() {
    Disconnect();
}

void TPostgresCopyConnection::Connect(const QString& host, int port, const QString& database,
                                      const QString& user, const QString& password) {
    // Disconnect first, so connecting again frees the earlier connection and cancel handle.
    Disconnect();
    const QByteArray values[] = {host.toUtf8(),
                                 port > 0 ? QByteArray::number(port) : QByteArray(),
                                 database.toUtf8(),
                                 user.toUtf8(),
                                 password.toUtf8(),
                                 QByteArrayLiteral("UTF8"),
                                 QByteArrayLiteral("Tavrine2")};
    const char* keywords[] = {"host",
                              "port",
                              "dbname",
                              "user",
                              "password",
                              "client_encoding",
                              "fallback_application_name",
                              nullptr};
    std::vector<const char*> pointers;
    // An empty value becomes a null pointer, which libpq reads as its default: port 0 gives no
    // "port" value at all. The pointers point into values, which outlives the call, and the
    // closing null gives 8 entries, matching keywords.
    for (const QByteArray& v : values) pointers.push_back(v.isEmpty() ? nullptr : v.constData());
    pointers.push_back(nullptr);
    // Keywords and values apart: nothing in a value can add a keyword.
    FConn = PQconnectdbParams(keywords, pointers.data(), 0);
    if (FConn && PQstatus(FConn) == CONNECTION_OK) {
        const std::lock_guard<std::mutex> lock(FCancelLock);
        FCancel = PQgetCancel(FConn);
        return;
    }
    // libpq returns a null connection only when it cannot allocate one.
    const QString message = FConn ? QString::fromUtf8(PQerrorMessage(FConn)).trimmed()
                                  : QStringLiteral("out of memory");
    // A failed connection object still has to be freed.
    Disconnect();
    throw EDatabaseError(QStringLiteral("COPY connection to ") + host + u':' +
                             QString::number(port) + u'/' + database + QStringLiteral(" as ") +
                             user + QStringLiteral(": ") + message,
                         ConnectionFailure, 0);
}

bool TPostgresCopyConnection::Alive() const {
    return FConn && PQstatus(FConn) == CONNECTION_OK;
}

// The cancel handle is freed under the lock before PQfinish, so a concurrent Cancel either runs
// first or finds nullptr.
void TPostgresCopyConnection::Disconnect() {
    if (!FConn) return;
    {
        const std::lock_guard<std::mutex> lock(FCancelLock);
        if (FCancel) PQfreeCancel(FCancel);
        FCancel = nullptr;
    }
    PQfinish(FConn);
    FConn = nullptr;
    FInCopy = false;
}

void TPostgresCopyConnection::Cancel() {
    const std::lock_guard<std::mutex> lock(FCancelLock);
    if (!FCancel) return;
    // The reason for a failed cancel request is not reported.
    char error[256] = {};
    PQcancel(FCancel, error, int(sizeof error));
}

// Builds the message as primary text plus the detail in parentheses, for example "x (y)". When
// there is no result or no text, the connection's own message is used. A missing SQLSTATE on a
// connection that is not OK becomes "08006". An error the caller already filled is kept when
// result is null.
void TPostgresCopyConnection::ErrorOf(const pg_result* result, QString& error,
                                      QString& sqlState) const {
    if (result) {
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL);
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        error = primary ? QString::fromUtf8(primary)
                        : QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        if (detail) error += QStringLiteral(" (") + QString::fromUtf8(detail) + u')';
        sqlState = state ? QString::fromLatin1(state) : QString();
    }
    if (error.isEmpty()) {
        error = FConn ? QString::fromUtf8(PQerrorMessage(FConn)).trimmed()
                      : QStringLiteral("not connected");
        if (error.isEmpty()) error = QStringLiteral("unknown error");
    }
    if (sqlState.isEmpty() && (!FConn || PQstatus(FConn) != CONNECTION_OK))
        sqlState = ConnectionFailure;
}

void TPostgresCopyConnection::Raise(const QString& context, const pg_result* result) const {
    QString error, sqlState;
    ErrorOf(result, error, sqlState);
    throw EDatabaseError(context + QStringLiteral(": ") + error, sqlState, 0);
}

// libpq needs every pending result read, up to the null one, before the next statement. Only the
// first failure is recorded; later results are just cleared.
bool TPostgresCopyConnection::Drain(QString& error, QString& sqlState) {
    bool ok = true;
    while (PGresult* result = PQgetResult(FConn)) {
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_COPY_IN) {
            // A statement that starts a copy where none was expected: end it refused.
            PQputCopyEnd(FConn, "unexpected COPY");
        } else if (ok && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK &&
                   status != PGRES_EMPTY_QUERY) {
            ok = false;
            ErrorOf(result, error, sqlState);
        }
        PQclear(result);
    }
    // A connection that broke while answering still fails the statement, even if no result
    // reported an error.
    if (ok && PQstatus(FConn) != CONNECTION_OK) {
        ok = false;
        ErrorOf(nullptr, error, sqlState);
    }
    return ok;
}

bool TPostgresCopyConnection::Send(const QString& sql, QString& error, QString& sqlState) {
    // With no connection, Raise reports "not connected" with state "08006".
    if (!FConn) Raise(sql);
    if (PQsendQuery(FConn, sql.toUtf8().constData())) return true;
    ErrorOf(nullptr, error, sqlState);
    return false;
}

// True as soon as PQisBusy says Drain would not block.
bool TPostgresCopyConnection::ResultReady() {
    // A connection that broke has its answer (the error) ready too.
    if (!FConn || !PQconsumeInput(FConn)) return true;
    return !PQisBusy(FConn);
}

bool TPostgresCopyConnection::TryExec(const QString& sql, QString& error, QString& sqlState) {
    return Send(sql, error, sqlState) && Drain(error, sqlState);
}

void TPostgresCopyConnection::Exec(const QString& sql) {
    QString error, sqlState;
    if (!TryExec(sql, error, sqlState))
        throw EDatabaseError(sql + QStringLiteral("\r\n") + error, sqlState, 0);
}

// Parameters go as text to $1, $2, ..., and the server infers their types. Only the first row is
// returned, empty for a command or for no rows. libpq gives a NULL value as an empty string.
QStringList TPostgresCopyConnection::Query(const QString& sql, const QStringList& params) {
    if (!FConn) Raise(sql);
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    for (const QString& p : params) texts.push_back(p.toUtf8());
    for (const QByteArray& t : texts) values.push_back(t.constData());
    PGresult* result = PQexecParams(FConn, sql.toUtf8().constData(), int(values.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        QString error, sqlState;
        ErrorOf(result, error, sqlState);
        PQclear(result);
        throw EDatabaseError(sql + QStringLiteral("\r\n") + error, sqlState, 0);
    }
    QStringList row;
    if (status == PGRES_TUPLES_OK && PQntuples(result) > 0)
        for (int c = 0; c < PQnfields(result); ++c)
            row << QString::fromUtf8(PQgetvalue(result, 0, c));
    PQclear(result);
    return row;
}

void TPostgresCopyConnection::BeginCopy(const QString& sql) {
    if (!FConn) Raise(sql);
    PGresult* result = PQexec(FConn, sql.toUtf8().constData());
    // Anything but the COPY IN state means the statement did not start a load.
    if (!result || PQresultStatus(result) != PGRES_COPY_IN) {
        QString error, sqlState;
        ErrorOf(result, error, sqlState);
        PQclear(result);
        // Whatever else the statement answered goes before the next one.
        QString ignored, ignoredState;
        Drain(ignored, ignoredState);
        throw EDatabaseError(sql + QStringLiteral("\r\n") + error, sqlState, 0);
    }
    PQclear(result);
    FInCopy = true;
}

void TPostgresCopyConnection::PutCopyData(const char* data, qsizetype size) {
    // The library takes at most an int at a time; callers send chunks far below that.
    while (size > 0) {
        // 1 << 30 is 1073741824 bytes: a 1.5 GiB buffer goes in two calls.
        const int n = int(qMin<qsizetype>(size, 1 << 30));
        if (PQputCopyData(FConn, data, n) != 1) {
            // The copy is over once libpq refuses data, so FInCopy is cleared before raising.
            FInCopy = false;
            Raise(QStringLiteral("COPY data"));
        }
        data += n;
        size -= n;
    }
}

// Ending with an error message makes the server fail the COPY. The Drain then collects that
// expected failure into error, and it only runs when the end was actually sent.
void TPostgresCopyConnection::AbortCopy(QString& error, QString& sqlState) {
    FInCopy = false;
    if (PQputCopyEnd(FConn, "the rows go another way") == 1) Drain(error, sqlState);
}

// A null message completes the COPY, and Drain then returns the server's verdict on the whole
// load.
bool TPostgresCopyConnection::EndCopy(QString& error, QString& sqlState) {
    FInCopy = false;
    if (PQputCopyEnd(FConn, nullptr) != 1) {
        ErrorOf(nullptr, error, sqlState);
        return false;
    }
    return Drain(error, sqlState);
}
