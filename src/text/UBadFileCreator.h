#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "UObject.h"

class TDataReader;
class TTxtWriter;

// The rejected-rows file of one item: a CSV file beside the source (or, when that folder
// cannot be written, in the documents folder), UTF-8 with byte-order mark, every value
// quoted. The previous run's file is kept as ".bak"; a run without rejected rows leaves
// no bad file. Errors are logged and swallowed: the import never fails because of it.
class TBadFileCreator : public TObject {
public:
    TBadFileCreator();
    ~TBadFileCreator() override;

    QString FileName;
    bool HasRows = false;  // the bad file received rows in this run

    // Takes the bad file name, header flag and field names from the reader (not owned).
    void Init(TDataReader* reader);
    void StartCreate();
    // Appends the reader's current row; opens the file at the first row.
    void WriteCurrentRow();
    // Appends text (the rows of a failed group) as one more line.
    void AppendText(const QString& text);
    // Closes the file; deletes it when no row was rejected in this run.
    void Finish();

    bool IsOpened() const { return Opened; }

private:
    void NewWriter();
    void OpenBadFile();

    bool Opened = false;
    TDataReader* Reader = nullptr;
    std::unique_ptr<TTxtWriter> Writer;
    int ColumnCount = 0;
    bool WriteHeader = false;
    QStringList FieldNames;
};
