#include "db/USqlRunner.h"

#include <QElapsedTimer>

#include "base/UException.h"
#include "base/ULogger.h"
#include "db/UDBHelper.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "db/odbc/UUniScript.h"
#include "formats/UDefinedValuesParser.h"

namespace {
// Raised by the script's error handler to end the script at the failing statement.
struct TScriptStopped {};
}  // namespace

TSqlRunner::TSqlRunner(TUniConnection* connection, TDBHelper* helper)
    : FConnection(connection), FHelper(helper) {}

TSqlRunner::~TSqlRunner() = default;

std::unique_ptr<TUniQuery> TSqlRunner::TakeResult() {
    return std::move(FResult);
}

bool TSqlRunner::RunsAsQuery(const QString& text) {
    const QString head = text.trimmed().toLower();
    return head.startsWith(QLatin1String("select")) || head.startsWith(QLatin1String("pragma"));
}

QString TSqlRunner::SecondsText(qint64 ms) {
    QString text = QString::number(double(ms) / 1000.0, 'f', 3);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

void TSqlRunner::Fail(const QString& error) {
    FFailed = true;
    GlobalLog()->Error(error);
    if (OnError) OnError(error);
}

void TSqlRunner::Run(const QString& text) {
    Prepare(text);
    Execute();
}

void TSqlRunner::Prepare(const QString& text) {
    // 1. The text to run goes to the log.
    GlobalLog()->Info(text);
    // 2. DEFINE variables replaced, their lines taken out, the remaining macros asked.
    QStringList lines = text.split(u'\n');
    TDefinedValuesParser parser(&lines);
    parser.Resolve();
    FRunText = lines.join(u'\n');
}

void TSqlRunner::Execute() {
    // 1. A fresh run: nothing affected, nothing failed, the clock started.
    FResult.reset();
    FAffected = 0;
    FFailed = false;
    FStopped = false;
    FRecordCount = -1;
    FCountPending = false;
    QElapsedTimer clock;
    clock.start();
    // 2. Whether the kind can count the rows of a result.
    const bool count = !FStop && FHelper && FHelper->CanCountRecords(FConnection);
    // 3. One query, or a script of statements.
    FAsQuery = RunsAsQuery(FRunText);
    try {
        if (FStop)
            FStopped = true;
        else if (FAsQuery)
            RunQuery(count);
        else
            RunScript(count);
    } catch (const std::exception& e) {
        if (FStop)
            FStopped = true;
        else
            Fail(ExceptionMessage(e));
    }
    FElapsedMs = clock.elapsed();
}

void TSqlRunner::Stop() {
    // Asked again while the statement goes on, it is cancelled again.
    FStop = true;
    if (TUniConnection* connection = FConnection) connection->Cancel();
}

void TSqlRunner::RunQuery(bool count) {
    // 1. The text as one statement: a ";" at its end is no part of it.
    QString sql = FRunText.trimmed();
    while (sql.endsWith(u';')) sql = sql.chopped(1).trimmed();
    // 2. Rows are not counted for "pragma" and pivot queries. A text that cannot be
    //    counted is simply not counted (the query's count is best effort).
    const QString head = sql.toLower();
    if (head.startsWith(QLatin1String("pragma")) || head.contains(QLatin1String(" pivot")))
        count = false;
    auto query = std::make_unique<TUniQuery>(FConnection);
    query->ParamCheck = false;
    query->QueryRecCount = count && !CountLater;
    query->LobReadLimit = LobReadLimit;
    query->SetSQL(sql);
    // 3. Open; an error is the run's error, unless the run was stopped.
    try {
        query->Open();
    } catch (const EDatabaseError& e) {
        if (FStop)
            FStopped = true;
        else
            Fail(e.Message());
        return;
    }
    // 4. A result set stays open; a statement without one counts its rows.
    if (query->FieldCount() > 0) {
        if (count && CountLater)
            FCountPending = true;
        else if (count)
            FRecordCount = query->RecordCount();
        FResult = std::move(query);
    } else {
        FAffected += qMax<qint64>(0, query->RowsAffected());
    }
}

void TSqlRunner::RunScript(bool count) {
    TUniScript script(FConnection);
    script.KeepResult = true;
    script.QueryRecCount = count && !CountLater;
    script.LobReadLimit = LobReadLimit;
    script.SQL = FRunText;
    // 1. Rows changed are added up; at each multiple of 1000 the caller hears of it.
    script.OnAfterStatement = [this](const QString&, qint64 affected, bool returnedRows) {
        if (returnedRows || affected <= 0) return;
        FAffected += affected;
        if (FAffected % 1000 == 0 && OnProgress) OnProgress(FAffected);
    };
    // 2. The first failing statement ends the script; a stop ends it before the next
    //    statement (the statement cut short by it is no failure).
    script.OnBeforeStatement = [this](const QString&) {
        if (FStop) {
            FStopped = true;
            throw TScriptStopped();
        }
    };
    script.OnError = [this](const EDatabaseError& e, const QString&) {
        if (FStop)
            FStopped = true;
        else
            Fail(e.Message());
        throw TScriptStopped();
    };
    try {
        script.Execute();
    } catch (const TScriptStopped&) {
    }
    // 3. The last statement that returned rows is the result.
    FResult = script.TakeResult();
    if (FResult && count && CountLater)
        FCountPending = true;
    else if (FResult && count)
        FRecordCount = FResult->RecordCount();
}

void TSqlRunner::CountResult(TUniQuery* result) {
    if (!FCountPending || !result) return;
    FCountPending = false;
    result->CountRecords();
    FRecordCount = result->RecordCount();
}
