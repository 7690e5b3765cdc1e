#include "db/odbc/UUniScript.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"

QStringList SplitSqlScript(const QString& script, const QString& delimiter) {
    QStringList statements;
    const QString delim = delimiter.isEmpty() ? QStringLiteral(";") : delimiter;
    const qsizetype n = script.size();
    qsizetype start = 0, i = 0;
    bool hasCode = false;  // something besides blanks and comments since the last delimiter
    auto flush = [&](qsizetype end) {
        const QString statement = script.mid(start, end - start).trimmed();
        if (hasCode && !statement.isEmpty()) statements.append(statement);
        hasCode = false;
    };
    while (i < n) {
        const QChar c = script.at(i);
        // Quoted texts and names are code; comments are not; neither holds a delimiter.
        if (const qsizetype next = SkipSqlQuoteOrComment(script, i); next != i) {
            if (c == u'\'' || c == u'"') hasCode = true;
            i = next;
            continue;
        }
        if (QStringView(script).mid(i, delim.size()) == delim) {
            flush(i);
            i += delim.size();
            start = i;
            continue;
        }
        if (!c.isSpace()) hasCode = true;
        ++i;
    }
    flush(n);
    return statements;
}

TUniScript::TUniScript(TUniConnection* connection) : Connection(connection) {}

TUniScript::~TUniScript() = default;

std::unique_ptr<TUniQuery> TUniScript::TakeResult() {
    return std::move(FResult);
}

void TUniScript::Execute() {
    if (!Connection) throw Exception(QStringLiteral("TUniScript: no connection"));
    FExecuted = 0;
    FErrors = 0;
    FResult.reset();
    // One query runs the statements; one that returns rows is kept as the result when the
    // caller wants it, and the next statement gets a new query.
    std::unique_ptr<TUniQuery> runner;
    for (const QString& statement : SplitSqlScript(SQL, Delimiter)) {
        if (OnBeforeStatement) OnBeforeStatement(statement);
        if (!runner) {
            runner = std::make_unique<TUniQuery>(Connection);
            runner->ParamCheck = false;
            runner->QueryRecCount = QueryRecCount;
        }
        bool returnedRows = false;
        qint64 affected = -1;
        try {
            runner->SetSQL(statement);
            runner->Open();
            returnedRows = runner->FieldCount() > 0;
            affected = returnedRows ? -1 : runner->RowsAffected();
            ++FExecuted;
        } catch (const EDatabaseError& e) {
            ++FErrors;
            if (!OnError) throw;
            OnError(e, statement);
            continue;
        }
        if (returnedRows && KeepResult)
            FResult = std::move(runner);
        else
            runner->Close();
        if (OnAfterStatement) OnAfterStatement(statement, affected, returnedRows);
    }
}
