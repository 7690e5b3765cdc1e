#include "text/UBadFileCreator.h"

#include <QFile>

#include "base/UDataReader.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "base/UStrUtils.h"
#include "text/URunFiles.h"
#include "text/UTxtWriter.h"

TBadFileCreator::TBadFileCreator() {
    NewWriter();
}

TBadFileCreator::~TBadFileCreator() = default;

void TBadFileCreator::NewWriter() {
    Writer = std::make_unique<TTxtWriter>();
    Writer->SetEncoding(QStringLiteral("UTF-8 + BOM"));
    Writer->SetDelimiter(QStringLiteral(","));
    Writer->SetQuoteChar(u'"');
    Writer->SetWriteHeader(WriteHeader);
    Writer->SetFieldNames(FieldNames);
    Writer->SetSourceFieldNames(FieldNames);
    if (!FileName.isEmpty()) Writer->FileName = FileName;
}

void TBadFileCreator::Init(TDataReader* reader) {
    Reader = reader;
    FileName = reader->GetBadFileName();
    WriteHeader = reader->GetHasHeader();
    FieldNames.clear();
    const int count = reader->GetFieldCount();
    for (int i = 0; i < count; ++i) FieldNames << reader->GetFieldName(i);
    ColumnCount = int(FieldNames.size());
    NewWriter();
}

void TBadFileCreator::StartCreate() {
    HasRows = false;
    LostRowCount = 0;
    LostRowsError.clear();
    FOpenError.clear();
}

void TBadFileCreator::RowsLost(qint64 rows, const QString& error) {
    if (LostRowCount == 0) LostRowsError = error;
    LostRowCount += rows;
}

void TBadFileCreator::OpenBadFile() {
    // 1. A new bad file for this run.
    HasRows = false;
    try {
        // 2. Beside the source when that folder can be written, else in the documents folder.
        FileName = TRunFiles::WritablePlaceFor(FileName);
        // 3. An existing bad file becomes ".bak"; BOM and header start the new one.
        Writer->SetFileName(FileName);
        Writer->BeforeWork();
        // 4. Open.
        Opened = true;
    } catch (const std::exception& e) {
        FOpenError = ExceptionMessage(e);
        GlobalLog()->Debug(QStringLiteral("Create bad file error: ") + FOpenError);
    }
}

void TBadFileCreator::WriteCurrentRow() {
    try {
        if (!Opened) OpenBadFile();
        if (!Opened) {
            RowsLost(1, FOpenError);
            return;
        }
        // After AppendText the new writer goes on appending to the same file.
        if (!Writer->IsFileOpen()) Writer->OpenFileForAppend();
        Writer->NewRecord();
        for (int i = 0; i < ColumnCount; ++i) {
            // A value the reader cannot give (the record has fewer fields than the columns it
            // is read into) is empty here: the row is kept with what it has.
            QString value;
            try {
                value = Reader->GetValue(i);
            } catch (const std::exception&) {
            }
            Writer->SetValue(i, value);
        }
        Writer->Write();
        // The row goes to disk now: a row that cannot be kept is known as it is handed.
        Writer->Flush();
        HasRows = true;
    } catch (const std::exception& e) {
        GlobalLog()->Debug(QStringLiteral("Write bad file error: ") + ExceptionMessage(e));
        RowsLost(1, ExceptionMessage(e));
    }
}

void TBadFileCreator::AppendText(const QString& text, qint64 rows) {
    if (rows < 0) {
        rows = text.count(u'\n') + 1;
        if (text.endsWith(u'\n')) --rows;
    }
    // The file of this run is started first, so that the text never lands in the file of
    // an earlier run; the text follows in the file's own encoding (UTF-8, as its
    // byte-order mark says).
    if (!Opened) OpenBadFile();
    if (!Opened) {
        RowsLost(rows, FOpenError);
        return;
    }
    try {
        Writer->CloseFile();
    } catch (const std::exception& e) {
        GlobalLog()->Debug(QStringLiteral("Close bad file error: ") + ExceptionMessage(e));
    }
    NewWriter();
    try {
        Writer->OpenFileForAppend();
        QString line = text;
        if (!line.endsWith(u'\n')) line += CRLF;
        Writer->WriteText(line);
        Writer->CloseFile();
        HasRows = true;
    } catch (const std::exception& e) {
        GlobalLog()->Debug(QStringLiteral("Write bad file error: ") + ExceptionMessage(e));
        RowsLost(rows, ExceptionMessage(e));
    }
    NewWriter();
}

void TBadFileCreator::Finish() {
    if (Opened) {
        try {
            Writer->AfterWork();
        } catch (const std::exception& e) {
            GlobalLog()->Debug(QStringLiteral("Close bad file error: ") + ExceptionMessage(e));
        }
        Opened = false;
    }
    // A run whose rejected rows could not be written leaves whatever file is there: it may
    // be an earlier run's, with rows of its own.
    if (!HasRows && LostRowCount == 0 && !FileName.isEmpty()) QFile::remove(FileName);
}
