#include "db/UValuesArrayExecutor.h"

#include "db/URefusedColumn.h"

#include <QLocale>
#include <cstring>

#include "base/UAnsiEncoding.h"
#include "base/UCopyAscii16.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "base/UStrUtils.h"
#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UDatabaseError.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniNative.h"
#include "db/odbc/UUniQuery.h"
#include "formats/UNumberFormatParser.h"
// ---------------------------------------------------------------------------------------
// TValuesArrayExecutor

namespace {

const QString CrLf = QStringLiteral("\r\n");
// Beyond this many parameters in one statement some CLI drivers refuse it; wider
// tables send their groups as literal text.
constexpr qint64 MaxGroupParams = 32767;

// How a parameter takes a value of a column of this kind: a number keeps its exact digits
// as a decimal (a floating-point number when written with an exponent), a Boolean is a
// number too except where the kind writes Boolean words, a text or date is a text.
TFieldType ParamTypeOf(TSqlCreator::TColumnKind kind, bool booleanWords, QStringView text) {
    switch (kind) {
        case TSqlCreator::ckNumeric:
            return text.contains(u'e') || text.contains(u'E') ? ftFloat : ftBCD;
        case TSqlCreator::ckBoolean:
            return booleanWords ? ftString : ftBCD;
        default:
            return ftString;
    }
}
}  // namespace

TValuesArrayExecutor::TValuesArrayExecutor() : FRetryQuery(std::make_unique<TUniQuery>()) {}

TValuesArrayExecutor::~TValuesArrayExecutor() = default;

int TValuesArrayExecutor::QueuedRowCount() const {
    return int(FBindValues ? FQueuedCount : qsizetype(FRowStarts.size()));
}

void TValuesArrayExecutor::Prepare() {
    FProviderName = FQuery->Connection()->ProviderName.toLower();
    // The INSERT cut where its value list begins: the prefix of every group, and the row
    // template "\r\n (e1,...,en) ,".
    FCreator->GetWriteSql();
    QString values;
    FCreator->GetInsertParts(FPrefix, values);
    QStringList placeholders;
    for (const QString& name : FCreator->ParamNames()) placeholders << u':' + name;
    if (!FRow.Compile(CrLf + values + u',', FCreator->ParamExprs(), placeholders))
        throw Exception(QStringLiteral("TValuesArrayExecutor.Prepare: no value list in ") +
                        FPrefix + values);
    const int columns = FCreator->ColumnCount();
    FLiterals.assign(size_t(columns), TSqlLiteral());
    BatchSize = 100;
    FRowStarts.clear();
    FRowStarts.reserve(size_t(BatchSize));
    FSourceText.clear();
    FValueStarts.clear();
    FRowValueStarts.clear();
    FRowValueStarts.reserve(size_t(BatchSize));
    FBatch = FPrefix;
    FRetryQuery->SetConnection(FQuery->Connection());
    // The statement of a full group, prepared once; without it groups go as literal text.
    FBindValues = false;
    FQueuedCount = 0;
    FGroupParams.clear();
    if (columns > 0 && qint64(columns) * BatchSize <= MaxGroupParams) {
        try {
            FGroupSql = GroupText(BatchSize);
            FQuery->SetSQL(FGroupSql);
            FQuery->Prepare();
            TUniParams& params = FQuery->Params();
            if (params.Count() != BatchSize * columns)
                throw Exception(QStringLiteral("parameters do not match the value lists"));
            for (int p = 0; p < params.Count(); ++p) FGroupParams.push_back(params.Items(p));
            FQueued.assign(size_t(BatchSize), std::vector<TSqlLiteral>(size_t(columns)));
            FBindValues = true;
        } catch (const std::exception& e) {
            GlobalLog()->Debug(
                QStringLiteral("TValuesArrayExecutor.Prepare, literal value lists: ") +
                ExceptionMessage(e));
            FGroupParams.clear();
            FQuery->SetSQL(QString());
        }
    }
    if (!FBindValues)
        FBatch.reserve(FPrefix.size() + BatchSize * (FRow.Text().size() + 16 * columns));
    // A Replace empties the table in the transaction of its rows.
    FStopped = false;
    FPending.Clear();
    FReplacePending = IsReplace();
    if (FReplacePending) BeginReplace();
}

