#pragma once

// Undo for a script's line list: a copy of the lines before an edit, and
// from it the lines the edit changed (the part between what stayed the
// same before and after), which is all an undo step keeps. A step of a
// one-line edit in a 65,535-line script holds a line or two, not the script.

#include "core/scripts/ScriptLineList.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace qz {

// The lines as they stood; made by ScriptDocument::Snapshot.
class ScriptLinesSnapshot {
public:
    virtual ~ScriptLinesSnapshot() = default;
};

// What one edit changed; undone and redone by the document that made it.
class ScriptLinesChange {
public:
    virtual ~ScriptLinesChange() = default;
    // Memory the step holds.
    virtual std::size_t Bytes() const = 0;
};

template <typename Rec>
struct ScriptLinesSnapshotOf : ScriptLinesSnapshot {
    std::vector<Rec> lines;  // lines 1 to TotalLines
    int lineIndex = 1;
};

template <typename Rec>
struct ScriptLinesChangeOf : ScriptLinesChange {
    int first = 1;
    std::vector<Rec> before;
    std::vector<Rec> after;
    int indexBefore = 1;
    int indexAfter = 1;

    std::size_t Bytes() const override { return (before.size() + after.size()) * sizeof(Rec); }
};

template <typename Rec>
std::unique_ptr<ScriptLinesSnapshot> SnapshotLines(const ScriptLineList<Rec>& list)
{
    auto snapshot = std::make_unique<ScriptLinesSnapshotOf<Rec>>();
    snapshot->lines = list.Copy(1, list.TotalLines());
    snapshot->lineIndex = list.LineIndex();
    return snapshot;
}

// Nothing when the lines are as they were (moving the current line alone
// is no edit).
template <typename Rec>
std::unique_ptr<ScriptLinesChange> LinesChangedSince(const ScriptLinesSnapshot& taken, const ScriptLineList<Rec>& list)
{
    const auto& old = static_cast<const ScriptLinesSnapshotOf<Rec>&>(taken).lines;
    const int oldCount = static_cast<int>(old.size());
    const int newCount = list.TotalLines();
    int same = 0;
    while (same < oldCount && same < newCount && old[static_cast<std::size_t>(same)] == list.At(same + 1))
        ++same;
    int sameEnd = 0;
    while (sameEnd < oldCount - same && sameEnd < newCount - same &&
           old[static_cast<std::size_t>(oldCount - 1 - sameEnd)] == list.At(newCount - sameEnd))
        ++sameEnd;
    if (same == oldCount && same == newCount)
        return nullptr;
    auto change = std::make_unique<ScriptLinesChangeOf<Rec>>();
    change->first = same + 1;
    change->before.assign(old.begin() + same, old.end() - sameEnd);
    change->after = list.Copy(same + 1, newCount - same - sameEnd);
    change->indexBefore = static_cast<const ScriptLinesSnapshotOf<Rec>&>(taken).lineIndex;
    change->indexAfter = list.LineIndex();
    return change;
}

template <typename Rec>
void ApplyLinesChange(const ScriptLinesChange& step, ScriptLineList<Rec>& list, bool undo)
{
    const auto& change = static_cast<const ScriptLinesChangeOf<Rec>&>(step);
    const std::vector<Rec>& removed = undo ? change.after : change.before;
    const std::vector<Rec>& added = undo ? change.before : change.after;
    list.Splice(change.first, static_cast<int>(removed.size()), added, undo ? change.indexBefore : change.indexAfter);
}

// ---- edits of several lines (the line overview)

// The made lines among `rows` (sorted, 1 to TotalLines): a working line
// that never held a word is no line to copy.
template <typename Rec>
std::vector<Rec> PickLines(const ScriptLineList<Rec>& list, const std::vector<int>& rows)
{
    std::vector<Rec> picked;
    for (int row : rows) {
        const Rec& rec = list.At(row);
        if (rec.ScriptCMDCount > 0 || rec.ScriptInstruction != SCRIPT_CMD_EMPTY)
            picked.push_back(rec);
    }
    return picked;
}

