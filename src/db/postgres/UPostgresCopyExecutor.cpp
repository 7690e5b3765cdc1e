#include "db/postgres/UPostgresCopyExecutor.h"

#include <QDate>
#include <cstring>

#include "base/UException.h"
#include "base/ULogger.h"
#include "base/UStrUtils.h"
#include "base/UUtf8Encode.h"
#include "db/UDBHelper.h"
#include "db/URefusedColumn.h"
#include "db/UTableStruct.h"
#include "db/odbc/UDatabaseError.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "db/postgres/UPostgresCopyConnection.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString StagingTable = QStringLiteral("pg_temp.tavrine_copy_rows");

// Column types whose input function reads a number text as a numeric constant cast to the
// type reads it (an integer type does not: it refuses "12.7", which the cast rounds).
bool ReadsNumbersAsNumeric(const QString& columnType) {
    const QString base = columnType.section(u'(', 0, 0).trimmed().toLower();
    return base == QLatin1String("numeric") || base == QLatin1String("decimal") ||
           base == QLatin1String("real") || base == QLatin1String("float4") ||
           base == QLatin1String("float8") || base == QLatin1String("double precision") ||
           base.startsWith(QLatin1String("float"));
}

// Writes text as UTF-8 in COPY's text format at out (room for 3 bytes per UTF-16 unit):
// backslash, tab, line feed and carriage return escaped, a lone surrogate as U+FFFD.
char* WriteCopyText(char* out, QStringView text) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        const char16_t c = *p;
        if (c >= 0x80) {
            out = Utf8::EncodeNonAscii(p, end, out);
            continue;
        }
        ++p;
        switch (c) {
            case u'\\':
                *out++ = '\\';
                *out++ = '\\';
                break;
            case u'\t':
                *out++ = '\\';
                *out++ = 't';
                break;
            case u'\n':
                *out++ = '\\';
                *out++ = 'n';
                break;
            case u'\r':
                *out++ = '\\';
                *out++ = 'r';
                break;
            default:
                *out++ = char(c);
        }
    }
    return out;
}

bool IsIntegerTypeName(const QString& columnType) {
    const QString base = columnType.section(u'(', 0, 0).trimmed().toLower();
    return base == QLatin1String("integer") || base == QLatin1String("int") ||
           base == QLatin1String("int4") || base == QLatin1String("bigint") ||
           base == QLatin1String("int8") || base == QLatin1String("smallint") ||
           base == QLatin1String("int2");
}

// An integer as the integer input functions and a numeric constant read it alike.
bool IsPlainInteger(QStringView text) {
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return false;
    return true;
}

// Session time zones without daylight saving time or other gaps.
bool IsUtcZone(const QString& zone) {
    static const char* const names[] = {"utc",       "etc/utc",      "gmt",       "etc/gmt",
                                        "uct",       "etc/uct",      "universal", "etc/universal",
                                        "zulu",      "etc/zulu",     "gmt0",      "etc/gmt0",
                                        "greenwich", "etc/greenwich"};
    const QString z = zone.trimmed().toLower();
    for (const char* name : names)
        if (z == QLatin1String(name)) return true;
    return false;
}

}  // namespace

bool TPostgresCopyExecutor::ReadFastFormat(const QString& format, TFastFormat& fast) {
    fast.Elements.clear();
    fast.Separators.clear();
    const QString f = format.toUpper();
    for (qsizetype i = 0; i < f.size();) {
        const QStringView rest = QStringView(f).mid(i);
        QChar field;
        qsizetype width = 2;
        if (rest.startsWith(u"YYYY")) {
            field = u'Y';
            width = 4;
        } else if (rest.startsWith(u"HH24")) {
            field = u'H';
            width = 4;
        } else if (rest.startsWith(u"MM")) {
            field = u'M';
        } else if (rest.startsWith(u"MI")) {
            field = u'I';
        } else if (rest.startsWith(u"DD")) {
            field = u'D';
        } else if (rest.startsWith(u"SS")) {
            field = u'S';
        } else if (QStringView(u"-/:. ").contains(f[i])) {
            fast.Elements += u'.';
            fast.Separators += f[i];
            ++i;
            continue;
        } else {
            return false;
        }
        if (fast.Elements.contains(field)) return false;
        fast.Elements += field;
        fast.Separators += u' ';
        i += width;
    }
    return fast.Elements.contains(u'Y') && fast.Elements.contains(u'M') &&
           fast.Elements.contains(u'D');
}

