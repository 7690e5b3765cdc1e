/*
 * Converts between a trigger and the time part of a crontab line, checks triggers and describes
 * them. CronTime builds the five fields from Kind, StartTime and the bit fields. FromCronTime
 * parses text through TCronTime and accepts only masks that fit one of the four kinds, so CronTime
 * of the result gives the same schedule again. NextRun and operator== both go through CronTime, so
 * fields a kind does not write (Weekdays of a Daily trigger) play no part in them.
 */
#include "tasks/UTaskTrigger.h"

#include <QStringList>

#include "tasks/UCronTime.h"

namespace {

// Indexed by bit of Weekdays and Months, so index 0 is Sunday (cron's day 0) and January.
const char* const ShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const ShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The longest each month gets (February in a leap year).
const int MonthLength[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The values of the bits of a mask, from bit `first` on, joined by ",".
QString ValueList(quint64 mask, int first, int last, int valueOfFirst) {
    // Bits outside first..last are ignored. Example: mask 0b1010, first 0, last 11, valueOfFirst 1
    // gives bits 1 and 3, written "2,4".
    QStringList values;
    for (int bit = first; bit <= last; ++bit)
        if (mask & (quint64(1) << bit)) values << QString::number(bit - first + valueOfFirst);
    return values.join(u',');
}

int BitCount(quint64 mask) {
    return qPopulationCount(mask);
}

// -1 for an empty mask, which StepOf checks and the other callers rule out by their bit counts.
int LowestBit(quint64 mask) {
    for (int bit = 0; bit < 64; ++bit)
        if (mask & (quint64(1) << bit)) return bit;
    return -1;
}

// The values offset, offset + step, ... up to `count` values (a field's "*/step" shifted
// by offset).
quint64 Progression(int offset, int step, int count) {
    // Example: offset 5, step 15, count 60 sets bits 5, 20, 35 and 50.
    quint64 mask = 0;
    for (int v = offset; v < count; v += step) mask |= quint64(1) << v;
    return mask;
}

// The field for the values offset, offset + step, ... below count: "*/step" when it
// starts at 0, else the list.
QString StepField(int offset, int step, int count) {
    if (offset == 0) return step == 1 ? QStringLiteral("*") : QStringLiteral("*/%1").arg(step);
    return ValueList(Progression(offset, step, count), 0, count - 1, 0);
}

// The repetition whose values of a field (0 to count - 1) are `mask`: its step when the
// mask is offset, offset + step, ... with a step that divides count and is a choice.
int StepOf(quint64 mask, int count) {
    // offset < step makes the lowest value the first of its progression, the form StepField
    // writes. Example: {5,20,35,50} of 60 gives 15; {0,25,50} gives 0, since 25 does not divide
    // 60.
    const int offset = LowestBit(mask);
    if (offset < 0) return 0;
    for (int step = 1; step <= count; ++step)
        if (count % step == 0 && offset < step && mask == Progression(offset, step, count))
            return step;
    return 0;
}

// The hour, day and month masks keep bit n for value n, as TCronTime hands them (days and months
// start at bit 1).
const quint64 AllMinutes = (quint64(1) << 60) - 1;
const quint32 AllHours = (1u << 24) - 1;
const quint32 AllDays = ((1u << 31) - 1) << 1;    // bits 1 to 31
const quint32 AllMonths = ((1u << 12) - 1) << 1;  // bits 1 to 12

}  // namespace

// Minutes that divide an hour, then 120 to 720: the whole hours that divide a day.
const QList<int>& TTaskTrigger::RepeatChoices() {
    static const QList<int> choices = {1,  2,  3,  4,   5,   6,   10,  12,  15,
                                       20, 30, 60, 120, 180, 240, 360, 480, 720};
    return choices;
}

QString TTaskTrigger::Check() const {
    if (!StartTime.isValid()) return QStringLiteral("Please enter a valid start time.");
    switch (Kind) {
        case Daily:
            // 0 means once a day; other values outside the list would make CronTime's step fields
            // drift away from the start time.
            if (RepeatMinutes != 0 && !RepeatChoices().contains(RepeatMinutes))
                return QStringLiteral(
                    "A task can repeat every 1, 2, 3, 4, 5, 6, 10, 12, 15, 20 or 30 minutes, or "
                    "every 1, 2, 3, 4, 6, 8 or 12 hours.");
            return QString();
        case Weekly:
            if (!(Weekdays & 0x7F))
                return QStringLiteral("Please select at least one day of the week.");
            return QString();
        case Monthly: {
            if (!(Days & 0x7FFFFFFF))
                return QStringLiteral("Please select at least one day of the month.");
            if (!(Months & 0xFFF)) return QStringLiteral("Please select at least one month.");
            // A day that none of the months has (31 in April and June) would never run.
            for (int m = 0; m < 12; ++m)
                if (Months & (1 << m))
                    for (int d = 1; d <= MonthLength[m]; ++d)
                        if (Days & (1u << (d - 1))) return QString();
            return QStringLiteral("None of the selected months has the selected days.");
        }
        case AtStartup:
            return QString();
    }
    return QString();
}

QString TTaskTrigger::CronTime() const {
    const QString minute = QString::number(StartTime.minute());
    const QString hour = QString::number(StartTime.hour());
    switch (Kind) {
        case Daily:
            // The start hour is dropped: the task runs all day. Example: 15 minutes from 08:20
            // gives "5,20,35,50 * * * *".
            if (RepeatMinutes > 0 && RepeatMinutes < 60)
                return StepField(StartTime.minute() % RepeatMinutes, RepeatMinutes, 60) +
                       QStringLiteral(" * * * *");
            if (RepeatMinutes >= 60) {
                // Example: 120 minutes from 07:30 gives hours=2, offset 1 and "30 1,3,5,...,23 * *
                // *".
                const int hours = RepeatMinutes / 60;
                return minute + u' ' + StepField(StartTime.hour() % hours, hours, 24) +
                       QStringLiteral(" * * *");
            }
            return minute + u' ' + hour + QStringLiteral(" * * *");
        case Weekly:
            return minute + u' ' + hour + QStringLiteral(" * * ") +
                   ValueList(quint64(Weekdays), 0, 6, 0);
        case Monthly: {
            // All twelve months are written "*"; otherwise January is 1, as cron counts.
            const QString months = (Months & 0xFFF) == 0xFFF ? QStringLiteral("*")
                                                             : ValueList(quint64(Months), 0, 11, 1);
            return minute + u' ' + hour + u' ' + ValueList(quint64(Days), 0, 30, 1) + u' ' +
                   months + QStringLiteral(" *");
        }
        case AtStartup:
            return QStringLiteral("@reboot");
    }
    return QString();
}

// `trigger` is left as it was whenever the answer is false.
bool TTaskTrigger::FromCronTime(const QString& cronTime, TTaskTrigger& trigger) {
    TCronTime time;
    if (!time.Parse(cronTime)) return false;
    TTaskTrigger result;
    if (time.AtReboot()) {
        result.Kind = AtStartup;
        trigger = result;
        return true;
    }
    // Two restricted day fields are alternatives to cron ("the 1st or any Monday"), which
    // no trigger says; otherwise a day must suit both.
    if (time.DaysRestricted() && time.WeekdaysRestricted()) return false;
    const bool oneMinute = BitCount(time.Minutes()) == 1;
    const bool oneHour = BitCount(time.Hours()) == 1;
    const bool allDays = time.DaysOfMonth() == AllDays;
    const bool allWeekdays = time.Weekdays() == 0x7F;
    const bool allMonths = time.Months() == AllMonths;
    if (allDays && allWeekdays && allMonths) {
        result.Kind = Daily;
        if (oneMinute && oneHour) {
            // One minute and one hour on every day: once a day.
            result.StartTime = QTime(LowestBit(time.Hours()), LowestBit(time.Minutes()));
        } else if (time.Hours() == AllHours && !oneMinute) {
            // Every N minutes all day long.
            const int step = StepOf(time.Minutes(), 60);
            if (step == 0) return false;
            result.RepeatMinutes = step;
            // Hour 0 is the start written back; CronTime gives the same field again because the
            // minute modulo the step is the offset.
            result.StartTime = QTime(0, LowestBit(time.Minutes()));
        } else if (oneMinute) {
            // Every N hours (N = 1: every hour).
            const int step = StepOf(time.Hours(), 24);
            if (step == 0) return false;
            result.RepeatMinutes = step * 60;
            result.StartTime = QTime(LowestBit(time.Hours()), LowestBit(time.Minutes()));
        } else {
            return false;
        }
        // Keeps RepeatMinutes within the choices that Check and CronTime expect.
        if (result.RepeatMinutes && !RepeatChoices().contains(result.RepeatMinutes)) return false;
        trigger = result;
        return true;
    }
    // Weekly and monthly triggers run once on each chosen day, at one time.
    if (!oneMinute || !oneHour) return false;
    result.StartTime = QTime(LowestBit(time.Hours()), LowestBit(time.Minutes()));
    if (allDays && allMonths) {
        result.Kind = Weekly;
        // TCronTime's weekday bits match Weekdays bit for bit, Sunday first.
        result.Weekdays = int(time.Weekdays());
    } else if (allWeekdays) {
        result.Kind = Monthly;
        // Shifted down by one: day d moves from bit d to bit d - 1 and month m to bit m - 1.
        result.Days = time.DaysOfMonth() >> 1;
        result.Months = int(time.Months() >> 1);
    } else {
        // Chosen weekdays of chosen months.
        return false;
    }
    trigger = result;
    return true;
}

QString TTaskTrigger::Description() const {
    const QString at = QStringLiteral("At ") + StartTime.toString(QStringLiteral("HH:mm"));
    switch (Kind) {
        case Daily: {
            QString text = at + QStringLiteral(" every day");
            if (RepeatMinutes > 0) {
                // Whole hours read as hours. Example: 120 gives " every 2 hours" and 15 gives "
                // every 15 minutes"; n = 1 keeps the singular.
                const bool hours = RepeatMinutes % 60 == 0;
                const int n = hours ? RepeatMinutes / 60 : RepeatMinutes;
                text += QStringLiteral(" every ") + QString::number(n) +
                        (hours ? QStringLiteral(" hour") : QStringLiteral(" minute"));
                if (n > 1) text += u's';
            }
            return text;
        }
        case Weekly: {
            QStringList days;
            for (int d = 0; d < 7; ++d)
                if (Weekdays & (1 << d)) days << QLatin1String(ShortDayNames[d]);
            return at + QStringLiteral(" every ") + days.join(QStringLiteral(", ")) +
                   QStringLiteral(" of every week");
        }
        case Monthly: {
            QStringList months;
            for (int m = 0; m < 12; ++m)
                if (Months & (1 << m)) months << QLatin1String(ShortMonthNames[m]);
            return at + QStringLiteral(" on day ") +
                   ValueList(quint64(Days), 0, 30, 1).replace(u',', QStringLiteral(", ")) +
                   QStringLiteral(" of ") +
                   ((Months & 0xFFF) == 0xFFF ? QStringLiteral("every month")
                                              : months.join(QStringLiteral(", ")));
        }
        case AtStartup:
            return QStringLiteral("At system start");
    }
    return QString();
}

QDateTime TTaskTrigger::NextRun(const QDateTime& now) const {
    TCronTime time;
    // An invalid QDateTime when TCronTime cannot parse what CronTime wrote.
    if (!time.Parse(CronTime())) return QDateTime();
    return time.NextRun(now);
}

bool TTaskTrigger::operator==(const TTaskTrigger& other) const {
    // Two triggers are equal when cron would read the same line for both, whatever their unused
    // fields hold.
    return CronTime() == other.CronTime();
}
