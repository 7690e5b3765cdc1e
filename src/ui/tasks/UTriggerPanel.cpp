/*
 * Builds the trigger editor as a start-time row above a stacked widget with one page per trigger
 * kind, and converts between those controls and a TTaskTrigger. The constructor creates every
 * control once and wires each change to the Changed signal. SetKind only switches the visible
 * page, so values entered on other pages survive a change of kind. SetTrigger loads a trigger with
 * Changed held back, Trigger reads every page back into bit masks, and Validate runs the trigger's
 * own Check and moves the focus to the control the message concerns.
 */
#include "ui/tasks/UTriggerPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Sunday first, in the bit order of TTaskTrigger::Weekdays that SetTrigger and Trigger use: index
// 0 is bit 0.
const char* const WeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
const char* const MonthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
// The intervals offered per unit. FillRepeatChoices fills the combo from one of these lists and
// stores each number as item data, which Trigger multiplies by 60 when the unit is hours.
const QList<int> MinuteChoices = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30};
const QList<int> HourChoices = {1, 2, 3, 4, 6, 8, 12};

// A word-wrapped label, so that long explanations fit the page width.
QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Built once on the first call and returned by reference, so every caller shares the same list.
const QList<TTriggerChoice>& TriggerChoices() {
    // The wizard's texts as they stand; the kinds cron cannot run exactly are not listed.
    static const QList<TTriggerChoice> choices = {
        {TTaskTrigger::Daily, QStringLiteral("Daily")},
        {TTaskTrigger::Weekly, QStringLiteral("Weekly")},
        {TTaskTrigger::Monthly, QStringLiteral("Monthly")},
        {TTaskTrigger::AtStartup, QStringLiteral("Wen my computer starts")},
    };
    return choices;
}

