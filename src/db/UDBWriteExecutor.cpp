#include "UDBWriteExecutor.h"

#include "URefusedColumn.h"

#include <QLocale>
#include <charconv>
#include <cstring>

#include "UAnsiEncoding.h"
#include "UCopyAscii16.h"
#include "UDBHelper.h"
#include "UDBObjectFactory.h"
#include "UDatabaseError.h"
#include "UException.h"
#include "ULogger.h"
#include "UNumberFormatParser.h"
#include "UStrUtils.h"
#include "UUniConnection.h"
#include "UUniNative.h"
#include "UUniQuery.h"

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
// TDBWriteExecutor

TDBWriteExecutor::~TDBWriteExecutor() = default;

void TDBWriteExecutor::RecordError(qint64 number, const QString& message,
                                   const QString& statement) {
    if (ErrorEntryCount == 50) {
        ErrorList << QStringLiteral("Write Error Count>50");
        ErrorEntryCount = 51;
        return;
    }
    if (ErrorEntryCount > 50) return;
    QString entry =
        QStringLiteral("At: ") + QString::number(number) + QStringLiteral(", ") + message;
    if (!message.contains(QLatin1String("ORA-12899"))) entry += CrLf + statement;
    ErrorList << entry;
    GlobalLog()->Error(entry);
    ++ErrorEntryCount;
}

// ---------------------------------------------------------------------------------------
// TPendingRows

