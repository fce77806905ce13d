/*
 * Holds the editor logic shared by the script editors. The derived document supplies the line
 * list, the current line and the word building through the pure virtual steps and LineOps. These
 * methods combine them into operations that store the controls, change or move lines, call
 * AfterLinesChanged on success and return the view to show. Problems go through Report, which
 * shows them at once or, during a retrieval, holds each distinct text until EndReceiving.
 */
#include "core/scripts/ScriptDocument.h"
#include "core/scripts/ScriptFile.h"

#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptWord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace qz {

ScriptDocument::ScriptDocument(const ScriptEditorProfile& profile, ProgramData& data, Console& console,
                               ScriptMessageSink& messages)
    : data_(data), console_(console), messages_(messages), profile_(profile)
{
}

QString ScriptDocument::Caption() const
{
    // With no file saved or loaded the caption is plain "Script"; otherwise only the file's name,
    // without its folder, is appended.
    if (fileName_.isEmpty())
        return QCoreApplication::translate("qz::ScriptDocument", "Script");
    return QCoreApplication::translate("qz::ScriptDocument", "Script - ") + QFileInfo(fileName_).fileName();
}

ScriptControls ScriptDocument::DefaultControls() const
{
    ScriptControls controls;
    controls.instruction = profile_.initialInstruction;
    controls.timeText = TimeText(0);
    return controls;
}

ScriptLineView ScriptDocument::HeaderView() const
{
    ScriptLineView view;
    view.lineInstruction = SCRIPT_CMD_HEADER;
    view.instruction = profile_.initialInstruction;
    view.resetAll = true;
    view.timeText = TimeText(0);
    // Only LEDs within both the model's count and LED_ARRAY_TOP are marked; a profile with 3 LEDs
    // sets bits 0 to 2, so ledsShown is 0x0007.
    for (int n = 1; n <= std::min(profile_.ledCount, LED_ARRAY_TOP); ++n)
        view.ledsShown |= static_cast<std::uint16_t>(1u << (n - 1));
    for (int m = 0; m < profile_.motorCount; ++m)
        view.motorsShown |= static_cast<std::uint8_t>(1u << m);
    for (int m = 0; m < profile_.sensorMotors; ++m)
        view.sensorsShown |= static_cast<std::uint8_t>(1u << m);
    view.waitEvent = 0;
    return view;
}

QString ScriptDocument::TimeText(int tenths) const
{
    return TenthsToEdit(static_cast<std::uint16_t>(std::clamp(tenths, 0, 0xFFFF)), locale_);
}

void ScriptDocument::Report(const QString& text)
{
    // Outside a retrieval the text is shown at once. During one it is held, and a text already
    // held is not added again, so many bad words give one message of each kind.
    if (!receiving_) {
        messages_.ShowScriptError(text);
        return;
    }
    if (!heldReports_.contains(text))
        heldReports_ << text;
}

void ScriptDocument::BeginReceiving()
{
    receiving_ = true;
    heldReports_.clear();
    droppedWords_ = 0;
    dropTold_ = false;
}

void ScriptDocument::EndReceiving()
{
    // Cleared even when no collection was under way, so a retrieval that ended without receiving
    // anything no longer counts as begun.
    retrieveBegun_ = false;
    if (!receiving_)
        return;
    receiving_ = false;
    // receiving_ is already false here, so the Report calls below show their texts instead of
    // holding them again.
    QStringList held = std::exchange(heldReports_, {});
    if (droppedWords_ > 0) {
        // A script that does not fit leaves no memory: one message says both.
        held.removeAll(ScriptNoMemoryText());
        dropTold_ = true;
        Report(QCoreApplication::translate(
                   "qz::ScriptDocument",
                   "The retrieved script does not fit this editor (%1): %2 of its words were dropped, "
                   "so the editor shows it incomplete.")
                   .arg(DropCapacityText())
                   .arg(droppedWords_));
    }
    for (const QString& text : held)
        Report(text);
}