TTriggerPanel::TTriggerPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlTrigger"));
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    auto* intro =
        Caption(QStringLiteral("Select the time and day you want this task to start."), this);
    intro->setObjectName(QStringLiteral("lblTriggerIntro"));
    main->addWidget(intro);
    auto* timeRow = new QHBoxLayout();
    FTimeLabel = new QLabel(QStringLiteral("Start &time:"), this);
    FStartTime = new QTimeEdit(this);
    FStartTime->setObjectName(QStringLiteral("edtStartTime"));
    FStartTime->setDisplayFormat(QStringLiteral("HH:mm"));
    // Seconds are dropped, so the editor starts on a whole minute.
    FStartTime->setTime(QTime(QTime::currentTime().hour(), QTime::currentTime().minute()));
    FTimeLabel->setBuddy(FStartTime);
    timeRow->addWidget(FTimeLabel);
    timeRow->addWidget(FStartTime);
    timeRow->addStretch(1);
    main->addLayout(timeRow);
    connect(FStartTime, &QTimeEdit::timeChanged, this, &TTriggerPanel::Changed);

    // The pages are added in the order daily, weekly, monthly, start-up. SetKind uses the kind's
    // integer value as the page index, so this order must match the kind's values.
    FPanels = new QStackedWidget(this);
    main->addWidget(FPanels, 1);

    // Daily: every day, optionally repeated all day long.
    auto* daily = new QWidget(FPanels);
    daily->setObjectName(QStringLiteral("pnlDaily"));
    auto* dailyLayout = new QVBoxLayout(daily);
    dailyLayout->addWidget(Caption(QStringLiteral("Perform this task every day."), daily));
    auto* repeatRow = new QHBoxLayout();
    FRepeat = new QCheckBox(QStringLiteral("&Repeat task every "), daily);
    FRepeat->setObjectName(QStringLiteral("chkRepeat"));
    FRepeatEvery = new QComboBox(daily);
    FRepeatEvery->setObjectName(QStringLiteral("cbbRepeatEvery"));
    FRepeatEvery->setAccessibleName(QStringLiteral("Repeat interval"));
    FRepeatUnit = new QComboBox(daily);
    FRepeatUnit->setObjectName(QStringLiteral("cbbRepeatUnit"));
    FRepeatUnit->setAccessibleName(QStringLiteral("Repeat unit"));
    FRepeatUnit->addItems({QStringLiteral("minute(s)"), QStringLiteral("hour(s)")});
    repeatRow->addWidget(FRepeat);
    repeatRow->addWidget(FRepeatEvery);
    repeatRow->addWidget(FRepeatUnit);
    repeatRow->addStretch(1);
    dailyLayout->addLayout(repeatRow);
    auto* repeatHint = Caption(QStringLiteral("Repeated, the task runs at the start time and every "
                                              "interval before and after it, all day long."),
                               daily);
    repeatHint->setObjectName(QStringLiteral("lblRepeatHint"));
    dailyLayout->addWidget(repeatHint);
    dailyLayout->addStretch(1);
    // The unit combo already sits on minutes, its first item, so this fills the minute list. The
    // combo has no data yet, so the first entry is chosen before the next line picks 5.
    FillRepeatChoices();
    // The index of 5 in MinuteChoices equals its combo index, because the combo was just filled
    // from that same list.
    FRepeatEvery->setCurrentIndex(int(MinuteChoices.indexOf(5)));
    FRepeatEvery->setEnabled(false);
    FRepeatUnit->setEnabled(false);
    connect(FRepeat, &QCheckBox::toggled, this, [this](bool on) {
        FRepeatEvery->setEnabled(on);
        FRepeatUnit->setEnabled(on);
        Q_EMIT Changed();
    });
    // Changing the unit refills the numbers. A count that both lists hold (12) is kept; otherwise
    // the first entry is taken.
    connect(FRepeatUnit, &QComboBox::currentIndexChanged, this, [this] {
        FillRepeatChoices();
        Q_EMIT Changed();
    });
    connect(FRepeatEvery, &QComboBox::currentIndexChanged, this, &TTriggerPanel::Changed);
    FPanels->addWidget(daily);

    // Weekly: the weekdays, Monday first.
    auto* weekly = new QWidget(FPanels);
    weekly->setObjectName(QStringLiteral("pnlWeekly"));
    auto* weeklyLayout = new QVBoxLayout(weekly);
    weeklyLayout->addWidget(
        Caption(QStringLiteral("Select the day(s) of the week below:"), weekly));
    auto* weekGrid = new QGridLayout();
    for (int d = 0; d < 7; ++d) {
        auto* box = new QCheckBox(QLatin1String(WeekdayNames[d]), weekly);
        box->setObjectName(QStringLiteral("chk") + QLatin1String(WeekdayNames[d]));
        connect(box, &QCheckBox::toggled, this, &TTriggerPanel::Changed);
        FWeekdays << box;
    }
    // Laid out Monday first: i from 0 to 5 gives Monday to Saturday, and i = 6 wraps to Sunday at
    // index 0. With four boxes per row, Monday to Thursday go on row 0 and Friday to Sunday on row
    // 1.
    for (int i = 0; i < 7; ++i) weekGrid->addWidget(FWeekdays[(i + 1) % 7], i / 4, i % 4);
    weeklyLayout->addLayout(weekGrid);
    weeklyLayout->addStretch(1);
    FPanels->addWidget(weekly);

    // Monthly: days of the month and months.
    auto* monthly = new QWidget(FPanels);
    monthly->setObjectName(QStringLiteral("pnlMonthly"));
    auto* monthlyLayout = new QVBoxLayout(monthly);
    monthlyLayout->addWidget(Caption(QStringLiteral("On the day(s) of the month:"), monthly));
    auto* dayGrid = new QGridLayout();
    for (int d = 1; d <= 31; ++d) {
        auto* box = new QCheckBox(QString::number(d), monthly);
        box->setObjectName(QStringLiteral("chkDay") + QString::number(d));
        box->setAccessibleName(QStringLiteral("Day ") + QString::number(d));
        connect(box, &QCheckBox::toggled, this, &TTriggerPanel::Changed);
        // Eight days per row: day 1 at row 0, column 0, and day 31 at row 3, column 6.
        dayGrid->addWidget(box, (d - 1) / 8, (d - 1) % 8);
        FDays << box;
    }
    monthlyLayout->addLayout(dayGrid);
    monthlyLayout->addWidget(Caption(QStringLiteral("Of the month(s):"), monthly));
    auto* monthGrid = new QGridLayout();
    for (int m = 0; m < 12; ++m) {
        auto* box = new QCheckBox(QLatin1String(MonthNames[m]), monthly);
        box->setObjectName(QStringLiteral("chk") + QLatin1String(MonthNames[m]));
        // Every month starts checked, so a monthly trigger runs in each month until months are
        // cleared.
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, &TTriggerPanel::Changed);
        monthGrid->addWidget(box, m / 4, m % 4);
        FMonths << box;
    }
    monthlyLayout->addLayout(monthGrid);
    monthlyLayout->addWidget(Caption(QStringLiteral("A day that a month does not have (the 31st in "
                                                    "April) is skipped in that month."),
                                     monthly));
    monthlyLayout->addStretch(1);
    FPanels->addWidget(monthly);

    // At start-up: no time.
    auto* startup = new QWidget(FPanels);
    startup->setObjectName(QStringLiteral("pnlStartup"));
    auto* startupLayout = new QVBoxLayout(startup);
    startupLayout->addWidget(
        Caption(QStringLiteral("The task runs every time the computer starts."), startup));
    startupLayout->addStretch(1);
    FPanels->addWidget(startup);

    // Defaults: today's weekday, the first of every month.
    FWeekdays[QDate::currentDate().dayOfWeek() % 7]->setChecked(true);
    FDays[0]->setChecked(true);
    SetKind(TTaskTrigger::Daily);
}

