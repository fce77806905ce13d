#pragma once

// Showing and describing a line of the 40-bit and 64-bit forms, which share
// their record layout.

#include "core/common/ProgramData.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptControls.h"
#include "core/scripts/ScriptEditorProfile.h"
#include "core/scripts/ScriptLedSettings.h"
#include "core/scripts/ScriptLineInfo.h"
#include "core/scripts/ScriptWideRecord.h"

#include <algorithm>

namespace qz {

// What the controls show for a line (not the header). Shown LEDs take the
// line's values into ScriptLEDDataArray, with the allowed features of their
// style, and are marked changed so the next build of the line keeps them. A
// motor line that carries a sensor word shows its sensors too.
template <typename Word>
ScriptLineView WideLineView(const ScriptWideRecType<Word>& rec, bool carriesSensorWord,
                            const ScriptEditorProfile& profile, ProgramData& data)
{
    ScriptLineView view;
    view.lineInstruction = rec.ScriptInstruction;
    view.instruction = profile.EntryFor(rec.ScriptInstruction);
    view.timeTenths = rec.ScriptTime;
    const auto showSensors = [&view, &rec, &profile]() {
        for (int m = 0; m < std::min(profile.sensorMotors, 2); ++m) {
            view.motors[m].sensor = rec.ScriptMotorSensor[m] != 0;
            view.motors[m].action = rec.ScriptMotorSensorState[m];
            view.sensorsShown |= static_cast<std::uint8_t>(1u << m);
        }
    };
    switch (rec.ScriptInstruction) {
    case SCRIPT_CMD_LED:
        for (int n = std::min(profile.ledCount, WIDE_RECORD_LED_TOP); n >= 1; --n) {
            if (!rec.ScriptLED_Valid[n])
                continue;
            LedState& led = data.ScriptLEDDataArray[n];
            led.id = static_cast<std::uint8_t>(n);
            led.brightness = rec.ScriptLEDPWM[n];
            led.style = rec.ScriptLEDStyle[n];
            led.features =
                static_cast<std::uint16_t>((rec.ScriptLEDFeatures[n] & 0x00FF) | DefaultFeatureSet(led.style));
            led.brightnessEnabled = IsLEDPWMAdjustable(led);
            view.leds[n] = {led.style, led.brightness, led.features};
            view.ledsShown |= static_cast<std::uint16_t>(1u << (n - 1));
            MarkLEDChanged(data.ScriptState, n);
            data.ScriptState.CurrentLED = static_cast<std::uint8_t>(n);
        }
        break;
    case SCRIPT_CMD_MOTOR:
        for (int m = 0; m < std::min(profile.motorCount, 2); ++m) {
            view.motors[m].state = static_cast<MotorDirection>(rec.ScriptMotorState[m]);
            view.motors[m].speed = rec.ScriptMotorPWM[m];
            view.motorsShown |= static_cast<std::uint8_t>(1u << m);
        }
        if (carriesSensorWord)
            showSensors();
        break;
    case SCRIPT_CMD_SENSOR: showSensors(); break;
    case SCRIPT_CMD_WAIT: view.waitEvent = Ord(rec.ScriptWaitEvent); break;
    default: break;
    }
    return view;
}

// The values a line of the wide forms carries.
template <typename Word>
ScriptLineInfo WideLineInfo(const ScriptWideRecType<Word>& rec, const ScriptEditorProfile& profile)
{
    ScriptLineInfo info;
    info.instruction = rec.ScriptInstruction;
    info.timeTenths = rec.ScriptTime;
    switch (rec.ScriptInstruction) {
    case SCRIPT_CMD_LED:
        for (int n = 1; n <= std::min(profile.ledCount, WIDE_RECORD_LED_TOP); ++n) {
            if (rec.ScriptLED_Valid[n])
                info.leds.push_back(
                    {n, Ord(rec.ScriptLEDStyle[n]), rec.ScriptLEDPWM[n], rec.ScriptLEDFeatures[n] & 0xF});
        }
        break;
    case SCRIPT_CMD_MOTOR:
        for (int m = 0; m < std::min(profile.motorCount, 2); ++m)
            info.motors.push_back({m + 1, rec.ScriptMotorState[m], rec.ScriptMotorPWM[m], rec.ScriptMotorSensor[m] != 0,
                                   rec.ScriptMotorSensorState[m]});
        break;
    case SCRIPT_CMD_WAIT: info.waitEvent = Ord(rec.ScriptWaitEvent); break;
    default: break;
    }
    return info;
}

// The record takes the motor values of a motor line from the controls.
template <typename Word>
void TakeWideMotors(ScriptWideRecType<Word>& rec, const ScriptControls& controls, const ScriptEditorProfile& profile)
{
    if (rec.ScriptInstruction != SCRIPT_CMD_MOTOR)
        return;
    for (int m = 0; m < std::min(profile.motorCount, 2); ++m) {
        const ScriptMotorSetting& motor = controls.motors[m];
        rec.ScriptMotorPWM[m] = motor.speed;
        rec.ScriptMotorState[m] = Ord(motor.state);
        rec.ScriptMotorSensor[m] = motor.sensor ? 1 : 0;
        rec.ScriptMotorSensorState[m] = motor.sensor ? motor.action : 0;
    }
}

}  // namespace qz