char* TPostgresCopyExecutor::WriteIsoDate(char* out, QStringView value, const TFastFormat& fast,
                                          bool withTime) {
    // 1. Each field exactly its digits, each separator exactly itself, nothing after.
    int parts[6] = {0, 0, 0, 0, 0, 0};  // year, month, day, hour, minute, second
    qsizetype at = 0;
    for (qsizetype e = 0; e < fast.Elements.size(); ++e) {
        const QChar element = fast.Elements[e];
        if (element == u'.') {
            if (at >= value.size() || value[at] != fast.Separators[e]) return nullptr;
            ++at;
            continue;
        }
        const int width = element == u'Y' ? 4 : 2;
        if (at + width > value.size()) return nullptr;
        int n = 0;
        for (int d = 0; d < width; ++d) {
            const QChar c = value[at + d];
            if (c < u'0' || c > u'9') return nullptr;
            n = n * 10 + (c.unicode() - u'0');
        }
        at += width;
        const int slot = element == u'Y'   ? 0
                         : element == u'M' ? 1
                         : element == u'D' ? 2
                         : element == u'H' ? 3
                         : element == u'I' ? 4
                                           : 5;
        parts[slot] = n;
    }
    if (at != value.size()) return nullptr;
    // 2. A date that exists, a time of the day.
    if (parts[0] < 1 || !QDate::isValid(parts[0], parts[1], parts[2]) || parts[3] > 23 ||
        parts[4] > 59 || parts[5] > 59)
        return nullptr;
    auto put = [&out](int n, int width) {
        for (int d = width - 1; d >= 0; --d) {
            out[d] = char('0' + n % 10);
            n /= 10;
        }
        out += width;
    };
    put(parts[0], 4);
    *out++ = '-';
    put(parts[1], 2);
    *out++ = '-';
    put(parts[2], 2);
    if (withTime) {
        *out++ = ' ';
        put(parts[3], 2);
        *out++ = ':';
        put(parts[4], 2);
        *out++ = ':';
        put(parts[5], 2);
    }
    return out;
}

TPostgresCopyExecutor::TPostgresCopyExecutor()
    : FCopy{std::make_unique<TPostgresCopyConnection>(),
            std::make_unique<TPostgresCopyConnection>()},
      FRetryQuery(std::make_unique<TUniQuery>()) {}

TPostgresCopyExecutor::~TPostgresCopyExecutor() {
    DropCancelHandler();
}

void TPostgresCopyExecutor::DropCancelHandler() {
    if (FCancelOwner) FCancelOwner->RemoveCancelHandler(FCancelId);
    FCancelOwner = nullptr;
    FCancelId = 0;
}

