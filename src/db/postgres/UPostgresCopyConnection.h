#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <mutex>

struct pg_cancel;
struct pg_conn;
struct pg_result;

// A connection of the server's own client library (libpq), for streaming rows with
// COPY ... FROM STDIN beside the ODBC connection that does everything else. Every call of
// the library goes through this class; a failure raises EDatabaseError with the server's
// message and its SQLSTATE (the library has no native code: 0).
class TPostgresCopyConnection {
public:
    TPostgresCopyConnection();
    ~TPostgresCopyConnection();
    TPostgresCopyConnection(const TPostgresCopyConnection&) = delete;
    TPostgresCopyConnection& operator=(const TPostgresCopyConnection&) = delete;

    // Opens the connection (UTF-8 client encoding). The password goes to the library only:
    // it is in no message and no log line.
    void Connect(const QString& host, int port, const QString& database, const QString& user,
                 const QString& password);
    // Never raises.
    void Disconnect();
    bool Connected() const { return FConn != nullptr; }
    // From another thread while this one works: asks the server to end what runs on the
    // connection (a COPY, a statement), which then fails with the server's cancel error.
    // Never raises; nothing without a connection.
    void Cancel();
    // Connected, and the library has not found the connection broken.
    bool Alive() const;

    // Runs statements without result rows.
    void Exec(const QString& sql);
    // Runs a statement with text parameters ($1, $2, ...) and answers the first row's
    // values (empty without rows).
    QStringList Query(const QString& sql, const QStringList& params = {});

    // COPY ... FROM STDIN: begins it, sends data (buffered by the library, flushed as its
    // buffer fills), ends it. EndCopy answers false with error, sqlState set when the
    // server refused the data; the connection is usable again then.
    void BeginCopy(const QString& sql);
    void PutCopyData(const char* data, qsizetype size);
    bool EndCopy(QString& error, QString& sqlState);
    bool InCopy() const { return FInCopy; }
    // Ends the copy refused by the client: the server keeps nothing of it.
    void AbortCopy(QString& error, QString& sqlState);

    // Runs a statement that may fail because of the rows' values: false with the error and
    // SQLSTATE instead of an exception.
    bool TryExec(const QString& sql, QString& error, QString& sqlState);

    // Sends statements and returns while the server runs them: ResultReady says (without
    // waiting) whether they are done, TakeResult waits for them, false with the first error.
    // Nothing else may be sent before TakeResult.
    bool Send(const QString& sql, QString& error, QString& sqlState);
    bool ResultReady();
    bool TakeResult(QString& error, QString& sqlState) { return Drain(error, sqlState); }

private:
    [[noreturn]] void Raise(const QString& context, const pg_result* result = nullptr) const;
    // The result's message and SQLSTATE (the connection's message without a result).
    void ErrorOf(const pg_result* result, QString& error, QString& sqlState) const;
    // Reads every result of the statement sent last; false with the first error.
    bool Drain(QString& error, QString& sqlState);

    pg_conn* FConn = nullptr;
    bool FInCopy = false;
    // The library's cancel request of the connection, which may be sent from any thread.
    std::mutex FCancelLock;
    pg_cancel* FCancel = nullptr;
};
