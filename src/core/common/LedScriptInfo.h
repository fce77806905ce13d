#pragma once

// Value types shared by the control panels, the script editors and the
// packet interpreter: motor, sensor, wait and LED style enumerations, the LED
// and motor records, the 40-bit script word, the three script line records,
// and the small helpers for LED features, LED numbers and brightness values.

#include <QLocale>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace qz {

// Each enumeration is one byte; the ordinal is the value that travels to the board.
enum class MotorDirection : std::uint8_t {
    Off = 0,
    Forward = 1,
    Reverse = 2,
    Brake = 3,
    Gpio = 4,
};

enum class MotorSensorAction : std::uint8_t {
    None = 0,     // no action
    Stop = 1,     // stop the motor when its sensor triggers
    Reverse = 2,  // reverse it
};

enum class WaitCondition : std::uint8_t {
    None = 0,
    LedBlue = 1,
    LedRed = 2,
    LedGreen = 3,
    Sensor1 = 4,
    Sensor2 = 5,
    Sensor3 = 6,
};

// A board may report ordinals beyond RGBW; the type holds any byte.
enum class LedStyle : std::uint8_t {
    Off = 0,
    Steady = 1,
    Burst1 = 2,
    Cycle1 = 3,
    Pulse1 = 4,
    Burst2 = 5,
    Cycle2 = 6,
    Pulse2 = 7,
    Rgbw = 8,
    OnOff = 9,
};

constexpr std::uint8_t Ord(MotorDirection v)
{
    return static_cast<std::uint8_t>(v);
}
constexpr std::uint8_t Ord(MotorSensorAction v)
{
    return static_cast<std::uint8_t>(v);
}
constexpr std::uint8_t Ord(WaitCondition v)
{
    return static_cast<std::uint8_t>(v);
}
constexpr std::uint8_t Ord(LedStyle v)
{
    return static_cast<std::uint8_t>(v);
}

// Labels of the style lists, list position = ordinal ("OFF" … "RGBW").
inline constexpr std::array<const char*, 9> LED_STYLE_LABELS = {
    QT_TRANSLATE_NOOP("qz::LedScriptInfo", "OFF"),    QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Steady"),
    QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Burst1"), QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Cycle1"),
    QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Pulse1"), QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Burst2"),
    QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Cycle2"), QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Pulse2"),
    QT_TRANSLATE_NOOP("qz::LedScriptInfo", "RGBW")};
// The first motor-and-LED controller's shorter list.
inline constexpr std::array<const char*, 5> LED_STYLE_LABELS_QZ1 = {
    QT_TRANSLATE_NOOP("qz::LedScriptInfo", "OFF"), QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Steady"),
    QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Burst"), QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Cycle"),
    QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Pulse")};

// Feature word: bits 0-3 the chosen features, bits 8-11 those the style allows.
inline constexpr std::uint16_t FEATURE_ALWAYS_ON = 0x0001;
inline constexpr std::uint16_t FEATURE_REPEAT = 0x0002;
inline constexpr std::uint16_t FEATURE_SAWTOOTH = 0x0004;
inline constexpr std::uint16_t FEATURE_TRIANGLE = 0x0008;
inline constexpr std::uint16_t FEATURE_CHOSEN_MASK = 0x000F;
inline constexpr std::uint16_t FEATURE_ALLOWED_MASK = 0x0F00;
// Brightness of an LED running a Sawtooth or Triangle ramp: 94 percent on a
// panel, board value 94 in a script.
inline constexpr std::uint8_t RAMP_BRIGHTNESS = 94;
// LED 10's brightness is fixed by the boards.
inline constexpr std::uint8_t FIXED_BRIGHTNESS_LED = 10;

struct LedState {
    std::uint8_t id = 0;          // from 1
    std::uint8_t brightness = 0;  // percent in LEDDataArray, 0-255 in ScriptLEDDataArray
    std::uint16_t features = 0;
    bool brightnessEnabled = false;
    LedStyle style = LedStyle::Off;
    std::uint8_t type = 0;    // carried only
    std::uint8_t userId = 0;  // carried only
    bool enabled = false;

    bool operator==(const LedState&) const = default;
};

struct MotorRecord {
    std::uint8_t id = 0;  // from 1
    MotorDirection direction = MotorDirection::Off;
    MotorDirection previousDirection = MotorDirection::Off;
    std::uint8_t speed = 0;
    bool sensorEnabled = false;
    bool directionChanged = false;
    MotorSensorAction sensorAction = MotorSensorAction::None;

    bool operator==(const MotorRecord&) const = default;
};

// One 40-bit script word: the instruction code followed by 32 data bits.
// In memory (and in `bytes`) CMD comes first, then Data least significant
// byte first.
struct Uint40 {
    std::uint8_t CMD = 0;
    std::uint32_t Data = 0;

    std::array<std::uint8_t, 5> bytes() const
    {
        return {CMD, static_cast<std::uint8_t>(Data), static_cast<std::uint8_t>(Data >> 8),
                static_cast<std::uint8_t>(Data >> 16), static_cast<std::uint8_t>(Data >> 24)};
    }
    static Uint40 FromBytes(const std::array<std::uint8_t, 5>& b)
    {
        return {b[0], static_cast<std::uint32_t>(b[1]) | (static_cast<std::uint32_t>(b[2]) << 8) |
                          (static_cast<std::uint32_t>(b[3]) << 16) | (static_cast<std::uint32_t>(b[4]) << 24)};
    }
    bool operator==(const Uint40&) const = default;
};