void TPostgresCopyExecutor::Prepare() {
    TUniConnection* connection = FQuery->Connection();
    // 1. The statements of the retry: the INSERT cut where its value list begins, and the
    //    row template, as the values-array strategy has them.
    FCreator->GetWriteSql();
    QString values;
    FCreator->GetInsertParts(FPrefix, values);
    const QStringList& names = FCreator->ParamNames();
    const QStringList& exprs = FCreator->ParamExprs();
    QStringList placeholders;
    for (const QString& name : names) placeholders << u':' + name;
    if (!FRow.Compile(CrLf + values + u',', exprs, placeholders))
        throw Exception(QStringLiteral("TPostgresCopyExecutor.Prepare: no value list in ") +
                        FPrefix + values);
    const int columns = FCreator->ColumnCount();
    FLiterals.assign(size_t(columns), TSqlLiteral());
    FRetryLiterals.assign(size_t(columns), TSqlLiteral());
    FRetryQuery->SetConnection(connection);

    // 2. The session's settings (the COPY connections take them over).
    QStringList settings;
    try {
        TUniQuery query(connection);
        query.SetSQL(
            QStringLiteral("select current_setting('DateStyle'), "
                           "current_setting('TimeZone'), current_setting('search_path')"));
        query.Open();
        settings = QStringList{query.Fields(0)->AsString(), query.Fields(1)->AsString(),
                               query.Fields(2)->AsString()};
        query.Close();
    } catch (const std::exception& e) {
        GlobalLog()->Debug(QStringLiteral("TPostgresCopyExecutor.Prepare, session settings: ") +
                           ExceptionMessage(e));
    }
    const bool utc = settings.size() == 3 && IsUtcZone(settings.at(1));

    // 3. How each column's values go straight into the table: where its input function
    //    reads them as the statement's expression would (see the class).
    TDBHelper* helper = FCreator->Helper();
    const TTableStruct* table = FCreator->TableStruct();
    QString columnList;
    FClasses.assign(size_t(columns), ccStraight);
    FFormats.assign(size_t(columns), TFastFormat());
    bool always = true, never = false;
    for (int i = 0; i < columns; ++i) {
        const QString column = FCreator->WriteFieldNames().value(i);
        if (i) columnList += u',';
        columnList += helper->QuoteName(column);
        const QString type = table ? table->DBFieldTypes.Value(column) : QString();
        const QString base = type.section(u'(', 0, 0).trimmed().toLower();
        const QString& expr = exprs.at(i);
        const QString& ph = placeholders.at(i);
        const bool plain = expr == ph || expr == QStringLiteral("CAST(") + ph +
                                                     QStringLiteral(" AS ") + type + u')';
        const QString toTimestamp = QStringLiteral("to_timestamp(") + ph + QStringLiteral(",'");
        TColumnClass& cls = FClasses[size_t(i)];
        if (FCreator->KindAt(i) == TSqlCreator::ckNumeric && plain)
            cls = ReadsNumbersAsNumeric(type) ? ccStraight
                  : IsIntegerTypeName(type)   ? ccInteger
                                              : ccNever;
        else if (plain)
            cls = ccStraight;
        else if (FCreator->KindAt(i) == TSqlCreator::ckDate && expr.startsWith(toTimestamp) &&
                 expr.endsWith(QLatin1String("')")) &&
                 ReadFastFormat(expr.mid(toTimestamp.size(), expr.size() - toTimestamp.size() - 2)
                                    .replace(QLatin1String("''"), QLatin1String("'")),
                                FFormats[size_t(i)]) &&
                 (base == QLatin1String("date") ||
                  (utc && (base == QLatin1String("timestamp") ||
                           base == QLatin1String("timestamp without time zone")))))
            cls = base == QLatin1String("date") ? ccDate : ccTimestamp;
        else
            cls = ccNever;
        if (cls != ccStraight) always = false;
        if (cls == ccNever) never = true;
    }
    FMode = always ? mdDirect : never ? mdStaged : mdAdaptive;
    const QString target = FCreator->GetQualifiedTableName();

    FSettings = settings;
    FReplace = IsReplace();
    FStopped = false;
    FCopyUnreachable = false;
    FPending.Clear();
    FTransactionOpen = false;
    FReplacePending = false;

    // 4. The statements of a batch.
    FDirectCopySql = QStringLiteral("copy ") + target + QStringLiteral(" (") + columnList +
                     QStringLiteral(") from stdin");
    FMoveSql.clear();
    FCreateStaging.clear();
    if (FMode != mdDirect) {
        // Texts of every column, the numbers as the numeric constants they would be in a
        // statement, each through its column's expression.
        QString create = QStringLiteral("create temp table if not exists ") + StagingTable +
                         QStringLiteral(" (");
        std::vector<TSqlLiteral> refs(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            const QString ref = u'c' + QString::number(i + 1);
            if (i) create += u',';
            create += ref + QStringLiteral(" text");
            refs[size_t(i)].Set = true;
            refs[size_t(i)].Form = TSqlLiteral::fmBare;
            refs[size_t(i)].Text =
                FCreator->KindAt(i) == TSqlCreator::ckNumeric
                    ? QStringLiteral("CAST(") + ref + QStringLiteral(" AS numeric)")
                    : ref;
        }
        create += QStringLiteral(") on commit delete rows");
        FCreateStaging = create;
        const QString list = exprs.join(u',');
        TSqlRowTemplate select;
        if (!select.Compile(list, exprs, placeholders))
            throw Exception(QStringLiteral("TPostgresCopyExecutor.Prepare: expressions ") + list);
        QString selectList;
        select.AppendTo(selectList, refs);
        FStagedCopySql = QStringLiteral("copy ") + StagingTable + QStringLiteral(" from stdin");
        // A batch commits with its move; in a Replace's transaction it ends its savepoint
        // and empties the temporary table for the next one.
        FMoveSql = QStringLiteral("insert into ") + target + QStringLiteral(" (") + columnList +
                   QStringLiteral(") select ") + selectList + QStringLiteral(" from ") +
                   StagingTable +
                   (FReplace ? QStringLiteral("; truncate ") + StagingTable +
                                   QStringLiteral("; release savepoint tavrine_batch")
                             : QStringLiteral("; commit"));
    }

    // 5. The connections (two where batches may go through the temporary table: one batch
    //    is moved into the table on one while the next streams on the other; one for a
    //    Replace, whose rows go in one transaction): the ODBC connection's logon values
    //    (through its tunnel when it has one) and its session's date style, time zone and
    //    search path. A Replace empties the table in its transaction.
    for (int c = 0; c < (FMode == mdDirect || FReplace ? 1 : 2); ++c) ConnectCopy(c);
    if (FReplace) {
        TPostgresCopyConnection& copy = *FCopy[0];
        copy.Exec(QStringLiteral("begin"));
        FTransactionOpen = true;
        copy.Exec(FCreator->GetEmptyTableSql());
        FReplacePending = true;
    }
    CmdLineLog()->Info(
        QStringLiteral("Rows go to ") + target + QStringLiteral(" with COPY in batches of up to ") +
        QString::number(BatchRows) + QStringLiteral(" rows") +
        (FMode == mdStaged     ? QStringLiteral(", through a temporary table (converted by the "
                                                    "column expressions)")
         : FMode == mdAdaptive ? QStringLiteral(", straight into the table or, for batches with "
                                                "values that need the column expressions, through "
                                                "a temporary table")
                               : QString()) +
        (FReplace ? QStringLiteral(", all in one transaction with the emptying of the table")
                  : QString()) +
        QStringLiteral("; config.ini [PostgreSQL] BulkCopy=0 turns COPY off."));
    BatchSize = BatchRows;
    for (TBatch& batch : FBatches) {
        batch.Clear();
        batch.Staged = FMode == mdStaged;
        batch.Buffer.reserve(ChunkBytes + 64 * 1024);
    }
    FCurrent = 0;
    FMoveSent = false;
    FRowFirstValue = 0;
    FReportOpen = false;
}

void TPostgresCopyExecutor::ConnectCopy(int c) {
    TUniConnection* connection = FQuery->Connection();
    TPostgresCopyConnection& copy = *FCopy[c];
    try {
        copy.Connect(connection->Server, connection->Port, connection->Database,
                     connection->Username, connection->Password);
    } catch (const std::exception& e) {
        RaiseLike(e, ExceptionMessage(e) +
                         QStringLiteral(" (config.ini [PostgreSQL] BulkCopy=0 writes without "
                                        "COPY, over the ODBC connection only)"));
    }
    if (FSettings.size() == 3)
        copy.Query(QStringLiteral("select set_config('DateStyle', $1, false), "
                                  "set_config('TimeZone', $2, false), "
                                  "set_config('search_path', $3, false)"),
                   FSettings);
    if (!FCreateStaging.isEmpty()) copy.Exec(FCreateStaging);
}

