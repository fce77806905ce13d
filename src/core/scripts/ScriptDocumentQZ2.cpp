/*
 * Keeps the script of the QZ2 editor as a list of Script64RecType lines, each coded as one 64-bit
 * word, and runs the editor's show, insert, store, move and delete cycle, file save and load, and
 * word-by-word retrieval. list_ owns the line order and the current index over records_, and
 * lineOps_ exposes the same list to the shared editing code. ledChanges_ collects the LEDs touched
 * since the last LED insert, and InsertAfter splits an LED line into one line per touched group.
 * After every change to the lines, AfterLinesChanged recomputes the memory left from the profile's
 * fixed line budget.
 */
#include "core/scripts/ScriptDocumentQZ2.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptFile.h"
#include "core/scripts/ScriptWord64.h"
#include "core/scripts/ScriptWordQZ2.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <climits>

namespace qz {

namespace {

// Sets bit n-1 for each LED n from the group's first to its last LED. For a group of LEDs 5 to 8,
// that sets bits 4 to 7, giving 0x00F0.
std::uint16_t GroupBits(int group)
{
    std::uint16_t bits = 0;
    for (int n = FirstLEDOfGroupQZ2(group); n <= LastLEDOfGroupQZ2(group); ++n)
        bits = static_cast<std::uint16_t>(bits | (1u << (n - 1)));
    return bits;
}

// Returns the group of the lowest-numbered valid LED in the record, or group 0 when no LED is
// valid. ScriptLED_Valid is indexed from 1 to QZ2_LED_COUNT.
int GroupOfLine(const Script64RecType& rec)
{
    for (int n = 1; n <= QZ2_LED_COUNT; ++n) {
        if (rec.ScriptLED_Valid[n])
            return LedGroupQZ2(n);
    }
    return 0;
}

}  // namespace

// list_ works over records_, and lineOps_ works over list_, so the declaration order in the header
// must keep records_ before list_ and list_ before lineOps_.
ScriptDocumentQZ2::ScriptDocumentQZ2(const ScriptEditorProfile& profile, ProgramData& data, Console& console,
                                     ScriptMessageSink& messages)
    : ScriptDocument(profile, data, console, messages), list_(records_, &InitScript64Rec)
{
    list_.Reset(profile.lineListSize);
}

// Converts tenths to seconds before formatting, so 25 tenths gives 2.5 in the locale's shortest
// form.
QString ScriptDocumentQZ2::TimeText(int tenths) const
{
    return Locale().toString(tenths / 10.0, 'g', QLocale::FloatingPointShortest);
}

// The memory argument is ignored because the budget is fixed by the profile. Later shows only
// refresh the memory left and redisplay the current line.
ScriptLineView ScriptDocumentQZ2::ShowEditor(int /*scriptMemory*/)
{
    // Cleared when first shown; the lines stay while the window is hidden.
    if (!shown_) {
        shown_ = true;
        return ClearScript();
    }
    AfterLinesChanged();
    return ShowLine(LineIndex());
}

ScriptLineView ScriptDocumentQZ2::ClearScript()
{
    // The list is resized to the profile's fixed size, every LED's brightness is reset to 255, and
    // pending LED changes and the file name are dropped.
    list_.Reset(Profile().lineListSize);
    // The brightness spinners start at 100 percent.
    for (int n = 1; n <= QZ2_LED_COUNT; ++n)
        data_.ScriptLEDDataArray[n] = InitLEDData(static_cast<std::uint8_t>(n), 255);
    ledChanges_ = 0;
    ClearFileName();
    AfterLinesChanged();
    return ShowLine(0);
}

// An LED number outside 1 to QZ2_LED_COUNT is ignored, and LED n sets bit n-1.
void ScriptDocumentQZ2::MarkLEDChange(int n)
{
    if (n >= 1 && n <= QZ2_LED_COUNT)
        ledChanges_ = static_cast<std::uint16_t>(ledChanges_ | (1u << (n - 1)));
}

// Returns the touched groups in ascending order. When nothing is touched it falls back to group 0,
// so an LED insert always yields at least one line.
std::vector<int> ScriptDocumentQZ2::ChangedGroups(std::uint16_t changes) const
{
    std::vector<int> groups;
    for (int g = 0; g < QZ2_LED_GROUPS; ++g) {
        if (changes & GroupBits(g))
            groups.push_back(g);
    }
    if (groups.empty())
        groups.push_back(0);
    return groups;
}

// Starts from a fresh record with a clamped time. A motor line copies every motor. An LED line
// fills only the given group's LEDs with their current brightness from data_. Other instructions
// carry only the time and the wait event, which BuildScriptLineQZ2 codes into the word.
Script64RecType ScriptDocumentQZ2::BuildLine(const ScriptControls& controls, int tenths, int group) const
{
    Script64RecType rec = list_.Fresh();
    rec.ScriptInstruction = controls.instruction;
    rec.ScriptTime = ClampScriptTime(tenths);
    if (controls.instruction == SCRIPT_CMD_MOTOR) {
        for (int m = 0; m < QZ2_MOTOR_COUNT; ++m) {
            rec.ScriptMotorPWM[m] = controls.motors[m].speed;
            rec.ScriptMotorState[m] = Ord(controls.motors[m].state);
        }
    } else if (controls.instruction == SCRIPT_CMD_LED) {
        for (int n = FirstLEDOfGroupQZ2(group); n <= LastLEDOfGroupQZ2(group); ++n) {
            rec.ScriptLED_ID[n] = static_cast<std::uint8_t>(n);
            rec.ScriptLED_Valid[n] = true;
            rec.ScriptLEDPWM[n] = data_.ScriptLEDDataArray[n].brightness;
        }
    }
    return BuildScriptLineQZ2(rec, controls.waitEvent);
}

ScriptEditOutcome ScriptDocumentQZ2::InsertAfter(const ScriptControls& controls)
{
    // With no memory left nothing is inserted. An unreadable time also returns an empty outcome.
    if (!InsertEnabled()) {
        Report(ScriptNoMemoryText());
        return {};
    }
    const std::optional<int> tenths = ReadTime(controls.timeText);
    if (!tenths)
        return {};
    const bool led = controls.instruction == SCRIPT_CMD_LED;
    // Changes recorded earlier by MarkLEDChange and those carried by the controls both count.
    const std::uint16_t changes = static_cast<std::uint16_t>(ledChanges_ | controls.ledChanges);
    const std::vector<int> groups = led ? ChangedGroups(changes) : std::vector<int>{0};
    const int needed = static_cast<int>(groups.size());
    // A single line uses the list's own check, which knows about end codes. Several lines need
    // room for all of them plus one. For example, with size 100, 96 lines and 3 groups, 96 + 3 + 1
    // is not below 100, so the insert is refused.
    const bool fits =
        needed == 1 ? list_.CanInsert(IsScriptEndCode(controls.instruction)) : TotalLines() + needed + 1 < list_.Size();
    if (!fits) {
        Report(ScriptListFullText().arg(list_.Size() - 1));
        return {};
    }
    ScriptEditOutcome outcome;
    outcome.done = true;
    for (int group : groups) {
        // The next suggested time is one tenth later, and it is set only when the list reports the
        // line as Added.
        if (list_.InsertAfter(BuildLine(controls, *tenths, group)) == ScriptLineList<Script64RecType>::Placed::Added)
            outcome.timeText = TimeText(*tenths + 1);
    }
    // An LED insert uses up every pending change, including those of groups not yet stored.
    if (led)
        ledChanges_ = 0;
    AfterLinesChanged();
    return outcome;
}

// An existing LED line keeps its own group. Any other line takes the first touched group, or group
// 0.
int ScriptDocumentQZ2::GroupToRebuild(const ScriptControls& controls) const
{
    if (list_.Current().ScriptInstruction == SCRIPT_CMD_LED)
        return GroupOfLine(list_.Current());
    return ChangedGroups(static_cast<std::uint16_t>(ledChanges_ | controls.ledChanges)).front();
}

bool ScriptDocumentQZ2::StoreCurrentLine(const ScriptControls& controls)
{
    // A working line that holds nothing yet stays empty.
    if (list_.OnFreshWorkingLine())
        return true;
    const std::optional<int> tenths = ReadTime(controls.timeText);
    if (!tenths)
        return false;
    const int group = GroupToRebuild(controls);
    list_.ReplaceCurrent(BuildLine(controls, *tenths, group));
    if (controls.instruction == SCRIPT_CMD_LED)
        ledChanges_ = static_cast<std::uint16_t>(ledChanges_ & ~GroupBits(group));
    return true;
}

ScriptLineView ScriptDocumentQZ2::ShowLine(int i)
{
    const Script64RecType& rec = list_.At(i);
    // Logs the first word of the line, in hex, with the current index.
    console_.AddConsoleLine(QStringLiteral("SHOW=") + HexText(rec.ScriptCommand[0], 16) +
                                QStringLiteral(" %1").arg(LineIndex()),
                            ConsoleColour::Black);
    // A header line has no editable fields, so it gets the document's header view.
    if (rec.ScriptInstruction == SCRIPT_CMD_HEADER)
        return HeaderView();
    ScriptLineView view;
    view.lineIndex = LineIndex();
    view.lineInstruction = rec.ScriptInstruction;
    view.instruction = Profile().EntryFor(rec.ScriptInstruction);
    view.timeTenths = rec.ScriptTime;
    view.timeText = TimeText(rec.ScriptTime);
    switch (rec.ScriptInstruction) {
    case SCRIPT_CMD_MOTOR:
        for (int m = 0; m < QZ2_MOTOR_COUNT; ++m) {
            view.motors[m].state = static_cast<MotorDirection>(rec.ScriptMotorState[m]);
            view.motors[m].speed = rec.ScriptMotorPWM[m];
        }
        view.motorsShown = 0x0F;
        break;
    case SCRIPT_CMD_LED:
        for (int n = 1; n <= QZ2_LED_COUNT; ++n) {
            if (!rec.ScriptLED_Valid[n])
                continue;
            // Showing an LED line writes its brightness back into data_, so a following BuildLine
            // for that LED uses the value just shown.
            LedState& led = data_.ScriptLEDDataArray[n];
            led.brightness = rec.ScriptLEDPWM[n];
            view.leds[n] = {led.style, led.brightness, led.features};
            // LED n sets bit n-1, and only LEDs valid in the record are marked shown.
            view.ledsShown |= static_cast<std::uint16_t>(1u << (n - 1));
        }
        break;
    case SCRIPT_CMD_WAIT: view.waitEvent = Ord(rec.ScriptWaitEvent); break;
    default: break;
    }
    return view;
}

void ScriptDocumentQZ2::AfterLinesChanged()
{
    // One list line is not counted against the budget. With a budget of 95 and 11 lines, 95 - 10
    // leaves 85.
    SetMemoryLeft(Profile().lineBudget - (TotalLines() - 1));
}

bool ScriptDocumentQZ2::SaveFile(const QString& path)
{
    // The words are written back to back, in file byte order, with nothing between them.
    const QList<QByteArray> records = WordRecords(WordPlace::File);
    QByteArray bytes;
    for (const QByteArray& r : records)
        bytes += r;
    return WriteFileAndName(path, bytes);
}

QList<QByteArray> ScriptDocumentQZ2::WordRecords(WordPlace place) const
{
    // One word per line; a line without a word (the untouched working line)
    // writes nothing, and the script ends after its first end line.
    QList<QByteArray> records;
    for (int i = 1; i <= TotalLines(); ++i) {
        const Script64RecType& rec = list_.At(i);
        if (rec.ScriptCMDCount == 0)
            continue;
        // WordBytes64 lays out the word's bytes in the order the target place uses.
        const auto b = WordBytes64(rec.ScriptCommand[0], place);
        records.append(QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())));
        if (IsScriptEndCode(rec.ScriptInstruction))
            break;
    }
    return records;
}

