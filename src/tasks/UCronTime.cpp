/*
 * Reads the time part of a crontab line into one bit mask per field and answers on which days and
 * minutes it fires. Parse splits the text into five fields. ParseField turns each comma-separated
 * element into bits, reading its numbers and names through FieldValue, and the masks are stored
 * only when all five fields are good. RunsOn tests a date against the masks, and NextRun walks
 * forward day by day through RunsOn, then through hours and minutes.
 */
#include "tasks/UCronTime.h"

#include <QStringList>

namespace {

// Month names map to 1 to 12 (firstNamed 1), and day names to 0 to 6, with "sun" as 0.
const char* const MonthNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                  "jul", "aug", "sep", "oct", "nov", "dec"};
const char* const DayNames[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// A number of the field, or one of its names (first name = `firstNamed`); -1 when it is
// neither.
int FieldValue(const QString& text, const char* const* names, int nameCount, int firstNamed) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // A signed number such as "+5" is refused; names match without regard to case.
    if (ok && !text.startsWith(u'+') && !text.startsWith(u'-')) return value;
    for (int i = 0; i < nameCount; ++i)
        if (text.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) return firstNamed + i;
    // -1 is below every field's lower bound, so the caller's range check refuses it.
    return -1;
}

// One field: a list of "*", "*/n", "a", "a-b", "a-b/n"; the allowed values as bits.
bool ParseField(const QString& field, int lo, int hi, const char* const* names, int nameCount,
                int firstNamed, quint64& mask) {
    quint64 result = 0;
    for (const QString& element : field.split(u',')) {
        QString range = element;
        int step = 1;
        if (const qsizetype slash = element.indexOf(u'/'); slash >= 0) {
            bool ok = false;
            step = element.mid(slash + 1).toInt(&ok);
            if (!ok || step < 1) return false;
            range = element.left(slash);
        }
        int from = 0, to = 0;
        if (range == QLatin1String("*")) {
            from = lo;
            to = hi;
        } else {
            const qsizetype dash = range.indexOf(u'-');
            if (dash < 0) {
                // A single value takes no step.
                if (step != 1 || element.contains(u'/')) return false;
                from = to = FieldValue(range, names, nameCount, firstNamed);
            } else {
                from = FieldValue(range.left(dash), names, nameCount, firstNamed);
                to = FieldValue(range.mid(dash + 1), names, nameCount, firstNamed);
            }
            // Example: minutes "10-30/10" pass this check and set bits 10, 20 and 30; "30-10" is
            // refused.
            if (from < lo || to > hi || from > to) return false;
        }
        for (int v = from; v <= to; v += step) result |= quint64(1) << v;
    }
    // The mask is written only when every element of the list parsed.
    mask = result;
    return true;
}

}  // namespace

bool TCronTime::Parse(const QString& text) {
    QString fields = text.simplified();
    // Results go into a fresh object and are copied over only on success, so a refused text leaves
    // this object unchanged.
    TCronTime parsed;
    if (fields.startsWith(u'@')) {
        // The whole simplified text is compared, so "@daily" followed by anything is refused.
        const QString word = fields.toLower();
        if (word == QLatin1String("@reboot")) {
            parsed.FReboot = true;
            *this = parsed;
            return true;
        }
        if (word == QLatin1String("@yearly") || word == QLatin1String("@annually"))
            fields = QStringLiteral("0 0 1 1 *");
        else if (word == QLatin1String("@monthly"))
            fields = QStringLiteral("0 0 1 * *");
        else if (word == QLatin1String("@weekly"))
            fields = QStringLiteral("0 0 * * 0");
        else if (word == QLatin1String("@daily") || word == QLatin1String("@midnight"))
            fields = QStringLiteral("0 0 * * *");
        else if (word == QLatin1String("@hourly"))
            fields = QStringLiteral("0 * * * *");
        else
            return false;
    }
    const QStringList parts = fields.split(u' ');
    // Fields are split at single spaces, which simplified leaves between them; exactly five are
    // accepted.
    if (parts.size() != 5) return false;
    quint64 minutes = 0, hours = 0, days = 0, months = 0, weekdays = 0;
    if (!ParseField(parts[0], 0, 59, nullptr, 0, 0, minutes) ||
        !ParseField(parts[1], 0, 23, nullptr, 0, 0, hours) ||
        !ParseField(parts[2], 1, 31, nullptr, 0, 0, days) ||
        !ParseField(parts[3], 1, 12, MonthNames, 12, 1, months) ||
        !ParseField(parts[4], 0, 7, DayNames, 7, 0, weekdays))
        return false;
    // 7 is Sunday too.
    if (weekdays & (quint64(1) << 7)) weekdays = (weekdays & 0x7F) | 1;
    parsed.FMinutes = minutes;
    parsed.FHours = quint32(hours);
    parsed.FDays = quint32(days);
    parsed.FMonths = quint32(months);
    parsed.FWeekdays = quint32(weekdays);
    parsed.FDaysRestricted = !parts[2].startsWith(u'*');
    parsed.FWeekdaysRestricted = !parts[4].startsWith(u'*');
    *this = parsed;
    return true;
}

bool TCronTime::IsValid(const QString& text) {
    TCronTime time;
    return time.Parse(text);
}

bool TCronTime::RunsOn(const QDate& date) const {
    if (FReboot || !(FMonths & (1u << date.month()))) return false;
    const bool day = FDays & (1u << date.day());
    // QDate gives Monday 1 to Sunday 7; % 7 turns Sunday into 0, matching the folded weekday mask.
    const bool weekday = FWeekdays & (1u << (date.dayOfWeek() % 7));
    // Cron's rule: two restricted day fields are alternatives.
    if (FDaysRestricted && FWeekdaysRestricted) return day || weekday;
    return day && weekday;
}

QDateTime TCronTime::NextRun(const QDateTime& after) const {
    if (FReboot || !after.isValid()) return QDateTime();
    // 1. The first whole minute after `after`.
    QDateTime start = after;
    // Example: 10:15:30 gives a start of 10:16:00; exactly 10:15:00 also gives 10:16, never the
    // same minute.
    start.setTime(QTime(after.time().hour(), after.time().minute()));
    start = start.addSecs(60);
    // 2. Day by day: a weekday on 29 February comes back within 28 years.
    QDate date = start.date();
    // If no day in about 28 years matches, as with "0 0 30 2 *", the result is invalid.
    for (int i = 0; i <= 366 * 28; ++i, date = date.addDays(1)) {
        if (!RunsOn(date)) continue;
        // 3. The first allowed hour and minute of the day, on the first day not before
        // the start.
        const int firstHour = i == 0 ? start.time().hour() : 0;
        // Only the first day begins at the start's hour and minute; later days begin at midnight.
        for (int h = firstHour; h < 24; ++h) {
            if (!(FHours & (1u << h))) continue;
            const int firstMinute = i == 0 && h == firstHour ? start.time().minute() : 0;
            for (int m = firstMinute; m < 60; ++m) {
                if (!(FMinutes & (quint64(1) << m))) continue;
                QDateTime run = start;
                run.setDate(date);
                run.setTime(QTime(h, m));
                return run;
            }
        }
    }
    return QDateTime();
}