void TPostgresCopyExecutor::Reconnect(TPostgresCopyConnection& copy) {
    const int c = &copy == FCopy[0].get() ? 0 : 1;
    copy.Disconnect();
    try {
        ConnectCopy(c);
    } catch (const std::exception& e) {
        FCopyUnreachable = true;
        throw;
    }
    CmdLineLog()->Info(QStringLiteral("A new COPY connection takes the next rows."));
}

void TPostgresCopyExecutor::TBatch::RowValues(qsizetype k, qsizetype& first,
                                              qsizetype& last) const {
    first = RowValueStarts[size_t(k)];
    last = k + 1 < Rows() ? RowValueStarts[size_t(k + 1)] : WrittenValues;
}

QStringView TPostgresCopyExecutor::TBatch::Value(qsizetype v) const {
    const qsizetype start = ValueStarts[size_t(v)];
    const qsizetype end =
        v + 1 < qsizetype(ValueStarts.size()) ? ValueStarts[size_t(v + 1)] : SourceText.size();
    return QStringView(SourceText).mid(start, end - start);
}

void TPostgresCopyExecutor::TBatch::Clear() {
    Buffer.resize(0);
    Bytes = 0;
    Broken = false;
    // Staged stays: a batch goes as the one before began.
    WrittenValues = 0;
    SourceText.truncate(0);
    ValueStarts.clear();
    ValueIndexes.clear();
    RowValueStarts.clear();
    RowNumbers.clear();
    Positions.clear();
}

void TPostgresCopyExecutor::NewRecord() {
    for (TSqlLiteral& literal : FLiterals) literal.Set = false;
    // The values of a row that was never written (one of its values was refused) go.
    TBatch& batch = Current();
    if (qsizetype(batch.ValueStarts.size()) > FRowFirstValue) {
        batch.SourceText.truncate(batch.ValueStarts[size_t(FRowFirstValue)]);
        batch.ValueStarts.resize(size_t(FRowFirstValue));
        batch.ValueIndexes.resize(size_t(FRowFirstValue));
    }
}

void TPostgresCopyExecutor::SetValue(qint64, int index, QStringView text) {
    // The creator converts and checks the value as for any other strategy; a value it
    // refuses raises here and the row never reaches the copy.
    FCreator->MakeLiteral(index, text, FLiterals.at(size_t(index)));
    TBatch& batch = Current();
    batch.ValueStarts.push_back(batch.SourceText.size());
    batch.ValueIndexes.push_back(index);
    batch.SourceText += text;
}

// The most bytes a COPY line of these values takes: three per UTF-16 unit, an escape or
// "\\N" and a separator per value, the line end.
static qsizetype LineRoom(const std::vector<TSqlLiteral>& literals) {
    qsizetype room = 1;
    for (const TSqlLiteral& literal : literals)
        room +=
            3 + (literal.Set && literal.Form != TSqlLiteral::fmNull ? 3 * literal.ParamText().size()
                                                                    : 0);
    return room;
}

bool TPostgresCopyExecutor::AppendLine(TBatch& batch, const std::vector<TSqlLiteral>& literals,
                                       bool direct) {
    // Room for the longest encoding, then the line written in place. Straight into the
    // table, each value is checked (and a date rewritten) by its column's class; an ISO date
    // takes at most 19 bytes, less than the room of its text (8 characters and more).
    const qsizetype room = LineRoom(literals);
    QByteArray& buffer = batch.Buffer;
    const qsizetype at = buffer.size();
    buffer.resize(at + room);
    char* const start = buffer.data() + at;
    char* out = start;
    for (size_t i = 0; i < literals.size(); ++i) {
        const TSqlLiteral& literal = literals[i];
        if (i > 0) *out++ = '\t';
        if (!literal.Set || literal.Form == TSqlLiteral::fmNull) {
            *out++ = '\\';
            *out++ = 'N';
            continue;
        }
        const QString& text = literal.ParamText();
        switch (direct ? FClasses[i] : ccStraight) {
            case ccStraight:
                out = WriteCopyText(out, text);
                continue;
            case ccInteger:
                if (IsPlainInteger(text)) {
                    out = WriteCopyText(out, text);
                    continue;
                }
                break;
            case ccDate:
            case ccTimestamp:
                if (char* end = WriteIsoDate(out, text, FFormats[i], FClasses[i] == ccTimestamp)) {
                    out = end;
                    continue;
                }
                break;
            case ccNever:
                break;
        }
        buffer.resize(at);
        return false;
    }
    *out++ = '\n';
    buffer.resize(at + (out - start));
    batch.Bytes += out - start;
    return true;
}

void TPostgresCopyExecutor::AppendCopyRow(TBatch& batch) {
    if (!batch.Staged) {
        if (AppendLine(batch, FLiterals, true)) return;
        Restage(batch);
    }
    AppendLine(batch, FLiterals, false);
}