void ScriptDocument::DropReceivedWord(int capacity)
{
    // The count and capacity are kept even during a retrieval; the message then waits for
    // EndReceiving.
    ++droppedWords_;
    dropCapacity_ = capacity;
    // Outside a retrieval only the first dropped word is told; later ones are counted silently
    // until BeginReceiving clears dropTold_.
    if (receiving_ || dropTold_)
        return;
    dropTold_ = true;
    Report(QCoreApplication::translate(
               "qz::ScriptDocument", "The board sent script words that do not fit this editor (%1); they were dropped.")
               .arg(DropCapacityText()));
}

QString ScriptDocument::DropCapacityText() const
{
    return profile_.form == ScriptWordForm::WordQZ2
               ? QCoreApplication::translate("qz::ScriptDocument", "%1 lines").arg(dropCapacity_)
               : QCoreApplication::translate("qz::ScriptDocument", "%1 words").arg(dropCapacity_);
}

std::optional<int> ScriptDocument::ReadTime(const QString& text)
{
    const std::optional<int> tenths = TenthsFromEdit(text, locale_);
    if (!tenths) {
        Report(QCoreApplication::translate("qz::ScriptDocument", "'%1' is not a valid floating point value").arg(text));
        return std::nullopt;
    }
    if (*tenths < 0) {
        Report(QCoreApplication::translate("qz::ScriptDocument",
                                           "'%1' is not a valid time: a script starts at 0.0 seconds")
                   .arg(text.trimmed()));
        return std::nullopt;
    }
    // A word's time stamp holds 12 bits of tenths: a later time is refused,
    // not cut to the largest one.
    if (*tenths > SCRIPT_TIME_MAX) {
        Report(QCoreApplication::translate("qz::ScriptDocument",
                                           "'%1' is not a valid time: a script line's time is 0.0 to %2 seconds")
                   .arg(text.trimmed(), locale_.toString(SCRIPT_TIME_MAX / 10.0, 'f', 1)));
        return std::nullopt;
    }
    return tenths;
}

void ScriptDocument::SetMemoryLeft(int left)
{
    // A negative count is stored as 0, and any count at or below 0 is reported as no memory, which
    // also turns InsertEnabled off.
    memoryLeft_ = left > 0 ? left : 0;
    if (left <= 0)
        Report(ScriptNoMemoryText());
}

ScriptEditOutcome ScriptDocument::StoreAndMove(const ScriptControls& controls, bool forward)
{
    // Refused controls leave the current line where it is, and the empty outcome (done false)
    // tells the window nothing changed.
    if (!StoreCurrentLine(controls))
        return {};
    MoveLine(forward);
    ScriptEditOutcome outcome{true, ShowLine(LineIndex()), std::nullopt};
    AfterLinesChanged();
    return outcome;
}

ScriptEditOutcome ScriptDocument::Delete()
{
    if (!DeleteLine()) {
        Report(ScriptNothingToDeleteText());
        return {};
    }
    ScriptEditOutcome outcome{true, ShowLine(LineIndex()), std::nullopt};
    AfterLinesChanged();
    return outcome;
}

void ScriptDocument::MarkLEDChange(int n)
{
    MarkLEDChanged(data_.ScriptState, n);
    data_.ScriptState.CurrentLED = static_cast<std::uint8_t>(n);
}

void ScriptDocument::SetLEDStyle(int n, LedStyle style, std::uint8_t brightness)
{
    if (!profile_.LEDSettable(n))
        return;
    // The style's default features are merged into the LED's feature word first, so StoreScriptLED
    // receives the merged word through led.features.
    MergeFeatureSet(data_, DefaultFeatureSet(style), n);
    // On a fixedLED10 profile the LED at FIXED_BRIGHTNESS_LED is stored at 255, whatever
    // brightness is asked.
    if (profile_.fixedLED10 && n == FIXED_BRIGHTNESS_LED)
        brightness = 255;
    LedState& led = data_.ScriptLEDDataArray[n];
    StoreScriptLED(data_, n, brightness, led.features, style);
    led.brightnessEnabled = IsLEDPWMAdjustable(led);
    MarkLEDChange(n);
}

