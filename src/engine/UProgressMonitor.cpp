/*
 * Formats millisecond durations as clock text and picks the row step between progress updates;
 * negative durations count as zero.
 */
#include "engine/UProgressMonitor.h"

#include <cmath>

namespace {
QString TwoDigits(qint64 n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
}  // namespace

QString DurationTextLong(double milliseconds) {
    // The fraction of a millisecond is dropped: 3723456.7 ms gives 01:02:03.456, and hours past 99
    // show more digits.
    const qint64 ms = milliseconds < 0 ? 0 : qint64(milliseconds);
    const qint64 hours = ms / 3600000;
    const qint64 minutes = ms % 3600000 / 60000;
    const qint64 seconds = ms % 60000 / 1000;
    return TwoDigits(hours) + u':' + TwoDigits(minutes) + u':' + TwoDigits(seconds) + u'.' +
           QStringLiteral("%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString DurationTextShort(double milliseconds) {
    // Rounded to whole seconds before splitting, so 59.6 s reads 00:01:00.
    const qint64 total = milliseconds < 0 ? 0 : qint64(std::llround(milliseconds / 1000.0));
    return TwoDigits(total / 3600) + u':' + TwoDigits(total % 3600 / 60) + u':' +
           TwoDigits(total % 60);
}

qint64 ProgressStepFor(qint64 totalRows, qint64 limit) {
    qint64 step;
    // From 10000 rows up the hundredth is rounded up: 12345 rows give (12345 + 99) / 100 = 124.
    if (totalRows < 100)
        step = 1;
    else if (totalRows < 1000)
        step = 10;
    else if (totalRows <= 9999)
        step = 100;
    else
        step = (totalRows + 99) / 100;
    // Only a positive limit caps the step.
    if (limit > 0 && step > limit) step = limit;
    return step;
}
