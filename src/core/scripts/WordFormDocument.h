#pragma once

// The script document of the 32-bit, 40-bit and 64-bit editors. Its lines
// and words live in the program-wide lists of its form (ProgramData), its
// counters in ScriptState.

#include "core/scripts/ScriptDocument.h"
#include "core/scripts/ScriptLineList.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace qz {

template <typename Form>
class WordFormDocument : public ScriptDocument {
public:
    using Rec = typename Form::Rec;
    using Word = typename Form::Word;

    WordFormDocument(const ScriptEditorProfile& profile, ProgramData& data, Console& console,
                     ScriptMessageSink& messages);

    int LineIndex() const override { return list_.LineIndex(); }
    int TotalLines() const override { return list_.TotalLines(); }

    ScriptLineView ShowEditor(int scriptMemory) override;
    ScriptLineView ClearScript() override;
    ScriptEditOutcome InsertAfter(const ScriptControls& controls) override;

    bool SaveFile(const QString& path) override;
    ScriptEditOutcome LoadFile(const QString& path) override;

    void BeginRetrieve() override;
    bool AddReceivedWord(std::span<const std::uint8_t> payload) override;
    QList<QByteArray> WordRecords(WordPlace place) const override;

    ScriptLineInfo LineInfo(int i) const override;

    // A word from the board: echoed and collected; true on an end word
    // (0x70, 0x80, 0xFF), after which the words are rebuilt into lines.
    bool AddScriptCMD(const Word& word);
    // Where the words of a replay went: the words (from 0) that no line
    // holds as it is, and how many words the lines took (the rest follow
    // the end line).
    struct ReplayTrace {
        std::vector<int> notKept;
        int taken = 0;
    };
    // Replays the first `wordCount` words of the word list into lines on
    // the working line; returns the lines added, -1 when they do not fit.
    int ProcessScriptCommands(int wordCount, ReplayTrace* trace = nullptr);

    const Rec& Line(int i) const { return list_.At(i); }
    // Words a file may hold: fixed, or a multiple of the script memory.
    int WordListCapacity() const;
    // Words a retrieval may bring: the board's script memory (the fixed
    // list of an editor with a line budget).
    int ReceiveCapacity() const;

protected:
    bool StoreCurrentLine(const ScriptControls& controls) override;
    void MoveLine(bool forward) override { list_.Move(forward); }
    bool DeleteLine() override { return list_.Delete(); }
    ScriptLineView ShowLine(int i) override;
    void AfterLinesChanged() override;
    ScriptLineOps& LineOps() override { return lineOps_; }

private:
    std::optional<Rec> ReadControls(const ScriptControls& controls, bool fresh, std::optional<int> position,
                                    int* tenths = nullptr);
    void RecomputeMemory();
    std::array<bool, 2> SensorFlagsBefore(int line);
    bool Continues(std::uint8_t first, std::uint16_t groupTime, std::uint16_t groupLeds, const Word& next) const;
    bool RebuildFromWords(int wordCount, const QString& source, ReplayTrace* trace = nullptr);
    static void TraceLine(const Rec& rec, std::span<const Word> source, int first, ReplayTrace& trace);
    // A line that holds everything its source words set keeps those words,
    // in their order and packing: a file loaded and saved gives its bytes back.
    static void KeepSourceWords(Rec& rec, std::span<const Word> source);
    void ResetSettings();
    // Echoes a word with the prefix (and "Line:" and the line index).
    void EchoWord(const QString& prefix, bool withLine, const Word& word);
    QString LineSuffix() const { return QStringLiteral("Line:%1").arg(LineIndex()); }

    ScriptLineList<Rec> list_;
    ScriptLineOpsOf<Rec> lineOps_{list_};
    // flagsAfter_[i]: the sensor flags in effect after line i, known for
    // lines 0 to flagsKnown_; lines changed since are taken from list_.
    std::vector<std::array<bool, 2>> flagsAfter_{{}};
    int flagsKnown_ = 0;
    int scriptMemory_ = 0;
    bool shown_ = false;
};

}  // namespace qz
