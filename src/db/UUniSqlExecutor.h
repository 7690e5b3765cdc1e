#pragma once

#include <memory>

#include "db/USqlExecutor.h"

class TUniConnection;
class TUniScript;

// The SQL executor over the access layer: the text runs as a script of statements on the
// connection (not owned).
class TUniSqlExecutor : public TSqlExecutor {
public:
    TUniSqlExecutor();
    explicit TUniSqlExecutor(TUniConnection* connection);
    ~TUniSqlExecutor() override;

    void SetConnection(TUniConnection* connection) { FConnection = connection; }
    TUniConnection* Connection() const { return FConnection; }
    bool Execute(const QString& sql) override;
    // The success flag of the last run.
    bool Succeeded() const { return FSucceeded; }

private:
    std::unique_ptr<TUniScript> FScript;
    TUniConnection* FConnection = nullptr;
    bool FSucceeded = false;
};
