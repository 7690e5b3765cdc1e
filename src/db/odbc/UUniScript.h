#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "UObject.h"
#include "UOdbcApi.h"

class TUniConnection;

// Splits a script at the delimiter (";" unless set otherwise) outside quotes and
// comments; statements are trimmed and empty ones dropped.
QStringList SplitSqlScript(const QString& script, const QString& delimiter = QStringLiteral(";"));

// Runs the statements of a text in order on a connection. Each failing statement goes to
// OnError with its error; a handler that raises stops the script, one that returns lets
// it go on. Without a handler the first failure is raised.
class TUniScript : public TObject {
public:
    explicit TUniScript(TUniConnection* connection = nullptr) : Connection(connection) {}

    TUniConnection* Connection;
    QString SQL;
    QString Delimiter = QStringLiteral(";");

    std::function<void(const QString& statement)> OnBeforeStatement;
    std::function<void(const EDatabaseError& error, const QString& statement)> OnError;

    void Execute();

    int ExecutedCount() const { return FExecuted; }
    int ErrorCount() const { return FErrors; }

private:
    int FExecuted = 0;
    int FErrors = 0;
};