void ScriptDocument::SetLEDBrightness(int n, std::uint8_t brightness)
{
    if (!profile_.LEDSettable(n))
        return;
    LedState& led = data_.ScriptLEDDataArray[n];
    if (profile_.fixedLED10 && n == FIXED_BRIGHTNESS_LED)
        brightness = 255;
    // An LED that is off stores no brightness in the editors that build LED
    // words from it (the Quarn Controller I editor stores its spinner as is).
    if (profile_.ledStyles && profile_.form != ScriptWordForm::Word32 && led.style == LedStyle::Off)
        brightness = 0;
    StoreScriptLED(data_, n, brightness, led.features, led.style);
    MarkLEDChange(n);
}

FeatureChoice ScriptDocument::ApplyFeatures(int n, std::array<bool, 4>& checked, int currentItem)
{
    if (!profile_.LEDSettable(n))
        return {};
    // ApplyFeatureList takes no LED number, so n is made ScriptState's current LED before it is
    // called.
    data_.ScriptState.CurrentLED = static_cast<std::uint8_t>(n);
    return ApplyFeatureList(data_, checked, currentItem);
}

bool ScriptDocument::WriteFileAndName(const QString& path, const QByteArray& bytes)
{
    const ScriptFileWrite written = WriteScriptFile(path, bytes);
    if (!written.ok) {
        Report(written.error);
        return false;
    }
    SetFileName(path);
    return true;
}

ScriptLoadReport& ScriptDocument::BeginLoadReport(qint64 fileWords, int trailingBytes)
{
    // Each load starts from an empty report, so nothing from an earlier load carries over; the
    // caller fills in the returned reference.
    lastLoad_ = ScriptLoadReport{};
    lastLoad_.fileWords = fileWords;
    lastLoad_.trailingBytes = trailingBytes;
    return lastLoad_;
}

void ScriptDocument::TellLoadReport(const QString& path)
{
    const QString text = lastLoad_.Text(QDir::toNativeSeparators(path), profile_);
    if (!text.isEmpty())
        Report(text);
}

std::vector<ScriptLineInfo> ScriptDocument::Lines() const
{
    std::vector<ScriptLineInfo> lines;
    lines.reserve(static_cast<std::size_t>(TotalLines()));
    for (int i = 1; i <= TotalLines(); ++i)
        lines.push_back(LineInfo(i));
    return lines;
}

int ScriptDocument::FindLineAtTime(int tenths) const
{
    // Times need not rise from line to line: the first line that has come
    // to the time.
    for (int i = 1; i <= TotalLines(); ++i) {
        if (!LineOps().UntouchedWorkingLine(i) && LineTime(i) >= tenths)
            return i;
    }
    return TotalLines();
}

ScriptEditOutcome ScriptDocument::GoToLine(const ScriptControls& controls, int i)
{
    if (i < 1 || i > TotalLines())
        return {};
    // Choosing the current row stores nothing; any other row first stores the controls into the
    // current line, and the move is refused if they are.
    if (i != LineIndex() && !StoreCurrentLine(controls))
        return {};
    LineOps().SetCurrent(i);
    ScriptEditOutcome outcome{true, ShowLine(LineIndex()), std::nullopt};
    AfterLinesChanged();
    return outcome;
}

namespace {

std::vector<int> SortedRows(std::vector<int> rows, int total)
{
    // Sorts, drops duplicates and drops rows outside 1 to total; {3, 0, 3, 1} with total 2 gives
    // {1}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [total](int r) { return r < 1 || r > total; }), rows.end());
    return rows;
}

}  // namespace

ScriptEditOutcome ScriptDocument::DeleteLines(std::vector<int> rows)
{
    rows = SortedRows(std::move(rows), TotalLines());
    // A script whose only line is the untouched working line has nothing to delete, even when row
    // 1 is chosen.
    if (rows.empty() || (TotalLines() == 1 && LineOps().UntouchedWorkingLine(1))) {
        Report(ScriptNothingToDeleteText());
        return {};
    }
    LineOps().Remove(rows);
    ScriptEditOutcome outcome{true, ShowLine(LineIndex()), std::nullopt};
    AfterLinesChanged();
    return outcome;
}