QString TValuesArrayExecutor::GroupText(int rows) const {
    const int columns = FCreator->ColumnCount();
    std::vector<TSqlLiteral> markers(static_cast<size_t>(columns));
    QString text = FPrefix;
    for (int k = 0; k < rows; ++k) {
        for (int i = 0; i < columns; ++i) {
            TSqlLiteral& marker = markers[size_t(i)];
            marker.Set = true;
            marker.Form = TSqlLiteral::fmBare;
            marker.Text = QStringLiteral(":v") + QString::number(k) + u'_' + QString::number(i);
        }
        FRow.AppendTo(text, markers);
    }
    if (text.endsWith(u',')) text.chop(1);
    return text;
}

void TValuesArrayExecutor::Finish() {
    if (FStopped) {
        // Nothing of a stopped item commits.
        try {
            FQuery->Connection()->Rollback();
        } catch (const std::exception&) {
        }
        FReplacePending = false;
        FPending.Clear();
    }
    if (FReplacePending) CommitReplace();
    if (FBindValues && FQuery->Prepared()) FQuery->Unprepare();
}

void TValuesArrayExecutor::CommitReplace() {
    try {
        FQuery->Connection()->Commit();
    } catch (const std::exception& e) {
        // Not one row of the transaction is in the table: the old rows are, and no later
        // row may be added to them.
        const qint64 count = FPending.Count();
        std::vector<TRowPosition> positions = FPending.TakePositions();
        AddLostRows(FPending.Take(), count, positions);
        FReplacePending = false;
        FStopped = true;
        FStopMessage = QStringLiteral("The Replace did not commit, the table keeps its old rows (") +
                       ExceptionReason(e) + u')';
        try {
            FQuery->Connection()->Rollback();
        } catch (const std::exception&) {
        }
        throw;
    }
    FReplacePending = false;
    FPending.Clear();
}

void TValuesArrayExecutor::NewRecord() {
    for (TSqlLiteral& literal : FLiterals) literal.Set = false;
    // The values of a row that was never written (one of its values was refused) go.
    if (FRowValueStarts.size() > size_t(QueuedRowCount())) {
        const qsizetype first = FRowValueStarts.back();
        FRowValueStarts.pop_back();
        if (first < qsizetype(FValueStarts.size())) {
            FSourceText.truncate(FValueStarts[size_t(first)]);
            FValueStarts.resize(size_t(first));
        }
    }
    FRowValueStarts.push_back(qsizetype(FValueStarts.size()));
}

void TValuesArrayExecutor::SetValue(qint64, int index, QStringView text) {
    FCreator->MakeLiteral(index, text, FLiterals.at(size_t(index)));
    if (FRowValueStarts.size() == size_t(QueuedRowCount()))
        FRowValueStarts.push_back(qsizetype(FValueStarts.size()));
    FValueStarts.push_back(FSourceText.size());
    FSourceText += text;
}

QString TValuesArrayExecutor::SourceLine(qsizetype k) const {
    // The bad-file line of queued row k: its values in the order they were given, quoted.
    const qsizetype first = FRowValueStarts[size_t(k)];
    const qsizetype last = k + 1 < qsizetype(FRowValueStarts.size())
                               ? FRowValueStarts[size_t(k + 1)]
                               : qsizetype(FValueStarts.size());
    QString line;
    for (qsizetype v = first; v < last; ++v) {
        const qsizetype start = FValueStarts[size_t(v)];
        const qsizetype end = v + 1 < qsizetype(FValueStarts.size()) ? FValueStarts[size_t(v + 1)]
                                                                     : FSourceText.size();
        if (v > first) line += u',';
        AppendQuotedField(line, QStringView(FSourceText).mid(start, end - start),
                          QStringLiteral("\""), true);
    }
    return line;
}