ScriptEditOutcome ScriptDocumentQZ2::LoadFile(const QString& path)
{
    // Clearing first means a failed read or a refused load leaves an empty script.
    ClearScript();
    BeginLoadReport(0, 0);
    const QString shown = QDir::toNativeSeparators(path);
    // Reads 8-byte records, bounded by the list size.
    const ScriptFileRead read = ReadScriptFile(path, 8, list_.Size());
    if (!read.ok) {
        Report(read.error);
        return {};
    }
    ScriptLoadReport& report = BeginLoadReport(read.fileRecords, read.trailingBytes);
    int taken = 0;
    for (int i = 0; i < read.recordCount; ++i) {
        // Record i starts at byte 8 * i of the read buffer.
        const auto* p = reinterpret_cast<const std::uint8_t*>(read.records.constData()) + 8 * i;
        const std::uint64_t word = Word64FromBytes(std::span<const std::uint8_t, 8>(p, 8), WordPlace::File);
        const Script64RecType rec = DecodeScriptWordQZ2(word);
        // Loading is all or nothing: overflowing the list clears every line already inserted.
        if (!list_.CanInsert(rec.LastCommand)) {
            ClearScript();
            Report(QCoreApplication::translate("qz::ScriptDocumentQZ2",
                                               "The script file \"%1\" has more lines than this editor can take (%2); "
                                               "nothing was loaded.")
                       .arg(shown)
                       .arg(list_.Size() - 1));
            return {};
        }
        list_.InsertAfter(rec);
        console_.AddConsoleLine(HexText(word, 16) + QStringLiteral(" %1").arg(i + 1), ConsoleColour::Black);
        // Each line keeps its word as read, whatever its code.
        if (!Profile().UsesCode(rec.ScriptInstruction))
            report.foreign.push_back(i + 1);
        taken = i + 1;
        if (IsScriptEndCode(rec.ScriptInstruction))
            break;
    }
    // With more words than lines the load was refused above; what is left
    // here follows the end line.
    for (int i = taken; i < read.recordCount; ++i) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(read.records.constData()) + 8 * i;
        if (!Profile().UsesCode(GetCode64(Word64FromBytes(std::span<const std::uint8_t, 8>(p, 8), WordPlace::File))))
            report.foreign.push_back(i + 1);
    }
    // For example, with 12 records in the file and the end found at record 9, afterEnd is 3 and
    // firstAfterEnd is 10. The count is clamped because fileRecords is 64-bit.
    if (taken < read.fileRecords) {
        report.afterEnd = static_cast<int>(std::min<qint64>(read.fileRecords - taken, INT_MAX));
        report.firstAfterEnd = taken + 1;
    }
    SetFileName(path);
    // The view opens on the first script line, not the last one inserted.
    list_.SetLineIndex(1);
    AfterLinesChanged();
    ScriptEditOutcome outcome{true, ShowLine(LineIndex()), std::nullopt};
    TellLoadReport(path);
    return outcome;
}

