/*
 * Builds and decodes the Quarn Controller II's one word per line, reusing the 64-bit head layout.
 * LEDs 1 to 10 fall into groups of four, four and two. An LED line carries the brightness bytes of
 * one group only, chosen by its lowest valid LED, and names that group by its first LED in bits
 * 35-32. Decoding maps that number back to a group and marks every LED of the group valid, with
 * style Off and no features.
 */
#include "core/scripts/ScriptWordQZ2.h"

#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptWord.h"
#include "core/scripts/ScriptWord64.h"

#include <algorithm>

namespace qz {

namespace {

// 5 and 9 name groups 1 and 2; any other value, 0 and 1 included, reads as group 0.
int GroupOfFirstLED(int first)
{
    switch (first) {
    case 5: return 1;
    case 9: return 2;
    default: return 0;
    }
}

}  // namespace

int LedGroupQZ2(int n)
{
    // Example: LED 7 gives (7-1)/4 = 1 and LED 10 gives 2. The clamp keeps 0 and numbers above 12
    // within groups 0 to 2.
    return std::clamp((n - 1) / 4, 0, QZ2_LED_GROUPS - 1);
}

int FirstLEDOfGroupQZ2(int group)
{
    return 4 * group + 1;
}

int LastLEDOfGroupQZ2(int group)
{
    // Group 2 ends at LED 10 rather than 12.
    return std::min(4 * group + 4, QZ2_LED_COUNT);
}

Script64RecType BuildScriptLineQZ2(Script64RecType rec, std::uint8_t waitEvent)
{
    const std::uint8_t code = rec.ScriptInstruction;
    rec.ScriptTime = ClampScriptTime(rec.ScriptTime);
    std::uint64_t word = MakeWord64(code, rec.ScriptTime);
    switch (code) {
    case SCRIPT_CMD_MOTOR:
        // Four motors fill bits 31-0 with speeds and bits 39-32 with states. These state bits
        // overlap the group field, but only LED lines read that field.
        for (int m = 0; m < QZ2_MOTOR_COUNT; ++m) {
            word |= static_cast<std::uint64_t>(rec.ScriptMotorPWM[m]) << (8 * m);
            word |= static_cast<std::uint64_t>(rec.ScriptMotorState[m] & 3u) << (32 + 2 * m);
        }
        break;
    case SCRIPT_CMD_LED: {
        // If none of LEDs 1 to 9 is valid, the scan stops at 10, so the line falls into group 2.
        int lowest = 1;
        while (lowest < QZ2_LED_COUNT && !rec.ScriptLED_Valid[lowest])
            ++lowest;
        const int group = LedGroupQZ2(lowest);
        const int first = FirstLEDOfGroupQZ2(group);
        word |= static_cast<std::uint64_t>(first) << 32;
        // Only valid LEDs of the chosen group are written; valid LEDs of other groups are dropped.
        // Example: LED 6 at 200 (group 1, first LED 5) puts 200 in bits 15-8.
        for (int n = first; n <= LastLEDOfGroupQZ2(group); ++n) {
            if (rec.ScriptLED_Valid[n])
                word |= static_cast<std::uint64_t>(rec.ScriptLEDPWM[n]) << (8 * (n - first));
        }
        break;
    }
    case SCRIPT_CMD_WAIT:
        rec.ScriptWaitEvent = static_cast<WaitCondition>(waitEvent);
        word |= waitEvent;
        break;
    default: break;
    }
    // The head is set after the payload, so the stored word is complete and SetBuiltHead's result
    // is not needed.
    SetBuiltHead(rec, word);
    return rec;
}

Script64RecType DecodeScriptWordQZ2(std::uint64_t word)
{
    Script64RecType rec;
    InitScript64Rec(rec);
    const std::uint8_t code = GetCode64(word);
    SetDecodedHead(rec, word, code, GetTime64(word));
    switch (code) {
    case SCRIPT_CMD_MOTOR:
        for (int m = 0; m < QZ2_MOTOR_COUNT; ++m) {
            rec.ScriptMotorPWM[m] = static_cast<std::uint8_t>(word >> (8 * m));
            rec.ScriptMotorState[m] = static_cast<std::uint8_t>((word >> (32 + 2 * m)) & 3u);
        }
        break;
    case SCRIPT_CMD_LED: {
        const int group = GroupOfFirstLED(static_cast<int>((word >> 32) & 0xFu));
        const int first = FirstLEDOfGroupQZ2(group);
        // Every LED of the group is rewritten, so an LED absent from the built line decodes with
        // brightness 0.
        for (int n = first; n <= LastLEDOfGroupQZ2(group); ++n) {
            rec.ScriptLED_ID[n] = static_cast<std::uint8_t>(n);
            rec.ScriptLED_Valid[n] = true;
            rec.ScriptLEDPWM[n] = static_cast<std::uint8_t>(word >> (8 * (n - first)));
            rec.ScriptLEDStyle[n] = LedStyle::Off;
            rec.ScriptLEDFeatures[n] = 0;
        }
        break;
    }
    case SCRIPT_CMD_WAIT: rec.ScriptWaitEvent = static_cast<WaitCondition>(word & 0xFFu); break;
    default: break;
    }
    return rec;
}

}  // namespace qz