ScriptLinesClip ScriptDocument::CopyLines(std::vector<int> rows) const
{
    rows = SortedRows(std::move(rows), TotalLines());
    // The untouched working line is never copied, so a clip can come back empty even when rows
    // were chosen.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return LineOps().UntouchedWorkingLine(r); }),
               rows.end());
    ScriptLinesClip clip;
    clip.form = profile_.form;
    if (rows.empty())
        return clip;
    clip.records = LineOps().Copy(rows, &clip.words);
    for (int row : rows) {
        clip.lines.push_back(LineInfo(row));
        // Clip lines are numbered 1, 2, ... in copy order, so a misfit message in PasteLines names
        // a line within the clip.
        clip.lines.back().index = static_cast<int>(clip.lines.size());
    }
    return clip;
}

ScriptEditOutcome ScriptDocument::PasteLines(const ScriptLinesClip& clip)
{
    if (clip.Empty())
        return {};
    // Lines of another word form, or that ask for what this model lacks
    // (two editors share the 40-bit form), are no lines of this editor.
    QString misfit;
    if (clip.form != profile_.form)
        misfit = QCoreApplication::translate("qz::ScriptDocument", "they are of another board's script form");
    for (const ScriptLineInfo& line : clip.lines) {
        if (!misfit.isEmpty())
            break;
        // A line fits only if its instruction, each of its LEDs and each of its motor numbers is
        // one this profile has; the first misfit found ends the checks.
        bool fits = profile_.UsesCode(line.instruction);
        for (const ScriptLedInfo& led : line.leds)
            fits = fits && profile_.LEDSettable(led.led);
        for (const ScriptMotorInfo& motor : line.motors)
            fits = fits && motor.motor <= profile_.motorCount;
        if (!fits)
            misfit =
                QCoreApplication::translate("qz::ScriptDocument", "line %1 of them holds what this editor cannot make")
                    .arg(line.index);
    }
    if (!misfit.isEmpty()) {
        Report(QCoreApplication::translate("qz::ScriptDocument", "The lines cannot be pasted here: %1.").arg(misfit));
        return {};
    }
    const int count = static_cast<int>(clip.lines.size());
    // The memory rule counts lines where the editor has a line budget, words elsewhere.
    const int needed = profile_.lineBudget > 0 ? count : clip.words;
    // A clip of 3 lines holding 7 words needs 3 under a line budget and 7 otherwise.
    if (needed > MemoryAvailable()) {
        Report(ScriptNoMemoryText());
        return {};
    }
    // The new total must stay below the list size; with size 100 and 97 lines, 3 new lines are
    // refused and the message gives 99 as the limit.
    if (TotalLines() + count >= LineOps().Size()) {
        Report(ScriptListFullText().arg(LineOps().Size() - 1));
        return {};
    }
    LineOps().Insert(*clip.records);
    ScriptEditOutcome outcome{true, ShowLine(LineIndex()), std::nullopt};
    AfterLinesChanged();
    return outcome;
}

bool ScriptDocument::CanMoveLines(int first, int last, bool up) const
{
    // Refused when the range is invalid or ends on the untouched working line; moving down also
    // needs line last+1 to exist and not be the untouched working line.
    if (first < 1 || last < first || last > TotalLines() || LineOps().UntouchedWorkingLine(last))
        return false;
    return up ? first > 1 : last < TotalLines() && !LineOps().UntouchedWorkingLine(last + 1);
}

ScriptEditOutcome ScriptDocument::MoveLines(int first, int last, bool up)
{
    if (!CanMoveLines(first, last, up))
        return {};
    LineOps().Move(first, last, up);
    ScriptEditOutcome outcome{true, ShowLine(LineIndex()), std::nullopt};
    AfterLinesChanged();
    return outcome;
}

ScriptLineView ScriptDocument::Undo(const ScriptLinesChange& change)
{
    // Undo and Redo differ only in the flag given to Apply (true here, false in Redo); both
    // refresh the counts before building the view.
    LineOps().Apply(change, true);
    AfterLinesChanged();
    return ShowLine(LineIndex());
}

ScriptLineView ScriptDocument::Redo(const ScriptLinesChange& change)
{
    LineOps().Apply(change, false);
    AfterLinesChanged();
    return ShowLine(LineIndex());
}

}  // namespace qz