void ScriptDocumentQZ2::BeginRetrieve()
{
    // Its words become lines as they come (its editor does not retrieve
    // from the board; the command-line tool does, into an empty script).
    ClearScript();
}

bool ScriptDocumentQZ2::AddScriptCMD(std::uint64_t word)
{
    // Each received word is logged before it is decoded.
    console_.AddConsoleLine(QStringLiteral("Add ScriptCMD:") + HexText(word, 16), ConsoleColour::Black);
    const Script64RecType rec = DecodeScriptWordQZ2(word);
    // The end test uses the raw code of the received word, not the decoded record.
    const bool end = IsReceivedEndCode(GetCode64(word));
    if (list_.CanInsert(rec.LastCommand)) {
        list_.InsertAfter(rec);
    } else {
        // Told once, not a box (or two) per word.
        DropReceivedWord(list_.Size() - 1);
        if (!end)
            return false;
    }
    // Once the end word arrives, the view returns to the first line.
    if (end)
        list_.SetLineIndex(1);
    AfterLinesChanged();
    return end;
}

bool ScriptDocumentQZ2::AddReceivedWord(std::span<const std::uint8_t> payload)
{
    // Any payload that is not exactly 8 bytes is reported and skipped without stopping the
    // retrieval.
    if (payload.size() != 8) {
        Report(
            QCoreApplication::translate("qz::ScriptDocumentQZ2",
                                        "A retrieved script word of %1 bytes was ignored; this board's words have 8.")
                .arg(payload.size()));
        return false;
    }
    return AddScriptCMD(Word64FromBytes(payload.first<8>(), WordPlace::Retrieve));
}

