#pragma once

#include <QList>
#include <QWidget>

#include "tasks/UTaskTrigger.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;
class QTimeEdit;

// The controls of one trigger, as the new-task wizard's details page and the properties
// dialog's schedule page show them: the start time, and per kind its panel (daily with an
// optional repetition, the weekdays, the days and months). Only what cron runs exactly is
// offered: a repetition that divides the hour or the day, no "every N days or weeks".
class TTriggerPanel : public QWidget {
    Q_OBJECT
public:
    explicit TTriggerPanel(QWidget* parent = nullptr);

    // The kind decides the panel shown; the other values stay as set.
    void SetKind(TTaskTrigger::TKind kind);
    TTaskTrigger::TKind Kind() const { return FKind; }
    void SetTrigger(const TTaskTrigger& trigger);
    TTaskTrigger Trigger() const;
    // Empty when the trigger can be run; else the message, with the focus moved to the
    // control concerned.
    QString Validate();

Q_SIGNALS:
    void Changed();

private:
    void FillRepeatChoices();

    TTaskTrigger::TKind FKind = TTaskTrigger::Daily;
    QLabel* FTimeLabel;
    QTimeEdit* FStartTime;
    QStackedWidget* FPanels;
    QCheckBox* FRepeat;
    QComboBox* FRepeatEvery;
    QComboBox* FRepeatUnit;
    QList<QCheckBox*> FWeekdays;  // Sunday first
    QList<QCheckBox*> FDays;      // 1 to 31
    QList<QCheckBox*> FMonths;    // January first
};

// The trigger kinds the wizard offers, in the order of its list, with their texts.
struct TTriggerChoice {
    TTaskTrigger::TKind Kind;
    QString Text;
};
const QList<TTriggerChoice>& TriggerChoices();
