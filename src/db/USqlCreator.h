#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "base/UDataWriter.h"
#include "base/UFieldType.h"
#include "base/UObject.h"
#include "formats/UNumberFormatParser.h"

class TDBHelper;
class TDateFormatParser;
class TTableStruct;

// The value of one field as it goes into a statement: spliced into the statement text as a
// literal (TSqlRowTemplate::AppendTo), or sent as the value of a parameter.
struct TSqlLiteral {
    enum TForm : quint8 {
        fmNull,    // null
        fmQuoted,  // a text in apostrophes; Text holds it with its apostrophes escaped
        fmBare     // SQL text as it stands: a number, a Boolean, a kind's empty-date text
    };
    QString Text;
    QString Plain;  // the text itself when escaping changed it (Escaped)
    TForm Form = fmNull;
    bool Set = false;        // a value was given for the column in this row
    bool WholeExpr = false;  // the literal replaces the column's whole expression (a null date)
    bool Escaped = false;

    // The literal as SQL text: "null", the text in apostrophes, or the bare text.
    QString Sql() const;
    qsizetype SqlSize() const {
        return Form == fmNull ? 4 : Form == fmQuoted ? Text.size() + 2 : Text.size();
    }
    // Writes the SQL text at out (room for SqlSize characters); answers the end.
    QChar* WriteSql(QChar* out) const;
    // The value as a parameter takes it (fmQuoted, fmBare): without apostrophes or escaping.
    const QString& ParamText() const { return Escaped ? Plain : Text; }
};

// A statement with the places of its column expressions and placeholders. Rows are built
// by copying the text and splicing each column's literal in at its known place: the text of
// a value is never searched again, so nothing in one value can be taken for the
// placeholder of another column.
class TSqlRowTemplate {
public:
    // Finds, from `from` on, each column's expression (in column order) and the placeholder
    // inside it. False when an expression is not found.
    bool Compile(const QString& text, const QStringList& exprs, const QStringList& placeholders,
                 qsizetype from = 0);
    const QString& Text() const { return FText; }
    int ColumnCount() const { return int(FSlots.size()); }
    // Appends the text with each set literal in place; a column without a literal keeps its
    // expression as it stands.
    void AppendTo(QString& out, const std::vector<TSqlLiteral>& literals) const;
    // The number of characters AppendTo adds for these literals.
    qsizetype SizeWith(const std::vector<TSqlLiteral>& literals) const;

    struct TSlot {
        qsizetype ExprStart = 0, ExprEnd = 0;  // the whole expression
        qsizetype PhStart = 0, PhEnd = 0;      // the placeholder inside it
    };
    // The places of the column at index in Text (for writers that build rows themselves).
    const TSlot& Slot(int index) const { return FSlots.at(size_t(index)); }

private:
    QString FText;
    std::vector<TSlot> FSlots;
};

// The DML of one destination table: parameterised INSERT, UPDATE and MERGE statements whose
// placeholders are named after the written columns, and the SQL literal of each field value
// for rows written as SQL text. Works from the destination table structure (not owned).
class TSqlCreator : public TObject {
public:
    // How a written column's values become literals.
    enum TColumnKind { ckText, ckDate, ckBoolean, ckNumeric };

    TSqlCreator();
    ~TSqlCreator() override;

    // Remembers the structure and creates the DB helper of its kind.
    void SetTableStruct(TTableStruct* table);
    TTableStruct* TableStruct() const { return FTable; }
    TDBHelper* Helper() const;
    // SourceNumericColumns := the names whose field type is numeric.
    void SetSourceFieldTypes(const QHash<QString, TFieldType>& fieldTypes);
    // The structure's detection for file output, then DateColumns := its date format names.
    void ReadSourceSampleForToFile(const TSampleRows& samples);

    // Run before every statement set: parameter names, column groups, placeholder
    // expressions; forgets the number notations detected so far.
    void Prepare();
    // Prepare, then the statement of the write mode.
    QString GetWriteSql();
    QString GetInsertSql() const;
    // The INSERT cut where its value list begins: the text up to and including "values",
    // and the rest.
    void GetInsertParts(QString& head, QString& values) const;
    // Raises when there is no key column among the written columns: an UPDATE without a
    // where part would overwrite every row of the table with each source row.
    QString GetUpdateSql() const;
    QString GetMergeSql() const;
    QString GetTruncateSql() const;
    QString GetDeleteSql() const;
    // The statement that empties the table inside a transaction: TRUNCATE where the kind
    // rolls it back with the transaction, DELETE elsewhere.
    QString GetEmptyTableSql() const;
    QString GetQualifiedTableName() const;

    // The statement with the placeholder of the column at index replaced by the literal of
    // value. Quoted texts and names of the statement are skipped, so a literal already
    // spliced in is never touched again.
    virtual QString ReplaceValue(const QString& statement, int index, const QString& value);
    // The literal of a value for the column at index. A numeric or Boolean column takes only
    // well-formed numbers: anything else raises an error that names the column and the
    // value, and nothing of the value becomes SQL.
    void MakeLiteral(int index, QStringView value, TSqlLiteral& literal);

