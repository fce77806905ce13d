/*
 * Fits the 32-bit script word form to the script document's interface. Most members forward to the
 * word-32 functions for codes, times, decoding, echoing, building, byte order and hex text.
 * TakeControls, View and Info move settings between the editor's controls, a decoded line record
 * and entries 1 to 4 of the motor and LED arrays in ProgramData. View writes a motor/LED line's
 * LED settings into that array before showing them, so the array then holds the line last viewed.
 * Motors 1 to 3 carry sensors; motor 4 never does.
 */
#include "core/scripts/ScriptForm32.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptWord32.h"

#include <span>

namespace qz {

namespace {

// Four motors, of which the first three have sensors, and four LEDs. Array entries are numbered
// from 1, and view slots from 0.
constexpr int kForm32Motors = 4;
constexpr int kForm32SensorMotors = 3;
constexpr int kLEDs = 4;

// Copies LED array entries 1 to 4 into view.leds, indexed by LED number, and sets bit n-1 of
// ledsShown for each. All four together give 0x0F.
void ShowLEDsFromArray(ScriptLineView& view, const ProgramData& data)
{
    for (int n = 1; n <= kLEDs; ++n) {
        const LedState& led = data.ScriptLEDDataArray[n];
        view.leds[n] = {led.style, led.brightness, led.features};
        view.ledsShown |= static_cast<std::uint16_t>(1u << (n - 1));
    }
}

// Shows the sensor settings of motor entries 1 to 3 in view slots 0 to 2. A motor whose sensor is
// off shows action 0, and sensorsShown ends as 0x07.
void ShowSensorsFromArray(ScriptLineView& view, const ProgramData& data)
{
    for (int m = 0; m < kForm32SensorMotors; ++m) {
        const MotorRecord& motor = data.ScriptMotorDataArray[m + 1];
        view.motors[m].sensor = motor.sensorEnabled;
        view.motors[m].action = motor.sensorEnabled ? Ord(motor.sensorAction) : 0;
        view.sensorsShown |= static_cast<std::uint8_t>(1u << m);
    }
}

}  // namespace

std::uint8_t ScriptForm32::Code(Word word)
{
    return GetCode32(word);
}

std::uint16_t ScriptForm32::Time(Word word)
{
    return GetTime32(word);
}

std::uint16_t ScriptForm32::CarriedTime(int tenths)
{
    return ClampScriptTime(tenths);
}

std::uint32_t ScriptForm32::EndWord(std::uint8_t code, int time)
{
    // The time is placed into a zero word first, then the code is set over it.
    return SetCode32(SetTime32(0, time), code);
}

Script32RecType ScriptForm32::Decode(Word word, ProgramData& data)
{
    const Script32RecType rec = DecodeScriptWord32(word, data);
    // A pattern word of another meaning can name styles this editor neither
    // offers nor writes back as they are (its words carry off, steady,
    // burst 1, cycle 1 and pulse 1); such an LED is shown off, and the word
    // is reported as not kept, rather than changing again at every save.
    for (int n = 1; n <= 4; ++n) {
        // This runs after every decode, not only after pattern words, and relies on the styles
        // after Pulse1 being ordered above it.
        LedState& led = data.ScriptLEDDataArray[static_cast<std::size_t>(n)];
        if (led.style > LedStyle::Pulse1)
            led.style = LedStyle::Off;
    }
    return rec;
}

void ScriptForm32::Echo(const QString& prefix, const QString& suffix, Word word, ProgramData& data, Console& console)
{
    EchoScriptWord32(prefix, suffix, word, data, console);
}

Script32RecType ScriptForm32::Build(Rec rec, std::uint16_t& ledChanges, int ledCount, std::uint8_t waitEvent,
                                    ProgramData& data)
{
    return BuildScriptLine32(rec, ledChanges, ledCount, waitEvent, data);
}

QByteArray ScriptForm32::Bytes(Word word, WordPlace place)
{
    const auto b = WordBytes32(word, place);
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

std::uint32_t ScriptForm32::FromBytes(const char* bytes, WordPlace place)
{
    // bytes must point to at least four readable bytes; their order follows place.
    return Word32FromBytes(std::span<const std::uint8_t, 4>(reinterpret_cast<const std::uint8_t*>(bytes), 4), place);
}

QString ScriptForm32::Hex(Word word)
{
    return HexText(word, 8);
}

void ScriptForm32::TakeControls(Rec& rec, const ScriptControls& controls, const ScriptEditorProfile& /*profile*/,
                                ProgramData& data)
{
    // Only motor/LED lines take controls; any other line leaves the motor array as it was.
    if (rec.ScriptInstruction != SCRIPT_CMD_MOTOR_LED)
        return;
    for (int m = 0; m < kForm32Motors; ++m) {
        const ScriptMotorSetting& setting = controls.motors[m];
        MotorRecord& motor = data.ScriptMotorDataArray[m + 1];
        motor.id = static_cast<std::uint8_t>(m + 1);
        motor.direction = setting.state;
        // Motor 4 never gets a sensor, and a motor without a sensor always stores action 0.
        motor.sensorEnabled = m < kForm32SensorMotors && setting.sensor;
        motor.sensorAction = static_cast<MotorSensorAction>(motor.sensorEnabled ? setting.action : 0);
    }
}

ScriptLineView ScriptForm32::View(const Rec& rec, const ScriptEditorProfile& profile, ProgramData& data)
{
    ScriptLineView view;
    view.lineInstruction = rec.ScriptInstruction;
    view.instruction = profile.EntryFor(rec.ScriptInstruction);
    view.timeTenths = rec.ScriptTime;
    switch (rec.ScriptInstruction) {
    case SCRIPT_CMD_MOTOR_LED:
        // A line without a sensor word has every sensor off.
        for (int m = 0; m < kForm32Motors; ++m) {
            view.motors[m].state = static_cast<MotorDirection>(rec.ScriptMotorState[m]);
            if (m < kForm32SensorMotors) {
                view.motors[m].sensor = rec.ScriptMotorSensor[m] != 0;
                view.motors[m].action = rec.ScriptMotorSensor[m] ? rec.ScriptMotorSensorState[m] : 0;
            }
        }
        view.motorsShown = 0x0F;
        view.sensorsShown = 0x07;
        for (int n = 1; n <= kLEDs; ++n) {
            LedState& led = data.ScriptLEDDataArray[n];
            led.id = static_cast<std::uint8_t>(n);
            led.style = rec.ScriptLEDStyle[n - 1];
            // Only style and brightness come from the line; features stay as the array already
            // holds them.
            led.brightness = rec.ScriptLEDPWM[n - 1];
        }
        ShowLEDsFromArray(view, data);
        break;
    case SCRIPT_CMD_LED_PATTERN:
    // Pattern and pulse lines show the LED array as Decode left it.
    case SCRIPT_CMD_LED_PULSE: ShowLEDsFromArray(view, data); break;
    case SCRIPT_CMD_SENSOR: ShowSensorsFromArray(view, data); break;
    case SCRIPT_CMD_WAIT32: view.waitEvent = Ord(rec.ScriptWaitEvent); break;
    default: break;
    }
    return view;
}

// Lists motors and LEDs only for motor/LED lines. Each LED's features are 0 and each motor's speed
// is 255, because the record holds neither.
ScriptLineInfo ScriptForm32::Info(const Rec& rec, const ScriptEditorProfile& /*profile*/)
{
    ScriptLineInfo info;
    info.instruction = rec.ScriptInstruction;
    info.timeTenths = rec.ScriptTime;
    if (rec.ScriptInstruction == SCRIPT_CMD_MOTOR_LED) {
        for (int n = 1; n <= kLEDs; ++n)
            info.leds.push_back({n, Ord(rec.ScriptLEDStyle[n - 1]), rec.ScriptLEDPWM[n - 1], 0});
        for (int m = 0; m < kForm32Motors; ++m) {
            const bool sensor = m < kForm32SensorMotors && rec.ScriptMotorSensor[m] != 0;
            info.motors.push_back(
                {m + 1, rec.ScriptMotorState[m], 255, sensor, sensor ? rec.ScriptMotorSensorState[m] : 0});
        }
    } else if (rec.ScriptInstruction == SCRIPT_CMD_WAIT32) {
        info.waitEvent = Ord(rec.ScriptWaitEvent);
    }
    return info;
}

}  // namespace qz
