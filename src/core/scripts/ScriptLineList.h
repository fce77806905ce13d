#pragma once

// The line list of a script editor: element 0 the header record, elements 1
// to TotalLines the script's lines, the last of them the working line. It
// never grows past the size it was given, and it never overwrites a line
// the user made. Bulk work (loading, building, retrieving) appends line after
// line, so what the document derives from all lines before one (the word
// count, the sensor flags in effect) is kept up to date as lines change
// instead of being counted again at every line, and the records are made
// as lines are added: a list sized for 65,535 words is 15 MB of records.

#include "core/link/CommandCodes.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

namespace qz {

template <typename Rec>
class ScriptLineList {
public:
    using InitFn = Rec& (*)(Rec&);

    ScriptLineList(std::vector<Rec>& lines, InitFn init) : lines_(lines), init_(init) {}

    // Room for `size` elements (at least the header and one working line),
    // the header at 0, one fresh line.
    void Reset(int size)
    {
        size_ = std::max(size, 2);
        lines_.assign(2, Fresh());
        // Address space only: pages are touched as lines are added, and the
        // records are never copied to a larger block.
        lines_.reserve(static_cast<std::size_t>(size_));
        lines_[0].ScriptInstruction = SCRIPT_CMD_HEADER;
        lineIndex_ = 1;
        totalLines_ = 1;
        words_ = 0;
        lowestChange_ = 0;
    }

    int Size() const { return size_; }
    int LineIndex() const { return lineIndex_; }
    int TotalLines() const { return totalLines_; }
    const Rec& At(int i) const { return lines_[static_cast<std::size_t>(i)]; }
    const Rec& Current() const { return At(lineIndex_); }
    bool HasRoom() const { return totalLines_ + 1 < Size(); }

    // The last line can take a new line in its place: it holds no words yet,
    // or it is an end line.
    bool OnReplaceableLast() const
    {
        const Rec& last = At(totalLines_);
        return lineIndex_ == totalLines_ && (last.ScriptCMDCount == 0 || last.LastCommand);
    }

    // On the last line, and it has never held a word.
    bool OnFreshWorkingLine() const
    {
        const Rec& last = At(totalLines_);
        return lineIndex_ == totalLines_ && last.ScriptCMDCount == 0 && last.ScriptInstruction == SCRIPT_CMD_EMPTY;
    }

    // Whether InsertAfter has room for a line that is (or is not) an end line.
    bool CanInsert(bool endLine) const
    {
        if (OnReplaceableLast())
            return endLine || HasRoom();
        if (lineIndex_ == totalLines_)  // a made line is last: a working line goes after it first
            return totalLines_ + (endLine ? 1 : 2) < Size();
        return HasRoom();
    }

    enum class Placed { Replaced, Added, Inserted };

    // "Insert After": on a replaceable last line the line takes its place and,
    // unless it ends the script, a fresh working line follows; after a made
    // last line (left by "Delete") a working line is added first; anywhere
    // else the line goes right after the current line. Nothing changes when
    // the list is full.
    std::optional<Placed> InsertAfter(const Rec& rec)
    {
        if (!CanInsert(rec.LastCommand))
            return std::nullopt;
        if (lineIndex_ == totalLines_ && !OnReplaceableLast()) {
            ++totalLines_;
            ++lineIndex_;
            Put(totalLines_, Fresh());
        }
        if (OnReplaceableLast()) {
            Put(lineIndex_, rec);
            if (rec.LastCommand)
                return Placed::Replaced;
            ++lineIndex_;
            ++totalLines_;
            Put(totalLines_, Fresh());
            return Placed::Added;
        }
        for (int i = totalLines_; i > lineIndex_; --i)
            Put(i + 1, At(i));
        ++totalLines_;
        ++lineIndex_;
        Put(lineIndex_, rec);
        return Placed::Inserted;
    }

