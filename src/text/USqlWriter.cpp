#include "text/USqlWriter.h"

#include <cstring>

#include "base/UException.h"
#include "base/UUtf8Encode.h"
#include "db/UTableStruct.h"
#include "text/UTextScan.h"

namespace {
const QString LineEnd = QStringLiteral(";\r\n");

// n bytes from src to dst; the pieces of a row are short, and two overlapping moves of 8 or
// 16 bytes copy them without a call.
inline char* CopyPiece(char* dst, const char* src, qsizetype n) {
    if (n >= 8 && n <= 16) {
        quint64 a, b;
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + n - 8, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + n - 8, &b, 8);
    } else if (n > 16 && n <= 32) {
        char a[16], b[16];
        std::memcpy(a, src, 16);
        std::memcpy(b, src + n - 16, 16);
        std::memcpy(dst, a, 16);
        std::memcpy(dst + n - 16, b, 16);
    } else if (n < 8) {
        for (qsizetype i = 0; i < n; ++i) dst[i] = src[i];
    } else {
        std::memcpy(dst, src, size_t(n));
    }
    return dst + n;
}
}  // namespace

TSqlWriter::TSqlWriter() : FCreator(std::make_unique<TSqlCreator>()) {}

TSqlWriter::~TSqlWriter() = default;

void TSqlWriter::SetTableStruct(TTableStruct* table) {
    FCreator->SetTableStruct(table);
    FieldNames = table ? table->WriteFieldNames : QStringList();
}

void TSqlWriter::ReadSourceSample(const TSampleRows& rows) {
    FCreator->ReadSourceSampleForToFile(rows);
}

void TSqlWriter::InitBySourceTableStruct(TTableStruct* sourceTable) {
    TFlatFileWriter::InitBySourceTableStruct(sourceTable);
    FCreator->SetSourceFieldTypes(FieldTypes);
}

void TSqlWriter::BeforeWork() {
    OpenFile();
    FCreator->Prepare();
    if (FCreator->WriteMode().toLower() == QLatin1String("replace"))
        WriteText(FCreator->GetDeleteSql() + LineEnd);
    QString head, values;
    FCreator->GetInsertParts(head, values);
    QStringList placeholders;
    for (const QString& name : FCreator->ParamNames()) placeholders << u':' + name;
    // The placeholders are found after "values", never in the column list.
    if (!FRow.Compile(head + values + LineEnd, FCreator->ParamExprs(), placeholders, head.size()))
        throw Exception(QStringLiteral("TSqlWriter.BeforeWork: no value list in ") + head + values);
    FLiterals.assign(size_t(FCreator->ColumnCount()), TSqlLiteral());
    PrepareUtf8Row();
}

void TSqlWriter::PrepareUtf8Row() {
    FUtf8 = WritesUtf8();
    FCells.assign(FLiterals.size(), TCell());
    FKinds.clear();
    FSlots.clear();
    if (!FUtf8) return;
    // The template's bytes and, for each slot, its places counted in bytes.
    const QString& text = FRow.Text();
    FTemplateBytes = text.toUtf8();
    auto bytesAt = [&text](qsizetype pos) { return QStringView(text).left(pos).toUtf8().size(); };
    for (int i = 0; i < FRow.ColumnCount(); ++i) {
        TSqlRowTemplate::TSlot slot = FRow.Slot(i);
        slot.ExprStart = bytesAt(slot.ExprStart);
        slot.ExprEnd = bytesAt(slot.ExprEnd);
        slot.PhStart = bytesAt(slot.PhStart);
        slot.PhEnd = bytesAt(slot.PhEnd);
        FSlots.push_back(slot);
    }
    for (int i = 0; i < FCreator->ColumnCount(); ++i) FKinds.push_back(FCreator->KindAt(i));
}

void TSqlWriter::NewRecord() {
    for (TSqlLiteral& literal : FLiterals) literal.Set = false;
    if (!FUtf8) return;
    FCellSize = 0;
    for (TCell& cell : FCells) cell.Set = false;
}

void TSqlWriter::SetValue(int index, const QString& value) {
    SetValueView(index, value);
}

void TSqlWriter::SetValueView(int index, QStringView value) {
    TSqlLiteral& literal = FLiterals.at(size_t(index));
    if (!FUtf8) {
        FCreator->MakeLiteral(index, value, literal);
        return;
    }
    // 1. What MakeLiteral would give back unchanged goes from the value itself: a text that
    //    is not null and holds no apostrophe, and a plain number in a column of the plain
    //    notation; the column's null text is left to MakeLiteral.
    if (!FCreator->IsNullValueTextAt(index, value)) {
        switch (FKinds[size_t(index)]) {
            case TSqlCreator::ckText:
                if (value != QLatin1String("null") && AppendPlainText(index, value)) return;
                break;
            case TSqlCreator::ckDate:
                if (AppendPlainDate(index, value)) return;
                break;
            case TSqlCreator::ckNumeric:
                if (FCreator->NumberFormatAt(index) == nfNormal &&
                    TNumberFormatParser::IsSqlNumber(value)) {
                    FCreator->NumberAccepted(index, true);
                    AppendCellText(index, value, false);
                    return;
                }
                break;
            default:
                break;
        }
    }
    // 2. Anything else through its literal.
    FCreator->MakeLiteral(index, value, literal);
    AppendCell(index, literal);
}