// Removes `rows` (sorted, 1 to TotalLines); a script left without lines
// keeps a fresh working line. The line after the first one removed becomes
// current.
template <typename Rec>
void RemoveLines(ScriptLineList<Rec>& list, const std::vector<int>& rows)
{
    const int first = rows.front();
    const int last = rows.back();
    std::vector<Rec> kept;
    std::size_t r = 0;
    for (int i = first; i <= last; ++i) {
        if (r < rows.size() && rows[r] == i)
            ++r;
        else
            kept.push_back(list.At(i));
    }
    if (kept.empty() && list.TotalLines() == last - first + 1)
        kept.push_back(list.Fresh());
    list.Splice(first, last - first + 1, kept, first);
}

// Puts lines after the current line, or before it when it is the working
// line that never held a word; the first of them becomes current.
template <typename Rec>
void InsertLines(ScriptLineList<Rec>& list, const std::vector<Rec>& lines)
{
    const int at = list.OnFreshWorkingLine() ? list.LineIndex() : list.LineIndex() + 1;
    list.Splice(at, 0, lines, at);
}

// Lines first to last change places with the line above or below them;
// the current line goes with them.
template <typename Rec>
void MoveLines(ScriptLineList<Rec>& list, int first, int last, bool up)
{
    const int from = up ? first - 1 : first;
    std::vector<Rec> block = list.Copy(from, last - first + 2);
    if (up)
        std::rotate(block.begin(), block.begin() + 1, block.end());
    else
        std::rotate(block.rbegin(), block.rbegin() + 1, block.rend());
    const int index = list.LineIndex();
    const int shifted = index >= first && index <= last ? index + (up ? -1 : 1) : index;
    list.Splice(from, static_cast<int>(block.size()), block, shifted);
}

// The steps above for a document's line list, whatever its records.
class ScriptLineOps {
public:
    virtual ~ScriptLineOps() = default;
    virtual int Size() const = 0;
    virtual int LineTime(int i) const = 0;
    // The last line, never given a word.
    virtual bool UntouchedWorkingLine(int i) const = 0;
    virtual void SetCurrent(int i) = 0;
    virtual std::unique_ptr<ScriptLinesSnapshot> Snapshot() const = 0;
    virtual std::unique_ptr<ScriptLinesChange> ChangeSince(const ScriptLinesSnapshot& before) const = 0;
    virtual void Apply(const ScriptLinesChange& change, bool undo) = 0;
    virtual void Remove(const std::vector<int>& rows) = 0;
    // The made lines among the rows, and the words they hold.
    virtual std::shared_ptr<const ScriptLinesSnapshot> Copy(const std::vector<int>& rows, int* words) const = 0;
    virtual void Insert(const ScriptLinesSnapshot& records) = 0;
    virtual void Move(int first, int last, bool up) = 0;
};

template <typename Rec>
class ScriptLineOpsOf : public ScriptLineOps {
public:
    explicit ScriptLineOpsOf(ScriptLineList<Rec>& list) : list_(list) {}

    int Size() const override { return list_.Size(); }
    int LineTime(int i) const override { return list_.At(i).ScriptTime; }
    bool UntouchedWorkingLine(int i) const override
    {
        const Rec& rec = list_.At(i);
        return i == list_.TotalLines() && rec.ScriptCMDCount == 0 && rec.ScriptInstruction == SCRIPT_CMD_EMPTY;
    }
    void SetCurrent(int i) override { list_.SetLineIndex(i); }
    std::unique_ptr<ScriptLinesSnapshot> Snapshot() const override { return SnapshotLines(list_); }
    std::unique_ptr<ScriptLinesChange> ChangeSince(const ScriptLinesSnapshot& before) const override
    {
        return LinesChangedSince(before, list_);
    }
    void Apply(const ScriptLinesChange& change, bool undo) override { ApplyLinesChange(change, list_, undo); }
    void Remove(const std::vector<int>& rows) override { RemoveLines(list_, rows); }
    std::shared_ptr<const ScriptLinesSnapshot> Copy(const std::vector<int>& rows, int* words) const override
    {
        auto copy = std::make_shared<ScriptLinesSnapshotOf<Rec>>();
        copy->lines = PickLines(list_, rows);
        *words = 0;
        for (const Rec& rec : copy->lines)
            *words += rec.ScriptCMDCount;
        return copy;
    }
    void Insert(const ScriptLinesSnapshot& records) override
    {
        InsertLines(list_, static_cast<const ScriptLinesSnapshotOf<Rec>&>(records).lines);
    }
    void Move(int first, int last, bool up) override { MoveLines(list_, first, last, up); }

private:
    ScriptLineList<Rec>& list_;
};

}  // namespace qz
