/*
 * Packs and unpacks the 64-bit script word. MakeWord64 lays down the code and the clamped time.
 * BuildScriptLine64 ORs each line's payload into the record's words. DecodeScriptWord64 reverses
 * each case into a fresh record. LED lines are collected first, then laid two to a word, each word
 * repeating the line's head with in-use bits for its halves. EchoScriptWord64 decodes only for the
 * updates to the program data, then prints the word as 16 hex digits.
 */
#include "core/scripts/ScriptWord64.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptWideRecord.h"
#include "core/scripts/ScriptWord.h"

namespace qz {

namespace {

// In-use flags: bit 40 marks slot 0 (slot 1 in the header's numbering), bit 41 marks slot 1.
constexpr std::uint64_t kSlot1 = 1ull << 40;
constexpr std::uint64_t kSlot2 = 1ull << 41;
constexpr int kWord64Motors = 2;

// Slot s (0 or 1) of an LED word: number, features, style and brightness
// fields, each in the slot's own position.
std::uint64_t SlotBits(int slot, int n, const Script64RecType& rec)
{
    // Slot 1 shifts its nibbles up 4 bits and its brightness up 8: LED number in 39-36, features
    // 31-28, style 23-20, brightness 15-8. Slot 0 uses 35-32, 27-24, 19-16 and 7-0.
    const auto s = static_cast<unsigned>(slot);
    return (static_cast<std::uint64_t>(n & 0xF) << (32 + 4 * s)) |
           (static_cast<std::uint64_t>(rec.ScriptLEDFeatures[n] & 0xFu) << (24 + 4 * s)) |
           (static_cast<std::uint64_t>(Ord(rec.ScriptLEDStyle[n]) & 0xFu) << (16 + 4 * s)) |
           (static_cast<std::uint64_t>(rec.ScriptLEDPWM[n]) << (8 * s));
}

void DecodeSlot(std::uint64_t word, int slot, Script64RecType& rec, ProgramData& data)
{
    const auto s = static_cast<unsigned>(slot);
    // Reads back the four fields SlotBits wrote, at the same slot-dependent positions, and hands
    // them to DecodeWideLED.
    DecodeWideLED(
        rec, static_cast<int>((word >> (32 + 4 * s)) & 0xFu), static_cast<std::uint8_t>((word >> (24 + 4 * s)) & 0xFu),
        static_cast<std::uint8_t>((word >> (16 + 4 * s)) & 0xFu), static_cast<std::uint8_t>(word >> (8 * s)), data);
}

}  // namespace

std::uint8_t GetCode64(std::uint64_t word)
{
    return static_cast<std::uint8_t>(word >> 56);
}

std::uint16_t GetTime64(std::uint64_t word)
{
    return static_cast<std::uint16_t>((word >> 44) & 0xFFFu);
}

std::uint8_t GetLEDSlots64(std::uint64_t word)
{
    return static_cast<std::uint8_t>((word >> 40) & 3u);
}

std::uint64_t MakeWord64(std::uint8_t code, int time)
{
    // The low 44 bits stay zero, ready for the payload.
    return (static_cast<std::uint64_t>(code) << 56) | (static_cast<std::uint64_t>(ClampScriptTime(time)) << 44);
}

Script64RecType BuildScriptLine64(Script64RecType rec, std::uint16_t& ledChanges, int ledCount, std::uint8_t waitEvent,
                                  ProgramData& data)
{
    const std::uint8_t code = rec.ScriptInstruction;
    // The record's time is clamped too, so the line shows the time its words carry.
    rec.ScriptTime = ClampScriptTime(rec.ScriptTime);
    const std::uint64_t head = MakeWord64(code, rec.ScriptTime);
    // When SetBuiltHead reports true, the line is returned without any payload.
    if (SetBuiltHead(rec, head))
        return rec;

    switch (code) {
    case SCRIPT_CMD_WAIT:
        rec.ScriptWaitEvent = static_cast<WaitCondition>(waitEvent);
        // The event sits in the low byte of the first word, where DecodeScriptWord64 reads it
        // back.
        rec.ScriptCommand[0] |= waitEvent;
        break;
    case SCRIPT_CMD_MOTOR:
        for (int m = 0; m < kWord64Motors; ++m) {
            // Motor m's speed goes to bits 8m to 8m+7 and its two state bits to 32+2m. Example:
            // motor 1 at speed 0xFF in state 1 gives 0xFF | 1<<32.
            rec.ScriptCommand[0] |= static_cast<std::uint64_t>(rec.ScriptMotorPWM[m]) << (8 * m);
            rec.ScriptCommand[0] |= static_cast<std::uint64_t>(rec.ScriptMotorState[m] & 3u) << (32 + 2 * m);
        }
        break;
    case SCRIPT_CMD_LED: {
        CollectChangedLEDs(rec, ledChanges, ledCount, data);
        // LED words are rewritten from index 0, so the word count starts again.
        rec.ScriptCMDCount = 0;
        int slot = 0;
        // Example: valid LEDs 2, 5 and 7 give two words. The first holds LED 2 in slot 0 and LED 5
        // in slot 1. The second holds LED 7 in slot 0 with bit 41 clear.
        for (int n = 1; n <= std::min(ledCount, WIDE_RECORD_LED_TOP); ++n) {
            if (!rec.ScriptLED_Valid[n])
                continue;
            if (slot == 0)
                rec.ScriptCommand[rec.ScriptCMDCount++] = head | kSlot1 | SlotBits(0, n, rec);
            else
                rec.ScriptCommand[rec.ScriptCMDCount - 1] |= kSlot2 | SlotBits(1, n, rec);
            slot ^= 1;
        }
        break;
    }
    default: break;
    }
    return rec;
}

Script64RecType DecodeScriptWord64(std::uint64_t word, ProgramData& data)
{
    Script64RecType rec;
    InitScript64Rec(rec);
    const std::uint8_t code = GetCode64(word);
    SetDecodedHead(rec, word, code, GetTime64(word));

    switch (code) {
    case SCRIPT_CMD_LED:
        // Each slot is read only when its in-use bit is set, so a one-slot word decodes one LED.
        if (word & kSlot1)
            DecodeSlot(word, 0, rec, data);
        if (word & kSlot2)
            DecodeSlot(word, 1, rec, data);
        break;
    case SCRIPT_CMD_MOTOR:
        for (int m = 0; m < kWord64Motors; ++m)
            DecodeWideMotor(rec, m + 1, static_cast<std::uint8_t>((word >> (32 + 2 * m)) & 3u),
                            static_cast<std::uint8_t>(word >> (8 * m)), data);
        break;
    case SCRIPT_CMD_WAIT: rec.ScriptWaitEvent = static_cast<WaitCondition>(word & 0xFFu); break;
    default: break;
    }
    return rec;
}

void EchoScriptWord64(const QString& prefix, const QString& suffix, std::uint64_t word, ProgramData& data,
                      Console& console)
{
    // The decoded record is discarded; the call is made for its updates to the program data.
    DecodeScriptWord64(word, data);
    console.AddConsoleLine(prefix + QStringLiteral(" CtrlValue:") + HexText(word, 16) + QLatin1Char(' ') + suffix,
                           ConsoleColour::Black);
}

}  // namespace qz
