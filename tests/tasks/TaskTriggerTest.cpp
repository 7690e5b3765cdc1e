// Triggers and cron time parts: what each trigger writes and reads back, what cron would
// do with foreign forms, the schedule text, the checks, and next run times against a fixed
// "now" across month ends, year ends and leap days.
#include <gtest/gtest.h>

#include "tasks/UCronTime.h"
#include "tasks/UTaskTrigger.h"

namespace {

QDateTime Utc(const char* text) {
    QDateTime time =
        QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    time.setTimeSpec(Qt::UTC);
    return time;
}

TTaskTrigger Daily(int h, int m, int repeat = 0) {
    TTaskTrigger t;
    t.Kind = TTaskTrigger::Daily;
    t.StartTime = QTime(h, m);
    t.RepeatMinutes = repeat;
    return t;
}

TTaskTrigger Weekly(int h, int m, int weekdays) {
    TTaskTrigger t = Daily(h, m);
    t.Kind = TTaskTrigger::Weekly;
    t.Weekdays = weekdays;
    return t;
}

TTaskTrigger Monthly(int h, int m, std::initializer_list<int> days, int months = 0xFFF) {
    TTaskTrigger t = Daily(h, m);
    t.Kind = TTaskTrigger::Monthly;
    for (int d : days) t.Days |= 1u << (d - 1);
    t.Months = months;
    return t;
}

TTaskTrigger AtStartup() {
    TTaskTrigger t;
    t.Kind = TTaskTrigger::AtStartup;
    return t;
}

const int Sun = 1, Mon = 2, Wed = 8, Fri = 32;
const int Jan = 1, Feb = 2, Apr = 8, Jun = 32, Jul = 64;

}  // namespace

// Each trigger's cron time part and description, and the trigger read back from it.
TEST(TaskTriggerTest, WritesCronTimeAndReadsItBack) {
    struct {
        TTaskTrigger Trigger;
        const char* Cron;
        const char* Description;
    } cases[] = {
        {Daily(2, 30), "30 2 * * *", "At 02:30 every day"},
        {Daily(0, 5, 15), "5,20,35,50 * * * *", "At 00:05 every day every 15 minutes"},
        {Daily(0, 0, 1), "* * * * *", "At 00:00 every day every 1 minute"},
        {Daily(1, 30, 120), "30 1,3,5,7,9,11,13,15,17,19,21,23 * * *",
         "At 01:30 every day every 2 hours"},
        {Daily(0, 10, 60), "10 * * * *", "At 00:10 every day every 1 hour"},
        {Daily(6, 0, 360), "0 */6 * * *", "At 00:00 every day every 6 hours"},
        {Weekly(8, 0, Mon | Fri), "0 8 * * 1,5", "At 08:00 every Mon, Fri of every week"},
        {Weekly(23, 59, Sun), "59 23 * * 0", "At 23:59 every Sun of every week"},
        {Monthly(6, 0, {1, 15}, Jan | Jul), "0 6 1,15 1,7 *", "At 06:00 on day 1, 15 of Jan, Jul"},
        {Monthly(6, 0, {31}), "0 6 31 * *", "At 06:00 on day 31 of every month"},
        {AtStartup(), "@reboot", "At system start"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Trigger.Check(), QString()) << c.Cron;
        EXPECT_EQ(c.Trigger.CronTime(), QLatin1String(c.Cron));
        TTaskTrigger back;
        ASSERT_TRUE(TTaskTrigger::FromCronTime(QLatin1String(c.Cron), back)) << c.Cron;
        EXPECT_EQ(back.CronTime(), QLatin1String(c.Cron));
        EXPECT_EQ(back.Description(), QLatin1String(c.Description)) << c.Cron;
    }
}

// Time parts written otherwise read as the trigger they say; those that say something no
// trigger says (cron ORs two restricted day fields: "1st of the month or any Monday") are
// no trigger, and what cron refuses is no time part at all.
TEST(TaskTriggerTest, ReadsForeignTimePartsOnlyWhereExact) {
    struct {
        const char* Cron;
        const char* Reads;  // the trigger's own form, or null when none
    } cases[] = {
        {"0 9 * * mon-fri", "0 9 * * 1,2,3,4,5"},
        {"@daily", "0 0 * * *"},
        {"0 0 * * 7", "0 0 * * 0"},
        {"*/15  *  *  *  *", "*/15 * * * *"},
        {"10-59/20 * * * *", "10,30,50 * * * *"},
        {"0 0 1 * 1", nullptr},
        {"*/7 * * * *", nullptr},
        {"0 */5 * * *", nullptr},
        {"0 0 */2 * *", "0 0 1,3,5,7,9,11,13,15,17,19,21,23,25,27,29,31 * *"},
        {"0 12 * 2 1", nullptr},
        {"0 0 1,2", nullptr},
        {"61 * * * *", nullptr},
        {"0 0 * * 8", nullptr},
        {"@sometimes", nullptr},
    };
    for (const auto& c : cases) {
        TTaskTrigger trigger;
        const bool read = TTaskTrigger::FromCronTime(QLatin1String(c.Cron), trigger);
        EXPECT_EQ(read, c.Reads != nullptr) << c.Cron;
        if (read && c.Reads) {
            EXPECT_EQ(trigger.CronTime(), QLatin1String(c.Reads)) << c.Cron;
        }
    }
    EXPECT_TRUE(TCronTime::IsValid("0 0 1 * 1"));
    EXPECT_FALSE(TCronTime::IsValid("0 0 * * 8"));
    EXPECT_FALSE(TCronTime::IsValid("5/10 * * * *"));
}