void TValuesArrayExecutor::Write(qint64 row) {
    LastRow = row;
    if (FStopped) {
        // The row is not written: it is a lost row, as the rows before it were.
        FailedRowCount = 0;
        FailedRowsText.clear();
        FailedRows.clear();
        if (FRowValueStarts.size() == size_t(QueuedRowCount()))
            FRowValueStarts.push_back(qsizetype(FValueStarts.size()));
        AddLostRows(SourceLine(qsizetype(FRowValueStarts.size()) - 1), 1,
                    {TRowPosition{RecordNo, LineNo}});
        ClearBatch();
        RaiseStopped();
    }
    FQueuedPositions.emplace_back(RecordNo, LineNo);
    if (FRowValueStarts.size() == size_t(QueuedRowCount()))
        FRowValueStarts.push_back(qsizetype(FValueStarts.size()));
    if (FBindValues) {
        // The row's literals move into the queue; the queue's old ones are overwritten by
        // the next row.
        FQueued[size_t(FQueuedCount++)].swap(FLiterals);
    } else {
        FRowStarts.push_back(FBatch.size());
        FRow.AppendTo(FBatch, FLiterals);
    }
    if ((row + 1) % BatchSize == 0) RunBatchSql();
}

void TValuesArrayExecutor::Flush() {
    if (FStopped) return;
    if (QueuedRowCount() > 0) RunBatchSql();
    // The end of an item: a Replace commits its rows with the emptying of the table.
    if (FReplacePending) CommitReplace();
}

void TValuesArrayExecutor::ClearBatch() {
    // The query keeps the last group's text: the buffer gets its own copy of the prefix
    // once, with room for the next group.
    const qsizetype capacity = FBatch.capacity();
    FBatch.resize(FPrefix.size());
    FBatch.reserve(capacity);
    FRowStarts.clear();
    FQueuedPositions.clear();
    FQueuedCount = 0;
    FSourceText.truncate(0);
    FValueStarts.clear();
    FRowValueStarts.clear();
}

bool TValuesArrayExecutor::QueuedRowsBindable() const {
    for (qsizetype k = 0; k < FQueuedCount; ++k)
        for (const TSqlLiteral& literal : FQueued[size_t(k)])
            if (literal.Set && literal.WholeExpr && literal.Form != TSqlLiteral::fmNull)
                return false;
    return true;
}

void TValuesArrayExecutor::BindGroup(const std::vector<TUniParam*>& params, qsizetype rows) {
    const int columns = FCreator->ColumnCount();
    const bool booleanWords = FCreator->WritesBooleanWords();
    for (qsizetype k = 0; k < rows; ++k) {
        const std::vector<TSqlLiteral>& row = FQueued[size_t(k)];
        for (int i = 0; i < columns; ++i) {
            TUniParam* param = params[size_t(k * columns + i)];
            const TSqlLiteral& literal = row[size_t(i)];
            const TSqlCreator::TColumnKind kind = FCreator->KindAt(i);
            if (!literal.Set || literal.Form == TSqlLiteral::fmNull) {
                param->Clear();
                param->DataType = ParamTypeOf(kind, booleanWords, QStringView());
                continue;
            }
            const QString& text = literal.ParamText();
            param->SetAsText(text, ParamTypeOf(kind, booleanWords, text));
        }
    }
}

void TValuesArrayExecutor::AppendLiteralRow(QString& out, qsizetype k) const {
    if (FBindValues) {
        FRow.AppendTo(out, FQueued[size_t(k)]);
    } else {
        const qsizetype start = FRowStarts[size_t(k)];
        const qsizetype end =
            k + 1 < qsizetype(FRowStarts.size()) ? FRowStarts[size_t(k + 1)] : FBatch.size();
        out += QStringView(FBatch).mid(start, end - start);
    }
    if (out.endsWith(u',')) out.chop(1);
}

