#pragma once

// The plain descriptions an editor window and a script document exchange:
// what the window's controls hold when a line is built, and what they must
// show when a line is shown. LED settings live in ScriptLEDDataArray (the
// document's LED operations write them); a view carries a copy.

#include "core/common/LedScriptInfo.h"
#include "core/common/ProgramData.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace qz {

struct ScriptMotorSetting {
    MotorDirection state = MotorDirection::Off;
    std::uint8_t speed = 255;  // board scale 0-255
    bool sensor = false;       // "Use Sensor"
    // The sensor action as the words carry it: 0 none, 1 stop, 2 reverse
    // ("Motor Action" position + 1 while the sensor is in use, else 0); in
    // the 32-bit form the "Motor Action" position itself (0 stop, 1 reverse).
    std::uint8_t action = 0;

    bool operator==(const ScriptMotorSetting&) const = default;
};

struct ScriptLedSetting {
    LedStyle style = LedStyle::Off;
    // Board scale 0-255; the Quarn Controller I editor keeps LED 3's spinner
    // percent here, as its pulse word carries it.
    std::uint8_t brightness = 255;
    std::uint16_t features = 0;  // feature word (chosen bits 0-3, allowed bits 8-11)

    bool operator==(const ScriptLedSetting&) const = default;
};

// What an editor's controls hold when it asks for a line to be built.
struct ScriptControls {
    std::uint8_t instruction = 0x70;             // code of the selected instruction entry
    QString timeText = QStringLiteral("0.0");    // the time field, seconds in the document's locale
    std::array<ScriptMotorSetting, 4> motors{};  // motor m at m-1
    std::uint8_t waitEvent = 0;                  // 0 none, else the chosen event
    std::uint16_t ledChanges = 0;                // bit n-1: LED n changed (joins ScriptState.LEDChgBits)

    bool operator==(const ScriptControls&) const = default;
};

// What the controls must show for a line.
struct ScriptLineView {
    int lineIndex = 1;
    std::uint8_t lineInstruction = 0;         // the shown line's (or word's) own instruction
    std::optional<std::uint8_t> instruction;  // entry to select; none: the list keeps its selection
    QString timeText;                         // for the time field
    int timeTenths = 0;
    bool resetAll = false;        // the header: every control back to its default
    std::uint16_t ledsShown = 0;  // bit n-1: LED n shows leds[n]
    std::array<ScriptLedSetting, LED_ARRAY_TOP + 1> leds{};
    std::uint8_t motorsShown = 0;   // bit m-1: motor m shows state and speed
    std::uint8_t sensorsShown = 0;  // bit m-1: motor m shows its sensor box and action
    std::array<ScriptMotorSetting, 4> motors{};
    std::optional<std::uint8_t> waitEvent;  // the wait-event list's selection (0: none)
};

// The controls after `view` is shown on them; `defaults` are what a reset gives.
void ApplyLineView(ScriptControls& controls, const ScriptLineView& view, const ScriptControls& defaults);

}  // namespace qz