void TPostgresCopyExecutor::Restage(TBatch& batch) {
    // 1. What went straight into the table is abandoned (nothing of it is committed).
    TPostgresCopyConnection& copy = CopyOf(batch);
    if (copy.InCopy()) {
        QString ignored, ignoredState;
        copy.AbortCopy(ignored, ignoredState);
        // In a Replace's transaction the batch's savepoint undoes it.
        if (FReplace)
            copy.TryExec(QStringLiteral("rollback to savepoint tavrine_batch; release savepoint "
                                        "tavrine_batch"),
                         ignored, ignoredState);
    }
    // 2. The batch's rows before the current one again, from the texts they were given.
    batch.Staged = true;
    batch.Broken = false;
    batch.Buffer.resize(0);
    batch.Bytes = 0;
    for (qsizetype k = 0; k + 1 < batch.Rows(); ++k) {
        for (TSqlLiteral& literal : FRetryLiterals) literal.Set = false;
        qsizetype first = 0, last = 0;
        batch.RowValues(k, first, last);
        for (qsizetype v = first; v < last; ++v) {
            const int index = batch.ValueIndexes[size_t(v)];
            FCreator->MakeLiteral(index, batch.Value(v), FRetryLiterals.at(size_t(index)));
        }
        AppendLine(batch, FRetryLiterals, false);
    }
}

void TPostgresCopyExecutor::Write(qint64 row) {
    StartReport();
    LastRow = row;
    TBatch& batch = Current();
    if (FStopped) {
        // The row is not written: it is a lost row, as the rows before it were.
        QString line;
        for (qsizetype v = FRowFirstValue; v < qsizetype(batch.ValueStarts.size()); ++v) {
            if (v > FRowFirstValue) line += u',';
            AppendQuotedField(line, batch.Value(v), QStringLiteral("\""), true);
        }
        AddLostRows(line, 1, {TRowPosition{RecordNo, LineNo}});
        ResetBatch(batch);
        FRowFirstValue = 0;
        RaiseStopped();
    }
    // A row whose values were refused left them behind (NewRecord drops them): the row's
    // values start where the last written row's ended.
    batch.RowValueStarts.push_back(FRowFirstValue);
    batch.RowNumbers.push_back(row);
    batch.Positions.emplace_back(RecordNo, LineNo);
    FRowFirstValue = qsizetype(batch.ValueStarts.size());
    batch.WrittenValues = FRowFirstValue;
    AppendCopyRow(batch);
    if (batch.Rows() >= BatchRows || batch.Bytes >= BatchBytes)
        SendBatch();
    else if (batch.Buffer.size() >= ChunkBytes)
        StreamChunk();
    RaiseRefusedRows();
}

void TPostgresCopyExecutor::SendChunk(TBatch& batch) {
    TPostgresCopyConnection& copy = CopyOf(batch);
    if (!copy.InCopy()) {
        // Rows go into the table in the order of the file: a batch straight into the table
        // begins after the batch before is in (a duplicate key refuses the later row); over
        // the one connection of a Replace every batch does.
        if (!batch.Staged || FReplace) CollectMove();
        // A connection that was lost is opened again (a Replace's is not: its transaction
        // is gone with it).
        if (!FReplace && !copy.Alive()) Reconnect(copy);
        // A batch of a Replace is a savepoint of its transaction; a batch through the
        // temporary table is one transaction: its rows go at commit.
        if (FReplace)
            copy.Exec(QStringLiteral("savepoint tavrine_batch"));
        else if (batch.Staged)
            copy.Exec(QStringLiteral("begin"));
        copy.BeginCopy(batch.Staged ? FStagedCopySql : FDirectCopySql);
    }
    copy.PutCopyData(batch.Buffer.constData(), batch.Buffer.size());
    batch.Buffer.resize(0);
}

void TPostgresCopyExecutor::StreamChunk() {
    TBatch& batch = Current();
    if (batch.Broken) {
        batch.Buffer.resize(0);
        return;
    }
    try {
        SendChunk(batch);
    } catch (const EConnectionLost&) {
        throw;
    } catch (const std::exception& e) {
        // The batch is refused at its end; its rows stay for the retry.
        GlobalLog()->Debug(QStringLiteral("TPostgresCopyExecutor, COPY data: ") +
                           ExceptionMessage(e));
        batch.Buffer.resize(0);
        batch.Broken = true;
    }
}

void TPostgresCopyExecutor::SendBatch() {
    TBatch& batch = Current();
    if (batch.Rows() == 0) return;
    ++FBatchCount;
    // 1. The rest of its lines, the end of the copy.
    TPostgresCopyConnection& copy = CopyOf(batch);
    QString error, sqlState;
    bool ok = false;
    try {
        if (batch.Broken) {
            error = QStringLiteral("part of its data could not be sent");
        } else {
            SendChunk(batch);
            ok = copy.EndCopy(error, sqlState);
            // 2. Through the temporary table: the move and the commit run while the next
            //    batch streams on the other connection, after the move of the batch before.
            //    Straight into the table in a Replace: the batch's savepoint ends.
            if (ok && batch.Staged) {
                CollectMove();
                ok = copy.Send(FMoveSql, error, sqlState);
            } else if (ok && FReplace) {
                ok = copy.TryExec(QStringLiteral("release savepoint tavrine_batch"), error,
                                  sqlState);
                if (ok) KeepRows(batch);
            }
        }
    } catch (const EConnectionLost&) {
        throw;
    } catch (const std::exception& e) {
        ok = false;
        error = ExceptionMessage(e);
        if (const auto* database = dynamic_cast<const EDatabaseError*>(&e))
            sqlState = database->SqlState();
    }
    if (!ok) {
        Refused(batch, error, sqlState);
        return;
    }
    if (batch.Staged) {
        ++FStagedBatchCount;
        FMoveSent = true;
        FCurrent = 1 - FCurrent;
    }
    ResetBatch(Current());
    FRowFirstValue = 0;
}