    // The rules of values written to a database (the writers' creators; off for SQL files,
    // which keep theirs): a text goes in as it is read ("'&" stays "'&"), "null" and "(null)"
    // are null in every column, and a text holding a NUL character is refused where the
    // kind's text columns cannot hold one (see TDBHelper::TextHoldsNul) rather than cut.
    void SetForDatabase(bool on) { FForDatabase = on; }
    bool ForDatabase() const { return FForDatabase; }
    // The kind's text columns cannot hold a NUL character (database rules only).
    bool RefusesNul() const { return FForDatabase && !FTextHoldsNul; }
    // Raises the refusal of a text with a NUL at `at` for the column at index.
    [[noreturn]] void RaiseNul(int index, qsizetype at) const;
    // Number texts that stand for null, one table for every strategy (any case): empty,
    // "-", "--", "NA", "N/A", "NaN", "null"; "(null)" reads as "null" inside its brackets.
    static bool IsNullNumber(QStringView trimmed);
    // A date text that stands for null written to a database: IsNullDate, or "(null)".
    static bool IsNullDateValue(QStringView trimmed);

    // The value of a Boolean column, read one way by every strategy and kind: null for an
    // empty text, "N/A" (any case), "null" and "(null)"; otherwise a yes/no word or a number;
    // anything else raises "'<value>' is not a valid Boolean value".
    static bool ReadBooleanValue(QStringView value, bool& isNull);

    bool IsNullValueText(const QString& column, const QString& value) const;
    bool IsNullValueTextAt(int index, QStringView value) const;
    // The kind's text for an empty date (written bare in place of the conversion), as read
    // by the last Prepare; empty when the kind has none.
    const QString& EmptyDateText() const { return FEmptyDateText; }
    static bool IsNullDate(const QString& text);
    static bool IsNullDate(QStringView text);
    bool HasLobColumns() const { return !FLobColumns.isEmpty(); }
    // Whether the kind writes Boolean values as words (true/false) rather than 1 and 0.
    bool WritesBooleanWords() const { return FBooleanWords; }
    bool HasBinaryLob() const { return FHasBinaryLob; }
    // target "SQL" for literals, "DB" for parameter values. The first value of a column that
    // converts fixes its notation until the next Prepare.
    QString ParseNumber(int index, const QString& value, const QString& target);
    QString ParseNumber(int index, const QString& value, bool sqlMode);
    // Parameter values ("DB") are read as numbers by the caller: it says whether the value
    // was one, so that a first value that was not fixes no notation.
    void NumberAccepted(int index, bool accepted);
    QString PrepareDate(const QString& column, const QString& value);
    QString PrepareDateAt(int index, const QString& value);
    // PrepareDateAt as a view: the value itself where the kind sends it as it stands,
    // otherwise the prepared text in holder.
    QStringView PrepareDateView(int index, QStringView value, QString& holder);
    // The number notation of the column at index: nfUndefined until its first value.
    TNumberFormat NumberFormatAt(int index) const { return FColumns.at(size_t(index)).Number; }
    // The decimal separator that parameter texts of numbers are written with.
    QChar NumberDecimalSeparator() const { return FNumberParser.DecimalSeparator(); }
    TFieldType GetFieldType(int index) const;
    QString GetParamName(int index) const { return FParamNames.value(index); }

    int ColumnCount() const { return int(FColumns.size()); }
    TColumnKind KindAt(int index) const { return FColumns.at(index).Kind; }
    // The date format setting of a column (a format or catalogue name, or a detection).
    const QString& DateFormatAt(int index) const { return FColumns.at(size_t(index)).DateFormat; }
    const QStringList& ParamNames() const { return FParamNames; }
    const QStringList& ParamExprs() const { return FParamExprs; }
    const QStringList& DateColumns() const { return FDateColumns; }
    const QStringList& NumericColumns() const { return FNumericColumns; }
    const QStringList& LobColumns() const { return FLobColumns; }
    const QStringList& SourceNumericColumns() const { return FSourceNumericColumns; }

    // The structure's values.
    QString Schema() const;
    QString TableName() const;
    QStringList WriteFieldNames() const;
    QString WriteMode() const;
    QString KeyField() const;
    TDateFormatParser* DateFormatParser() const;

private:
    struct TColumn {
        QString Name;
        TFieldType FieldType = ftUnknown;
        TColumnKind Kind = ckText;
        QString DateFormat;  // the column's format setting
        QString NullText;    // the text that stands for null
        TNumberFormat Number = nfUndefined;
        bool NumberConfirmed = false;  // a value converted in the notation
    };

    void EnsureHelper();
    void SetQuoted(TSqlLiteral& literal, QStringView text) const;
    QString DateExpression(const TColumn& column, const QString& param,
                           const QString& dbType) const;
    void NumberLiteral(int index, QStringView value, TSqlLiteral& literal);
    void BooleanLiteral(int index, QStringView value, TSqlLiteral& literal);
    [[noreturn]] void RaiseValueError(int index, const QString& message) const;

    TTableStruct* FTable = nullptr;
    std::unique_ptr<TDBHelper> FHelper;
    QString FHelperKind;
    bool FBooleanWords = false;
    QString FTrueLiteral = QStringLiteral("1");
    QString FFalseLiteral = QStringLiteral("0");
    QString FEmptyDateText;  // the helper's, read once per Prepare
    bool FForDatabase = false;
    bool FTextHoldsNul = true;  // the helper's, read once per Prepare
    TNumberFormatParser FNumberParser;

    QStringList FParamNames;
    QStringList FDateColumns;
    QStringList FNumericColumns;
    QStringList FLobColumns;
    QStringList FSourceNumericColumns;
    QStringList FParamExprs;
    bool FHasBinaryLob = false;
    std::vector<TColumn> FColumns;
    // Scratch texts of MakeLiteral: a cleaned value, a prepared date.
    QString FCleanBuffer;
    QString FDateBuffer;
};
