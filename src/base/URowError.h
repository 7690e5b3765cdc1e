#pragma once

#include <QString>

// Where a row was refused: reading the record, converting a value for its column, or
// writing the row to the destination.
enum class TRowErrorStage { None, Read, Convert, Write };

// A rejected row as data (the texts of the log and the bad file stay as they are).
// Where a row is in its source: its record number and the line where it begins.
struct TRowPosition {
    qint64 RecordNo = 0;
    qint64 LineNo = 0;
};

struct TRowError {
    qint64 RecordNo = 0;   // the record's number in the source, from 1
    qint64 LineNo = 0;     // the file line where the record begins (0: not a text file)
    int ColumnIndex = -1;  // the source column, -1 for the row as a whole
    QString FieldName;     // the source column's name, when a column is known
    QString Value;         // the value as read, when a column is known
    TRowErrorStage Stage = TRowErrorStage::None;
    QString SqlState;  // when the database refused the row
    int NativeCode = 0;
    QString Message;  // the error's own message

    // "read", "convert", "write"; empty for None.
    static QString StageName(TRowErrorStage stage);
    // The refusal as a user reads it: where (line or record, column), the value and why,
    // e.g. `Line 22, column 3 "qty", value "x1": 'x1' is not a valid integer value`.
    QString Describe() const;
    // An error's message without the lines that only name the place in the program that
    // raised it.
    static QString Reason(const QString& message);
};