void TPostgresCopyExecutor::CollectMove() {
    if (!FMoveSent) return;
    FMoveSent = false;
    TBatch& batch = Moving();
    QString error, sqlState;
    if (CopyOf(batch).TakeResult(error, sqlState)) {
        KeepRows(batch);
        ResetBatch(batch);
    } else {
        Refused(batch, error, sqlState);
    }
}

void TPostgresCopyExecutor::Refused(TBatch& batch, const QString& error, const QString& sqlState) {
    ++FRefusedBatchCount;
    TPostgresCopyConnection& copy = CopyOf(batch);
    const EDatabaseError cause(QStringLiteral("COPY: ") + error,
                               sqlState.isEmpty() && !copy.Alive() ? QStringLiteral("08006")
                                                                   : sqlState,
                               0);
    const bool lost = !copy.Alive() || ConnectionGone(cause, nullptr);
    QString ignored, ignoredState;
    if (FReplace) {
        // 1. A Replace: a lost connection takes the transaction with it; otherwise the batch
        //    is undone to its savepoint and its rows go one by one on the same connection.
        if (lost)
            StopWithRows(batch, 0, {},
                         QStringLiteral("The COPY connection of the Replace is lost, the table "
                                        "keeps its old rows"),
                         cause);
        GlobalLog()->Debug(QStringLiteral("TPostgresCopyExecutor: a batch of ") +
                           QString::number(batch.Rows()) + QStringLiteral(" rows was refused (") +
                           sqlState + QStringLiteral("): ") + error +
                           QStringLiteral("; its rows are written one by one."));
        if (copy.InCopy())
            copy.EndCopy(ignored, ignoredState);
        else
            copy.TakeResult(ignored, ignoredState);
        if (!copy.TryExec(QStringLiteral("rollback to savepoint tavrine_batch; release savepoint "
                                         "tavrine_batch"),
                          ignored, ignoredState))
            StopWithRows(batch, 0, {},
                         QStringLiteral("The COPY connection of the Replace is lost, the table "
                                        "keeps its old rows"),
                         EDatabaseError(ignored, ignoredState, 0));
        RetryRowsInTransaction(batch);
    } else {
        // 2. Otherwise the batch's rows go one by one over the ODBC connection; a COPY
        //    connection that was lost is said so, and opened again for the next batch.
        if (lost) {
            const QString message =
                QStringLiteral("The COPY connection was lost (") + error + QStringLiteral("): the ") +
                QString::number(batch.Rows()) +
                QStringLiteral(" rows of its batch go one by one over the ODBC connection, and the "
                               "next batch opens a new COPY connection.");
            CmdLineLog()->Info(message);
            GlobalLog()->Error(message);
            if (FCopyUnreachable)
                StopWithRows(batch, 0, {},
                             QStringLiteral("The server does not take a new COPY connection"),
                             cause);
        } else {
            GlobalLog()->Debug(QStringLiteral("TPostgresCopyExecutor: a batch of ") +
                               QString::number(batch.Rows()) + QStringLiteral(" rows was refused (") +
                               sqlState + QStringLiteral("): ") + error +
                               QStringLiteral("; its rows are written one by one."));
        }
        // What the server still has to say of the batch is read, and its transaction ends.
        if (copy.Alive()) {
            if (copy.InCopy())
                copy.EndCopy(ignored, ignoredState);
            else
                copy.TakeResult(ignored, ignoredState);
            if (batch.Staged) copy.TryExec(QStringLiteral("rollback"), ignored, ignoredState);
        }
        RetryRows(batch);
    }
    const bool current = &batch == &Current();
    ResetBatch(batch);
    if (current) FRowFirstValue = 0;
}

void TPostgresCopyExecutor::KeepRows(const TBatch& batch, const std::vector<char>& refused) {
    if (!FTransactionOpen) return;
    for (qsizetype k = 0; k < batch.Rows(); ++k) {
        if (size_t(k) < refused.size() && refused[size_t(k)]) continue;
        FPending.BeginRow();
        qsizetype first = 0, last = 0;
        batch.RowValues(k, first, last);
        for (qsizetype v = first; v < last; ++v) FPending.AddValue(batch.Value(v));
        FPending.EndRow(batch.Positions[size_t(k)].first, batch.Positions[size_t(k)].second);
    }
}

