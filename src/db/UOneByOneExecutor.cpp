#include "db/UOneByOneExecutor.h"

#include "db/URefusedColumn.h"

#include <QLocale>
#include <charconv>
#include <limits>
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
namespace {

const QString CrLf = QStringLiteral("\r\n");

// A Boolean text as the platform reads one: "true"/"false" in any case, or a number (not
// zero meaning true); anything else gives the default.
bool StrToBoolDef(QStringView text, bool def) {
    const QStringView t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double n = t.toDouble(&ok);
    return ok ? n != 0 : def;
}

// A decimal number of at most 63 characters written with "." ("-12.5", "007", "3."):
// read directly, correctly rounded, as the locale reads it where "." is its decimal point.
bool ReadPlainDecimal(QStringView text, double& value) {
    char buffer[64];
    const qsizetype n = text.size();
    if (n == 0 || n >= qsizetype(sizeof buffer)) return false;
    bool digits = false, point = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else if (!(c == u'-' && i == 0)) {
            return false;
        }
        buffer[i] = char(c);
    }
    if (!digits) return false;
    const auto result = std::from_chars(buffer, buffer + n, value);
    return result.ec == std::errc() && result.ptr == buffer + n;
}

// A floating-point number written with the user's decimal separator, or with ".". The
// caller keeps the user's locale: asking the system for it costs more than reading the
// number. plainPoint: the locale writes "." as its decimal point and groups with another
// character, so a plain decimal text means the same to it as to the direct reading.
bool ReadFloat(const QLocale& locale, bool plainPoint, QStringView text, double& value) {
    if (plainPoint && ReadPlainDecimal(text, value)) return true;
    bool ok = false;
    value = locale.toDouble(text, &ok);
    if (!ok) value = text.toDouble(&ok);
    return ok;
}

// The digits of a number's mantissa after its leading zeros.
int SignificantDigits(QStringView text) {
    int count = 0;
    bool leading = true;
    for (QChar c : text) {
        if (c == u'e' || c == u'E') break;
        if (c < u'0' || c > u'9') continue;
        if (leading && c == u'0') continue;
        leading = false;
        ++count;
    }
    return count;
}

bool IsIntegerType(TFieldType t) {
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc;
}

bool IsFloatType(TFieldType t) {
    return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftLargeint;
}

// Only digits, signs, points and exponent letters: a text that the plain notation's
// rewriting gives back as it stands (no thousands comma, quote or blank in it).
bool IsPlainNumberText(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'e' ||
              u == u'E'))
            return false;
    }
    return true;
}

// A number as files mostly write it in the plain notation: an optional minus, digits and
// at most one point, nothing else (no blank, exponent or other sign). False for anything
// else, which the full reading decides on. significant: the digits after leading zeros, as
// SignificantDigits counts them.
bool ScanPlainDecimal(QStringView text, bool& point, int& significant) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    if (p < end && *p == u'-') ++p;
    bool digits = false, leading = true;
    point = false;
    significant = 0;
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (c >= u'0' && c <= u'9') {
            digits = true;
            if (leading && c == u'0') continue;
            leading = false;
            ++significant;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

// The integer of a text as QStringView::toInt reads it; one to nine digits with an
// optional minus are read directly.
int ReadInt(QStringView text, bool& ok) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    const bool negative = p < end && *p == u'-';
    if (negative) ++p;
    if (p == end || end - p > 9) return text.toInt(&ok);
    int n = 0;
    for (; p < end; ++p) {
        if (*p < u'0' || *p > u'9') return text.toInt(&ok);
        n = n * 10 + (*p - u'0');
    }
    ok = true;
    return negative ? -n : n;
}