inline constexpr int SCRIPT_LED_SLOTS = 16;
using ScriptLedIds = std::array<std::uint8_t, SCRIPT_LED_SLOTS>;
using ScriptLedValid = std::array<bool, SCRIPT_LED_SLOTS>;
using ScriptLedBrightnesses = std::array<std::uint8_t, SCRIPT_LED_SLOTS>;
using ScriptLedStyles = std::array<LedStyle, SCRIPT_LED_SLOTS>;
using ScriptLedFeatures = std::array<std::uint16_t, SCRIPT_LED_SLOTS>;
using ScriptMotorBytes = std::array<std::uint8_t, 4>;

// One script line of the 32-bit form (Quarn Controller I). Element i of the
// motor and LED arrays belongs to motor or LED i+1.
struct Script32RecType {
    std::array<std::uint32_t, 4> ScriptCommand{};
    std::uint8_t ScriptInstruction = 0;
    std::uint16_t ScriptTime = 0;
    ScriptMotorBytes ScriptMotorPWM{};
    ScriptMotorBytes ScriptMotorState{};
    ScriptMotorBytes ScriptMotorSensor{};
    ScriptMotorBytes ScriptMotorSensorState{};
    std::array<std::uint8_t, 4> ScriptLED_ID{};
    ScriptLedValid ScriptLED_Valid{};
    std::array<std::uint8_t, 4> ScriptLEDPWM{};
    std::array<LedStyle, 4> ScriptLEDStyle{};
    std::array<std::uint16_t, 4> ScriptLEDFeatures{};
    WaitCondition ScriptWaitEvent = WaitCondition::None;
    std::uint8_t ScriptCMDCount = 0;
    bool LastCommand = false;
    std::uint8_t MotorValue = 0;  // carried only
    std::uint8_t LEDValue = 0;    // carried only

    bool operator==(const Script32RecType&) const = default;
};

// One script line of the 40-bit form (Quarn Controller III, Glenk
// Controller II, words of type Uint40) or of the 64-bit form (Glenk
// Controller I, and Quarn Controller II with a payload of its own). Motor
// arrays: motor i+1 at element i. LED arrays: indexed by the LED number
// itself, element 0 unused.
template <typename Word>
struct ScriptWideRecType {
    std::array<Word, 16> ScriptCommand{};
    std::uint8_t ScriptInstruction = 0;
    std::uint16_t ScriptTime = 0;
    ScriptMotorBytes ScriptMotorPWM{};
    ScriptMotorBytes ScriptMotorState{};
    ScriptMotorBytes ScriptMotorSensor{};
    ScriptMotorBytes ScriptMotorSensorState{};
    ScriptLedIds ScriptLED_ID{};
    ScriptLedValid ScriptLED_Valid{};
    ScriptLedBrightnesses ScriptLEDPWM{};
    ScriptLedStyles ScriptLEDStyle{};
    ScriptLedFeatures ScriptLEDFeatures{};
    WaitCondition ScriptWaitEvent = WaitCondition::None;
    std::uint8_t ScriptCMDCount = 0;
    bool LastCommand = false;

    bool operator==(const ScriptWideRecType&) const = default;
};

using Script40RecType = ScriptWideRecType<Uint40>;
using Script64RecType = ScriptWideRecType<std::uint64_t>;

// ---- helpers ---------------------------------------------------------------

LedState InitLEDData(std::uint8_t number, std::uint8_t brightness);
MotorRecord InitMotorData();

// Give a line record its defaults: empty instruction 0xFF, time 4095, no
// words, motor speeds 255, LED numbers and brightness 255, nothing valid.
// Fields not listed keep their values (in the 32-bit record: MotorValue,
// LEDValue and ScriptLED_Valid elements 4 to 15).
Script32RecType& InitScript32Rec(Script32RecType& rec);
Script40RecType& InitScript40Rec(Script40RecType& rec);
Script64RecType& InitScript64Rec(Script64RecType& rec);

// Features a style allows, in bits 8-11, none chosen.
std::uint16_t DefaultFeatureSet(LedStyle style);
// Item 1-4 sets feature bit 0-3; item 0 clears the word; other items leave it.
std::uint16_t SetFeatureBit(std::uint16_t word, std::uint8_t item);
// The feature check list ("Always ON", "Repeat ON", "Sawtooth", "Triangle"):
// unchecks the partner of `currentItem` (-1: none), then returns the chosen bits.
std::uint16_t FeatureBitsFromList(std::array<bool, 4>& checked, int currentItem);
// "Always Repeat Sawtooth Triangle " for the chosen bits, "None" for none.
QString FeatureText(std::uint16_t word);
bool IsLEDPWMAdjustable(const LedState& led);
// LED number from a control's name suffix: "_1".."_9", "_10", "_A".."_E".
std::uint8_t LEDNumberFromName(QStringView name);
std::uint8_t PercentToPWM(std::uint8_t percent);
std::uint8_t PWMToPercent(std::uint8_t value);
// Time field text (seconds, locale decimal separator) to tenths of a second;
// nothing when the text is not a number.
std::optional<int> TenthsFromEdit(const QString& text, const QLocale& locale = QLocale());
// Tenths to the time field's text, "%4.1f" with the locale's separator.
QString TenthsToEdit(std::uint16_t tenths, const QLocale& locale = QLocale());

}  // namespace qz