// Refills the interval combo for the current unit and keeps the chosen number where the new list
// has it: 12 minutes switched to hours stays 12, and 5 minutes becomes 1 hour. The combo's signals
// are blocked while it is cleared and refilled, so no intermediate Changed is sent; the callers
// emit it once.
void TTriggerPanel::FillRepeatChoices() {
    const bool hours = FRepeatUnit->currentIndex() == 1;
    const int before = FRepeatEvery->currentData().toInt();
    QSignalBlocker block(FRepeatEvery);
    FRepeatEvery->clear();
    for (int n : hours ? HourChoices : MinuteChoices) FRepeatEvery->addItem(QString::number(n), n);
    const int at = FRepeatEvery->findData(before);
    FRepeatEvery->setCurrentIndex(at >= 0 ? at : 0);
}

void TTriggerPanel::SetKind(TTaskTrigger::TKind kind) {
    FKind = kind;
    FPanels->setCurrentIndex(int(kind));
    // Start-up triggers have no time. The row is only hidden: its value stays, and Trigger still
    // reads it.
    const bool timed = kind != TTaskTrigger::AtStartup;
    FTimeLabel->setVisible(timed);
    FStartTime->setVisible(timed);
    Q_EMIT Changed();
}

void TTriggerPanel::SetTrigger(const TTaskTrigger& trigger) {
    // Holds back the panel's own Changed for the whole load. This covers the emit at the end of
    // SetKind and the signals relayed from the child controls.
    const QSignalBlocker block(this);
    FStartTime->setTime(trigger.StartTime);
    FRepeat->setChecked(trigger.RepeatMinutes > 0);
    if (trigger.RepeatMinutes > 0) {
        // A whole number of hours is shown in the hour unit: 120 minutes gives hours and the
        // choice 2, while 30 gives minutes and the choice 30. A count the list lacks leaves the
        // choice that FillRepeatChoices kept.
        const bool hours = trigger.RepeatMinutes % 60 == 0;
        FRepeatUnit->setCurrentIndex(hours ? 1 : 0);
        FillRepeatChoices();
        const int at =
            FRepeatEvery->findData(hours ? trigger.RepeatMinutes / 60 : trigger.RepeatMinutes);
        if (at >= 0) FRepeatEvery->setCurrentIndex(at);
    }
    // Each mask bit maps to one box: weekday bit 0 is Sunday, day bit 0 is the 1st and month bit 0
    // is January.
    for (int d = 0; d < 7; ++d) FWeekdays[d]->setChecked(trigger.Weekdays & (1 << d));
    for (int d = 0; d < 31; ++d) FDays[d]->setChecked(trigger.Days & (1u << d));
    for (int m = 0; m < 12; ++m) FMonths[m]->setChecked(trigger.Months & (1 << m));
    // Called last, so the page shown matches the loaded kind.
    SetKind(trigger.Kind);
}

TTaskTrigger TTriggerPanel::Trigger() const {
    TTaskTrigger trigger;
    trigger.Kind = FKind;
    // Rebuilt from the hour and minute, so seconds never reach the trigger.
    trigger.StartTime = QTime(FStartTime->time().hour(), FStartTime->time().minute());
    // A repetition is written only for daily triggers with the box checked. Unit index 1 means
    // hours, so 6 in hours gives 360 minutes.
    if (FKind == TTaskTrigger::Daily && FRepeat->isChecked())
        trigger.RepeatMinutes =
            FRepeatEvery->currentData().toInt() * (FRepeatUnit->currentIndex() == 1 ? 60 : 1);
    trigger.Weekdays = 0;
    for (int d = 0; d < 7; ++d)
        if (FWeekdays[d]->isChecked()) trigger.Weekdays |= 1 << d;
    trigger.Days = 0;
    // The 1u keeps the shift for day 31 (bit 30) in unsigned arithmetic.
    for (int d = 0; d < 31; ++d)
        if (FDays[d]->isChecked()) trigger.Days |= 1u << d;
    trigger.Months = 0;
    for (int m = 0; m < 12; ++m)
        if (FMonths[m]->isChecked()) trigger.Months |= 1 << m;
    return trigger;
}

// Builds the trigger from the controls and lets its Check decide. When Check returns a message,
// the focus moves to Monday for weekly triggers. For monthly triggers it goes to January when any
// day is set, else to the 1st. For every other kind it goes to the interval combo.
QString TTriggerPanel::Validate() {
    const TTaskTrigger trigger = Trigger();
    const QString problem = trigger.Check();
    if (problem.isEmpty()) return problem;
    if (FKind == TTaskTrigger::Weekly)
        FWeekdays[1]->setFocus();
    else if (FKind == TTaskTrigger::Monthly)
        (trigger.Days ? FMonths[0] : FDays[0])->setFocus();
    else
        FRepeatEvery->setFocus();
    return problem;
}
