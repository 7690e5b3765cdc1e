#pragma once

#include <QString>
#include <QStringView>

#include "base/UNameValueList.h"
#include "base/UObject.h"
#include "formats/UFormatRegex.h"

class TDateFormatTable;

// Recognises the notation of one date or time value by trying the rows of the date format
// table in order; the first pattern that matches names the format.
class TDateFormatDetector : public TObject {
public:
    TDateFormatDetector();
    ~TDateFormatDetector() override;

    // The answer when no row matches.
    static const QString& CannotDetect();

    // pattern=format name, one line per table row, in detection order.
    const TNameValueList& Formats() const { return FFormats; }

    // The format name of the value, or "Cannot Detect". The value is trimmed, upper-cased
    // and freed of one level of double, then single quotes before the patterns are tried.
    QString DetectValueFormat(const QString& value) const;
    // The table row of the value's format, or -1.
    int DetectRow(QStringView value) const;
    // The row of an already prepared value, every pattern tried in turn: what DetectRow
    // must agree with.
    int DetectRowByEveryPattern(QStringView prepared) const;

private:
    const TDateFormatTable& FTable;
    TNameValueList FFormats{Qt::CaseSensitive};
    mutable TRegexMatch FMatch;
    mutable QString FUpper;         // reused per value
    mutable QString FDoubleQuoted;  // reused per value
    mutable QString FSingleQuoted;
};
