/*
 * Splits crontab text into blocks and writes them back in the same order. A block is either one
 * line owned by someone else, kept byte for byte, or a marker line plus the line after it, parsed
 * into a task. Lookups and edits go by task name without regard to letter case. Put marks a block
 * changed, so Text regenerates only that entry, while untouched entries and other lines come back
 * exactly as read. Parse must run first, since it clears and refills the block list.
 */
#include "tasks/UCrontab.h"

bool SameTaskName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void TCrontab::Parse(const QByteArray& text) {
    // 1. Lines, each with its line break.
    QList<QByteArray> lines;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        // A last line without a break ends at the text's end: "a\nb" gives the lines "a\n" and
        // "b".
        end = end < 0 ? text.size() : end + 1;
        lines << text.mid(start, end - start);
        start = end;
    }
    // 2. A marker and the line after it that form an entry are a task; anything else is
    // a line of someone else's.
    FBlocks.clear();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TBlock block;
        // A marker on the last line, or one whose next line is not a valid entry, stays a plain
        // line; the following line is then examined on its own in the next pass.
        if (TTaskItem::IsMarker(lines[i]) && i + 1 < lines.size() &&
            TTaskItem::FromCrontabLines(lines[i], lines[i + 1], block.Task)) {
            block.IsTask = true;
            block.Raw = lines[i] + lines[i + 1];
            ++i;
        } else {
            block.Raw = lines[i];
        }
        FBlocks.push_back(std::move(block));
    }
}

QByteArray TCrontab::Text() const {
    QByteArray text;
    for (const TBlock& block : FBlocks) {
        // Only a last line read without a break, or a block appended after it, can lack one; the
        // added break keeps two blocks from joining into one line.
        if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
        text += block.IsTask && block.Changed ? block.Task.CrontabLines() : block.Raw;
    }
    if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
    return text;
}

QList<TTaskItem> TCrontab::Tasks() const {
    QList<TTaskItem> tasks;
    for (const TBlock& block : FBlocks)
        if (block.IsTask) tasks << block.Task;
    return tasks;
}

const TTaskItem* TCrontab::Find(const QString& name) const {
    for (const TBlock& block : FBlocks)
        if (block.IsTask && SameTaskName(block.Task.Name, name)) return &block.Task;
    return nullptr;
}

void TCrontab::Put(const TTaskItem& task, const QString& replacing) {
    bool placed = false;
    for (auto it = FBlocks.begin(); it != FBlocks.end();) {
        if (!it->IsTask ||
            (!SameTaskName(it->Task.Name, replacing) && !SameTaskName(it->Task.Name, task.Name))) {
            ++it;
            continue;
        }
        // A later block with either name duplicates the one already overwritten, so it is dropped;
        // erase returns the position after it.
        if (placed) {
            it = FBlocks.erase(it);
            continue;
        }
        it->Task = task;
        it->Changed = true;
        placed = true;
        ++it;
    }
    if (placed) return;
    TBlock block;
    block.IsTask = true;
    block.Changed = true;
    block.Task = task;
    FBlocks.push_back(std::move(block));
}

bool TCrontab::Remove(const QString& name) {
    const auto before = FBlocks.size();
    std::erase_if(FBlocks, [&](const TBlock& block) {
        return block.IsTask && SameTaskName(block.Task.Name, name);
    });
    return FBlocks.size() != before;
}
