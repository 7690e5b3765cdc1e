#pragma once

#include <string>
#include <vector>

#include "db/odbc/UUniNative.h"
#include "db/sqlite/USqliteApi.h"

// The field type of a column declared with this type, by SQLite's own affinity rules
// ("INT" anywhere: an integer; "CHAR", "CLOB", "TEXT": text; "BLOB" or none: bytes;
// "REAL", "FLOA", "DOUB": floating point; otherwise numeric), refined by the usual names of
// dates, times and Booleans.
TFieldType FieldTypeOfSqliteDeclType(const QString& declType);

// A compiled SQLite statement. Texts are bound as UTF-8 from buffers the statement keeps
// per marker and reuses, so a statement executed once per row allocates nothing once the
// buffers have their size. Values can also be bound straight (TUniDirectRow).
//
// A result is read ahead a block of rows at a time (1,000 rows first, twice as many each
// time up to 65,536), and the statement is reset after each block: a result that is read
// slowly (a query window showing rows as it scrolls) holds no lock on the database file
// while it waits, so other connections and programs can write to the file meanwhile. The
// next block runs the statement again and passes over the rows read before. A statement
// that changes the database (one with RETURNING) is run to its end at once.
class TSqliteNativeStatement : public TUniNativeStatement, private TUniDirectRow {
public:
    explicit TSqliteNativeStatement(sqlite3* db) : FDb(db) {}
    ~TSqliteNativeStatement() override;

    // Raises when the text holds more than one statement (a script runs them one by one).
    void Prepare(const QString& sql) override;
    bool Prepared() const override { return FPrepared; }
    bool Execute(const std::vector<const TUniParam*>& markers) override;
    bool ExecuteArrayRow(const std::vector<const TUniParam*>& markers, int row) override;
    qint64 RowsAffected() const override { return FRowsAffected; }
    int ColumnCount() const override;
    void DescribeColumn(int column, QString& name, TFieldType& type, int& sqlType) const override;
    void ReadRow(const std::vector<TUniField*>& fields, qsizetype lobLimit = -1) override;
    bool Next() override;
    void Reset() override;
    TUniDirectRow* DirectRow(size_t markerCount) override;

private:
    void BindNull(int marker) override;
    void BindText(int marker, QStringView text) override;
    void BindInteger(int marker, qint64 value) override;
    void BindFloat(int marker, double value) override;
    void ExecuteBound() override;

    void Finalize();
    // The statement stands on the first row of a result: its first block is read.
    bool StartResult();
    // Reads rows from the one the statement stands on into the block, up to the block's
    // size (every row for a statement that changes the database), then resets it.
    bool ReadBlock();
    void ClearResult();
    void CheckMarkers(size_t given) const;
    // A new execution: the statement reset, the markers checked, the counters of the last
    // one cleared; answers how many parameters to bind (-1 without a statement).
    int BeginExecution(size_t markerCount);
    bool Step();

    sqlite3* FDb;
    sqlite3_stmt* FStmt = nullptr;  // null for a text without a statement (only comments)
    bool FPrepared = false;
    bool FHasRow = false;
    qint64 FRowsAffected = -1;
    qint64 FChangesBefore = 0;
    // One per marker, sized before the first text is bound (a short text lives inside its
    // string, which must not move while it is bound).
    std::vector<std::string> FBuffers;
    std::string FSqlBuffer;

    // The block of rows read ahead: per value its storage class and its bytes (UTF-8 text,
    // or a blob's bytes) in FRowBytes.
    struct TCell {
        int Storage = SQLITE_NULL;
        size_t Start = 0;
        int Bytes = 0;
    };
    static constexpr qint64 FirstBlockRows = 1000;
    static constexpr qint64 MaxBlockRows = 65536;
    bool FReadAhead = false;  // a result is being read from the block
    int FColumns = 0;
    std::string FRowBytes;
    std::vector<TCell> FCells;
    qint64 FBlockRows = 0;     // rows the block may take
    qint64 FRowCount = 0;      // rows in the block
    qint64 FRowAt = 0;         // the current row in the block
    qint64 FRowsBefore = 0;    // rows of the result before the block
    bool FResultDone = true;   // the block holds the result's last row
    std::vector<int> FFirstStorage;  // storage classes of the result's first row
};

// A connection to a SQLite database file through SQLite's C API. The file is created when
// it does not exist; journal and synchronous settings stay as the database has them.
class TSqliteNativeConnection : public TUniNativeConnection {
public:
    ~TSqliteNativeConnection() override;

    // The connection's Database is the file path. Raises "file is not a database" and the
    // like at once rather than at the first query.
    void Connect(const TUniConnection& connection) override;
    void Disconnect() override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override;
    void ExecSQL(const QString& sql) override;
    // sqlite3_interrupt, which the library allows from another thread while the
    // connection is open. A statement cut inside a transaction rolls the whole
    // transaction back (the library's rule).
    void Interrupt() override;
    QString DriverName() const override;
    QString ServerVersion() const override;
    std::unique_ptr<TUniNativeStatement> CreateStatement() override;
    void ReadMetaData(const QString& kind, const QString& schema, const QString& table,
                      const QString& tableType, QStringList& fields,
                      QList<QStringList>& rows) override;

    sqlite3* Handle() const { return FDb; }

private:
    // Rows of a query with text parameters, every column as text.
    QList<QStringList> Select(const QString& sql, const QStringList& params = QStringList());
    QStringList TableNames(const QString& table);

    sqlite3* FDb = nullptr;
};
