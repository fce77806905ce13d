#include "core/scripts/WordFormDocument.h"

#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptFile.h"
#include "core/scripts/ScriptForm32.h"
#include "core/scripts/ScriptWideForm.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <utility>

namespace qz {

template <typename Form>
WordFormDocument<Form>::WordFormDocument(const ScriptEditorProfile& profile, ProgramData& data, Console& console,
                                         ScriptMessageSink& messages)
    : ScriptDocument(profile, data, console, messages), list_(Form::Lines(data), &Form::Init)
{
    list_.Reset(profile.lineListSize > 0 ? profile.lineListSize : 5);
}

template <typename Form>
ScriptLineView WordFormDocument<Form>::ShowEditor(int scriptMemory)
{
    scriptMemory_ = std::max(scriptMemory, 0);
    // The editors with a fixed line budget keep their lines while hidden.
    if (Profile().lineBudget > 0 && shown_) {
        RecomputeMemory();
        return ShowLine(LineIndex());
    }
    shown_ = true;
    list_.Reset(Profile().lineListSize > 0 ? Profile().lineListSize : scriptMemory_ + 5);
    return ClearScript();
}

template <typename Form>
void WordFormDocument<Form>::ResetSettings()
{
    for (int n = 1; n <= std::min(Profile().ledCount, LED_ARRAY_TOP); ++n)
        data_.ScriptLEDDataArray[n] = InitLEDData(static_cast<std::uint8_t>(n), 100);
    for (int m = 1; m <= Profile().motorCount; ++m) {
        data_.ScriptMotorDataArray[m] = InitMotorData();
        data_.ScriptMotorDataArray[m].id = static_cast<std::uint8_t>(m);
    }
}

template <typename Form>
ScriptLineView WordFormDocument<Form>::ClearScript()
{
    list_.Reset(list_.Size());
    ResetSettings();
    data_.ScriptState.Clear();
    Form::Words(data_).assign(1, Word{});
    ClearFileName();
    ScriptLineView view = ShowLine(0);
    data_.ScriptState.LEDChgBits = 0;
    AfterLinesChanged();
    return view;
}

template <typename Form>
std::optional<typename Form::Rec> WordFormDocument<Form>::ReadControls(const ScriptControls& controls, bool fresh,
                                                                       std::optional<int> position, int* tenths)
{
    const std::optional<int> time = ReadTime(controls.timeText);
    if (!time)
        return std::nullopt;
    if (tenths)
        *tenths = *time;
    Rec rec = list_.Current();
    if (fresh || rec.ScriptInstruction != controls.instruction)
        rec = list_.Fresh();
    rec.ScriptInstruction = controls.instruction;
    rec.ScriptTime = Form::CarriedTime(*time);
    Form::TakeControls(rec, controls, Profile(), data_);
    data_.ScriptState.LEDChgBits = static_cast<std::uint16_t>(data_.ScriptState.LEDChgBits | controls.ledChanges);
    // A sensor word goes with a motor line whose flags differ from those
    // the lines before it leave in effect.
    if (position)
        data_.ScriptState.SensorFlags = SensorFlagsBefore(*position);
    return Form::Build(rec, data_.ScriptState.LEDChgBits, Profile().ledCount, controls.waitEvent, data_);
}

template <typename Form>
std::array<bool, 2> WordFormDocument<Form>::SensorFlagsBefore(int line)
{
    // Known up to the line before the first one changed; lines added at the
    // end cost one step each.
    flagsKnown_ = std::clamp(list_.TakeLowestChange() - 1, 0, flagsKnown_);
    const int last = std::min(line, TotalLines() + 1) - 1;
    if (static_cast<int>(flagsAfter_.size()) <= last)
        flagsAfter_.resize(static_cast<std::size_t>(last) + 1);
    for (int i = flagsKnown_ + 1; i <= last; ++i)
        flagsAfter_[static_cast<std::size_t>(i)] =
            Form::SensorFlagsAfter(list_.At(i), flagsAfter_[static_cast<std::size_t>(i) - 1]);
    flagsKnown_ = std::max(flagsKnown_, last);
    return flagsAfter_[static_cast<std::size_t>(std::max(last, 0))];
}

template <typename Form>
void WordFormDocument<Form>::EchoWord(const QString& prefix, bool withLine, const Word& word)
{
    // The echo decodes the word into the settings arrays; that stays when
    // nobody reads the lines.
    if (!console_.Shows()) {
        Form::Decode(word, data_);
        return;
    }
    Form::Echo(prefix, withLine ? LineSuffix() : QString(), word, data_, console_);
}

template <typename Form>
ScriptLineView WordFormDocument<Form>::ShowLine(int i)
{
    const Rec& rec = list_.At(i);
    EchoWord(QStringLiteral("SHOW:"), true, rec.ScriptCommand[0]);
    if (rec.ScriptInstruction == SCRIPT_CMD_HEADER)
        return HeaderView();
    ScriptLineView view = Form::View(rec, Profile(), data_);
    view.lineIndex = LineIndex();
    view.timeText = TimeText(rec.ScriptTime);
    return view;
}

template <typename Form>
void WordFormDocument<Form>::RecomputeMemory()
{
    const int left = Profile().lineBudget > 0 ? Profile().lineBudget - (TotalLines() - 1)
                                              : scriptMemory_ - data_.ScriptState.CommandCount;
    SetMemoryLeft(left);
    data_.ScriptState.MemoryLeft = MemoryAvailable();
}

template <typename Form>
void WordFormDocument<Form>::AfterLinesChanged()
{
    data_.ScriptState.CommandCount = list_.WordCount();
    data_.ScriptState.SensorFlags = SensorFlagsBefore(TotalLines() + 1);
    data_.ScriptState.LineIndex = LineIndex();
    data_.ScriptState.TotalLines = TotalLines();
    RecomputeMemory();
}

template <typename Form>
ScriptEditOutcome WordFormDocument<Form>::InsertAfter(const ScriptControls& controls)
{
    if (!InsertEnabled()) {
        Report(ScriptNoMemoryText());
        return {};
    }
    if (!list_.CanInsert(IsScriptEndCode(controls.instruction))) {
        Report(ScriptListFullText().arg(list_.Size() - 1));
        return {};
    }
    const int position = list_.OnReplaceableLast() ? LineIndex() : LineIndex() + 1;
    int tenths = 0;
    const std::optional<Rec> rec = ReadControls(controls, true, position, &tenths);
    if (!rec)
        return {};
    ScriptEditOutcome outcome;
    outcome.done = true;
    if (list_.InsertAfter(*rec) == ScriptLineList<Rec>::Placed::Added)
        outcome.timeText = TimeText(tenths + 1);
    AfterLinesChanged();
    return outcome;
}

template <typename Form>
bool WordFormDocument<Form>::StoreCurrentLine(const ScriptControls& controls)
{
    // A working line that holds nothing yet stays empty: leaving it must not
    // turn the controls into a line nobody inserted.
    if (list_.OnFreshWorkingLine())
        return true;
    const std::optional<Rec> rec = ReadControls(controls, false, LineIndex());
    if (rec)
        list_.ReplaceCurrent(*rec);
    return rec.has_value();
}

template <typename Form>
bool WordFormDocument<Form>::Continues(std::uint8_t first, std::uint16_t groupTime, std::uint16_t groupLeds,
                                       const Word& next) const
{
    const std::uint8_t code = Form::Code(next);
    // The extra words of a line complete it whatever their time reads (a
    // 32-bit sensor word cannot carry a time from 25.6 s on).
    if (Profile().ExtraWord(code))
        return (Form::kExtendedLine != 0 && first == Form::kExtendedLine) || Profile().ExtraWord(first);
    // An LED the line holds already starts a line of its own at the same
    // time: an LED set twice at one time (two lines the editor made) loses
    // neither word.
    return code == SCRIPT_CMD_LED && first == SCRIPT_CMD_LED && Form::Time(next) == groupTime &&
           (Form::LedMask(next) & groupLeds) == 0;
}

template <typename Form>
int WordFormDocument<Form>::ProcessScriptCommands(int wordCount, ReplayTrace* trace)
{
    const std::vector<Word>& words = Form::Words(data_);
    wordCount = std::min(wordCount, static_cast<int>(words.size()));
    const ScriptControls defaults = DefaultControls();
    ScriptControls controls = defaults;
    data_.ScriptState.LEDChgBits = 0;
    std::uint16_t changed = 0;
    int lines = 0;
    std::uint8_t first = 0;
    std::uint16_t groupTime = 0;
    std::uint16_t groupLeds = 0;
    int groupStart = 0;
    for (int k = 0; k < wordCount; ++k) {
        const Word word = words[static_cast<std::size_t>(k)];
        if (k == 0 || !Continues(first, groupTime, groupLeds, word)) {
            first = Form::Code(word);
            groupTime = Form::Time(word);
            groupLeds = 0;
            groupStart = k;
        }
        groupLeds |= Form::LedMask(word);
        EchoWord(QStringLiteral("Process:"), true, word);
        ScriptLineView view = Form::View(Form::Decode(word, data_), Profile(), data_);
        view.timeText = TimeText(groupTime);
        ApplyLineView(controls, view, defaults);
        changed |= data_.ScriptState.LEDChgBits;
        // A line ends at the last word, at a new time, or where the next
        // word starts a line of its own.
        if (k + 1 < wordCount && Continues(first, groupTime, groupLeds, words[static_cast<std::size_t>(k + 1)]))
            continue;
        if (!list_.CanInsert(IsScriptEndCode(controls.instruction)))
            return -1;
        data_.ScriptState.LEDChgBits = changed;
        std::optional<Rec> rec = ReadControls(controls, true, std::nullopt);
        if (!rec)
            return -1;
        KeepSourceWords(*rec, std::span(words).subspan(groupStart, k + 1 - groupStart));
        list_.InsertAfter(*rec);
        if (trace != nullptr)
            TraceLine(*rec, std::span(words).subspan(groupStart, k + 1 - groupStart), groupStart, *trace);
        ++lines;
        changed = 0;
        data_.ScriptState.LEDChgBits = 0;
        if (rec->LastCommand)
            break;
    }
    return lines;
}

template <typename Form>
void WordFormDocument<Form>::KeepSourceWords(Rec& rec, std::span<const Word> source)
{
    // The controls write a line's words in their own order (LEDs by number,
    // 64-bit LEDs two to a word), and may add words a line of theirs always
    // has; a file may hold the same settings in another order, or without
    // those. Where the line holds every word of the file, the file's words
    // stay: saved, they give the file back.
    if (source.size() > rec.ScriptCommand.size())
        return;
    std::vector<Word> held;
    for (int w = 0; w < rec.ScriptCMDCount; ++w) {
        const std::vector<Word> items = Form::Items(rec.ScriptCommand[static_cast<std::size_t>(w)]);
        held.insert(held.end(), items.begin(), items.end());
    }
    for (const Word& word : source) {
        const std::vector<Word> items = Form::Items(word);
        if (items.empty())
            return;
        for (const Word& item : items) {
            const auto it = std::find(held.begin(), held.end(), item);
            if (it == held.end())
                return;
            held.erase(it);
        }
    }
    std::copy(source.begin(), source.end(), rec.ScriptCommand.begin());
    std::fill(rec.ScriptCommand.begin() + static_cast<std::ptrdiff_t>(source.size()), rec.ScriptCommand.end(), Word{});
    rec.ScriptCMDCount = static_cast<std::uint8_t>(source.size());
}

template <typename Form>
void WordFormDocument<Form>::TraceLine(const Rec& rec, std::span<const Word> source, int first, ReplayTrace& trace)
{
    // What each word of the line's source sets is matched with what the
    // line holds: the order of a line's words may change (and the 64-bit
    // form packs its LEDs anew), what they set may not.
    std::vector<Word> held;
    for (int w = 0; w < rec.ScriptCMDCount; ++w) {
        const std::vector<Word> items = Form::Items(rec.ScriptCommand[static_cast<std::size_t>(w)]);
        held.insert(held.end(), items.begin(), items.end());
    }
    for (std::size_t j = 0; j < source.size(); ++j) {
        const std::vector<Word> items = Form::Items(source[j]);
        bool kept = !items.empty();
        for (const Word& item : items) {
            const auto it = std::find(held.begin(), held.end(), item);
            if (it != held.end())
                held.erase(it);
            else
                kept = false;
        }
        if (!kept)
            trace.notKept.push_back(first + static_cast<int>(j));
    }
    trace.taken = first + static_cast<int>(source.size());
}

template <typename Form>
bool WordFormDocument<Form>::RebuildFromWords(int wordCount, const QString& source, ReplayTrace* trace)
{
    if (ProcessScriptCommands(wordCount, trace) < 0) {
        ClearScript();
        Report(QCoreApplication::translate("qz::WordFormDocument",
                                           "%1 has more lines than this editor can take (%2); nothing was loaded.")
                   .arg(source)
                   .arg(list_.Size() - 1));
        return false;
    }
    list_.SetLineIndex(1);
    AfterLinesChanged();
    return true;
}

template <typename Form>
int WordFormDocument<Form>::ReceiveCapacity() const
{
    return Profile().lineBudget > 0 ? WordListCapacity() : scriptMemory_;
}

template <typename Form>
int WordFormDocument<Form>::WordListCapacity() const
{
    return Profile().wordListSize > 0 ? Profile().wordListSize : Profile().wordListFactor * scriptMemory_;
}

template <typename Form>
ScriptEditOutcome WordFormDocument<Form>::LoadFile(const QString& path)
{
    ClearScript();
    BeginLoadReport(0, 0);
    const int capacity = WordListCapacity();
    const ScriptFileRead read = ReadScriptFile(path, Form::kRecordSize, capacity);
    if (!read.ok) {
        Report(read.error);
        return {};
    }
    const QString shown = QDir::toNativeSeparators(path);
    if (read.moreRecords) {
        Report(QCoreApplication::translate("qz::WordFormDocument",
                                           "The script file \"%1\" holds %2 words; this editor holds at most %3. "
                                           "Nothing was loaded.")
                   .arg(shown)
                   .arg(read.fileRecords)
                   .arg(capacity));
        return {};
    }
    ScriptLoadReport& report = BeginLoadReport(read.fileRecords, read.trailingBytes);
    std::vector<Word>& words = Form::Words(data_);
    words.clear();
    for (int i = 0; i < read.recordCount; ++i) {
        words.push_back(Form::FromBytes(read.records.constData() + i * Form::kRecordSize, WordPlace::File));
        if (!Profile().UsesCode(Form::Code(words.back())))
            report.foreign.push_back(i + 1);
    }
    // A script cut short still ends: a stop word 0.1 s after its last word.
    if (!words.empty() && !IsScriptEndCode(Form::Code(words.back())))
        words.push_back(Form::EndWord(SCRIPT_CMD_STOP, Form::Time(words.back()) + 1));
    const int count = static_cast<int>(words.size());
    words.push_back(Word{});
    ReplayTrace trace;
    if (!RebuildFromWords(
            count, QCoreApplication::translate("qz::WordFormDocument", "The script file \"%1\"").arg(shown), &trace))
        return {};
    // The added stop word is not the file's.
    for (int k : trace.notKept) {
        if (k < read.recordCount)
            report.notKept.push_back(k + 1);
    }
    if (trace.taken < read.recordCount) {
        report.afterEnd = read.recordCount - trace.taken;
        report.firstAfterEnd = trace.taken + 1;
    }
    SetFileName(path);
    ScriptEditOutcome outcome{true, ShowLine(LineIndex()), std::nullopt};
    TellLoadReport(path);
    return outcome;
}

template <typename Form>
bool WordFormDocument<Form>::SaveFile(const QString& path)
{
    QByteArray bytes;
    // The echo decodes each word; the editor's current settings stay as
    // the user left them.
    const auto leds = data_.ScriptLEDDataArray;
    const auto motors = data_.ScriptMotorDataArray;
    for (int i = 1; i <= TotalLines(); ++i) {
        const Rec& rec = list_.At(i);
        for (int j = 0; j < rec.ScriptCMDCount; ++j) {
            EchoWord(QStringLiteral("SAVE"), false, rec.ScriptCommand[j]);
            bytes += Form::Bytes(rec.ScriptCommand[j], WordPlace::File);
        }
        if (IsScriptEndCode(rec.ScriptInstruction))
            break;
    }
    data_.ScriptLEDDataArray = leds;
    data_.ScriptMotorDataArray = motors;
    return WriteFileAndName(path, bytes);
}

template <typename Form>
QList<QByteArray> WordFormDocument<Form>::WordRecords(WordPlace place) const
{
    QList<QByteArray> records;
    for (int i = 1; i <= TotalLines(); ++i) {
        const Rec& rec = list_.At(i);
        for (int j = 0; j < rec.ScriptCMDCount; ++j)
            records.append(Form::Bytes(rec.ScriptCommand[j], place));
        if (IsScriptEndCode(rec.ScriptInstruction))
            break;
    }
    return records;
}

template <typename Form>
void WordFormDocument<Form>::BeginRetrieve()
{
    Form::Words(data_).assign(1, Word{});
    retrieveBegun_ = true;
}

template <typename Form>
bool WordFormDocument<Form>::AddScriptCMD(const Word& word)
{
    EchoWord(QStringLiteral("Add ScriptCMD->"), false, word);
    std::vector<Word>& words = Form::Words(data_);
    if (words.empty())
        words.push_back(Word{});
    // No more words than the board can hold (or a file may bring): a board
    // that keeps sending must not grow the list without end. Collecting
    // words leaves the lines, and so the memory left, as they are.
    const int capacity = ReceiveCapacity();
    if (static_cast<int>(words.size()) - 1 < capacity) {
        words.back() = word;
        words.push_back(Word{});
    } else {
        DropReceivedWord(capacity);
    }
    if (!IsReceivedEndCode(Form::Code(word)))
        return false;
    if (std::exchange(retrieveBegun_, false)) {
        // The script shown so far gives way to the board's, whole.
        std::vector<Word> received = std::move(words);
        ClearScript();
        Form::Words(data_) = std::move(received);
    }
    RebuildFromWords(static_cast<int>(Form::Words(data_).size()) - 1,
                     QCoreApplication::translate("qz::WordFormDocument", "The retrieved script"));
    return true;
}

template <typename Form>
bool WordFormDocument<Form>::AddReceivedWord(std::span<const std::uint8_t> payload)
{
    if (payload.size() != static_cast<std::size_t>(Form::kRecordSize)) {
        Report(
            QCoreApplication::translate("qz::WordFormDocument",
                                        "A retrieved script word of %1 bytes was ignored; this board's words have %2.")
                .arg(payload.size())
                .arg(Form::kRecordSize));
        return false;
    }
    return AddScriptCMD(Form::FromBytes(reinterpret_cast<const char*>(payload.data()), WordPlace::Retrieve));
}

template <typename Form>
ScriptLineInfo WordFormDocument<Form>::LineInfo(int i) const
{
    const Rec& rec = list_.At(i);
    ScriptLineInfo info = Form::Info(rec, Profile());
    info.index = i;
    info.words.reserve(rec.ScriptCMDCount);
    for (int j = 0; j < rec.ScriptCMDCount; ++j)
        info.words << Form::Hex(rec.ScriptCommand[j]);
    return info;
}

template class WordFormDocument<ScriptForm32>;
template class WordFormDocument<ScriptForm40>;
template class WordFormDocument<ScriptForm64>;

}  // namespace qz
