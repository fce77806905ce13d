#pragma once

// A script as one editor holds it: the line list, the current line, the
// command words, the memory left and the file it came from. An editor
// window is a thin skin on it: it hands over what its controls hold, calls
// an operation and shows the view that comes back; problems arrive at the
// message sink as the texts of its error boxes.

#include "core/common/Console.h"
#include "core/common/ProgramData.h"
#include "core/scripts/ScriptControls.h"
#include "core/scripts/ScriptEditorProfile.h"
#include "core/scripts/ScriptLedSettings.h"
#include "core/scripts/ScriptLineHistory.h"
#include "core/scripts/ScriptLineInfo.h"
#include "core/scripts/ScriptLoadReport.h"
#include "core/scripts/ScriptMessages.h"
#include "core/scripts/ScriptWord.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace qz {

// The result of an editor operation.
struct ScriptEditOutcome {
    bool done = false;                    // false: refused, a problem was reported, nothing changed
    std::optional<ScriptLineView> shown;  // the line to show now
    std::optional<QString> timeText;      // the time field's new text
};

// Lines copied from an editor, for pasting into one of the same word form.
struct ScriptLinesClip {
    ScriptWordForm form = ScriptWordForm::Word40;
    std::shared_ptr<const ScriptLinesSnapshot> records;
    std::vector<ScriptLineInfo> lines;  // what they hold, numbered from 1
    int words = 0;

    bool Empty() const { return lines.empty(); }
};

class ScriptDocument {
public:
    ScriptDocument(const ScriptEditorProfile& profile, ProgramData& data, Console& console,
                   ScriptMessageSink& messages);
    virtual ~ScriptDocument() = default;
    ScriptDocument(const ScriptDocument&) = delete;
    ScriptDocument& operator=(const ScriptDocument&) = delete;

    const ScriptEditorProfile& Profile() const { return profile_; }
    ProgramData& Data() { return data_; }
    // The locale the time field is read and written in (the user's by default).
    void SetLocale(const QLocale& locale) { locale_ = locale; }
    const QLocale& Locale() const { return locale_; }

    // ---- what the labels and buttons show
    virtual int LineIndex() const = 0;
    virtual int TotalLines() const = 0;
    int MemoryAvailable() const { return memoryLeft_; }
    bool InsertEnabled() const { return memoryLeft_ > 0; }
    bool PreviousEnabled() const { return LineIndex() > 1; }
    bool NextEnabled() const { return LineIndex() < TotalLines(); }
    bool DeleteEnabled() const { return TotalLines() > 1; }
    // "Script", or "Script - " and the name of the file last saved or loaded.
    QString Caption() const;
    // What the controls hold after a reset.
    ScriptControls DefaultControls() const;
    // The time field's text for a time in tenths.
    virtual QString TimeText(int tenths) const;

    // ---- editor operations
    // Each time the window is shown: the board's script memory in words.
    virtual ScriptLineView ShowEditor(int scriptMemory) = 0;
    virtual ScriptLineView ClearScript() = 0;
    virtual ScriptEditOutcome InsertAfter(const ScriptControls& controls) = 0;
    // "Next" and "Previous": the current line takes what the controls hold,
    // then the next or previous line is shown.
    ScriptEditOutcome Next(const ScriptControls& controls) { return StoreAndMove(controls, true); }
    ScriptEditOutcome Previous(const ScriptControls& controls) { return StoreAndMove(controls, false); }
    ScriptEditOutcome Delete();
    ScriptLineView ShowCurrentLine() { return ShowLine(LineIndex()); }

    // ---- the LED controls (LED n, brightness on the board scale)
    // A style list changed: the style's allowed features join the LED's
    // feature word; stored with the given brightness.
    void SetLEDStyle(int n, LedStyle style, std::uint8_t brightness);
    // A brightness spinner changed (0 is stored while the style is off).
    void SetLEDBrightness(int n, std::uint8_t brightness);
    // The feature list was clicked for LED n.
    FeatureChoice ApplyFeatures(int n, std::array<bool, 4>& checked, int currentItem);

    // ---- files
    virtual bool SaveFile(const QString& path) = 0;
    // Clears the script, reads the file and rebuilds the lines; line 1 is shown.
    // What could not be kept is reported as one message (see LastLoad).
    virtual ScriptEditOutcome LoadFile(const QString& path) = 0;
    // What the last LoadFile could not keep.
    const ScriptLoadReport& LastLoad() const { return lastLoad_; }

    // ---- the board
    // "Retrieve Script" was sent: words are collected beside the script,
    // which stays as it is until the end word has come (a retrieval that
    // fails or is cancelled leaves it untouched); then the words replace it.
    virtual void BeginRetrieve() = 0;
    // One retrieved word as the board sends it; true on an end word, after
    // which the collected words have been rebuilt into lines.
    virtual bool AddReceivedWord(std::span<const std::uint8_t> payload) = 0;
    // The words "Store Script" sends, in order, in the given byte order.
    virtual QList<QByteArray> WordRecords(WordPlace place) const = 0;
    // A retrieval's words are arriving: the problems they bring are held
    // and told once when it ends (a board may send far more words than fit).
    void BeginReceiving();
    void EndReceiving();
    bool Receiving() const { return receiving_; }
    // Retrieved words that did not fit and were dropped, since the last
    // retrieval began.
    int DroppedWords() const { return droppedWords_; }

