/*
 * Implements the bookkeeping shared by the database write strategies. It keeps a capped list of
 * write errors, detects a dropped connection, empties the table inside the load's own transaction
 * for a replace, and tallies rows lost to an uncommitted transaction. BeginReplace needs FQuery
 * and FCreator to be set. Stop marks the executor as stopped and raises EConnectionLost;
 * RaiseStopped then raises again with the same message.
 */
#include "db/UDBWriteExecutor.h"

#include "base/ULogger.h"
#include "db/odbc/UDatabaseError.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"

// ---------------------------------------------------------------------------------------
// TDBWriteExecutor

TDBWriteExecutor::~TDBWriteExecutor() = default;

void TDBWriteExecutor::RecordError(qint64 number, const QString& message,
                                   const QString& statement) {
    // Example: when 50 entries are already recorded (ErrorEntryCount 50), the call adds the
    // overflow marker instead of its own entry and moves the count to 51. Every later call returns
    // at once. The marker is not sent to the log.
    if (ErrorEntryCount == 50) {
        ErrorList << QStringLiteral("Write Error Count>50");
        ErrorEntryCount = 51;
        return;
    }
    if (ErrorEntryCount > 50) return;
    QString entry =
        QStringLiteral("At: ") + QString::number(number) + QStringLiteral(", ") + message;
    // An entry whose message holds this code leaves out the statement.
    if (!message.contains(QLatin1String("ORA-12899"))) entry += QStringLiteral("\r\n") + statement;
    ErrorList << entry;
    GlobalLog()->Error(entry);
    ++ErrorEntryCount;
}

bool TDBWriteExecutor::ConnectionGone(const std::exception& error,
                                      const TUniConnection* connection) {
    // Only database errors carry an SQLSTATE; any other exception goes straight to the check on
    // the connection itself.
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&error)) {
        const QString& state = db->SqlState();
        if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
            state == QLatin1String("57P02") || state == QLatin1String("57P03"))
            return true;
    }
    // With a null connection, the SQLSTATE alone decides.
    return connection && connection->IsDead();
}

bool TDBWriteExecutor::IsReplace() const {
    // Without a creator the load is never a replace. The mode text is matched ignoring case.
    return FCreator && FCreator->WriteMode().compare(QLatin1String("replace"),
                                                     Qt::CaseInsensitive) == 0;
}

void TDBWriteExecutor::BeginReplace() {
    TUniConnection* connection = FQuery->Connection();
    const QString sql = FCreator->GetEmptyTableSql();
    // On success the transaction stays open, so the rows written next go into the same one.
    connection->StartTransaction();
    try {
        connection->ExecSQL(sql);
    } catch (const std::exception& e) {
        // A rollback that fails is swallowed, so the error passed on is the one from the emptying
        // statement.
        try {
            connection->Rollback();
        } catch (const std::exception&) {
        }
        // The message passed on holds the emptying SQL, a line break, and then the original
        // message.
        RaiseLike(e, sql + QStringLiteral("\r\n") + ExceptionMessage(e));
    }
}

void TDBWriteExecutor::AddLostRows(const QString& lines, qint64 count,
                                   const std::vector<TRowPosition>& positions) {
    // A count of zero or less changes nothing, not even the text.
    if (count <= 0) return;
    if (!LostRowsText.isEmpty() && !lines.isEmpty()) LostRowsText += QStringLiteral("\r\n");
    LostRowsText += lines;
    // Positions of earlier lost rows past the kept ones would no longer line up.
    if (qint64(LostRowPositions.size()) == LostRowCount)
        LostRowPositions.insert(LostRowPositions.end(), positions.begin(), positions.end());
    // Example: from empty, 2 rows with 2 positions give size 2 against count 2. Then 3 rows with 1
    // position give size 3 against count 5. From then on, every call skips its positions.
    LostRowCount += count;
}

void TDBWriteExecutor::Stop(const std::exception& cause, const QString& what) {
    // This is set before raising, so Stopped reports true while the exception propagates and for
    // every later call.
    FStopped = true;
    FStopMessage =
        what + QStringLiteral(" (") + ExceptionReason(cause) +
        QStringLiteral("). The item stops here; the rows not yet read stay in the source.");
    GlobalLog()->Error(FStopMessage);
    // The SQLSTATE and native code of a database error are carried over; any other cause gives
    // empty codes.
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&cause))
        throw EConnectionLost(FStopMessage, db->SqlState(), db->NativeCode());
    throw EConnectionLost(FStopMessage, QString(), 0);
}

void TDBWriteExecutor::RaiseStopped() const {
    // When no stop message was set, a generic message is raised.
    throw EConnectionLost(FStopMessage.isEmpty() ? QStringLiteral("The writer has stopped.")
                                                 : FStopMessage,
                          QString(), 0);
}
