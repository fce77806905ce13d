#pragma once

// The 40-bit and 64-bit word forms as a script document uses them. They
// share their record layout; the word type picks the codec.

#include "core/common/Console.h"
#include "core/common/HexText.h"
#include "core/common/ProgramData.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptControls.h"
#include "core/scripts/ScriptEditorProfile.h"
#include "core/scripts/ScriptLineInfo.h"
#include "core/scripts/ScriptWideView.h"
#include "core/scripts/ScriptWord.h"
#include "core/scripts/ScriptWord40.h"
#include "core/scripts/ScriptWord64.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace qz {

template <typename W>
struct ScriptWideForm {
    using Rec = ScriptWideRecType<W>;
    using Word = W;
    static constexpr bool k40 = std::is_same_v<W, Uint40>;
    static constexpr int kRecordSize = k40 ? 5 : 8;
    // The line code that extra words continue (none in the 64-bit form).
    static constexpr std::uint8_t kExtendedLine = k40 ? SCRIPT_CMD_MOTOR : 0;

    static std::vector<Rec>& Lines(ProgramData& data)
    {
        if constexpr (k40)
            return data.ScriptLines40;
        else
            return data.ScriptLines64;
    }
    static std::vector<Word>& Words(ProgramData& data)
    {
        if constexpr (k40)
            return data.ScriptWords40;
        else
            return data.ScriptWords64;
    }
    static Rec& Init(Rec& rec)
    {
        if constexpr (k40)
            return InitScript40Rec(rec);
        else
            return InitScript64Rec(rec);
    }
    static std::uint8_t Code(const Word& word)
    {
        if constexpr (k40)
            return word.CMD;
        else
            return GetCode64(word);
    }
    static std::uint16_t Time(const Word& word)
    {
        if constexpr (k40)
            return GetTime40(word);
        else
            return GetTime64(word);
    }
    // The 40-bit form keeps the low 12 bits of a time, the 64-bit form clamps.
    static std::uint16_t CarriedTime(int tenths) { return k40 ? WrapScriptTime(tenths) : ClampScriptTime(tenths); }
    static Word EndWord(std::uint8_t code, int time)
    {
        if constexpr (k40)
            return MakeWord40(code, time);
        else
            return MakeWord64(code, time);
    }
    static Rec Decode(const Word& word, ProgramData& data)
    {
        if constexpr (k40)
            return DecodeScriptWord40(word, data);
        else
            return DecodeScriptWord64(word, data);
    }
    static void Echo(const QString& prefix, const QString& suffix, const Word& word, ProgramData& data,
                     Console& console)
    {
        if constexpr (k40)
            EchoScriptWord40(prefix, suffix, word, data, console);
        else
            EchoScriptWord64(prefix, suffix, word, data, console);
    }
    static Rec Build(Rec rec, std::uint16_t& ledChanges, int ledCount, std::uint8_t waitEvent, ProgramData& data)
    {
        if constexpr (k40)
            return BuildScriptLine40(rec, ledChanges, ledCount, waitEvent, data);
        else
            return BuildScriptLine64(rec, ledChanges, ledCount, waitEvent, data);
    }
    static QByteArray Bytes(const Word& word, WordPlace place)
    {
        if constexpr (k40) {
            const auto b = WordBytes40(word, place);
            return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
        } else {
            const auto b = WordBytes64(word, place);
            return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
        }
    }
    static Word FromBytes(const char* bytes, WordPlace place)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes);
        if constexpr (k40)
            return Word40FromBytes(std::span<const std::uint8_t, 5>(p, 5), place);
        else
            return Word64FromBytes(std::span<const std::uint8_t, 8>(p, 8), place);
    }
    static QString Hex(const Word& word)
    {
        if constexpr (k40)
            return HexText(word.CMD, 2) + HexText(word.Data, 8);
        else
            return HexText(word, 16);
    }
    static void TakeControls(Rec& rec, const ScriptControls& controls, const ScriptEditorProfile& profile,
                             ProgramData& /*data*/)
    {
        TakeWideMotors(rec, controls, profile);
    }
    static ScriptLineView View(const Rec& rec, const ScriptEditorProfile& profile, ProgramData& data)
    {
        return WideLineView(rec, CarriesSensorWord(rec), profile, data);
    }
    static ScriptLineInfo Info(const Rec& rec, const ScriptEditorProfile& profile)
    {
        return WideLineInfo(rec, profile);
    }
    // Bit n for each LED n an LED word sets (the LED numbers of the 64-bit
    // slots in use); 0 for other words.
    static std::uint16_t LedMask(const Word& word)
    {
        if (Code(word) != SCRIPT_CMD_LED)
            return 0;
        if constexpr (k40) {
            return static_cast<std::uint16_t>(1u << GetLEDNumber40(word));
        } else {
            const std::uint8_t inUse = GetLEDSlots64(word);
            std::uint16_t mask = 0;
            if (inUse & 1u)
                mask |= static_cast<std::uint16_t>(1u << ((word >> 32) & 0xFu));
            if (inUse & 2u)
                mask |= static_cast<std::uint16_t>(1u << ((word >> 36) & 0xFu));
            return mask;
        }
    }
    // What a word sets, for telling whether a line holds it: the word
    // itself, or for a 64-bit LED word each LED slot as a word of its own
    // (lines pack their LEDs two to a word however a file had them). Empty
    // for an LED word no editor writes (no LED, slot 2 alone, stray bits),
    // which no line holds.
    static std::vector<Word> Items(const Word& word)
    {
        if constexpr (k40) {
            return {word};
        } else {
            if (Code(word) != SCRIPT_CMD_LED)
                return {word};
            constexpr std::uint64_t kHead = ~std::uint64_t{0} << 44;  // code and time
            constexpr std::uint64_t kSlot1 = 0x0000'010F'0F0F'00FFu;  // in use, LED, features, style, brightness
            constexpr std::uint64_t kSlot2 = 0x0000'02F0'F0F0'FF00u;
            const std::uint8_t inUse = GetLEDSlots64(word);
            std::vector<Word> items;
            if (inUse & 1u)
                items.push_back((word & (kHead | kSlot1)));
            if (inUse & 2u) {
                const std::uint64_t second = word & kSlot2;
                items.push_back((word & kHead) | (std::uint64_t{1} << 40) | ((second >> 4) & 0x0000'000F'0F0F'0000u) |
                                ((second >> 8) & 0xFFu));
            }
            // Bits outside the slots in use are lost in any line.
            const std::uint64_t used = kHead | ((inUse & 1u) ? kSlot1 : 0) | ((inUse & 2u) ? kSlot2 : 0);
            if (items.empty() || (word & ~used) != 0)
                return {};
            return items;
        }
    }
    // The motor 1 and 2 sensor flags in effect after the line.
    static std::array<bool, 2> SensorFlagsAfter(const Rec& rec, std::array<bool, 2> before)
    {
        if constexpr (k40) {
            if (rec.ScriptInstruction == SCRIPT_CMD_MOTOR && CarriesSensorWord(rec))
                return {(rec.ScriptCommand[1].Data & 1u) != 0, (rec.ScriptCommand[1].Data & 2u) != 0};
        }
        return before;
    }

private:
    static bool CarriesSensorWord(const Rec& rec)
    {
        if constexpr (k40)
            return rec.ScriptCMDCount >= 2 && rec.ScriptCommand[1].CMD == SCRIPT_CMD_SENSOR;
        else
            return false;
    }
};

using ScriptForm40 = ScriptWideForm<Uint40>;
using ScriptForm64 = ScriptWideForm<std::uint64_t>;

}  // namespace qz
