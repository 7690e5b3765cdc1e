/*
 * Checks every item of a convert session the way the import would run it, but writes nothing to
 * the table. Execute configures each item in turn and calls CheckItem, which prepares the item,
 * opens its reader and looks up the destination table in the catalogue. It then reads every
 * record, converts each value as the import would and checks it against the column, and checks key
 * uniqueness. Failures collect in a TDryRunItem: per-column counts and examples, item-wide
 * problems and the first rejected rows. ReportOf turns that result into the text lines that Output
 * sends to the log and the outputer.
 */
#include "engine/UDryRun.h"

#include <QHash>
#include <QSet>
#include <memory>

#include "base/UDataReader.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "db/UCatalogueCheck.h"
#include "db/UDBDictionary.h"
#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/UDBWriter.h"
#include "db/UDestTableOptions.h"
#include "db/USqlCreator.h"
#include "db/UTableStruct.h"
#include "db/odbc/UUniQuery.h"
#include "engine/UOutputer.h"
#include "engine/URejectLog.h"
#include "formats/UDateFormatParser.h"
#include "formats/UFormatEvidence.h"
#include "session/UConvertItem.h"
#include "session/UConvertSession.h"
#include "session/USourceOptions.h"

namespace {

// At most this many refused values are kept as examples for each column; the Failed count still
// counts every one.
const int MaxExamples = 3;
// Key parts are joined with a control character rather than a comma, so a value that contains a
// comma cannot blend into the next part; only the report turns it into commas.
const QChar KeySeparator(0x1F);

// A set of columns whose values must be unique together: the primary key or a unique index.
struct TKeySet {
    QString Name;                   // "order_id" or "a, b"
    std::vector<int> Columns;       // write-column indexes
    QHash<QString, qint64> Seen;    // key text -> line (or record) that gave it first
    // Filled only by ReadTableKeys, which runs for load type 0; for other load types it stays
    // empty and only repeats within the file are found.
    QSet<QString> InTable;          // keys already in the table (Append)
};

// Long values are cut to 57 characters plus "...", so the quoted text is at most 60 characters; a
// 100-character value shows its first 57.
QString Quoted(const QString& value) {
    QString shown = value;
    if (shown.size() > 60) shown = shown.left(57) + QStringLiteral("...");
    return u'"' + shown + u'"';
}

// The key sets of the table whose columns are all written.
std::vector<TKeySet> KeySetsOf(const TTableInfo& info, const QStringList& written) {
    // Matches a catalogue column name, trimmed and compared case-insensitively, to its index among
    // the written names; returns -1 when it is not written.
    auto indexOf = [&](const QString& column) {
        for (int i = 0; i < written.size(); ++i)
            if (written.at(i).compare(column.trimmed(), Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    std::vector<QStringList> candidates;
    QStringList primary;
    // Primary key columns are the KeyColumns entries whose value is "-1"; together they form one
    // candidate set.
    for (int i = 0; i < info.KeyColumns.Count(); ++i)
        if (info.KeyColumns.ValueFromIndex(i) == QLatin1String("-1"))
            primary << info.KeyColumns.Name(i);
    if (!primary.isEmpty()) candidates.push_back(primary);
    // Each UNIQUE index adds its comma-split column list, unless the same list, joined and
    // compared case-insensitively, is already a candidate.
    for (int i = 0; i < info.IndexKinds.Count(); ++i) {
        if (info.IndexKinds.ValueFromIndex(i) != QLatin1String("UNIQUE")) continue;
        const QStringList columns =
            info.IndexColumns.Value(info.IndexKinds.Name(i)).split(u',', Qt::SkipEmptyParts);
        bool known = false;
        for (const QStringList& c : candidates)
            if (c.join(u',').compare(columns.join(u','), Qt::CaseInsensitive) == 0) known = true;
        if (!columns.isEmpty() && !known) candidates.push_back(columns);
    }
    std::vector<TKeySet> sets;
    // A candidate is dropped entirely if any of its columns is not written: for key (a, b) with
    // only a written, the table supplies b, so the file alone cannot show duplicates.
    for (const QStringList& columns : candidates) {
        TKeySet set;
        set.Name = columns.join(QStringLiteral(", "));
        for (const QString& column : columns) {
            const int at = indexOf(column);
            if (at < 0) {
                set.Columns.clear();
                break;
            }
            set.Columns.push_back(at);
        }
        if (!set.Columns.empty()) sets.push_back(std::move(set));
    }
    return sets;
}

// A number's text as the database gives it back and as the file gives it alike ("7.50"
// and "7.5", "007" and "7").
QString KeyPart(const QString& text) {
    // Text that does not parse as a number, or that uses an exponent, is kept as it is. Otherwise
    // trailing decimal zeros, the sign and leading zeros are removed, and the minus sign is put
    // back unless the result is "0". For example, "-007.50" becomes "-7.5", "-0.0" becomes "0",
    // and "0.5" keeps its zero because a '.' follows it.
    bool number = false;
    text.toDouble(&number);
    if (!number || text.contains(u'e', Qt::CaseInsensitive)) return text;
    QString t = text.trimmed();
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+')) t.remove(0, 1);
    while (t.size() > 1 && t.startsWith(u'0') && t.at(1) != u'.') t.remove(0, 1);
    return negative && t != QLatin1String("0") ? u'-' + t : t;
}

// The keys already in the table, for rows that are appended to it.
void ReadTableKeys(TDBObjectFactory* factory, TSqlCreator* creator, const QStringList& written,
                   TKeySet& set) {
    // Selects only the key columns, in the set's column order, from the qualified table in a
    // forward-only query. Each row is joined with KeySeparator after KeyPart, exactly as the
    // file's keys are built, so "7.50" in the table matches "7.5" in the file.
    QStringList columns;
    for (int c : set.Columns) columns << creator->Helper()->QuoteFieldName(written.at(c));
    TUniQuery query(factory->GetConnection());
    query.QueryRecCount = false;
    query.UniDirectional = true;
    query.SetSQL(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                 QStringLiteral(" from ") + creator->GetQualifiedTableName());
    query.Open();
    for (; !query.Eof(); query.Next()) {
        QString key;
        for (int i = 0; i < query.FieldCount(); ++i) {
            if (i > 0) key += KeySeparator;
            key += KeyPart(query.Fields(i)->AsString());
        }
        set.InTable.insert(key);
    }
    query.Close();
}

}  // namespace

TDryRun::TDryRun(TConvertSession* session) : FSession(session) {}

// Each line goes to the global log at info level and, when an outputer is set, to it as well.
void TDryRun::Output(const QStringList& lines) {
    for (const QString& line : lines) {
        GlobalLog()->Info(line);
        if (Outputer) Outputer->Output(line);
    }
}

// FItems is cleared on each run. An exception while configuring or checking an item becomes a
// problem of that item, so the later items are still checked. Items never reached after a stop get
// no entry.
bool TDryRun::Execute() {
    FItems.clear();
    if (!FSession) throw Exception(QStringLiteral("TDryRun: no convert session."));
    const int count = FSession->GetItemCount();
    bool passes = true;
    for (int i = 0; i < count && !StopRequested; ++i) {
        TDryRunItem result;
        try {
            FSession->ConfigOne(i);
            result.Source = FSession->GetItemSourceName();
            result.Dest = FSession->GetItemDestName();
            if (FSession->NeedConvertData()) CheckItem(FSession->GetConvertItem(), result);
        } catch (const std::exception& e) {
            result.Problems << QStringLiteral("The item cannot be checked: ") + ExceptionMessage(e);
        }
        // A single failing item makes the whole run fail, but the loop goes on so that every item
        // is reported.
        passes = passes && result.Passes();
        Output(ReportOf(result));
        FItems.push_back(std::move(result));
    }
    if (StopRequested) {
        Output({QStringLiteral("Dry run stopped before its end.")});
        passes = false;
    }
    return passes;
}

void TDryRun::CheckItem(TConvertItem* item, TDryRunItem& result) {
    // 1. Source and destination as the import prepares them; nothing begins to write.
    item->Prepare();
    TDataReader* reader = item->GetDataReader();
    auto* writer = dynamic_cast<TDBWriter*>(item->GetDataWriter());
    // Without a database writer there is no catalogue, so the item fails before its reader is
    // opened.
    if (!writer || !writer->TableStruct() || !writer->TableStruct()->DBObjectFactory()) {
        result.Problems << QStringLiteral(
            "The destination is not a database table: there is no catalogue to check against.");
        return;
    }
    TDBTableStruct* table = writer->TableStruct();
    TDBObjectFactory* factory = table->DBObjectFactory();
    TSqlCreator* creator = writer->SqlCreator();
    creator->Prepare();
    // The table info is owned here and freed when the method returns.
    const std::unique_ptr<TTableInfo> info(
        factory->GetDictionary()->GetTableInfo(table->Schema, table->TableName));
    reader->Open();
    // From here on, every return or exception closes the reader that was just opened.
    struct TCloser {
        TDataReader* Reader;
        ~TCloser() { Reader->Close(); }
    } closer{reader};
    result.SourceFile = reader->GetSourceFileName();
    if (result.SourceFile.isEmpty()) result.SourceFile = reader->GetSourceDesc();

    // 2. Each written column: its catalogue entry, and the table's columns that get no
    //    value although they take no null.
    const QStringList written = writer->GetFieldNames();
    const int columnCount = reader->GetFieldCount();
    // More source columns than written names cannot be mapped; fewer is allowed, and read holds
    // the first columnCount written names.
    if (written.size() < columnCount) {
        result.Problems << QStringLiteral("The source has %1 columns, the destination takes %2.")
                               .arg(columnCount)
                               .arg(written.size());
        return;
    }
    const QStringList read = written.mid(0, columnCount);
    // The catalogue marks NOT NULL columns with "-1"; a non-blank default or a generated column
    // means the table fills the value itself.
    auto takesNoNull = [&](const QString& name) {
        return info->NotNullColumns.Value(name) == QLatin1String("-1");
    };
    auto filledByTable = [&](const QString& name) {
        return !info->DefaultValues.Value(name).trimmed().isEmpty() ||
               info->GeneratedColumns.Value(name) == QLatin1String("-1");
    };
    auto catalogueIndex = [&](const QString& column) {
        for (int c = 0; c < info->ColumnNames.size(); ++c)
            if (info->ColumnNames.at(c).compare(column, Qt::CaseInsensitive) == 0) return c;
        return -1;
    };
    std::vector<TCatalogueCheck> checks;
    for (int i = 0; i < columnCount; ++i) {
        const int c = catalogueIndex(written.at(i));
        TDryRunColumn column;
        column.Name = written.at(i);
        if (c < 0) {
            result.Problems << QStringLiteral("The table has no column ") + written.at(i) + u'.';
            // An empty check keeps checks aligned with the column indexes, since values are later
            // checked by position.
            checks.emplace_back();
        } else {
            const QString name = info->ColumnNames.at(c);
            column.TypeText = info->ColumnTypes.Value(name);
            checks.push_back(TCatalogueCheck::FromCatalogue(column.TypeText, takesNoNull(name),
                                                            filledByTable(name)));
        }
        result.Columns.push_back(column);
    }
    // A NOT NULL column the file never fills fails the whole item once, not row by row, because
    // every row would be refused alike.
    for (const QString& name : info->ColumnNames) {
        if (read.contains(name, Qt::CaseInsensitive)) continue;
        if (takesNoNull(name) && !filledByTable(name))
            result.Problems << QStringLiteral("The column ") + name +
                                   QStringLiteral(
                                       " takes no null and has no default, but gets no value from "
                                       "the file: every row would be refused.");
    }

    // 3. Keys: given twice in the file, or already in a table that rows are appended to.
    const int loadType = TDestTableOptions::LoadTypeIndex(table->WriteMode);
    std::vector<TKeySet> keys;
    if (loadType == 0 || loadType == 1) {
        keys = KeySetsOf(*info, read);
        if (loadType == 0)
            for (TKeySet& set : keys) ReadTableKeys(factory, creator, written, set);
    }

    // 4. Every record, every value.
    TDateFormatParser* dates = table->DateFormatParser();
    // Positions the reader on its first record when the count is known and not zero, as the
    // converter's StartConvert does.
    if (!reader->IsRecordCountUnknown() && reader->GetRecordCount() > 0) reader->GotoIndex(1);
    // Literals are reused from row to row; the key check reads them after conversion. This is
    // valid only because rows with a failed column skip the key check, and a failed conversion may
    // leave a stale literal.
    std::vector<TSqlLiteral> literals(static_cast<size_t>(columnCount));
    // Every rejected row is counted, but only the first KeptRejectedRows are kept for the report.
    auto reject = [&](TRowError row) {
        ++result.RejectedRows;
        if (int(result.Rejected.size()) < KeptRejectedRows) result.Rejected.push_back(std::move(row));
    };
    for (; reader->HasNext() && !StopRequested; reader->Next()) {
        ++result.Rows;
        // Progress is reported every 4096 rows, and once more with the final count after the loop.
        if (OnProgress && result.Rows % 4096 == 0) OnProgress(result.Rows);
        TRowError first;
        first.RecordNo = reader->GetRecNo();
        first.LineNo = reader->GetLineNo();
        // Where the record is, as the report names it: its line, else its number.
        const QString unit = first.LineNo > 0 ? QStringLiteral("line ") : QStringLiteral("record ");
        const qint64 at = first.LineNo > 0 ? first.LineNo : first.RecordNo;
        const QString readError = reader->GetRecordError();
        // A record the reader could not read is rejected at the Read stage, and neither its values
        // nor its keys are checked.
        if (!readError.isEmpty()) {
            first.Stage = TRowErrorStage::Read;
            first.Message = readError;
            reject(first);
            continue;
        }
        bool rowFails = false;
        // Every column is checked even after one fails, so each column's counts are complete; only
        // the first failure describes the rejected row.
        for (int i = 0; i < columnCount; ++i) {
            TDryRunColumn& column = result.Columns[size_t(i)];
            QString value;
            QString reason;
            TRowErrorStage stage = TRowErrorStage::Convert;
            try {
                value = reader->GetFilteredValue(i);
                ++column.Checked;
                // 4.1 Converted as the import converts it.
                creator->MakeLiteral(i, value, literals[size_t(i)]);
                const TSqlLiteral& literal = literals[size_t(i)];
                // 4.2 A date that the calendar does not have.
                if (creator->KindAt(i) == TSqlCreator::ckDate && dates &&
                    literal.Form == TSqlLiteral::fmQuoted && !literal.WholeExpr)
                    dates->ParseDateTime(value, creator->DateFormatAt(i));
                // 4.3 What the column takes.
                bool rounded = false;
                // An empty reason means the value fits. A non-empty one marks the Write stage,
                // since the table would refuse the value, while exceptions keep the Convert stage.
                reason = checks[size_t(i)].Check(literal, rounded);
                if (rounded) ++column.Rounded;
                if (!reason.isEmpty()) stage = TRowErrorStage::Write;
            } catch (const std::exception& e) {
                // The conversion's own words.
                reason = ExceptionReason(e);
            }
            if (reason.isEmpty()) continue;
            ++column.Failed;
            if (column.Examples.size() < MaxExamples)
                column.Examples << unit + QString::number(at) + QStringLiteral(": ") +
                                       Quoted(value) + u' ' + reason;
            if (!rowFails) {
                rowFails = true;
                first.Stage = stage;
                first.ColumnIndex = i;
                first.FieldName = reader->GetFieldName(i);
                first.Value = value;
                first.Message = column.Name + u' ' + reason;
            }
        }
        // 4.4 Keys, of rows that would be written.
        for (TKeySet& set : keys) {
            // Keys come only from rows whose every value passed. Once one key set finds a
            // duplicate, the row fails and the remaining sets are skipped.
            if (rowFails) break;
            QString key;
            bool hasNull = false;
            for (size_t k = 0; k < set.Columns.size(); ++k) {
                const TSqlLiteral& literal = literals[size_t(set.Columns[k])];
                if (literal.Form == TSqlLiteral::fmNull) hasNull = true;
                if (k > 0) key += KeySeparator;
                key += KeyPart(literal.ParamText());
            }
            // A key with any null part is neither checked nor remembered.
            if (hasNull) continue;
            QString where;  // where the key was given before
            // Only the first occurrence is remembered, with its line or record. A key found in the
            // table is not added to Seen, so every repeat of it reports "the table has it
            // already".
            const auto seen = set.Seen.constFind(key);
            if (seen != set.Seen.constEnd())
                where = QStringLiteral("the file gives it before, on ") + unit +
                        QString::number(seen.value());
            else if (set.InTable.contains(key))
                where = QStringLiteral("the table has it already");
            else
                set.Seen.insert(key, at);
            if (where.isEmpty()) continue;
            const QString reason = QStringLiteral("duplicate key (") + set.Name +
                                   QStringLiteral(") ") +
                                   Quoted(QString(key).replace(KeySeparator, u',')) +
                                   QStringLiteral(": ") + where;
            // A duplicate is charged to the first column of the key set, both in its counts and as
            // the rejected row's column.
            const int c = set.Columns.front();
            TDryRunColumn& column = result.Columns[size_t(c)];
            ++column.Failed;
            if (column.Examples.size() < MaxExamples)
                column.Examples << unit + QString::number(at) + QStringLiteral(": ") + reason;
            rowFails = true;
            first.Stage = TRowErrorStage::Write;
            first.ColumnIndex = c;
            first.FieldName = reader->GetFieldName(c);
            first.Value = literals[size_t(c)].ParamText();
            first.Message = reason;
        }
        if (rowFails) reject(first);
    }
    if (OnProgress) OnProgress(result.Rows);

    // 5. Why each detected notation was chosen.
    TSourceOptions* source = item->SourceOptions;
    // SelectedIndexes maps a written column to its column in the sample rows; without an entry the
    // same index is used.
    for (int i = 0; source && i < columnCount; ++i) {
        const int sourceColumn =
            i < int(source->SelectedIndexes.size()) ? source->SelectedIndexes.at(i).toInt() : i;
        TDryRunColumn& column = result.Columns[size_t(i)];
        TFormatEvidence evidence;
        if (creator->KindAt(i) == TSqlCreator::ckDate && dates) {
            // The setting is used if the catalogue knows it, else its catalogue form; if that is
            // empty or unknown too, the format is detected from the sample rows.
            const QString& setting = creator->DateFormatAt(i);
            QString format = dates->Catalogue().contains(setting, Qt::CaseInsensitive)
                                 ? setting
                                 : dates->ToCatalogueFormat(setting);
            if (format.isEmpty() || !dates->Catalogue().contains(format, Qt::CaseInsensitive))
                format = dates->ToCatalogueFormat(
                    dates->DetectColumnFormat(source->SampleRows, sourceColumn));
            evidence = TFormatEvidence::OfDates(*dates, source->SampleRows, sourceColumn, format);
        } else if (creator->KindAt(i) == TSqlCreator::ckNumeric) {
            evidence = TFormatEvidence::OfNumbers(source->SampleRows, sourceColumn);
        }
        // Columns that are neither dates nor numbers, or that have no evidence, keep an empty
        // Evidence.
        if (evidence.IsEmpty()) continue;
        column.Evidence = evidence.Text();
        column.EvidenceWarning = !evidence.Warning.isEmpty();
    }
}

// Starts with a header line, then each item problem as FAIL, then one line per column with its
// examples and evidence, then the kept rejected rows, and ends with a pass or fail summary.
QStringList TDryRun::ReportOf(const TDryRunItem& item) {
    QStringList lines;
    lines << QStringLiteral("Dry run of ") + item.Source + QStringLiteral(" into ") + item.Dest +
                 QStringLiteral(" (nothing is written)");
    for (const QString& problem : item.Problems) lines << QStringLiteral("FAIL: ") + problem;
    for (const TDryRunColumn& column : item.Columns) {
        QString line = QStringLiteral("Column ") + column.Name;
        if (!column.TypeText.isEmpty()) line += QStringLiteral(" (") + column.TypeText + u')';
        line += QStringLiteral(": ") + QString::number(column.Checked) + QStringLiteral(" values, ");
        line += column.Passes() ? QStringLiteral("pass")
                                : QStringLiteral("FAIL (") + QString::number(column.Failed) +
                                      QStringLiteral(" refused)");
        if (column.Rounded > 0)
            line += QStringLiteral("; ") + QString::number(column.Rounded) +
                    QStringLiteral(" numbers have more decimals than the column keeps");
        lines << line;
        for (const QString& example : column.Examples) lines << QStringLiteral("    ") + example;
        if (!column.Evidence.isEmpty())
            lines << QStringLiteral("    Format evidence: ") + column.Evidence;
    }
    if (!item.Rejected.empty()) {
        lines << QStringLiteral("Rejected rows, as the reject log would have them:");
        lines << TRejectLog::HeaderLine();
        for (const TRowError& row : item.Rejected)
            lines << TRejectLog::LineOf(item.SourceFile, row);
        // When more rows were rejected than kept, the remainder is shown only as a count: 1500
        // rejected with 1000 kept adds "... and 500 more".
        if (item.RejectedRows > qint64(item.Rejected.size()))
            lines << QStringLiteral("... and ") +
                         QString::number(item.RejectedRows - qint64(item.Rejected.size())) +
                         QStringLiteral(" more");
    }
    lines << (item.Passes() ? QStringLiteral("Dry run passed: all ") + QString::number(item.Rows) +
                                  QStringLiteral(" rows would be imported.")
                            : QStringLiteral("Dry run failed: ") +
                                  QString::number(item.RejectedRows) + QStringLiteral(" of ") +
                                  QString::number(item.Rows) +
                                  QStringLiteral(" rows would be rejected."));
    return lines;
}
