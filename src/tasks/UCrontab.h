#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

#include "tasks/UTaskItem.h"

// The text of a crontab as this program changes it: its own entries (a marker line and
// the cron line after it) as tasks, every other line kept byte for byte.
class TCrontab {
public:
    void Parse(const QByteArray& text);
    // The whole text: other lines as they were, unchanged entries as they were, changed
    // and new entries as the program writes them; ends in a line break (cron refuses a
    // last line without one).
    QByteArray Text() const;

    QList<TTaskItem> Tasks() const;
    // The task of that name (letter case aside); null when there is none.
    const TTaskItem* Find(const QString& name) const;
    // Writes the task in place of the entries named `replacing` or named as the task (the
    // first of them keeps its place, the others go), or appends it when there is none.
    void Put(const TTaskItem& task, const QString& replacing);
    // Removes the entries of that name; false when there was none.
    bool Remove(const QString& name);

private:
    struct TBlock {
        QByteArray Raw;
        bool IsTask = false;
        bool Changed = false;
        TTaskItem Task;
    };
    std::vector<TBlock> FBlocks;
};

// Task names compare without regard to letter case.
bool SameTaskName(const QString& a, const QString& b);
