#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/UObject.h"
#include "db/odbc/UOdbcApi.h"

class TUniConnection;
class TUniQuery;

// Splits a script at the delimiter (";" unless set otherwise) outside quotes, dollar-quoted
// bodies and comments; statements are trimmed and empty ones dropped. The body of a
// compound statement (a procedure, function or trigger with BEGIN ... END, a BEGIN ... END
// block) stays whole; a comment line "--#SET TERMINATOR x" makes x the delimiter from there.
QStringList SplitSqlScript(const QString& script, const QString& delimiter = QStringLiteral(";"));

// Runs the statements of a text in order on a connection, each as it is written (a
// ":name" is no parameter). Each failing statement goes to OnError with its error; a
// handler that raises stops the script, one that returns lets it go on. Without a handler
// the first failure is raised.
class TUniScript : public TObject {
public:
    explicit TUniScript(TUniConnection* connection = nullptr);
    ~TUniScript() override;

    TUniConnection* Connection;
    QString SQL;
    QString Delimiter = QStringLiteral(";");
    // True: the last statement that returned rows stays open in Result(), its rows read
    // from the server as the caller reads them; false: every result is closed at once.
    bool KeepResult = false;
    // Statements that return rows count them with a second statement (TUniQuery).
    bool QueryRecCount = false;
    // The queries' TUniDataSet::LobReadLimit.
    qsizetype LobReadLimit = -1;

    std::function<void(const QString& statement)> OnBeforeStatement;
    // After each statement that ran: the rows it changed (-1 when the database does not
    // say) and whether it returned rows.
    std::function<void(const QString& statement, qint64 rowsAffected, bool returnedRows)>
        OnAfterStatement;
    std::function<void(const EDatabaseError& error, const QString& statement)> OnError;

    // The result of an earlier run is closed first.
    void Execute();

    int ExecutedCount() const { return FExecuted; }
    int ErrorCount() const { return FErrors; }
    // The open query of the last statement that returned rows (KeepResult); null when none.
    TUniQuery* Result() const { return FResult.get(); }
    std::unique_ptr<TUniQuery> TakeResult();

private:
    int FExecuted = 0;
    int FErrors = 0;
    std::unique_ptr<TUniQuery> FResult;
};
