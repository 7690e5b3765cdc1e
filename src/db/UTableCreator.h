#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "base/UObject.h"

class TDBHelper;
class TSqlExecutor;
class TTableInfo;

// One column of a table description, as the creator reads it.
struct TFieldInfo {
    QString Name;
    QString DataType;
    bool NotNull = false;
    bool IsKey = false;
    bool AutoInc = false;
    QString DefaultValue;
};

// Turns a table description into DDL (one CREATE TABLE with an optional primary key, then
// CREATE INDEX statements) and runs it; cleans proposed table and column names and checks
// names typed by the user. Kinds supply the type list, clauses and limits.
//
// Kinds fill their lists in their constructor by calling Initialize (virtual operations
// answer for the most derived class only once it is being constructed).
class TTableCreator : public TObject {
public:
    ~TTableCreator() override;

    QStringList TypeNames;
    QString DefaultType;
    QStringList FieldTypeModes;
    QStringList LobTypeNames;
    QStringList QuoteChars;
    QStringList InvalidChars;
    QStringList SeparatorChars;
    QStringList WideChars;
    QStringList FinalColumnNames;
    QString CreateSql;
    QStringList IndexSqls;
    QStringList IndexNames;  // the name of each index statement, as it runs
    // After Execute: the index that failed once the table was created, and the database's
    // message (both empty when every index was created).
    QString FailedIndex;
    QString IndexError;

    virtual void BeforeExecute() {}
    virtual void AfterExecute() {}
    virtual TDBHelper* CreateHelper() = 0;
    virtual QString GetQualifiedTableName() const;
    virtual QString MapType(const QString& type) const { return type; }
    virtual QString GetDefaultClause(const QString& type, const QString& value) const = 0;
    virtual QString GetIdentityClause() const = 0;
    virtual QString GetTableOptions() const { return QString(); }
    virtual bool KeepIndexNameAsIs() const { return true; }
    virtual void FillTypeNames() = 0;
    virtual void FillLobTypeNames() = 0;
    virtual void SetExecutor(TSqlExecutor* executor) { FExecutor = executor; }
    virtual int MaxTableNameLength() const { return 255; }
    // Also the limit of index names.
    virtual int MaxFieldNameLength() const { return 255; }
    virtual QString ConvertNameCase(const QString& name) const { return name; }
    virtual bool ShowAutoIncColumn() const { return false; }
    virtual bool ShowDefaultColumn() const { return true; }
    virtual bool ShowNotNullColumn() const { return true; }
    virtual bool ShowIndexes() const { return true; }

    void SetTableInfo(TTableInfo* info) { FTableInfo = info; }
    TTableInfo* TableInfo() const { return FTableInfo; }
    TSqlExecutor* Executor() const { return FExecutor; }
    TDBHelper* Helper() const { return FHelper.get(); }

    QString NormalizeTableName(const QString& text) const;
    QString NormalizeFieldName(const QString& text) const;
    // Message texts, empty when the name is acceptable.
    QString CheckTableName(const QString& name) const;
    QString CheckFieldName(const QString& name) const;
    QString CheckIndexName(const QString& name) const;
    // The name cut to the column limit, made unique among `used` by "_" + n (n from 2 up);
    // a name exactly at the limit is cut by two more characters first.
    QString UniqueColumnName(const QString& name, const QStringList& used) const;

    void BuildSql();
    // Runs the CREATE TABLE, then (when it ran) the index statements. An error of the CREATE
    // TABLE goes on to the caller with the database's message. The table exists once it
    // ran: an index that fails then ends the index statements, is kept in FailedIndex and
    // IndexError, and the answer is still true.
    bool Execute();
    bool CreateTable();
    // CreateSql + CR LF + the index statements, one per line.
    QString GetSql() const;

protected:
    TTableCreator();
    // The construction steps that ask the kind: type lists, character lists, helper,
    // field type modes and the default type setting.
    void Initialize();

private:
    QString CleanName(const QString& text, int maxLength, bool fieldName) const;
    QString CheckName(const QString& name, int maxLength, const QString& what) const;

    TTableInfo* FTableInfo = nullptr;
    TSqlExecutor* FExecutor = nullptr;
    std::unique_ptr<TDBHelper> FHelper;
};

// The default clause of kinds with a Boolean type: " DEFAULT " + a number as it stands (for number
// and Boolean types), true/false as `trueText`/`falseText` for Boolean types, the keywords
// CURRENT_TIMESTAMP, CURRENT_DATE and CURRENT_TIME as they stand, and any other value as a
// text literal with its apostrophes doubled (a value never becomes SQL of its own).
QString DefaultClauseOf(const QString& type, const QString& value, const QString& trueText,
                        const QString& falseText);