TEST(TaskTriggerTest, ChecksWhatCronCannotRun) {
    struct {
        TTaskTrigger Trigger;
        const char* Problem;
    } cases[] = {
        {Daily(0, 0, 7), "A task can repeat every 1, 2, 3, 4, 5, 6, 10, 12, 15, 20 or 30 minutes"},
        {Daily(0, 0, 300), "A task can repeat every"},
        {Weekly(8, 0, 0), "Please select at least one day of the week."},
        {Monthly(8, 0, {}), "Please select at least one day of the month."},
        {Monthly(8, 0, {1}, 0), "Please select at least one month."},
        {Monthly(8, 0, {30, 31}, Feb), "None of the selected months has the selected days."},
        {Monthly(8, 0, {31}, Apr | Jun), "None of the selected months has the selected days."},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.Trigger.Check().startsWith(QLatin1String(c.Problem)))
            << c.Problem << " / " << c.Trigger.Check().toStdString();
    // 29 February comes every fourth year: a valid trigger.
    EXPECT_EQ(Monthly(0, 0, {29}, Feb).Check(), QString());
}

// Next runs are the first whole minute after "now" that the trigger allows.
TEST(TaskTriggerTest, NextRunAfterAFixedNow) {
    struct {
        TTaskTrigger Trigger;
        const char* Now;
        const char* Next;  // null: never
    } cases[] = {
        // 2024-01-31 is a Wednesday, 2024 a leap year.
        {Daily(2, 30), "2024-01-31 10:00:00", "2024-02-01 02:30:00"},
        {Daily(10, 0), "2024-01-31 10:00:00", "2024-02-01 10:00:00"},
        {Daily(10, 0), "2024-01-31 09:59:59", "2024-01-31 10:00:00"},
        {Daily(10, 1), "2024-01-31 10:00:30", "2024-01-31 10:01:00"},
        {Daily(0, 5, 15), "2024-01-31 10:00:00", "2024-01-31 10:05:00"},
        {Daily(0, 5, 15), "2024-01-31 23:50:00", "2024-02-01 00:05:00"},
        {Daily(3, 0, 360), "2024-01-31 10:00:00", "2024-01-31 15:00:00"},
        {Daily(0, 0), "2024-12-31 23:59:30", "2025-01-01 00:00:00"},
        {Weekly(8, 0, Mon | Fri), "2024-01-31 10:00:00", "2024-02-02 08:00:00"},
        {Weekly(8, 0, Wed), "2024-01-31 08:00:00", "2024-02-07 08:00:00"},
        {Weekly(8, 0, Sun), "2024-02-24 23:59:00", "2024-02-25 08:00:00"},
        // Month ends: the 31st skips the months without one.
        {Monthly(6, 0, {31}), "2024-01-31 10:00:00", "2024-03-31 06:00:00"},
        {Monthly(6, 0, {30}), "2024-01-31 10:00:00", "2024-03-30 06:00:00"},
        {Monthly(6, 0, {31}, Apr | Jul), "2024-01-31 10:00:00", "2024-07-31 06:00:00"},
        // Leap days.
        {Monthly(0, 0, {29}, Feb), "2024-01-31 10:00:00", "2024-02-29 00:00:00"},
        {Monthly(0, 0, {29}, Feb), "2024-03-01 00:00:00", "2028-02-29 00:00:00"},
        {Monthly(0, 0, {29}, Feb), "2100-01-01 00:00:00", "2104-02-29 00:00:00"},
        {Monthly(12, 0, {1, 15}, Jan), "2024-01-31 10:00:00", "2025-01-01 12:00:00"},
        // Never: at system start, a day no month has.
        {AtStartup(), "2024-01-31 10:00:00", nullptr},
        {Monthly(0, 0, {30}, Feb), "2024-01-31 10:00:00", nullptr},
    };
    for (const auto& c : cases) {
        const QDateTime next = c.Trigger.NextRun(Utc(c.Now));
        if (!c.Next) {
            EXPECT_FALSE(next.isValid()) << c.Trigger.CronTime().toStdString() << " from " << c.Now;
            continue;
        }
        EXPECT_EQ(next, Utc(c.Next)) << c.Trigger.CronTime().toStdString() << " from " << c.Now;
        EXPECT_EQ(next.timeSpec(), Qt::UTC);
    }
}

// A foreign time part with both day fields runs on either day, as cron does.
TEST(TaskTriggerTest, CronDayFieldsAreAlternatives) {
    TCronTime time;
    ASSERT_TRUE(time.Parse("0 0 1 * 1"));
    EXPECT_EQ(time.NextRun(Utc("2024-01-31 10:00:00")), Utc("2024-02-01 00:00:00"));
    EXPECT_EQ(time.NextRun(Utc("2024-02-01 00:00:00")), Utc("2024-02-05 00:00:00"));
    ASSERT_TRUE(time.Parse("0 0 * 2 mon"));
    EXPECT_EQ(time.NextRun(Utc("2024-01-31 10:00:00")), Utc("2024-02-05 00:00:00"));
}