void TValuesArrayExecutor::RunGroup() {
    const qsizetype rows = QueuedRowCount();
    if (!FBindValues) {
        // The group's statement: the prefix and the rows, without the last row's ",".
        if (FBatch.endsWith(u',')) FBatch.chop(1);
        if (OnBatchSql) OnBatchSql(FBatch);
        FQuery->SetSQL(FBatch);
        FQuery->Execute();
        return;
    }
    if (!QueuedRowsBindable()) {
        QString sql = FPrefix;
        for (qsizetype k = 0; k < rows; ++k) {
            AppendLiteralRow(sql, k);
            sql += u',';
        }
        sql.chop(1);
        if (OnBatchSql) OnBatchSql(sql);
        FRetryQuery->SetSQL(sql);
        FRetryQuery->Execute();
        return;
    }
    if (rows == BatchSize) {
        if (OnBatchSql) OnBatchSql(FGroupSql);
        BindGroup(FGroupParams, rows);
        FQuery->Execute();
        return;
    }
    // A shorter group (the last one): a statement of its own size.
    const QString sql = GroupText(int(rows));
    if (OnBatchSql) OnBatchSql(sql);
    FRetryQuery->SetSQL(sql);
    TUniParams& params = FRetryQuery->Params();
    FShortParams.clear();
    for (int p = 0; p < params.Count(); ++p) FShortParams.push_back(params.Items(p));
    BindGroup(FShortParams, rows);
    FRetryQuery->Execute();
}

void TValuesArrayExecutor::RunBatchSql() {
    const std::vector<char> none;  // no row refused
    try {
        RunGroup();
        KeepWrittenRows(none);
        ClearBatch();
        return;
    } catch (const std::exception& e) {
        GlobalLog()->Debug(QStringLiteral("TValuesArrayExecutor.RunBatchSql \r\n") +
                           ExceptionMessage(e));
        // A group that meets a connection that is gone wrote nothing, and the connection
        // writes nothing more.
        TUniConnection* connection = FQuery->Connection();
        if (ConnectionGone(e, connection) ||
            (FReplacePending && connection->TransactionLost(e))) {
            FailedRowCount = 0;
            FailedRowsText.clear();
            FailedRows.clear();
            GroupLost(e, 0, none);
        }
    }
    try {
        RetryRows();
    } catch (const std::exception& e) {
        ClearBatch();
        throw;
    }
    ClearBatch();
}

void TValuesArrayExecutor::KeepWrittenRows(const std::vector<char>& refused) {
    if (!FReplacePending) return;
    const qsizetype rows = QueuedRowCount();
    for (qsizetype k = 0; k < rows; ++k) {
        if (size_t(k) < refused.size() && refused[size_t(k)]) continue;
        FPending.BeginRow();
        const qsizetype first = FRowValueStarts[size_t(k)];
        const qsizetype last = k + 1 < qsizetype(FRowValueStarts.size())
                                   ? FRowValueStarts[size_t(k + 1)]
                                   : qsizetype(FValueStarts.size());
        for (qsizetype v = first; v < last; ++v) {
            const qsizetype start = FValueStarts[size_t(v)];
            const qsizetype end = v + 1 < qsizetype(FValueStarts.size())
                                      ? FValueStarts[size_t(v + 1)]
                                      : FSourceText.size();
            FPending.AddValue(QStringView(FSourceText).mid(start, end - start));
        }
        const auto& position = size_t(k) < FQueuedPositions.size()
                                   ? FQueuedPositions[size_t(k)]
                                   : std::pair<qint64, qint64>(0, 0);
        FPending.EndRow(position.first, position.second);
    }
}

