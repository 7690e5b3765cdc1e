#pragma once

#include <QDateTime>
#include <QString>

// The time part of a crontab line, as cron reads it: five fields (minute, hour, day of
// month, month, day of week), each "*", a number, a range "a-b", a step "*/n" or "a-b/n",
// or a list of these, months and weekdays also by their English abbreviations; or one of
// the words "@reboot", "@yearly", "@annually", "@monthly", "@weekly", "@daily",
// "@midnight", "@hourly".
class TCronTime {
public:
    // Reads the text; false (and the object unchanged) when cron would refuse it.
    bool Parse(const QString& text);
    static bool IsValid(const QString& text);

    bool AtReboot() const { return FReboot; }
    // The values each field allows (bit n for value n; weekdays 0 = Sunday to 6).
    quint64 Minutes() const { return FMinutes; }
    quint32 Hours() const { return FHours; }
    quint32 DaysOfMonth() const { return FDays; }
    quint32 Months() const { return FMonths; }
    quint32 Weekdays() const { return FWeekdays; }
    // Whether the day-of-month or day-of-week field restricts the days (it does not begin
    // with "*"). When both do, cron runs on a day that either of them allows.
    bool DaysRestricted() const { return FDaysRestricted; }
    bool WeekdaysRestricted() const { return FWeekdaysRestricted; }

    // The first minute after `after` (seconds cut off) at which cron starts the entry,
    // in the time zone of `after`; invalid when there is none (at reboot, or a day that
    // never comes, such as 30 February).
    QDateTime NextRun(const QDateTime& after) const;
    // Whether cron starts the entry on that day.
    bool RunsOn(const QDate& date) const;

private:
    bool FReboot = false;
    quint64 FMinutes = 0;
    quint32 FHours = 0;
    quint32 FDays = 0;
    quint32 FMonths = 0;
    quint32 FWeekdays = 0;
    bool FDaysRestricted = false;
    bool FWeekdaysRestricted = false;
};