void TPostgresCopyExecutor::StopWithRows(TBatch& batch, qsizetype first,
                                         const std::vector<char>& refused, const QString& what,
                                         const std::exception& cause) {
    QString lines;
    std::vector<TRowPosition> positions;
    qint64 count = 0;
    auto add = [&](const TBatch& b, qsizetype from, const std::vector<char>* skip) {
        for (qsizetype k = from; k < b.Rows(); ++k) {
            if (skip && size_t(k) < skip->size() && (*skip)[size_t(k)]) continue;
            if (!lines.isEmpty()) lines += CrLf;
            lines += SourceLine(b, k);
            positions.push_back({b.Positions[size_t(k)].first, b.Positions[size_t(k)].second});
            ++count;
        }
    };
    // 1. A transaction that is gone takes every row written in it.
    if (FTransactionOpen) {
        const qint64 pending = FPending.Count();
        std::vector<TRowPosition> kept = FPending.TakePositions();
        AddLostRows(FPending.Take(), pending, kept);
        FTransactionOpen = false;
        FReplacePending = false;
        first = 0;
    }
    // 2. The batch's rows that are not in the table, and those of the other batch: one that
    //    was being moved when its move's answer is not known, or that was being gathered.
    add(batch, first, &refused);
    TBatch& other = &batch == &FBatches[0] ? FBatches[1] : FBatches[0];
    if (other.Rows() > 0) {
        bool written = false;
        if (FMoveSent && &other == &Moving() && !FReplace) {
            QString ignored, ignoredState;
            written = CopyOf(other).TakeResult(ignored, ignoredState);
        }
        if (!written) add(other, 0, nullptr);
    }
    AddLostRows(lines, count, positions);
    FMoveSent = false;
    for (TBatch& b : FBatches) ResetBatch(b);
    FRowFirstValue = 0;
    for (auto& copy : FCopy) copy->Disconnect();
    Stop(cause, what);
}

void TPostgresCopyExecutor::Flush() {
    if (FStopped) return;
    StartReport();
    SendBatch();
    CollectMove();
    // The end of an item: a Replace commits its rows with the emptying of the table.
    if (FTransactionOpen) CommitReplace();
    RaiseRefusedRows();
}

void TPostgresCopyExecutor::CommitReplace() {
    TPostgresCopyConnection& copy = *FCopy[0];
    QString error, sqlState;
    if (copy.TryExec(QStringLiteral("commit"), error, sqlState)) {
        FPending.Clear();
        FReplacePending = false;
        // The rows of a next item go in a transaction of their own.
        FTransactionOpen = copy.TryExec(QStringLiteral("begin"), error, sqlState);
        return;
    }
    // Not one row of the transaction is in the table; a Replace's table keeps its old
    // rows, and no later row may be added to them.
    const qint64 count = FPending.Count();
    std::vector<TRowPosition> positions = FPending.TakePositions();
    AddLostRows(FPending.Take(), count, positions);
    FTransactionOpen = false;
    FStopped = true;
    FStopMessage = (FReplacePending ? QStringLiteral("The Replace did not commit, the table keeps "
                                                     "its old rows (")
                                    : QStringLiteral("The rows did not commit (")) +
                   error + u')';
    FReplacePending = false;
    copy.Disconnect();
    throw EDatabaseError(QStringLiteral("COPY: the commit failed: ") + error, sqlState, 0);
}

void TPostgresCopyExecutor::Finish() {
    // 0. A stopped item commits nothing: what is open goes with the connections.
    if (FStopped) {
        for (auto& copy : FCopy) copy->Disconnect();
        return;
    }
    // 1. The rows were flushed before (as the values-array strategy's groups are); where
    //    the run ended early the move of the last batch sent is waited for, so that its
    //    rows are in the table or known not to be: then they are lost rows for the bad file.
    if (FMoveSent) {
        FMoveSent = false;
        TBatch& batch = Moving();
        QString error, sqlState;
        if (!CopyOf(batch).TakeResult(error, sqlState)) {
            if (FTransactionOpen) {
                const qint64 count = FPending.Count();
                std::vector<TRowPosition> positions = FPending.TakePositions();
                AddLostRows(FPending.Take(), count, positions);
                FTransactionOpen = false;
            }
            if (!LostRowsText.isEmpty()) LostRowsText += CrLf;
            for (qsizetype k = 0; k < batch.Rows(); ++k) {
                if (k > 0) LostRowsText += CrLf;
                LostRowsText += SourceLine(batch, k);
            }
            for (const auto& [recordNo, lineNo] : batch.Positions)
                LostRowPositions.push_back({recordNo, lineNo});
            LostRowCount += batch.Rows();
            batch.Clear();
            for (auto& copy : FCopy) copy->Disconnect();
            throw EDatabaseError(QStringLiteral("COPY: ") + error, sqlState, 0);
        }
        KeepRows(batch);
        batch.Clear();
    }
    // 2. A Replace's transaction (or the next item's) commits.
    if (FTransactionOpen) {
        CommitReplace();
        FTransactionOpen = false;
    }
    // 3. A copy still open is abandoned with the connection.
    for (auto& copy : FCopy) copy->Disconnect();
    DropCancelHandler();
}

QString TPostgresCopyExecutor::SourceLine(const TBatch& batch, qsizetype k) const {
    // The bad-file line of batch row k: its values in the order they were given, quoted.
    qsizetype first = 0, last = 0;
    batch.RowValues(k, first, last);
    QString line;
    for (qsizetype v = first; v < last; ++v) {
        if (v > first) line += u',';
        AppendQuotedField(line, batch.Value(v), QStringLiteral("\""), true);
    }
    return line;
}

