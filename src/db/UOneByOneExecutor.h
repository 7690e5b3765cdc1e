#pragma once

#include <QLocale>
#include <QString>
#include <memory>
#include <vector>

#include "base/UFieldType.h"
#include "db/UDBWriteExecutor.h"
#include "db/UPendingRows.h"

class TDBHelper;
class TUniDirectRow;
class TUniParam;

// One prepared, parameterised statement executed per row, committed every 1000 rows.
// Values are bound into the parameters' own buffers, which the query binds once; where the
// statement takes them straight (a native connection's), they are bound into it directly.
//
// The source values of the rows written since the last commit are kept: when the
// transaction does not commit (the connection ends, the commit fails, the database rolls it
// back) those rows are not in the table, and they become lost rows for the bad file.
class TOneByOneExecutor : public TDBWriteExecutor {
public:
    TOneByOneExecutor();
    ~TOneByOneExecutor() override;

    // Also creates the DB helper of the connection's kind.
    void SetQuery(TUniQuery* query) override;
    void Prepare() override;
    // Commits the rows written so far (the end of an item of a shared destination).
    void Flush() override;
    void Finish() override;
    void Write(qint64 row) override;
    void SetValue(qint64 row, int index, QStringView text) override;
    void NewRecord() override;

    bool UseUnicode() const { return FUseUnicode; }
    const QString& ProviderName() const { return FProviderName; }
    const QString& DateLog() const { return FDateLog; }

private:
    // The value of column index as its type takes it (SetValue without the error context).
    void SetColumnValue(qint64 row, int index, TFieldType type, QStringView text);
    void SetNumber(int index, TFieldType type, QStringView text);
    // The value of a column: into its parameter, or bound straight into the statement.
    void PutText(int index, QStringView text, TFieldType type);
    void PutInteger(int index, qint64 value, TFieldType type);
    void PutFloat(int index, double value);
    // Commits, then starts the next transaction; a commit that fails loses the rows of the
    // transaction (raised again).
    void CommitRows();
    // The rows of the transaction are gone: they become lost rows, the transaction is rolled
    // back (to be sure) and, with startNext, the next one started when the connection allows.
    void TransactionLost(const QString& reason, bool startNext);

    QString FProviderName;
    bool FUseUnicode = false;
    bool FUseCommitInterval = true;
    bool FRefuseNul = false;  // the kind's text columns cannot hold a NUL character
    int FCommitInterval = 1000;
    std::unique_ptr<TDBHelper> FHelper;
    std::vector<TUniParam*> FParams;
    std::vector<TFieldType> FFieldTypes;
    // The statement's values bound straight (null: through the parameters), the marker of
    // each column, and whether the column being set got a value (else it is bound null).
    TUniDirectRow* FDirect = nullptr;
    std::vector<int> FMarkers;
    bool FValuePut = false;
    QString FDateLog;
    QLocale FLocale;  // the user's, read once per run
    bool FPlainPoint = true;
    QString FDateHolder;  // a prepared date
    TPendingRows FPending;
    bool FNeedTransaction = false;  // the last transaction ended and none could be started
    bool FReplacePending = false;   // the open transaction holds the emptying of a Replace
    // Starts the next transaction; when it cannot, FNeedTransaction stays for the next row.
    void StartNextTransaction();
};