    void ReplaceCurrent(const Rec& rec) { Put(lineIndex_, rec); }

    bool Next()
    {
        if (lineIndex_ >= totalLines_)
            return false;
        ++lineIndex_;
        return true;
    }

    bool Previous()
    {
        if (lineIndex_ <= 1)
            return false;
        --lineIndex_;
        return true;
    }

    bool Move(bool forward) { return forward ? Next() : Previous(); }

    bool SetLineIndex(int index)
    {
        if (index < 1 || index > totalLines_)
            return false;
        lineIndex_ = index;
        return true;
    }

    // Drops the current line; the lines after it move up.
    bool Delete()
    {
        if (totalLines_ <= 1)
            return false;
        for (int i = lineIndex_; i < totalLines_; ++i)
            Put(i, At(i + 1));
        Put(totalLines_, Fresh());
        --totalLines_;
        lineIndex_ = std::min(lineIndex_, totalLines_);
        return true;
    }

    // Words held by lines 1 to TotalLines (the lines after them and the
    // header hold none).
    int WordCount() const { return words_; }

    // The lowest line written since the last call (INT_MAX: none); every
    // line from it on may differ from what it was.
    int TakeLowestChange() { return std::exchange(lowestChange_, INT_MAX); }

    // Lines first to first + count - 1 as they stand.
    std::vector<Rec> Copy(int first, int count) const
    {
        const auto begin = lines_.begin() + first;
        return std::vector<Rec>(begin, begin + count);
    }

    // Lines first to first + removed - 1 give way to `added`; the lines
    // after them move up or down, and `lineIndex` becomes the current line.
    // Undo and the table's edits work this way: the caller keeps within
    // the list's size.
    void Splice(int first, int removed, const std::vector<Rec>& added, int lineIndex)
    {
        const int oldTotal = totalLines_;
        const int newTotal = oldTotal - removed + static_cast<int>(added.size());
        for (int i = first; i < first + removed; ++i)
            words_ -= At(i).ScriptCMDCount;
        for (const Rec& rec : added)
            words_ += rec.ScriptCMDCount;
        if (static_cast<int>(lines_.size()) < newTotal + 1)
            lines_.resize(static_cast<std::size_t>(newTotal) + 1, Fresh());
        const auto tail = lines_.begin() + first + removed;
        const auto tailEnd = lines_.begin() + oldTotal + 1;
        const auto to = lines_.begin() + first + static_cast<std::ptrdiff_t>(added.size());
        if (to < tail)
            std::move(tail, tailEnd, to);
        else if (to > tail)
            std::move_backward(tail, tailEnd, tailEnd + (to - tail));
        std::copy(added.begin(), added.end(), lines_.begin() + first);
        for (int i = newTotal + 1; i <= oldTotal; ++i)
            lines_[static_cast<std::size_t>(i)] = Fresh();
        totalLines_ = newTotal;
        lineIndex_ = std::clamp(lineIndex, 1, totalLines_);
        lowestChange_ = std::min(lowestChange_, first);
    }

    Rec Fresh() const
    {
        Rec rec{};
        return init_(rec);
    }

private:
    // Lines are written at most one past the last record made.
    void Put(int i, const Rec& rec)
    {
        if (static_cast<std::size_t>(i) == lines_.size()) {
            words_ += rec.ScriptCMDCount;
            lines_.push_back(rec);
            lowestChange_ = std::min(lowestChange_, i);
            return;
        }
        Rec& line = lines_[static_cast<std::size_t>(i)];
        words_ += rec.ScriptCMDCount - line.ScriptCMDCount;
        line = rec;
        lowestChange_ = std::min(lowestChange_, i);
    }

    std::vector<Rec>& lines_;
    InitFn init_;
    int size_ = 2;
    int lineIndex_ = 1;
    int totalLines_ = 1;
    int words_ = 0;
    int lowestChange_ = 0;
};

}  // namespace qz