    // ---- plain values
    std::vector<ScriptLineInfo> Lines() const;
    // Line i (1 to TotalLines), made when asked: the overview of a long
    // script asks only for the rows it shows.
    virtual ScriptLineInfo LineInfo(int i) const = 0;
    int LineTime(int i) const { return LineOps().LineTime(i); }
    // The last line, never given a word: where new lines are made.
    bool UntouchedWorkingLine(int i) const { return LineOps().UntouchedWorkingLine(i); }

    // ---- the line overview
    // The first line at or after the time (tenths); the last line when none is.
    int FindLineAtTime(int tenths) const;
    // A row chosen: the current line takes the controls, then line i is shown.
    ScriptEditOutcome GoToLine(const ScriptControls& controls, int i);
    // Rows: line numbers, any order. Removing every line leaves the working line.
    ScriptEditOutcome DeleteLines(std::vector<int> rows);
    ScriptLinesClip CopyLines(std::vector<int> rows) const;
    // After the current line (before it when it is the untouched working
    // line); refused and told where the lines do not fit this editor, its
    // memory or its line list.
    ScriptEditOutcome PasteLines(const ScriptLinesClip& clip);
    // Lines first to last go one line up or down; the untouched working
    // line stays last.
    bool CanMoveLines(int first, int last, bool up) const;
    ScriptEditOutcome MoveLines(int first, int last, bool up);

    // ---- undo: a snapshot before an edit, what the edit changed after it
    std::unique_ptr<ScriptLinesSnapshot> Snapshot() const { return LineOps().Snapshot(); }
    // Nothing when the lines are as they were.
    std::unique_ptr<ScriptLinesChange> ChangeSince(const ScriptLinesSnapshot& before) const
    {
        return LineOps().ChangeSince(before);
    }
    ScriptLineView Undo(const ScriptLinesChange& change);
    ScriptLineView Redo(const ScriptLinesChange& change);

protected:
    // The line list's own steps, which the operations above share.
    // The current line takes the controls (a fresh working line stays
    // empty); false when refused.
    virtual bool StoreCurrentLine(const ScriptControls& controls) = 0;
    virtual void MoveLine(bool forward) = 0;
    virtual bool DeleteLine() = 0;
    virtual ScriptLineView ShowLine(int i) = 0;
    // Counts, memory left and the copies in ScriptState follow the lines.
    virtual void AfterLinesChanged() = 0;
    // The line list's steps for several lines and undo.
    virtual ScriptLineOps& LineOps() = 0;
    const ScriptLineOps& LineOps() const { return const_cast<ScriptDocument*>(this)->LineOps(); }

    ProgramData& data_;
    Console& console_;
    ScriptMessageSink& messages_;
    // A retrieval begun with BeginRetrieve awaits its end word; it ends with
    // the collection (EndReceiving).
    bool retrieveBegun_ = false;

    void Report(const QString& text);
    // A word from the board that does not fit (`capacity` words or lines):
    // counted, and told once (at the end of a retrieval, or at the first
    // word that arrives without one).
    void DropReceivedWord(int capacity);
    QString DropCapacityText() const;
    // The time field in tenths, or nothing (reported) when it is no time.
    std::optional<int> ReadTime(const QString& text);
    // Stores the free words (or lines); at none, reports it.
    void SetMemoryLeft(int left);
    // LED n's change mark; the 40- and 64-bit editors keep it in ScriptState.
    virtual void MarkLEDChange(int n);
    // What the controls show for the header record: everything reset.
    ScriptLineView HeaderView() const;
    void SetFileName(const QString& path) { fileName_ = path; }
    void ClearFileName() { fileName_.clear(); }
    // Writes a script file whole and names the caption after it; a failure
    // is reported and leaves the caption as it was.
    bool WriteFileAndName(const QString& path, const QByteArray& bytes);
    // Starts the load report of a file that was read; the words' codes are
    // checked against the model.
    ScriptLoadReport& BeginLoadReport(qint64 fileWords, int trailingBytes);
    // Reports what the load could not keep, in one message.
    void TellLoadReport(const QString& path);

private:
    ScriptEditOutcome StoreAndMove(const ScriptControls& controls, bool forward);

    const ScriptEditorProfile& profile_;
    QLocale locale_;
    int memoryLeft_ = 0;
    QString fileName_;
    ScriptLoadReport lastLoad_;
    bool receiving_ = false;
    QStringList heldReports_;
    int droppedWords_ = 0;
    int dropCapacity_ = 0;
    bool dropTold_ = false;
};

}  // namespace qz
