#pragma once

// The LED and motor arrays and the script lists that panels, script editors
// and the packet interpreter share while one board is connected. One
// instance is owned by the application and handed to whoever needs it.

#include "core/common/LedScriptInfo.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qz {

inline constexpr int LED_ARRAY_TOP = 16;   // LEDs are numbered 1 to 16
inline constexpr int MOTOR_ARRAY_TOP = 4;  // motors are numbered 1 to 4

// Shared state of the script editors (and the board script operations).
struct TScriptState {
    int CommandCount = 0;    // words held by lines 1 to TotalLines
    int PanelWordCount = 0;  // used only by a control panel's own script items
    int LineIndex = 1;
    int TotalLines = 1;
    int MemoryLeft = 0;
    std::array<bool, 2> SensorFlags{};  // motor 1 and 2 flags last written to a sensor word
    std::uint16_t LEDChgBits = 0;       // bit n-1: LED n changed since the last build
    std::uint8_t CurrentLED = 0;

    // Clearing a script: counts, sensor flags and change bits to zero.
    void Clear()
    {
        CommandCount = 0;
        PanelWordCount = 0;
        SensorFlags = {};
        LEDChgBits = 0;
    }
};

struct FeatureListPlace {
    int left = 0;
    int top = 0;
};

struct ProgramData {
    // Indexed by LED or motor number; element 0 is unused.
    std::array<LedState, LED_ARRAY_TOP + 1> LEDDataArray{};
    std::array<LedState, LED_ARRAY_TOP + 1> ScriptLEDDataArray{};
    std::array<MotorRecord, MOTOR_ARRAY_TOP + 1> MotorDataArray{};
    std::array<MotorRecord, MOTOR_ARRAY_TOP + 1> ScriptMotorDataArray{};
    std::array<FeatureListPlace, LED_ARRAY_TOP + 1> ScriptFeatureListPosition{};

    TScriptState ScriptState;

    std::vector<Script32RecType> ScriptLines32;
    std::vector<Script40RecType> ScriptLines40;
    std::vector<Script64RecType> ScriptLines64;

    std::vector<std::uint32_t> ScriptWords32;
    std::vector<Uint40> ScriptWords40;
    std::vector<std::uint64_t> ScriptWords64;

    void ResetScriptWords32(int count) { ScriptWords32.assign(static_cast<std::size_t>(count < 0 ? 0 : count), 0); }
    void ResetScriptWords40(int count)
    {
        ScriptWords40.assign(static_cast<std::size_t>(count < 0 ? 0 : count), Uint40{});
    }
    void ResetScriptWords64(int count) { ScriptWords64.assign(static_cast<std::size_t>(count < 0 ? 0 : count), 0); }
};

}  // namespace qz
