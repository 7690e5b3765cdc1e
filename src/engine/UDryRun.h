#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

#include "base/URowError.h"

class TConvertItem;
class TConvertSession;
class TOutputer;

// What the check found for one destination column.
struct TDryRunColumn {
    QString Name;        // the destination column
    QString TypeText;    // as the catalogue gives it
    qint64 Checked = 0;  // values checked
    qint64 Failed = 0;   // values the column would refuse
    qint64 Rounded = 0;  // numbers with more decimals than the column keeps
    QStringList Examples;  // the first values refused: "line 5: "..." is 61 characters long"
    QString Evidence;      // why a detected date or number notation was chosen
    bool EvidenceWarning = false;

    bool Passes() const { return Failed == 0; }
};

// What the check found for one item of the session.
struct TDryRunItem {
    QString Source;
    QString Dest;
    qint64 Rows = 0;          // records read
    qint64 RejectedRows = 0;  // records that would be rejected
    QStringList Problems;     // of the item as a whole: it cannot be checked, a column left out
    std::vector<TDryRunColumn> Columns;
    std::vector<TRowError> Rejected;  // the first rejected rows, as the reject log has them
    QString SourceFile;

    bool Passes() const { return RejectedRows == 0 && Problems.isEmpty(); }
};

// A run that writes nothing: it reads the whole source of every item, converts every value
// for its column as the import would, and checks it against the destination table's
// catalogue: text lengths against the column's length, numbers against precision, scale and
// integer ranges, dates that do not exist, nulls in columns that take none, and keys given
// twice in the file or, when rows are appended, already in the table. No table, bad file,
// reject log or source file is touched.
class TDryRun {
public:
    explicit TDryRun(TConvertSession* session);

    // The report goes here line by line (not owned; may be null).
    TOutputer* Outputer = nullptr;
    // Called every few thousand records with the records read of the current item.
    std::function<void(qint64)> OnProgress;
    // Seen at the next record; set from any thread.
    std::atomic<bool> StopRequested{false};
    // Rejected rows kept per item for the report.
    int KeptRejectedRows = 1000;

    // Checks every item; true when every row of every item would be imported.
    bool Execute();

    const std::vector<TDryRunItem>& Items() const { return FItems; }
    // The report of one item, as it goes to the outputer.
    static QStringList ReportOf(const TDryRunItem& item);

private:
    void CheckItem(TConvertItem* item, TDryRunItem& result);
    void Output(const QStringList& lines);

    TConvertSession* FSession;
    std::vector<TDryRunItem> FItems;
};