// Describes line i for listings. The word shows only when the record holds one. Motors are
// numbered from 1, and only valid LEDs are listed.
ScriptLineInfo ScriptDocumentQZ2::LineInfo(int i) const
{
    const Script64RecType& rec = list_.At(i);
    ScriptLineInfo info;
    info.index = i;
    info.instruction = rec.ScriptInstruction;
    info.timeTenths = rec.ScriptTime;
    if (rec.ScriptCMDCount > 0)
        info.words << HexText(rec.ScriptCommand[0], 16);
    switch (rec.ScriptInstruction) {
    case SCRIPT_CMD_MOTOR:
        for (int m = 0; m < QZ2_MOTOR_COUNT; ++m)
            info.motors.push_back({m + 1, rec.ScriptMotorState[m], rec.ScriptMotorPWM[m], false, 0});
        break;
    case SCRIPT_CMD_LED:
        for (int n = 1; n <= QZ2_LED_COUNT; ++n) {
            if (rec.ScriptLED_Valid[n])
                info.leds.push_back({n, 0, rec.ScriptLEDPWM[n], 0});
        }
        break;
    case SCRIPT_CMD_WAIT: info.waitEvent = Ord(rec.ScriptWaitEvent); break;
    default: break;
    }
    return info;
}

}  // namespace qz
