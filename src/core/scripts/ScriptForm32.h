#pragma once

// The 32-bit word form (Quarn Controller I) as a script document uses it.
// Its editor keeps the current motor and LED settings in entries 1 to 4 of
// ScriptMotorDataArray and ScriptLEDDataArray; lines are built from there.

#include "core/common/Console.h"
#include "core/common/ProgramData.h"
#include "core/scripts/ScriptControls.h"
#include "core/scripts/ScriptEditorProfile.h"
#include "core/scripts/ScriptLineInfo.h"
#include "core/scripts/ScriptWord.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace qz {

struct ScriptForm32 {
    using Rec = Script32RecType;
    using Word = std::uint32_t;
    static constexpr int kRecordSize = 4;
    static constexpr std::uint8_t kExtendedLine = 0x90;  // the line code extra words continue

    static std::vector<Rec>& Lines(ProgramData& data) { return data.ScriptLines32; }
    static std::vector<Word>& Words(ProgramData& data) { return data.ScriptWords32; }
    static Rec& Init(Rec& rec) { return InitScript32Rec(rec); }
    static std::uint8_t Code(Word word);
    static std::uint16_t Time(Word word);
    static std::uint16_t CarriedTime(int tenths);
    static Word EndWord(std::uint8_t code, int time);
    static Rec Decode(Word word, ProgramData& data);
    static void Echo(const QString& prefix, const QString& suffix, Word word, ProgramData& data, Console& console);
    static Rec Build(Rec rec, std::uint16_t& ledChanges, int ledCount, std::uint8_t waitEvent, ProgramData& data);
    static QByteArray Bytes(Word word, WordPlace place);
    static Word FromBytes(const char* bytes, WordPlace place);
    static QString Hex(Word word);
    // A motor/LED line: the motor controls go into entries 1 to 4 of
    // ScriptMotorDataArray, which the line is built from.
    static void TakeControls(Rec& rec, const ScriptControls& controls, const ScriptEditorProfile& profile,
                             ProgramData& data);
    static ScriptLineView View(const Rec& rec, const ScriptEditorProfile& profile, ProgramData& data);
    static ScriptLineInfo Info(const Rec& rec, const ScriptEditorProfile& profile);
    static std::array<bool, 2> SensorFlagsAfter(const Rec& /*rec*/, std::array<bool, 2> before) { return before; }
    // What a word sets, for telling whether a line holds it: the word.
    static std::vector<Word> Items(Word word) { return {word}; }
    // Bit n for each LED n the word sets; no word of this form sets one LED.
    static std::uint16_t LedMask(Word /*word*/) { return 0; }
};

}  // namespace qz