char* TSqlWriter::CellRoom(QStringView text) {
    // FCellBytes is storage that only grows; FCellSize bytes of it are the row's. A text
    // takes at most three bytes a unit, and two apostrophes.
    const qsizetype room = FCellSize + text.size() * 3 + 2;
    if (FCellBytes.size() < room) FCellBytes.resize(qMax(room, 2 * FCellBytes.size()));
    return FCellBytes.data() + FCellSize;
}

void TSqlWriter::EndCell(int index, const char* end) {
    TCell& cell = FCells[size_t(index)];
    cell.At = FCellSize;
    cell.Size = end - (FCellBytes.constData() + FCellSize);
    cell.Set = true;
    cell.WholeExpr = false;
    FCellSize += cell.Size;
}

void TSqlWriter::AppendCellText(int index, QStringView text, bool quoted) {
    char* out = CellRoom(text);
    if (quoted) *out++ = '\'';
    out = EncodeUtf8(text, out);
    if (quoted) *out++ = '\'';
    EndCell(index, out);
}

bool TSqlWriter::AppendPlainDate(int index, QStringView value) {
    // MakeLiteral's date, for a value without line breaks or apostrophes (so that cleaning
    // leaves it as it is) that stands for a date: the prepared text in apostrophes, where
    // it holds no apostrophe either.
    for (const QChar c : value)
        if (c == u'\'' || c == u'\r' || c == u'\n') return false;
    const QStringView r = value.trimmed();
    if (TSqlCreator::IsNullDate(r)) return false;
    const QString& emptyDate = FCreator->EmptyDateText();
    if (!emptyDate.isEmpty() && r.compare(emptyDate, Qt::CaseInsensitive) == 0) return false;
    const QStringView prepared = FCreator->PrepareDateView(index, value, FDateHolder);
    if (prepared.data() != value.data() && prepared.contains(u'\'')) return false;
    AppendCellText(index, prepared, true);
    return true;
}

bool TSqlWriter::AppendPlainText(int index, QStringView text) {
    // As AppendCellText quoted, in the same pass that looks for an apostrophe: with one,
    // the value is not taken (false).
    char* out = CellRoom(text);
    *out++ = '\'';
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    for (;;) {
        out = TextScan::CopyAscii16(p, end, out, u'\'');
        if (p == end) break;
        if (*p == u'\'') return false;
        while (p < end && *p >= 0x80) out = Utf8::EncodeNonAscii(p, end, out);
    }
    *out++ = '\'';
    EndCell(index, out);
    return true;
}

void TSqlWriter::AppendCell(int index, const TSqlLiteral& literal) {
    switch (literal.Form) {
        case TSqlLiteral::fmNull:
            AppendCellText(index, u"null", false);
            break;
        case TSqlLiteral::fmQuoted:
            AppendCellText(index, literal.Text, true);
            break;
        case TSqlLiteral::fmBare:
            AppendCellText(index, literal.Text, false);
            break;
    }
    FCells[size_t(index)].WholeExpr = literal.WholeExpr;
}

void TSqlWriter::Write() {
    if (FUtf8) {
        WriteUtf8Row();
        return;
    }
    FLine.resize(0);
    FRow.AppendTo(FLine, FLiterals);
    WriteText(FLine);
}

void TSqlWriter::WriteUtf8Row() {
    // The template's bytes with each set value in place of its placeholder (or of its whole
    // expression); a column without a value keeps its expression as it stands.
    char* out = BeginBytes(FTemplateBytes.size() + FCellSize);
    const char* text = FTemplateBytes.constData();
    const char* cells = FCellBytes.constData();
    qsizetype prev = 0;
    for (size_t i = 0; i < FSlots.size() && i < FCells.size(); ++i) {
        const TCell& cell = FCells[i];
        if (!cell.Set) continue;
        const TSqlRowTemplate::TSlot& s = FSlots[i];
        const qsizetype start = cell.WholeExpr ? s.ExprStart : s.PhStart;
        out = CopyPiece(out, text + prev, start - prev);
        out = CopyPiece(out, cells + cell.At, cell.Size);
        prev = cell.WholeExpr ? s.ExprEnd : s.PhEnd;
    }
    out = CopyPiece(out, text + prev, FTemplateBytes.size() - prev);
    EndBytes(out);
}
