/*
 * Turns source values into SQL literals and builds the statements that write them into one table.
 * SetTableStruct picks the table and its database helper. Prepare must then run before any value
 * is converted: it fixes one unique parameter name per written column, each column's kind (date,
 * Boolean, number, text), its formats and its placeholder expression. MakeLiteral and ReplaceValue
 * turn one value into a TSqlLiteral (null, quoted or bare). TSqlRowTemplate records where each
 * column's expression sits in a statement text and splices a row of literals into it. Each
 * column's number notation is fixed from its first convertible value and kept in FColumns across
 * rows.
 */
#include "db/USqlCreator.h"

#include <cstring>

#include "base/UException.h"
#include "base/ULogger.h"
#include "db/UDBHelper.h"
#include "db/UDBKinds.h"
#include "db/UDBObjectFactory.h"
#include "db/UTableStruct.h"
#include "formats/UDateFormatParser.h"

namespace {

// Used both as the SQL text of a null literal and as the value handed to the converters to mean
// null.
const QString NullWord = QStringLiteral("null");

// A DB type name counts as Boolean when, trimmed and in any case, it is "boolean" or "bool".
bool IsBooleanTypeName(const QString& typeName) {
    const QString t = typeName.trimmed();
    return t.compare(QLatin1String("boolean"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("bool"), Qt::CaseInsensitive) == 0;
}

// The line break written between parts of generated statements and error messages.
const QString CrLf = QStringLiteral("\r\n");

// Characters that continue a parameter name (as the query's marker translation reads them).
bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

QStringView TrimmedView(QStringView text) {
    return text.trimmed();
}

bool EqualsCI(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The value with "'&" written "&" and line breaks written as blanks; the value itself
// when it holds none of them, otherwise the cleaned text in buffer. Most values hold no
// character below the apostrophe other than blanks, so one look at each character
// settles it.
QStringView CleanText(QStringView value, QString& buffer) {
    const char16_t* p = value.utf16();
    const char16_t* const end = p + value.size();
    for (; p < end; ++p) {
        const char16_t c = *p;
        // Every character above the apostrophe (U+0027) is skipped at once; CR, LF and the
        // apostrophe all lie below it.
        if (c > u'\'') continue;
        // A lone apostrophe is no reason to copy. Example: "O'Neil" comes back as it is, while
        // "a'&b" becomes "a&b".
        if (c == u'\r' || c == u'\n' || (c == u'\'' && p + 1 < end && p[1] == u'&')) break;
    }
    if (p == end) return value;
    // The buffer belongs to the caller and is reused for each value, so the returned view lasts
    // only until the next call with the same buffer.
    buffer = value.toString();
    buffer.replace(QLatin1String("'&"), QLatin1String("&"));
    for (QChar& c : buffer)
        if (c == u'\r' || c == u'\n') c = u' ';
    return buffer;
}

// dst := text, in dst's own buffer when it has the room: a literal then holds no share of
// the reader's value, so neither has to allocate when the next row overwrites it.
void AssignText(QString& dst, QStringView text) {
    // isDetached means no other QString shares the storage, so writing into it changes no one
    // else's text. resize within the capacity does not reallocate.
    if (dst.isDetached() && dst.capacity() >= text.size()) {
        dst.resize(text.size());
        std::memcpy(static_cast<void*>(dst.data()), text.data(),
                    size_t(text.size()) * sizeof(QChar));
    } else {
        dst = text.toString();
    }
}

// The value with "'&" written "&".
QString WithoutQuoteAmp(QStringView value) {
    QString v = value.toString();
    v.replace(QLatin1String("'&"), QLatin1String("&"));
    return v;
}

// text equals the literal; the literal's length is known when compiling, so nothing is
// measured or scanned at run time before the lengths are compared.
template <qsizetype N>
bool Is(QStringView text, const char16_t (&literal)[N]) {
    // N counts the terminating zero: for u"null", N is 5 and the text must be 4 units long.
    return text.size() == N - 1 &&
           std::memcmp(text.data(), literal, size_t(N - 1) * sizeof(char16_t)) == 0;
}

// The same without regard to letter case.
template <qsizetype N>
bool IsCI(QStringView text, const char16_t (&literal)[N]) {
    return text.size() == N - 1 &&
           text.compare(QStringView(literal, N - 1), Qt::CaseInsensitive) == 0;
}

// A date text that stands for no date; the text is compared without regard to case (the
// callers pass it lower-cased or trimmed). Texts of other lengths are turned away first.
bool IsNullDateText(QStringView r) {
    // Switching on the length means at most three comparisons run for any text, and most lengths
    // need none.
    switch (r.size()) {
        case 0:
            return true;
        case 1:
            return Is(r, u"-");
        case 2:
            return Is(r, u"--");
        case 3:
            return IsCI(r, u"n/a");
        case 4:
            return IsCI(r, u"null");
        case 10:
            return Is(r, u"1899-12-31") || Is(r, u"1900-01-01") || Is(r, u"00-00-0000");
        case 13:
            return Is(r, u"0/0/0 0:0:0.0");
        case 19:
            return Is(r, u"1899-12-31 00:00:00") || Is(r, u"1900-01-01 00:00:00");
        case 21:
            return Is(r, u"0000-00-00 00:00:00.0");
        default:
            return false;
    }
}

// A number text that stands for null: empty, dashes and null words (any case).
bool IsNullNumberText(QStringView r) {
    switch (r.size()) {
        case 0:
            return true;
        case 1:
            return Is(r, u"-");
        case 2:
            // At length 2, "--" must match exactly while "na" matches in any case.
            return Is(r, u"--") || IsCI(r, u"na");
        case 3:
            return IsCI(r, u"n/a") || IsCI(r, u"nan");
        case 4:
            return IsCI(r, u"null");
        default:
            return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TSqlLiteral

QString TSqlLiteral::Sql() const {
    // The buffer is sized by SqlSize and WriteSql fills every unit of it, so the two must agree
    // for each form.
    QString sql(SqlSize(), Qt::Uninitialized);
    WriteSql(sql.data());
    return sql;
}

// Returns the position just past the last unit written, so AppendTo can write literals one after
// another into one buffer.
QChar* TSqlLiteral::WriteSql(QChar* out) const {
    auto copy = [&out](const QString& text) {
        std::memcpy(static_cast<void*>(out), text.constData(), size_t(text.size()) * sizeof(QChar));
        out += text.size();
    };
    switch (Form) {
        case fmNull:
            copy(NullWord);
            break;
        // A quoted literal writes Text between apostrophes as held; SetQuoted has already escaped
        // any apostrophe in it.
        case fmQuoted:
            *out++ = u'\'';
            copy(Text);
            *out++ = u'\'';
            break;
        case fmBare:
            copy(Text);
            break;
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// TSqlRowTemplate

bool TSqlRowTemplate::Compile(const QString& text, const QStringList& exprs,
                              const QStringList& placeholders, qsizetype from) {
    // Expressions are searched in order, each from the end of the previous one, so repeated
    // identical expressions map to their successive occurrences. An empty or missing expression
    // clears every slot and returns false.
    FText = text;
    FSlots.clear();
    FSlots.reserve(exprs.size());
    qsizetype pos = from;
    for (int i = 0; i < exprs.size(); ++i) {
        const QString& expr = exprs.at(i);
        const qsizetype at = expr.isEmpty() ? -1 : text.indexOf(expr, pos);
        if (at < 0) {
            FSlots.clear();
            return false;
        }
        TSlot slot;
        slot.ExprStart = at;
        slot.ExprEnd = at + expr.size();
        const QString& ph = placeholders.value(i);
        // The placeholder is searched from its expression's start and must lie wholly inside it;
        // otherwise the slot's placeholder span is the whole expression. Example: in
        // to_date(:p1,'YYYY'), the span of ":p1" begins 8 units after the expression's start.
        const qsizetype p = ph.isEmpty() ? -1 : text.indexOf(ph, at);
        if (p >= 0 && p + ph.size() <= slot.ExprEnd) {
            slot.PhStart = p;
            slot.PhEnd = p + ph.size();
        } else {
            slot.PhStart = slot.ExprStart;
            slot.PhEnd = slot.ExprEnd;
        }
        FSlots.push_back(slot);
        pos = slot.ExprEnd;
    }
    return true;
}

qsizetype TSqlRowTemplate::SizeWith(const std::vector<TSqlLiteral>& literals) const {
    qsizetype size = FText.size();
    for (size_t i = 0; i < FSlots.size() && i < literals.size(); ++i) {
        const TSqlLiteral& lit = literals[i];
        // A literal that is not set leaves the template text of its slot as it stands.
        if (!lit.Set) continue;
        const TSlot& s = FSlots[i];
        // Each set literal replaces either its whole expression or only its placeholder. Example:
        // a 40-unit text whose 3-unit ":p1" becomes 'abc' (5 units) grows to 42.
        size += lit.SqlSize() - (lit.WholeExpr ? s.ExprEnd - s.ExprStart : s.PhEnd - s.PhStart);
    }
    return size;
}

// Slots are in ascending order, as Compile finds them, so the template is copied in one forward
// pass between the replaced spans.
void TSqlRowTemplate::AppendTo(QString& out, const std::vector<TSqlLiteral>& literals) const {
    // The row's size is known beforehand: the text grows once and the pieces are copied
    // into place.
    const qsizetype at = out.size();
    out.resize(at + SizeWith(literals));
    QChar* dst = out.data() + at;
    const QChar* text = FText.constData();
    auto copy = [&dst, text](qsizetype from, qsizetype to) {
        std::memcpy(static_cast<void*>(dst), text + from, size_t(to - from) * sizeof(QChar));
        dst += to - from;
    };
    // prev is where the template text not yet copied begins: the end of the last replaced span.
    qsizetype prev = 0;
    for (size_t i = 0; i < FSlots.size() && i < literals.size(); ++i) {
        const TSqlLiteral& lit = literals[i];
        if (!lit.Set) continue;
        const TSlot& s = FSlots[i];
        const qsizetype start = lit.WholeExpr ? s.ExprStart : s.PhStart;
        const qsizetype end = lit.WholeExpr ? s.ExprEnd : s.PhEnd;
        copy(prev, start);
        dst = lit.WriteSql(dst);
        prev = end;
    }
    copy(prev, FText.size());
}

// ---------------------------------------------------------------------------------------
// TSqlCreator

TSqlCreator::TSqlCreator() = default;
TSqlCreator::~TSqlCreator() = default;

// Changing the table drops the helper and the prepared columns, so Prepare has to run again before
// literals are made. The helper is created at once only when the table names a DB kind.
void TSqlCreator::SetTableStruct(TTableStruct* table) {
    FTable = table;
    FHelper.reset();
    FHelperKind.clear();
    FColumns.clear();
    if (FTable && !FTable->DBType.isEmpty()) EnsureHelper();
}

void TSqlCreator::EnsureHelper() {
    if (!FTable) throw Exception(QStringLiteral("TSqlCreator: no table structure is set."));
    // The helper is kept while the table's DB kind stays the same; a changed kind creates a new
    // one.
    if (FHelper && FHelperKind == FTable->DBType) return;
    if (FTable->DBType.isEmpty())
        throw Exception(QStringLiteral("TSqlCreator: the table structure has no DB kind."));
    FHelper.reset(TDBObjectFactory::CreateDBHelper(FTable->DBType));
    FHelperKind = FTable->DBType;
    // How the kind writes Boolean values into SQL text: its words, or 1 and 0.
    const TDBKind* kind = TDBKinds::Find(FHelperKind);
    FTrueLiteral = kind && !kind->TrueLiteral.isEmpty() ? kind->TrueLiteral : QStringLiteral("1");
    FFalseLiteral =
        kind && !kind->FalseLiteral.isEmpty() ? kind->FalseLiteral : QStringLiteral("0");
    // Boolean words are used only when the kind has a word for true; otherwise 1 and 0 are
    // written.
    FBooleanWords = kind && !kind->TrueLiteral.isEmpty();
}

TDBHelper* TSqlCreator::Helper() const {
    // Creates the helper on first use, even from const methods; this throws when there is no table
    // or no DB kind.
    if (!FHelper) const_cast<TSqlCreator*>(this)->EnsureHelper();
    return FHelper.get();
}

// Records which source fields are numeric. Prepare uses this list only when the table has no
// database field types.
void TSqlCreator::SetSourceFieldTypes(const QHash<QString, TFieldType>& fieldTypes) {
    FSourceNumericColumns.clear();
    for (auto it = fieldTypes.cbegin(); it != fieldTypes.cend(); ++it)
        if (IsNumericFieldType(it.value())) FSourceNumericColumns << it.key();
}

// Needs a table. The date columns become those for which the sample read yielded a date format.
void TSqlCreator::ReadSourceSampleForToFile(const TSampleRows& samples) {
    FTable->ReadSourceSampleForToFile(samples);
    FDateColumns.clear();
    for (int i = 0; i < FTable->DateFormats.Count(); ++i)
        FDateColumns << FTable->DateFormats.Name(i);
}

void TSqlCreator::Prepare() {
    EnsureHelper();
    const TTableStruct& table = *FTable;
    // 1. Translation caches of the date conversion start empty.
    if (TDateFormatParser* parser = table.DateFormatParser()) parser->ClearCaches();
    // 2. One parameter name per written column; names that differ only in letter case
    //    are the same parameter to the query, so they count as taken too.
    FParamNames.clear();
    for (const QString& column : table.WriteFieldNames) {
        // The loop below keeps trying new names until none of those already taken matches,
        // ignoring case, so "Amount" and "amount" get two different parameters.
        QString name = ParamNameOf(column);
        while (FParamNames.contains(name, Qt::CaseInsensitive)) name = NextParamName(name, 30, 4);
        FParamNames << name;
    }
    // 3. Column groups.
    FDateColumns.clear();
    FNumericColumns.clear();
    FLobColumns.clear();
    FHasBinaryLob = false;
    // Without database field types, the groups come from the date formats and from the numeric
    // lists; LOB columns are then never found.
    if (table.FieldTypes.isEmpty()) {
        for (int i = 0; i < table.DateFormats.Count(); ++i)
            FDateColumns << table.DateFormats.Name(i);
        FNumericColumns =
            !FSourceNumericColumns.isEmpty() ? FSourceNumericColumns : table.NumericColumns;
    } else {
        for (const QString& column : table.WriteFieldNames) {
            const TFieldType t = table.FieldTypeOf(column);
            if (IsDateTimeFieldType(t)) {
                FDateColumns << column;
            } else if (IsNumericFieldType(t)) {
                FNumericColumns << column;
            } else if (IsLobFieldType(t)) {
                FLobColumns << column;
                if (IsBlobFieldType(t)) FHasBinaryLob = true;
            }
        }
    }
    // 4. Per column: how its values become literals, its format and null text; no number
    //    notation is known yet.
    FColumns.assign(size_t(table.WriteFieldNames.size()), TColumn());
    for (int i = 0; i < table.WriteFieldNames.size(); ++i) {
        TColumn& c = FColumns[size_t(i)];
        c.Name = table.WriteFieldNames.at(i);
        c.FieldType = table.FieldTypeOf(c.Name);
        // A driver may describe a Boolean column as a text (psqlODBC does): its type name
        // tells, so that its values are read as Booleans like everywhere else.
        if (c.FieldType != ftBoolean && IsBooleanTypeName(table.DBFieldTypes.Value(c.Name)))
            c.FieldType = ftBoolean;
        // The date test comes first, so a column listed as a date is a date even when its field
        // type is Boolean.
        if (FDateColumns.contains(c.Name, Qt::CaseInsensitive))
            c.Kind = ckDate;
        else if (c.FieldType == ftBoolean)
            c.Kind = ckBoolean;
        else if (FNumericColumns.contains(c.Name, Qt::CaseInsensitive))
            c.Kind = ckNumeric;
        else
            c.Kind = ckText;
        // The date format and null text are cached per column, so that converting a row needs no
        // lookup by name.
        c.DateFormat = table.DateFormats.Value(c.Name);
        c.NullText = table.NullTexts.Value(c.Name);
        // A format that no value can be read in is refused before any row.
        if (c.Kind == ckDate)
            if (const TDateFormatParser* parser = table.DateFormatParser()) {
                const QString fault = parser->FormatFault(c.DateFormat);
                if (!fault.isEmpty())
                    throw Exception(QStringLiteral("TSqlCreator.Prepare, column ") + c.Name +
                                    QStringLiteral(": ") + fault);
            }
    }
    // The kind's own text for an empty date; MakeLiteral writes a value equal to it as a bare word
    // in place of the date expression.
    FEmptyDateText = FHelper->GetEmptyDateText();
    FTextHoldsNul = FHelper->TextHoldsNul();
    // 5. The placeholder expression of each column.
    FParamExprs.clear();
    for (int i = 0; i < int(FColumns.size()); ++i) {
        const TColumn& c = FColumns[size_t(i)];
        const QString& p = FParamNames.at(i);
        const QString t = table.DBFieldTypes.Value(c.Name);
        // A column without a known DB type gets the plain placeholder ":name".
        if (FLobColumns.contains(c.Name, Qt::CaseInsensitive))
            FParamExprs << (t.isEmpty() ? u':' + p : FHelper->GetLobParamPlaceholder(p, t));
        else if (c.Kind == ckDate)
            FParamExprs << DateExpression(c, p, t);
        else
            FParamExprs << (t.isEmpty() ? u':' + p : FHelper->GetParamPlaceholder(p, t));
    }
}

QString TSqlCreator::DateExpression(const TColumn& column, const QString& param,
                                    const QString& dbType) const {
    const QString plain =
        dbType.isEmpty() ? u':' + param : FHelper->GetParamPlaceholder(param, dbType);
    // Kinds without a text-to-date function get the plain placeholder, and the value goes in as
    // text.
    if (!FHelper->HasStringToDateFunction()) return plain;
    // Without database field types every date column is converted as a date-time.
    const TFieldType ft = FTable->FieldTypes.isEmpty() ? ftDateTime : column.FieldType;
    TDateFormatParser* parser = FTable->DateFormatParser();
    const QString f = parser ? parser->ToSqlFormat(column.DateFormat, ft) : column.DateFormat;
    const QString trimmed = f.trimmed();
    // An empty format or "auto detect" gives no conversion expression.
    if (trimmed.isEmpty() ||
        trimmed.compare(QLatin1String("auto detect"), Qt::CaseInsensitive) == 0)
        return plain;
    // The format text is a literal of the statement, quoted as every literal is.
    if (!f.contains(QLatin1String("ParamName")))
        return FHelper->GetStringToDateFunction(ft) + QStringLiteral("(:") + param +
               QStringLiteral(",'") + FHelper->EscapeText(f) + QStringLiteral("')");
    // A format holding "ParamName" is itself the expression: its first "ParamName" (9 units long)
    // becomes the placeholder. Example: to_date(ParamName,'DD.MM.YYYY') becomes
    // to_date(:p1,'DD.MM.YYYY').
    QString expr = f;
    const qsizetype at = expr.indexOf(QLatin1String("ParamName"));
    expr.replace(at, 9, u':' + param);
    return expr;
}

QString TSqlCreator::GetWriteSql() {
    Prepare();
    // Compared in lower case; any mode other than update or upsert, an empty one included, writes
    // inserts.
    const QString mode = WriteMode().toLower();
    if (mode == QLatin1String("update")) return GetUpdateSql();
    if (mode == QLatin1String("upsert")) return GetMergeSql();
    return GetInsertSql();
}

// head ends with the word "values", and values holds one row's parenthesised expressions, in
// WriteFieldNames order.
void TSqlCreator::GetInsertParts(QString& head, QString& values) const {
    TDBHelper* helper = Helper();
    const QStringList columns = WriteFieldNames();
    head = QStringLiteral("insert into ") + GetQualifiedTableName() + QStringLiteral(" (");
    for (int i = 0; i < columns.size(); ++i) {
        if (i) head += u',';
        head += helper->QuoteName(columns.at(i));
    }
    head += QStringLiteral(") ") + CrLf + QStringLiteral("  values");
    values = QStringLiteral(" (") + FParamExprs.join(u',') + QStringLiteral(") ");
}

QString TSqlCreator::GetInsertSql() const {
    QString head, values;
    GetInsertParts(head, values);
    return head + values;
}

QString TSqlCreator::GetUpdateSql() const {
    TDBHelper* helper = Helper();
    const QStringList columns = WriteFieldNames();
    const QString key = KeyField();
    int keyIndex = -1;
    QString sql = QStringLiteral("update ") + GetQualifiedTableName() + QStringLiteral(" set ");
    for (int i = 0; i < columns.size(); ++i) {
        // The key column is left out of the set list; only its first occurrence, matched ignoring
        // case, is used in the where clause.
        if (!key.isEmpty() && columns.at(i).compare(key, Qt::CaseInsensitive) == 0) {
            if (keyIndex < 0) keyIndex = i;
            continue;
        }
        sql += helper->QuoteName(columns.at(i)) + u'=' + FParamExprs.value(i) + u',';
    }
    if (sql.endsWith(u',')) sql.chop(1);
    sql += CrLf;
    // The statement is finished before this check, but an empty or unwritten key still raises
    // rather than producing an update without a where clause.
    if (keyIndex < 0)
        throw Exception(QStringLiteral("TSqlCreator.GetUpdateSql, KeyField: \"") + key +
                        QStringLiteral("\" is not a written field; an update needs its key."));
    sql += QStringLiteral("where ") + helper->QuoteName(columns.at(keyIndex)) + u'=' +
           FParamExprs.value(keyIndex) + u' ';
    return sql;
}

QString TSqlCreator::GetMergeSql() const {
    // Each value typed as the kind's MERGE wants it.
    TDBHelper* helper = Helper();
    const QStringList columns = WriteFieldNames();
    QStringList values;
    // Each parameter expression is typed by its column's DB type; with no table set, the type is
    // empty.
    for (int i = 0; i < FParamExprs.size(); ++i)
        values << helper->TypedValue(FParamExprs.at(i),
                                     FTable ? FTable->DBFieldTypes.Value(columns.value(i))
                                            : QString());
    return helper->GetMergeSql(Schema(), TableName(), values, columns, KeyField());
}

QString TSqlCreator::GetTruncateSql() const {
    return QStringLiteral("truncate table ") + GetQualifiedTableName();
}

QString TSqlCreator::GetDeleteSql() const {
    return QStringLiteral("delete from ") + GetQualifiedTableName();
}

// Truncate is used only for kinds whose helper allows it inside a transaction; the others empty
// the table with delete.
QString TSqlCreator::GetEmptyTableSql() const {
    return Helper()->TruncateInTransaction() ? GetTruncateSql() : GetDeleteSql();
}

QString TSqlCreator::GetQualifiedTableName() const {
    return Helper()->QualifiedName(Schema(), TableName());
}

// Substitutes one column's value into a statement text, for a statement shown or run with the
// values in place.
QString TSqlCreator::ReplaceValue(const QString& statement, int index, const QString& value) {
    // 1. The literal, and what it takes the place of.
    TSqlLiteral literal;
    MakeLiteral(index, value, literal);
    const QString text = literal.Sql();
    const QString ph = u':' + FParamNames.at(index);
    const QString& expr = FParamExprs.at(index);
    // 2. One pass over the statement; quoted texts and names are copied as they stand.
    QString out;
    out.reserve(statement.size() + text.size());
    const qsizetype n = statement.size();
    qsizetype i = 0;
    // A name continues past end unless end is past the text or holds no name character, so ":p1"
    // does not match inside ":p10".
    auto boundaryAt = [&](qsizetype end) { return end >= n || !IsNameChar(statement.at(end)); };
    while (i < n) {
        const QChar c = statement.at(i);
        // A literal that replaces the whole expression replaces every copy of the expression met
        // outside quoted runs. The boundary test applies only when the expression ends in a name
        // character.
        if (literal.WholeExpr && QStringView(statement).mid(i).startsWith(expr) &&
            (!IsNameChar(expr.back()) || boundaryAt(i + expr.size()))) {
            out += text;
            i += expr.size();
            continue;
        }
        // Texts in apostrophes and names in double quotes are copied whole, a doubled quote
        // counting as part of them. An unclosed quote runs to the end of the statement.
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (statement.at(j) == c) {
                    if (j + 1 < n && statement.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype end = qMin(j + 1, n);
            out += QStringView(statement).mid(i, end - i);
            i = end;
            continue;
        }
        // A placeholder is replaced only where it begins with its colon and is followed by no name
        // character.
        if (c == u':' && QStringView(statement).mid(i).startsWith(ph) &&
            boundaryAt(i + ph.size())) {
            out += text;
            i += ph.size();
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

void TSqlCreator::SetQuoted(TSqlLiteral& literal, QStringView text) const {
    literal.Form = TSqlLiteral::fmQuoted;
    // With an apostrophe, the unescaped text is kept in Plain and the helper's escaped form in
    // Text. Without one, Text is filled in place.
    if (text.contains(u'\'')) {
        literal.Escaped = true;
        literal.Plain = text.toString();
        literal.Text = FHelper->EscapeText(literal.Plain);
    } else {
        AssignText(literal.Text, text);
    }
}

void TSqlCreator::MakeLiteral(int index, QStringView value, TSqlLiteral& literal) {
    const TColumn& column = FColumns.at(size_t(index));
    // The literal is reused row after row, so every flag is reset; the form stays null unless a
    // branch below sets another.
    literal.Set = true;
    literal.WholeExpr = false;
    literal.Escaped = false;
    literal.Form = TSqlLiteral::fmNull;
    // 2. A column's null text stands for null.
    const bool isNull = IsNullValueTextAt(index, value);
    switch (column.Kind) {
        case ckDate: {
            // 3. Dates: a null date replaces the whole conversion expression; any other value
            //    goes into it as a quoted text, its apostrophes doubled.
            const QStringView v = isNull ? QStringView(NullWord) : CleanText(value, FCleanBuffer);
            // Trimmed text is compared with the null dates, but the untrimmed value goes to the
            // date conversion.
            const QStringView r = TrimmedView(v);
            // A null date stays fmNull with WholeExpr set, so the whole conversion expression is
            // replaced by null. "(null)" counts as a null date only when writing to a database.
            if (IsNullDateText(r) || (FForDatabase && Is(r, u"(null)"))) {
                literal.WholeExpr = true;
                return;
            }
            if (FEmptyDateText.isEmpty() || !EqualsCI(r, FEmptyDateText)) {
                SetQuoted(literal, PrepareDateView(index, v, FDateBuffer));
                return;
            }
            // A value equal to the kind's empty-date text, in any case, is written in lower case
            // without quotes, in place of the whole expression.
            literal.WholeExpr = true;
            literal.Form = TSqlLiteral::fmBare;
            literal.Text = r.toString().toLower();
            return;
        }
        case ckBoolean:
            // 4. Booleans: an integer, or the Boolean word for kinds that want one.
            BooleanLiteral(index, isNull ? QStringView(NullWord) : value, literal);
            return;
        case ckNumeric:
            // 5. Numbers.
            NumberLiteral(index, isNull ? QStringView(NullWord) : value, literal);
            return;
        case ckText:
            // 6. Texts in apostrophes, apostrophes doubled; for a database as they are read.
            if (isNull || (FForDatabase ? IsNullText(value) : value == NullWord)) return;
            // Kinds whose text columns cannot hold U+0000 refuse such a value with its position,
            // rather than sending it to the database.
            if (FForDatabase && !FTextHoldsNul) {
                const qsizetype at = value.indexOf(QChar(0));
                if (at >= 0) RaiseNul(index, at);
            }
            if (!value.contains(u'\'')) {
                literal.Form = TSqlLiteral::fmQuoted;
                AssignText(literal.Text, value);
                return;
            }
            // "'&" is written "&" only for SQL text that is not sent to the database.
            if (!FForDatabase && value.contains(QLatin1String("'&")))
                SetQuoted(literal, WithoutQuoteAmp(value));
            else
                SetQuoted(literal, value);
            return;
    }
}

void TSqlCreator::NumberLiteral(int index, QStringView value, TSqlLiteral& literal) {
    // Most values of a column in the plain notation are SQL numbers already: the notation's
    // rewriting gives them back unchanged (no line break, bracket, blank, quote or comma is
    // in them, and no null word is a number).
    TColumn& column = FColumns[size_t(index)];
    // The fast path applies only to a column whose notation is already the plain one. It also
    // confirms that notation, so a later failure does not reset it.
    if (column.Number == nfNormal && TNumberFormatParser::IsSqlNumber(value)) {
        column.NumberConfirmed = true;
        AssignText(literal.Text, value);
        literal.Form = TSqlLiteral::fmBare;
        return;
    }
    // 5. Line breaks become blanks; a number in round brackets is the number inside them;
    //    null words and dashes are null.
    QStringView v = CleanText(value, FCleanBuffer);
    // Only the text between the first "(" and the next ")" is kept; with no ")", the rest of the
    // text after "(" is kept. Example: "(12.5)" gives "12.5".
    const qsizetype open = v.indexOf(u'(');
    if (open >= 0) {
        const qsizetype close = v.indexOf(u')', open + 1);
        v = close < 0 ? v.mid(open + 1) : v.mid(open + 1, close - open - 1);
    }
    if (IsNullNumberText(TrimmedView(v))) return;
    // Conversion errors are raised again with the column name through RaiseValueError.
    try {
        AssignText(literal.Text, ParseNumber(index, v.toString(), true));
    } catch (const std::exception& e) {
        RaiseValueError(index, ExceptionMessage(e));
    }
    // Only a well-formed number is written without quotes.
    if (!TNumberFormatParser::IsSqlNumber(literal.Text))
        RaiseValueError(index,
                        u'\'' + value.toString() + QStringLiteral("' is not a valid number"));
    // The converted text is written as it is, without quotes.
    literal.Form = TSqlLiteral::fmBare;
}

bool TSqlCreator::ReadBooleanValue(QStringView value, bool& isNull) {
    // The value is trimmed first; empty, the null text and "N/A" in any case all mean null, and
    // the result is then false.
    const QStringView t = value.trimmed();
    isNull =
        t.isEmpty() || IsNullText(t) || t.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0;
    if (isNull) return false;
    bool result = false;
    if (!TNumberFormatParser::ReadBoolean(t, result))
        throw Exception(u'\'' + value.toString() +
                        QStringLiteral("' is not a valid Boolean value"));
    return result;
}

void TSqlCreator::BooleanLiteral(int index, QStringView value, TSqlLiteral& literal) {
    bool isNull = false;
    bool b = false;
    try {
        b = ReadBooleanValue(value, isNull);
    } catch (const std::exception& e) {
        RaiseValueError(index, ExceptionMessage(e));
    }
    // A null Boolean leaves the literal in its null form.
    if (isNull) return;
    literal.Form = TSqlLiteral::fmBare;
    literal.Text = b ? FTrueLiteral : FFalseLiteral;
}

// The position is counted from 1: a NUL at index 0 is reported at position 1.
void TSqlCreator::RaiseNul(int index, qsizetype at) const {
    RaiseValueError(index, QStringLiteral("The value holds a NUL character (U+0000) at position ") +
                               QString::number(at + 1) + QStringLiteral(", which text columns of the ") +
                               FHelperKind + QStringLiteral(" kind cannot hold."));
}

bool TSqlCreator::IsNullNumber(QStringView trimmed) {
    return IsNullNumberText(trimmed);
}

bool TSqlCreator::IsNullDateValue(QStringView trimmed) {
    return IsNullDateText(trimmed) || Is(trimmed, u"(null)");
}

void TSqlCreator::RaiseValueError(int index, const QString& message) const {
    throw Exception(QStringLiteral("TSqlCreator.ReplaceValue ") + FColumns.at(size_t(index)).Name +
                    CrLf + message);
}

// Looks the null text up by column name in the table; IsNullValueTextAt uses the text cached by
// Prepare and checks the length before comparing.
bool TSqlCreator::IsNullValueText(const QString& column, const QString& value) const {
    const QString nullText = FTable ? FTable->NullTexts.Value(column) : QString();
    return !nullText.isEmpty() && value.toUpper() == nullText.toUpper();
}

bool TSqlCreator::IsNullValueTextAt(int index, QStringView value) const {
    const QString& nullText = FColumns.at(size_t(index)).NullText;
    return !nullText.isEmpty() && value.size() == nullText.size() &&
           value.compare(nullText, Qt::CaseInsensitive) == 0;
}

bool TSqlCreator::IsNullDate(const QString& text) {
    return IsNullDate(QStringView(text));
}

bool TSqlCreator::IsNullDate(QStringView text) {
    // One table for both strategies.
    return IsNullDateText(text);
}

// Any target other than "DB", in any case, converts for SQL text.
QString TSqlCreator::ParseNumber(int index, const QString& value, const QString& target) {
    return ParseNumber(index, value, target.compare(QLatin1String("DB"), Qt::CaseInsensitive) != 0);
}

QString TSqlCreator::ParseNumber(int index, const QString& value, bool sqlMode) {
    TColumn& column = FColumns.at(size_t(index));
    // The first value of a column fixes its notation; a value that cannot be converted
    // fixes nothing, so that one bad first value does not misread the rest of the column.
    const bool detected = column.Number == nfUndefined;
    // Only the first value a column meets while its notation is undefined detects the notation,
    // and the detected notation is logged.
    if (detected) {
        column.Number = FNumberParser.DetectNumberFormat(value);
        GlobalLog()->Debug(QStringLiteral("In TSqlCreator.ParseNumber, ") + column.Name +
                           QStringLiteral(" => ") + NumberFormatName(column.Number));
    }
    try {
        QString result = FNumberParser.ConvertNumber(value, column.Number, sqlMode);
        if (sqlMode) column.NumberConfirmed = true;
        return result;
    } catch (...) {
        // Example: if a first value "abc" fails to convert, the notation goes back to undefined
        // and the next value detects it again. A notation once confirmed is kept.
        if (!column.NumberConfirmed) column.Number = nfUndefined;
        throw;
    }
}

// Reports whether the database took a converted number. A refusal resets an unconfirmed notation,
// so that the next value detects it anew.
void TSqlCreator::NumberAccepted(int index, bool accepted) {
    TColumn& column = FColumns.at(size_t(index));
    if (accepted)
        column.NumberConfirmed = true;
    else if (!column.NumberConfirmed)
        column.Number = nfUndefined;
}

// Needs a table with a date format parser; the format is looked up by column name, where
// PrepareDateAt uses the one cached by Prepare.
QString TSqlCreator::PrepareDate(const QString& column, const QString& value) {
    return FTable->DateFormatParser()->PrepareValue(value, FTable->DateFormats.Value(column));
}

QString TSqlCreator::PrepareDateAt(int index, const QString& value) {
    return FTable->DateFormatParser()->PrepareValue(value, FColumns.at(size_t(index)).DateFormat);
}

QStringView TSqlCreator::PrepareDateView(int index, QStringView value, QString& holder) {
    return FTable->DateFormatParser()->PrepareValueView(
        value, FColumns.at(size_t(index)).DateFormat, holder);
}

// Gives ftUnknown for an index outside the prepared columns, including before Prepare runs.
TFieldType TSqlCreator::GetFieldType(int index) const {
    return index >= 0 && index < int(FColumns.size()) ? FColumns[size_t(index)].FieldType
                                                      : ftUnknown;
}

// Each of these accessors gives an empty value when no table is set.
QString TSqlCreator::Schema() const {
    return FTable ? FTable->Schema : QString();
}

QString TSqlCreator::TableName() const {
    return FTable ? FTable->TableName : QString();
}

QStringList TSqlCreator::WriteFieldNames() const {
    return FTable ? FTable->WriteFieldNames : QStringList();
}

QString TSqlCreator::WriteMode() const {
    return FTable ? FTable->WriteMode : QString();
}

QString TSqlCreator::KeyField() const {
    return FTable ? FTable->KeyField : QString();
}

TDateFormatParser* TSqlCreator::DateFormatParser() const {
    return FTable ? FTable->DateFormatParser() : nullptr;
}