// The text between the first "(" and the next ")" when the value holds a "(".
QStringView InsideBrackets(QStringView v) {
    const qsizetype open = v.indexOf(u'(');
    if (open < 0) return v;
    const qsizetype close = v.indexOf(u')', open + 1);
    return close < 0 ? v.mid(open + 1) : v.mid(open + 1, close - open - 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TOneByOneExecutor

TOneByOneExecutor::TOneByOneExecutor() = default;
TOneByOneExecutor::~TOneByOneExecutor() = default;

void TOneByOneExecutor::SetQuery(TUniQuery* query) {
    TDBWriteExecutor::SetQuery(query);
    FDirect = nullptr;
    FHelper.reset();
    if (query && query->Connection())
        FHelper.reset(TDBObjectFactory::CreateDBHelper(
            KindOfProviderName(query->Connection()->ProviderName)));
}

void TOneByOneExecutor::Prepare() {
    TUniConnection* connection = FQuery->Connection();
    // The user's locale by its name: the same numbers, without the system locale being
    // asked for its separators at every value.
    FLocale = QLocale(QLocale::system().name());
    FPlainPoint = FLocale.decimalPoint() == QLatin1String(".") &&
                  FLocale.groupSeparator() != QLatin1String(".");
    FProviderName = connection->ProviderName.toLower();
    FUseCommitInterval = FHelper->UseCommitInterval();
    FRefuseNul = FCreator->ForDatabase() && !FHelper->TextHoldsNul();
    FCommitInterval = qMax(1, FHelper->GetCommitInterval());
    const TNameValueList& options = connection->SpecificOptions;
    FUseUnicode = options.Contains(QStringLiteral("UseUnicode")) &&
                  StrToBoolDef(options.Value(QStringLiteral("UseUnicode")), false);
    QString sql;
    try {
        // A previous run's transaction and statement go first.
        if (FUseCommitInterval && connection->TransactionCount() == 1 &&
            connection->InTransaction())
            connection->Rollback();
        if (FQuery->Prepared()) FQuery->Unprepare();
        FQuery->AutoPrepare = false;
        sql = FCreator->GetWriteSql();
        FQuery->SetSQL(sql);
        if (!FCreator->HasLobColumns()) FQuery->Prepare();
        const int count = FCreator->ColumnCount();
        FParams.assign(size_t(count), nullptr);
        FFieldTypes.assign(size_t(count), ftUnknown);
        bool lobs = false;
        for (int i = 0; i < count; ++i) {
            FParams[size_t(i)] = FQuery->ParamByName(FCreator->GetParamName(i));
            FFieldTypes[size_t(i)] = FCreator->GetFieldType(i);
            lobs = lobs || IsLobFieldType(FFieldTypes[size_t(i)]);
        }
        // Large objects go through their parameters' own kinds of value.
        FDirect = FQuery->Prepared() && !lobs ? FQuery->DirectRow(FParams, FMarkers) : nullptr;
    } catch (const std::exception& e) {
        RaiseLike(e, sql + CrLf + ExceptionMessage(e));
    }
    // Last, so that a failure above leaves no transaction open on the connection. A Replace
    // empties the table in the transaction of its rows and commits once, at the item's end.
    FStopped = false;
    FReplacePending = IsReplace();
    if (FReplacePending) {
        FUseCommitInterval = true;
        FCommitInterval = std::numeric_limits<int>::max();
        BeginReplace();
    } else if (FUseCommitInterval) {
        try {
            connection->StartTransaction();
        } catch (const std::exception& e) {
            RaiseLike(e, sql + CrLf + ExceptionMessage(e));
        }
    }
    FDateLog.clear();
    FPending.Clear();
    FNeedTransaction = false;
    LostRowsText.clear();
    LostRowCount = 0;
    LostRowPositions.clear();
}

void TOneByOneExecutor::NewRecord() {
    if (FUseCommitInterval) FPending.BeginRow();
}

void TOneByOneExecutor::TransactionLost(const QString& reason, bool startNext) {
    TUniConnection* connection = FQuery->Connection();
    // 1. The rows since the last commit: not in the table.
    const qint64 lost = FPending.Count();
    if (lost > 0) {
        if (!LostRowsText.isEmpty()) LostRowsText += CrLf;
        // Positions of earlier lost rows past the kept ones would no longer line up.
        if (qint64(LostRowPositions.size()) == LostRowCount)
            for (const TRowPosition& position : FPending.TakePositions())
                LostRowPositions.push_back(position);
        LostRowsText += FPending.Take();
        LostRowCount += lost;
        GlobalLog()->Error(QStringLiteral("The transaction did not commit (") + reason +
                           QStringLiteral("): ") + QString::number(lost) +
                           QStringLiteral(" rows written since the last commit are not in the "
                                          "table and go to the bad file."));
    }
    FPending.Clear();
    // 2. Whatever the server kept of it goes too, and the next rows get a transaction of
    //    their own when the connection allows.
    try {
        connection->Rollback();
    } catch (const std::exception& e) {
        GlobalLog()->Debug(
            QStringLiteral("TOneByOneExecutor: rollback after a lost transaction: ") +
            ExceptionMessage(e));
    }
    FNeedTransaction = startNext;
    if (startNext) StartNextTransaction();
}

void TOneByOneExecutor::StartNextTransaction() {
    try {
        FQuery->Connection()->StartTransaction();
        FNeedTransaction = false;
    } catch (const std::exception& e) {
        GlobalLog()->Debug(QStringLiteral("TOneByOneExecutor: no new transaction: ") +
                           ExceptionMessage(e));
    }
}

void TOneByOneExecutor::CommitRows() {
    TUniConnection* connection = FQuery->Connection();
    try {
        connection->Commit();
    } catch (const std::exception& e) {
        // A Replace whose rows did not commit keeps the old rows, and writes no more: rows
        // of a later transaction would be added to them.
        TransactionLost(QStringLiteral("the commit failed: ") + ExceptionMessage(e),
                        !FReplacePending);
        if (FReplacePending) {
            FStopped = true;
            FStopMessage = QStringLiteral("The Replace did not commit, the table keeps its old "
                                          "rows (") +
                           ExceptionReason(e) + u')';
        }
        throw;
    }
    FReplacePending = false;
    FPending.Clear();
    // A transaction that cannot be started now is started before the next row.
    FNeedTransaction = true;
    StartNextTransaction();
}

void TOneByOneExecutor::PutText(int index, QStringView text, TFieldType type) {
    if (FDirect)
        FDirect->BindText(FMarkers[size_t(index)], text);
    else
        FParams[size_t(index)]->SetAsText(text, type);
    FValuePut = true;
}

void TOneByOneExecutor::PutInteger(int index, qint64 value, TFieldType type) {
    if (FDirect)
        FDirect->BindInteger(FMarkers[size_t(index)], value);
    else if (type == ftLargeint)
        FParams[size_t(index)]->SetAsLargeInt(value);
    else if (type == ftBoolean)
        FParams[size_t(index)]->SetAsBoolean(value != 0);
    else
        FParams[size_t(index)]->SetAsInteger(int(value));
    FValuePut = true;
}

void TOneByOneExecutor::PutFloat(int index, double value) {
    if (FDirect)
        FDirect->BindFloat(FMarkers[size_t(index)], value);
    else
        FParams[size_t(index)]->SetAsFloat(value);
    FValuePut = true;
}

void TOneByOneExecutor::SetNumber(int index, TFieldType type, QStringView text) {
    // 1. The common case first: a plain decimal in a column of the plain notation, read as
    //    the full reading below reads it.
    bool point = false;
    int significant = 0;
    if (FPlainPoint && ScanPlainDecimal(text, point, significant) &&
        FCreator->NumberFormatAt(index) == nfNormal && FCreator->NumberDecimalSeparator() == u'.') {
        if (IsIntegerType(type)) {
            bool ok = false;
            const int n = point || text.size() > 9 ? 0 : ReadInt(text, ok);
            if (ok) {
                FCreator->NumberAccepted(index, true);
                PutInteger(index, n, ftInteger);
                return;
            }
        } else if (type == ftLargeint && !point) {
            bool ok = false;
            const qint64 n = text.toLongLong(&ok);
            if (ok) {
                FCreator->NumberAccepted(index, true);
                PutInteger(index, n, ftLargeint);
                return;
            }
        } else if (significant <= 15) {
            double d = 0;
            if (ReadPlainDecimal(text, d)) {
                FCreator->NumberAccepted(index, true);
                PutFloat(index, d);
                return;
            }
        }
    }
    // 3./5. A number in round brackets is the number inside them; blank values and null
    //       words are null, as in a group.
    const QStringView given = text.trimmed();
    QStringView v = given;
    if (v.contains(u'(')) v = InsideBrackets(v).trimmed();
    if (TSqlCreator::IsNullNumber(v)) return;
    // A plain number in a column of the plain notation (its first value fixed that) is what
    // the notation's reading would give back: it is read as it stands.
    QString converted;
    QStringView w;
    if (FCreator->NumberFormatAt(index) == nfNormal && FCreator->NumberDecimalSeparator() == u'.' &&
        IsPlainNumberText(v) && TNumberFormatParser::IsSqlNumber(v)) {
        w = v;
    } else {
        converted = FCreator->ParseNumber(index, v.toString(), false);
        w = converted;
    }
    if (IsIntegerType(type)) {
        if (w.size() > 9) {
            // Beyond what a 32-bit integer holds for sure: the database reads the text.
            QString plain = w.toString();
            plain.replace(FLocale.decimalPoint(), QStringLiteral("."));
            const bool number = TNumberFormatParser::IsSqlNumber(plain);
            FCreator->NumberAccepted(index, number);
            if (!number)
                throw Exception(u'\'' + given.toString() +
                                QStringLiteral("' is not a valid integer value"));
            PutText(index, plain, ftString);
            return;
        }
        bool ok = false;
        const int n = ReadInt(w, ok);
        FCreator->NumberAccepted(index, ok);
        if (!ok)
            throw Exception(u'\'' + given.toString() +
                            QStringLiteral("' is not a valid integer value"));
        PutInteger(index, n, ftInteger);
        return;
    }
    // Large integers keep every digit; a double holds only 15 to 17.
    if (type == ftLargeint) {
        bool ok = false;
        const qint64 n = w.toLongLong(&ok);
        if (ok) {
            FCreator->NumberAccepted(index, true);
            PutInteger(index, n, ftLargeint);
            return;
        }
    }
    double d = 0;
    const bool ok = ReadFloat(FLocale, FPlainPoint, w, d);
    FCreator->NumberAccepted(index, ok);
    if (!ok)
        throw Exception(u'\'' + given.toString() +
                        QStringLiteral("' is not a valid floating point value"));
    if (SignificantDigits(w) > 15) {
        // More digits than a double keeps (large decimals): the database reads the text.
        QString plain = w.toString();
        plain.replace(FLocale.decimalPoint(), QStringLiteral("."));
        PutText(index, plain, ftString);
        return;
    }
    PutFloat(index, d);
}

void TOneByOneExecutor::SetValue(qint64 row, int index, QStringView text) {
    TUniParam* param = FParams.at(size_t(index));
    const TFieldType t = FFieldTypes.at(size_t(index));
    // The value as given, for the bad file should its transaction not commit.
    if (FUseCommitInterval) FPending.AddValue(text);
    FValuePut = false;
    try {
        if (!FDirect) {
            param->Clear();
            param->DataType = t;
        }
        SetColumnValue(row, index, t, text);
        // A column without a value is null (a straight binding stays until replaced).
        if (FDirect && !FValuePut) FDirect->BindNull(FMarkers[size_t(index)]);
    } catch (const std::exception& e) {
        RaiseLike(e, QStringLiteral("TOneByOneExecutor.SetValue ") + FFieldNames.value(index) +
                         CrLf + ExceptionMessage(e));
    }
}

void TOneByOneExecutor::SetColumnValue(qint64 row, int index, TFieldType t, QStringView text) {
    // 1. Null texts.
    if (IsNullText(text) || FCreator->IsNullValueTextAt(index, text)) {
        if (IsLobFieldType(t)) FParams[size_t(index)]->ParamType = ptInput;
        return;
    }
    // 2. Large objects (never bound straight).
    if (IsLobFieldType(t)) {
        if (FRefuseNul && IsClobFieldType(t)) {
            const qsizetype at = text.indexOf(QChar(0));
            if (at >= 0) FCreator->RaiseNul(index, at);
        }
        TUniParam* param = FParams[size_t(index)];
        param->ParamType = ptInput;
        if (IsClobFieldType(t))
            param->SetAsMemo(text.toString(), FUseUnicode || t == ftOraClob ? ftWideMemo : t);
        else if (t == ftVarBytes)
            param->SetAsText(text, ftString);
        else
            param->SetAsBytes(TAnsiEncoding::System().Encode(text), t);
        return;
    }
    // 3. and 5. Numbers.
    if (IsIntegerType(t) || IsFloatType(t)) {
        SetNumber(index, t, text);
        return;
    }
    // 4. Booleans: read as the groups read them; a text that is no Boolean is refused.
    if (t == ftBoolean) {
        bool isNull = false;
        const bool value = TSqlCreator::ReadBooleanValue(text, isNull);
        if (!isNull) PutInteger(index, value ? 1 : 0, ftBoolean);
        return;
    }
    // 6. Dates and times: the value text goes into the statement's conversion function.
    if (IsDateTimeFieldType(t)) {
        const QStringView v = text.trimmed();
        // The log is read only for the first rows of a run.
        if (row <= 20)
            FDateLog += FFieldNames.value(index) + QStringLiteral("=>\"") + v.toString() +
                        QStringLiteral("\"    ");
        if (TSqlCreator::IsNullDateValue(v)) return;
        PutText(index, FCreator->PrepareDateView(index, v, FDateHolder), ftString);
        return;
    }
    // 7. Texts, whole: one with a NUL character is refused where the kind cannot hold it.
    if (FRefuseNul) {
        const qsizetype at = text.indexOf(QChar(0));
        if (at >= 0) FCreator->RaiseNul(index, at);
    }
    if (FUseUnicode) {
        PutText(index, text, ftWideString);
        if (!FDirect) FParams[size_t(index)]->ParamType = ptInput;
    } else {
        PutText(index, text, ftString);
    }
}

void TOneByOneExecutor::Write(qint64 row) {
    LastRow = row;
    if (FStopped) {
        if (FUseCommitInterval) FPending.DropRow();
        RaiseStopped();
    }
    TUniConnection* connection = FQuery->Connection();
    try {
        // The transaction of the rows after one that ended.
        if (FUseCommitInterval && FNeedTransaction) {
            connection->StartTransaction();
            FNeedTransaction = false;
        }
        if (FDirect)
            FDirect->ExecuteBound();
        else
            FQuery->Execute();
    } catch (const std::exception& e) {
        if (FUseCommitInterval) FPending.DropRow();
        if (LastRow <= 20 && !FDateLog.isEmpty())
            GlobalLog()->Error(QStringLiteral("In TUniDBWriter.Write, All Date: ") + FDateLog);
        FDateLog.clear();
        // A failure that takes the open transaction with it takes the rows written since
        // the last commit too (this row is rejected by the caller as every failed row).
        // Where the connection is gone, or the transaction held the emptying of a Replace,
        // the item stops: the rows not read stay in the source.
        const bool gone = ConnectionGone(e, connection);
        const bool lost = FUseCommitInterval && connection->TransactionLost(e);
        if (lost) TransactionLost(ExceptionMessage(e), !gone && !FReplacePending);
        if (lost && FReplacePending)
            Stop(e, QStringLiteral("The transaction of the Replace is lost, the table keeps its "
                                   "old rows"));
        if (gone) Stop(e, QStringLiteral("The connection to the database is gone"));
        RaiseLike(e, FQuery->SQL() + CrLf + ExceptionMessage(e));
    }
    FDateLog.clear();
    if (!FUseCommitInterval) return;
    if ((row + 1) % FCommitInterval != 0) {
        FPending.EndRow(RecordNo, LineNo);
        return;
    }
    // This row commits with the others.
    FPending.DropRow();
    // A failed commit loses the rows before this one; this row is rejected by the caller.
    CommitRows();
}

void TOneByOneExecutor::Flush() {
    if (FStopped) return;
    if (FUseCommitInterval && (FPending.Count() > 0 || FReplacePending)) CommitRows();
}

void TOneByOneExecutor::Finish() {
    FDateLog.clear();
    FDirect = nullptr;
    if (FStopped) {
        // Nothing of a stopped item commits.
        try {
            FQuery->Connection()->Rollback();
        } catch (const std::exception&) {
        }
        FPending.Clear();
        if (!FCreator->HasLobColumns()) FQuery->Unprepare();
        return;
    }
    if (FUseCommitInterval) {
        try {
            FQuery->Connection()->Commit();
        } catch (const std::exception& e) {
            TransactionLost(QStringLiteral("the commit failed: ") + ExceptionMessage(e), false);
            throw;
        }
        FPending.Clear();
    }
    if (!FCreator->HasLobColumns()) FQuery->Unprepare();
}
