#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "base/UObject.h"

class TDataReader;
class TTxtWriter;

// The rejected-rows file of one item: a CSV file beside the source (or, when that folder
// cannot be written, in the documents folder), UTF-8 with byte-order mark, every value
// quoted. The previous run's file is kept as ".bak"; a run without rejected rows leaves
// no bad file. Each row is on disk when the call that hands it returns; a row that cannot
// be written (the file cannot be made, the disk is full) is counted with the first error,
// so that the converter can fail the item rather than lose the row unnoticed.
class TBadFileCreator : public TObject {
public:
    TBadFileCreator();
    ~TBadFileCreator() override;

    QString FileName;
    bool HasRows = false;     // the bad file received rows in this run
    qint64 LostRowCount = 0;  // rejected rows of this run that it could not keep
    QString LostRowsError;    // why (the first error)

    // Takes the bad file name, header flag and field names from the reader (not owned).
    void Init(TDataReader* reader);
    void StartCreate();
    // Appends the reader's current row; opens the file at the first row.
    void WriteCurrentRow();
    // Appends text (the rows of a failed group, `rows` of them; -1: one per line) as one
    // more line.
    void AppendText(const QString& text, qint64 rows = -1);
    // Closes the file; deletes it when no row was rejected in this run.
    void Finish();

    bool IsOpened() const { return Opened; }

private:
    void NewWriter();
    void OpenBadFile();
    void RowsLost(qint64 rows, const QString& error);
    QString FOpenError;  // why the file of this run could not be made

    bool Opened = false;
    TDataReader* Reader = nullptr;
    std::unique_ptr<TTxtWriter> Writer;
    int ColumnCount = 0;
    bool WriteHeader = false;
    QStringList FieldNames;
};
