#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "base/UFieldType.h"

class TUniConnection;
class TUniField;
class TUniParam;

// The access layer speaks ODBC to most databases. A provider may instead reach its
// database through the database's own client library (an embedded database's C API): then the
// connection and its queries hand their work to the two classes below, and the callers of
// TUniConnection, TUniQuery, TUniScript and TUniMetaData see no difference. Every call of
// such a library goes through that library's one checked gate and fails with an
// EDatabaseError that carries the database's message and code.

// Values bound straight into a compiled statement, marker by marker (from 0), for a
// statement run once per row: no parameter holds them on the way. A binding stays until
// the marker is bound again, so every marker is bound before each run.
class TUniDirectRow {
public:
    virtual ~TUniDirectRow() = default;
    virtual void BindNull(int marker) = 0;
    // The text is read during the call only.
    virtual void BindText(int marker, QStringView text) = 0;
    virtual void BindInteger(int marker, qint64 value) = 0;
    virtual void BindFloat(int marker, double value) = 0;
    // Runs the statement with the values bound (no result is read) and makes it ready for
    // the next row's values; raises as Execute does.
    virtual void ExecuteBound() = 0;
};

// One compiled statement of a native connection. Parameters are bound by position from
// the query's parameters (one entry per "?" marker, in order).
class TUniNativeStatement {
public:
    virtual ~TUniNativeStatement() = default;

    virtual void Prepare(const QString& sql) = 0;
    virtual bool Prepared() const = 0;
    // Binds the markers' values and runs the statement up to its first row. True when a
    // row is waiting (read it with ReadRow, move on with Next).
    virtual bool Execute(const std::vector<const TUniParam*>& markers) = 0;
    // Parameter arrays: binds row `row` of every marker's array values (texts or nulls).
    virtual bool ExecuteArrayRow(const std::vector<const TUniParam*>& markers, int row) = 0;
    // Rows changed by the last Execute.
    virtual qint64 RowsAffected() const = 0;
    // The result's columns; `sqlType` is the nearest ODBC type (so that TUniField knows its
    // binary columns), read after Execute so that computed columns can be typed by value.
    virtual int ColumnCount() const = 0;
    virtual void DescribeColumn(int column, QString& name, TFieldType& type,
                                int& sqlType) const = 0;
    // Reads the waiting row into the fields, in column order; large-object and byte values
    // up to `lobLimit` characters (bytes) when it is 0 or more (TUniDataSet::LobReadLimit).
    virtual void ReadRow(const std::vector<TUniField*>& fields, qsizetype lobLimit = -1) = 0;
    // Moves to the next row; false at the end.
    virtual bool Next() = 0;
    // Ends the current run (the statement stays compiled).
    virtual void Reset() = 0;
    // The statement's values bound straight, when it can take them so and has exactly
    // markerCount markers (null otherwise).
    virtual TUniDirectRow* DirectRow(size_t markerCount) {
        (void)markerCount;
        return nullptr;
    }
};

// The native half of a connection, created by the provider at connect time and dropped at
// disconnect.
class TUniNativeConnection {
public:
    virtual ~TUniNativeConnection() = default;

    // Opens the database that the connection's values name.
    virtual void Connect(const TUniConnection& connection) = 0;
    // Never raises.
    virtual void Disconnect() = 0;
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // A transaction is open (the library may have rolled one back by itself after an error).
    virtual bool InTransaction() const = 0;
    // Runs the statements of a text, results discarded.
    virtual void ExecSQL(const QString& sql) = 0;
    // Called from another thread while this one works: ends the statement running now
    // (it then fails with the library's error). Nothing when the library cannot.
    virtual void Interrupt() {}
    virtual QString DriverName() const = 0;
    virtual QString ServerVersion() const = 0;
    virtual std::unique_ptr<TUniNativeStatement> CreateStatement() = 0;

    // Catalogue answers for TUniMetaData: the field names of the kind (see UUniMetaData.h)
    // and the rows as texts (a null QString for a null). Restrictions are names.
    virtual void ReadMetaData(const QString& kind, const QString& schema, const QString& table,
                              const QString& tableType, QStringList& fields,
                              QList<QStringList>& rows) = 0;
};