void TValuesArrayExecutor::GroupLost(const std::exception& cause, qsizetype first,
                                     const std::vector<char>& refused) {
    // 1. A Replace's transaction is gone with every row written in it.
    const bool replace = FReplacePending;
    if (replace) {
        const qint64 count = FPending.Count();
        std::vector<TRowPosition> positions = FPending.TakePositions();
        AddLostRows(FPending.Take(), count, positions);
        FReplacePending = false;
    }
    // 2. The group's rows that are not in the table (not the refused ones: they are in the
    //    bad file already).
    const qsizetype rows = QueuedRowCount();
    QString lines;
    std::vector<TRowPosition> positions;
    qint64 count = 0;
    for (qsizetype k = replace ? 0 : first; k < rows; ++k) {
        if (size_t(k) < refused.size() && refused[size_t(k)]) continue;
        if (!lines.isEmpty()) lines += CrLf;
        lines += SourceLine(k);
        if (size_t(k) < FQueuedPositions.size())
            positions.push_back({FQueuedPositions[size_t(k)].first,
                                 FQueuedPositions[size_t(k)].second});
        ++count;
    }
    AddLostRows(lines, count, positions);
    ClearBatch();
    try {
        FQuery->Connection()->Rollback();
    } catch (const std::exception&) {
    }
    Stop(cause, replace ? QStringLiteral("The transaction of the Replace is lost, the table "
                                         "keeps its old rows")
                        : QStringLiteral("The connection to the database is gone"));
}

void TValuesArrayExecutor::RetryRows() {
    FailedRowCount = 0;
    ErrorList.clear();
    FailedRowsText.clear();
    FailedRows.clear();
    QString indexes;
    const qsizetype rows = QueuedRowCount();
    QString statement;
    // What the database said of the last refused row, for the error that names them all.
    QString sqlState;
    int nativeCode = 0;
    std::vector<char> refused(size_t(rows), 0);
    for (qsizetype k = 0; k < rows; ++k) {
        statement = FPrefix;
        AppendLiteralRow(statement, k);
        try {
            FRetryQuery->SetSQL(statement);
            FRetryQuery->Execute();
        } catch (const std::exception& e) {
            TUniConnection* connection = FQuery->Connection();
            if (ConnectionGone(e, connection) ||
                (FReplacePending && connection->TransactionLost(e)))
                GroupLost(e, k, refused);
            refused[size_t(k)] = 1;
            ++FailedRowCount;
            if (!FailedRowsText.isEmpty()) FailedRowsText += CrLf;
            FailedRowsText += SourceLine(k);
            // The row's 1-based number by the row counter.
            const qint64 number = LastRow - rows + k + 2;
            RecordError(number, ExceptionMessage(e), statement);
            indexes += u' ' + QString::number(number);
            TRowError failed;
            failed.Stage = TRowErrorStage::Write;
            failed.Message = ExceptionMessage(e);
            if (size_t(k) < FQueuedPositions.size()) {
                failed.RecordNo = FQueuedPositions[size_t(k)].first;
                failed.LineNo = FQueuedPositions[size_t(k)].second;
            }
            // The column refused, and its value as it was sent.
            if (size_t(k) < FQueued.size()) {
                const std::vector<TSqlLiteral>& literals = FQueued[size_t(k)];
                failed.ColumnIndex =
                    FindRefusedColumn(failed.Message, FFieldNames, literals,
                                      FCreator ? FCreator->TableStruct() : nullptr);
                if (failed.ColumnIndex >= 0) {
                    failed.FieldName = FFieldNames.at(failed.ColumnIndex);
                    const TSqlLiteral& literal = literals[size_t(failed.ColumnIndex)];
                    if (literal.Form != TSqlLiteral::fmNull) failed.Value = literal.ParamText();
                }
            }
            if (const auto* database = dynamic_cast<const EDatabaseError*>(&e)) {
                sqlState = database->SqlState();
                nativeCode = database->NativeCode();
                failed.SqlState = sqlState;
                failed.NativeCode = nativeCode;
            }
            FailedRows.push_back(std::move(failed));
        }
    }
    KeepWrittenRows(refused);
    if (!indexes.isEmpty())
        throw EDatabaseError(QStringLiteral("Write error at index: ") + indexes, sqlState,
                             nativeCode);
}
