#pragma once

// Steps the 40-bit and 64-bit forms share: both keep their LED arrays
// indexed by the LED number itself and their motors at element m-1.

#include "core/common/LedScriptInfo.h"
#include "core/common/ProgramData.h"

#include <algorithm>
#include <cstdint>

namespace qz {

// LED numbers a wide record can carry: 1 to 15.
inline constexpr int WIDE_RECORD_LED_TOP = SCRIPT_LED_SLOTS - 1;

// Takes every LED whose bit is set in the change mask into the record from
// ScriptLEDDataArray (an LED in style off first gets brightness 0) and
// clears its bit. LEDs valid in the record before stay in it.
template <typename Word>
void CollectChangedLEDs(ScriptWideRecType<Word>& rec, std::uint16_t& ledChanges, int ledCount, ProgramData& data)
{
    const int top = std::min(ledCount, WIDE_RECORD_LED_TOP);
    for (int n = 1; n <= top; ++n) {
        const auto bit = static_cast<std::uint16_t>(1u << (n - 1));
        if (!(ledChanges & bit))
            continue;
        LedState& led = data.ScriptLEDDataArray[n];
        if (led.style == LedStyle::Off)
            led.brightness = 0;
        rec.ScriptLED_ID[n] = static_cast<std::uint8_t>(n);
        rec.ScriptLED_Valid[n] = true;
        rec.ScriptLEDPWM[n] = led.brightness;
        rec.ScriptLEDStyle[n] = led.style;
        rec.ScriptLEDFeatures[n] = led.features;
        ledChanges = static_cast<std::uint16_t>(ledChanges & ~bit);
    }
}

// One LED decoded from a word: the shared LED entry and the record's LED
// arrays at index n. LED number 0 names no LED and is skipped.
template <typename Word>
void DecodeWideLED(ScriptWideRecType<Word>& rec, int n, std::uint8_t features, std::uint8_t style,
                   std::uint8_t brightness, ProgramData& data)
{
    if (n < 1 || n > WIDE_RECORD_LED_TOP)
        return;
    LedState led;
    led.id = static_cast<std::uint8_t>(n);
    led.brightness = brightness;
    led.features = features;
    led.brightnessEnabled = true;
    led.style = static_cast<LedStyle>(style);
    data.ScriptLEDDataArray[n] = led;
    rec.ScriptLED_ID[n] = led.id;
    rec.ScriptLEDPWM[n] = brightness;
    rec.ScriptLEDStyle[n] = led.style;
    rec.ScriptLEDFeatures[n] = features;
    rec.ScriptLED_Valid[n] = true;
}

// One motor (1 or 2) decoded from a motor word.
template <typename Word>
void DecodeWideMotor(ScriptWideRecType<Word>& rec, int m, std::uint8_t state, std::uint8_t speed, ProgramData& data)
{
    MotorRecord motor;
    motor.id = static_cast<std::uint8_t>(m);
    motor.direction = static_cast<MotorDirection>(state);
    motor.previousDirection = MotorDirection::Forward;
    motor.speed = speed;
    data.ScriptMotorDataArray[m] = motor;
    rec.ScriptMotorPWM[m - 1] = speed;
    rec.ScriptMotorState[m - 1] = state;
}

}  // namespace qz
