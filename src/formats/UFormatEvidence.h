#pragma once

#include <QString>
#include <QStringList>

#include "base/UDataWriter.h"

class TDateFormatParser;

// Why a column got the notation it got, from its sample values: how many of them the chosen
// format reads, which other formats some of them were taken for, and a warning where the
// samples cannot decide (day and month both at 12 or less in every value; "1,234" read as a
// thousand or as a decimal). Shown beside the format in the column map and in reports.
struct TFormatEvidence {
    QString Format;      // the notation chosen for the column
    int Sampled = 0;     // sample values that are neither empty nor a null text
    int Matched = 0;     // of those, values the chosen format reads
    QStringList Others;  // other notations some sample values were taken for
    QString Warning;     // empty when the samples decide

    bool IsEmpty() const { return Sampled == 0; }
    // "3 of 3 sample values match DD/MM/YYYY; also seen: YYYY-MM-DD. Warning: ..."
    QString Text() const;

    // The evidence for a date column whose chosen catalogue format is `format`.
    static TFormatEvidence OfDates(TDateFormatParser& parser, const TSampleRows& rows, int column,
                                   const QString& format);
    // The evidence for a number column: the decimal separator is ambiguous when every
    // sample value is digits with one "," or one "." followed by exactly three digits.
    static TFormatEvidence OfNumbers(const TSampleRows& rows, int column);
};