QString TPostgresCopyExecutor::RowStatement(const TBatch& batch, qsizetype k) {
    // The row's literals again, from the texts it was given, in its INSERT.
    for (TSqlLiteral& literal : FRetryLiterals) literal.Set = false;
    qsizetype first = 0, last = 0;
    batch.RowValues(k, first, last);
    for (qsizetype v = first; v < last; ++v) {
        const int index = batch.ValueIndexes[size_t(v)];
        FCreator->MakeLiteral(index, batch.Value(v), FRetryLiterals.at(size_t(index)));
    }
    QString statement = FPrefix;
    FRow.AppendTo(statement, FRetryLiterals);
    if (statement.endsWith(u',')) statement.chop(1);
    return statement;
}

void TPostgresCopyExecutor::RowRefused(const TBatch& batch, qsizetype k, const QString& statement,
                                       const QString& message, const QString& sqlState,
                                       int nativeCode) {
    FReportOpen = true;
    ++FailedRowCount;
    if (!FailedRowsText.isEmpty()) FailedRowsText += CrLf;
    FailedRowsText += SourceLine(batch, k);
    // The row's 1-based number by the row counter.
    const qint64 number = batch.RowNumbers[size_t(k)] + 1;
    RecordError(number, message, statement);
    FRefusedIndexes += u' ' + QString::number(number);
    TRowError failed;
    failed.Stage = TRowErrorStage::Write;
    failed.Message = message;
    failed.RecordNo = batch.Positions[size_t(k)].first;
    failed.LineNo = batch.Positions[size_t(k)].second;
    // The column refused, and its value as it was sent.
    failed.ColumnIndex =
        FindRefusedColumn(failed.Message, FFieldNames, FRetryLiterals, FCreator->TableStruct());
    if (failed.ColumnIndex >= 0) {
        failed.FieldName = FFieldNames.at(failed.ColumnIndex);
        const TSqlLiteral& literal = FRetryLiterals[size_t(failed.ColumnIndex)];
        if (literal.Set && literal.Form != TSqlLiteral::fmNull) failed.Value = literal.ParamText();
    }
    FRefusedState = sqlState;
    FRefusedNative = nativeCode;
    failed.SqlState = sqlState;
    failed.NativeCode = nativeCode;
    FailedRows.push_back(std::move(failed));
}

void TPostgresCopyExecutor::RetryRows(const TBatch& batch) {
    const qsizetype rows = batch.Rows();
    std::vector<char> refused(size_t(rows), 0);
    for (qsizetype k = 0; k < rows; ++k) {
        QString statement = FPrefix;
        try {
            statement = RowStatement(batch, k);
            FRetryQuery->SetSQL(statement);
            FRetryQuery->Execute();
        } catch (const std::exception& e) {
            // A connection that is gone writes no more rows: the item stops.
            if (ConnectionGone(e, FRetryQuery->Connection()))
                StopWithRows(const_cast<TBatch&>(batch), k, refused,
                             QStringLiteral("The connection to the database is gone"), e);
            refused[size_t(k)] = 1;
            const auto* database = dynamic_cast<const EDatabaseError*>(&e);
            RowRefused(batch, k, statement, ExceptionMessage(e),
                       database ? database->SqlState() : QString(),
                       database ? database->NativeCode() : 0);
        }
    }
}

void TPostgresCopyExecutor::RetryRowsInTransaction(const TBatch& batch) {
    // Each row in a savepoint of its own on the Replace's connection (the ODBC connection
    // would wait for the lock of the emptied table): a refused row is undone alone.
    TPostgresCopyConnection& copy = CopyOf(batch);
    const qsizetype rows = batch.Rows();
    std::vector<char> refused(size_t(rows), 0);
    const QString lostWhat = QStringLiteral(
        "The COPY connection of the Replace is lost, the table keeps its old rows");
    for (qsizetype k = 0; k < rows; ++k) {
        QString statement = FPrefix;
        QString error, sqlState;
        try {
            statement = RowStatement(batch, k);
        } catch (const std::exception& e) {
            refused[size_t(k)] = 1;
            RowRefused(batch, k, statement, ExceptionMessage(e), QString(), 0);
            continue;
        }
        if (copy.TryExec(QStringLiteral("savepoint tavrine_row; ") + statement +
                             QStringLiteral("; release savepoint tavrine_row"),
                         error, sqlState))
            continue;
        const EDatabaseError cause(error, sqlState, 0);
        QString ignored, ignoredState;
        if (!copy.Alive() || ConnectionGone(cause, nullptr) ||
            !copy.TryExec(QStringLiteral("rollback to savepoint tavrine_row; release savepoint "
                                         "tavrine_row"),
                          ignored, ignoredState))
            StopWithRows(const_cast<TBatch&>(batch), k, refused, lostWhat, cause);
        refused[size_t(k)] = 1;
        RowRefused(batch, k, statement, error, sqlState, 0);
    }
    KeepRows(batch, refused);
}

void TPostgresCopyExecutor::RaiseRefusedRows() {
    // What the database said of the last refused row goes with the error that names them all.
    if (FReportOpen && FailedRowCount > 0)
        throw EDatabaseError(QStringLiteral("Write error at index: ") + FRefusedIndexes,
                             FRefusedState, FRefusedNative);
}
