#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

// When a scheduled task runs, in the forms that cron expresses exactly: every day (at a
// time, or repeated every N minutes or hours that divide the hour or the day), every week
// on chosen weekdays, every month on chosen days of chosen months, and at system start.
// Triggers that cron cannot say exactly (once only, every N days or weeks, the first
// Monday of a month, logon and the other events) have no kind here.
class TTaskTrigger {
public:
    enum TKind { Daily, Weekly, Monthly, AtStartup };

    TKind Kind = Daily;
    QTime StartTime = QTime(0, 0);  // hour and minute
    // Daily: repeated every RepeatMinutes from the start time all day long (0: once a
    // day); one of RepeatChoices().
    int RepeatMinutes = 0;
    // Weekly: the weekdays as bits, Sunday 1, Monday 2, Tuesday 4, ... Saturday 64.
    int Weekdays = 0;
    // Monthly: the days of the month as bits (day d is 1 << (d - 1)) and the months as
    // bits (January 1, February 2, ... December 2048).
    quint32 Days = 0;
    int Months = 0xFFF;

    // The repetitions offered, in minutes: the divisors of an hour, and the whole hours
    // that divide a day.
    static const QList<int>& RepeatChoices();

    // Why cron could not run this trigger as it says; empty when it can.
    QString Check() const;
    // The time part of its crontab line ("30 2 * * *", "@reboot").
    QString CronTime() const;
    // The trigger whose crontab time part is `cronTime` as CronTime writes it (also with
    // lists and ranges written otherwise); false when the text says something else.
    static bool FromCronTime(const QString& cronTime, TTaskTrigger& trigger);

    // The schedule as the task list shows it: "At 02:30 every day", "At 08:00 every Mon,
    // Fri of every week", "At 06:00 on day 1, 15 of Jan, Jul", "At system start"; a
    // daily repetition adds " every 15 minutes" or " every 2 hours".
    QString Description() const;
    // The next run after `now` (see TCronTime::NextRun).
    QDateTime NextRun(const QDateTime& now) const;

    bool operator==(const TTaskTrigger& other) const;
};