namespace {

// The units of [p, p + n) packed at out: below 0x80 one byte, below 0x800 two, else three
// (a surrogate on its own, as every unit is). Answers the end.
inline char* PackUnits(const char16_t* p, qsizetype n, char* out) {
    const char16_t* const end = p + n;
    while (p < end) {
        out = TextScan::CopyAscii16(p, end, out);
        for (; p < end && *p >= 0x80; ++p) {
            const char16_t c = *p;
            if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else {
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            }
        }
    }
    return out;
}

// Reads one packed value at p (within end): answers it and moves p past it.
QString UnpackValue(const char*& p, const char* end) {
    quint64 n = 0;
    for (int shift = 0; p < end; shift += 7) {
        const uchar b = uchar(*p++);
        n |= quint64(b & 0x7F) << shift;
        if (b < 0x80) break;
    }
    QString value(qsizetype(n), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(value.data());
    for (quint64 i = 0; i < n && p < end; ++i) {
        const uchar b = uchar(*p++);
        if (b < 0x80) {
            *out++ = b;
        } else if (b < 0xE0) {
            if (p == end) break;
            *out++ = char16_t(((b & 0x1F) << 6) | (uchar(*p++) & 0x3F));
        } else {
            if (end - p < 2) break;
            const uchar b1 = uchar(*p++), b2 = uchar(*p++);
            *out++ = char16_t(((b & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
        }
    }
    value.resize(out - reinterpret_cast<const char16_t*>(value.constData()));
    return value;
}

}  // namespace

TPendingRows::TPendingRows() = default;
TPendingRows::~TPendingRows() = default;

void TPendingRows::BeginRow() {
    FSize = FRowText;
    FRowValues = 0;
}

void TPendingRows::AddValue(QStringView text) {
    const qsizetype n = text.size();
    // A long value is measured first, so that its room is not three times its size.
    qsizetype room = n * 3;
    if (n > 65536) {
        room = 0;
        for (const char16_t *u = text.utf16(), *e = u + n; u < e; ++u)
            room += *u < 0x80 ? 1 : *u < 0x800 ? 2 : 3;
    }
    room += 10 + FSize;
    if (FText.size() < room) FText.resize(qMax(room, qMin(2 * FText.size(), room + SpillLength)));
    char* out = FText.data() + FSize;
    quint64 length = quint64(n);
    while (length >= 0x80) {
        *out++ = char(0x80 | (length & 0x7F));
        length >>= 7;
    }
    *out++ = char(length);
    out = PackUnits(text.utf16(), n, out);
    FSize = out - FText.constData();
    ++FRowValues;
}

void TPendingRows::DropRow() {
    BeginRow();
}

void TPendingRows::EndRow(qint64 recordNo, qint64 lineNo) {
    if (FPositions.size() < MaxPositions) FPositions.push_back({recordNo, lineNo});
    if (FValuesPerRow < 0) FValuesPerRow = FRowValues;
    ++FCount;
    FRowText = FSize;
    FRowValues = 0;
    if (FSize >= SpillLength) Spill();
}

void TPendingRows::Spill() {
    // Beyond the limit the values wait on disk, in blocks: the number of bytes, then the
    // bytes.
    if (FSpillFailed) return;
    if (!FSpill) {
        FSpill = std::make_unique<QTemporaryFile>();
        if (!FSpill->open()) {
            FSpill.reset();
            FSpillFailed = true;  // kept in memory then
            return;
        }
    }
    const qint64 head = FSize;
    if (FSpill->write(reinterpret_cast<const char*>(&head), sizeof head) != sizeof head ||
        FSpill->write(FText.constData(), head) != head) {
        FSpillFailed = true;
        return;
    }
    FSize = 0;
    FRowText = 0;
    FRowValues = 0;
    // The room of a very long value goes with it.
    if (FText.size() > 4 * SpillLength) FText = QByteArray();
}

QString TPendingRows::Take() {
    QString lines;
    qint64 value = 0;  // values made into lines so far
    auto addBlock = [&](const char* p, const char* end) {
        while (p < end) {
            const QString text = UnpackValue(p, end);
            if (value > 0)
                lines +=
                    FValuesPerRow > 0 && value % FValuesPerRow == 0 ? CrLf : QStringLiteral(",");
            AppendQuotedField(lines, text, QStringLiteral("\""), true);
            ++value;
        }
    };
    // 1. The rows on disk.
    if (FSpill && FSpill->size() > 0) {
        FSpill->seek(0);
        const QByteArray bytes = FSpill->readAll();
        const char* at = bytes.constData();
        const char* const end = at + bytes.size();
        qint64 head = 0;
        while (end - at >= qsizetype(sizeof head)) {
            std::memcpy(&head, at, sizeof head);
            at += sizeof head;
            const qint64 size = qMin<qint64>(head, end - at);
            addBlock(at, at + size);
            at += size;
        }
    }
    // 2. The rows in memory (not a row begun after them).
    addBlock(FText.constData(), FText.constData() + FRowText);
    Clear();
    return lines;
}

void TPendingRows::Clear() {
    FSize = 0;
    FRowText = 0;
    FRowValues = 0;
    FCount = 0;
    if (FText.size() > 4 * SpillLength) FText = QByteArray();
    FPositions.clear();
    if (FSpill) {
        FSpill->resize(0);
        FSpill->seek(0);
    }
}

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
        // Last, so that a failure above leaves no transaction open on the connection.
        if (FUseCommitInterval) connection->StartTransaction();
    } catch (const std::exception& e) {
        RaiseLike(e, sql + CrLf + ExceptionMessage(e));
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
        TransactionLost(QStringLiteral("the commit failed: ") + ExceptionMessage(e), true);
        throw;
    }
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
    // 3./5. Blank values are null; a number in round brackets is the number inside them.
    const QStringView given = text.trimmed();
    if (IsBlankValue(given)) return;
    QStringView v = given;
    if (v.contains(u'(')) v = InsideBrackets(v);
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
        if (TSqlCreator::IsNullDate(v)) return;
        PutText(index, FCreator->PrepareDateView(index, v, FDateHolder), ftString);
        return;
    }
    // 7. Texts.
    if (FUseUnicode) {
        PutText(index, text, ftWideString);
        if (!FDirect) FParams[size_t(index)]->ParamType = ptInput;
    } else {
        PutText(index, text, ftString);
    }
}

void TOneByOneExecutor::Write(qint64 row) {
    LastRow = row;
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
        if (FUseCommitInterval && connection->TransactionLost(e))
            TransactionLost(ExceptionMessage(e), true);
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
    if (FUseCommitInterval && FPending.Count() > 0) CommitRows();
}

void TOneByOneExecutor::Finish() {
    FDateLog.clear();
    FDirect = nullptr;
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

// ---------------------------------------------------------------------------------------
// TValuesArrayExecutor

namespace {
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
    if (FBindValues && FQuery->Prepared()) FQuery->Unprepare();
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
    if (QueuedRowCount() > 0) RunBatchSql();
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
    try {
        RunGroup();
        ClearBatch();
        return;
    } catch (const std::exception& e) {
        GlobalLog()->Debug(QStringLiteral("TValuesArrayExecutor.RunBatchSql \r\n") +
                           ExceptionMessage(e));
    }
    try {
        RetryRows();
    } catch (const std::exception& e) {
        ClearBatch();
        throw;
    }
    ClearBatch();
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
    for (qsizetype k = 0; k < rows; ++k) {
        statement = FPrefix;
        AppendLiteralRow(statement, k);
        try {
            FRetryQuery->SetSQL(statement);
            FRetryQuery->Execute();
        } catch (const std::exception& e) {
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
    if (!indexes.isEmpty())
        throw EDatabaseError(QStringLiteral("Write error at index: ") + indexes, sqlState,
                             nativeCode);
}
