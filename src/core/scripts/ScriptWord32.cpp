/*
 * Packs one script line into 32-bit words and unpacks single words back into a record and the
 * shared motor and LED arrays. A motor/LED line is a head word with four motor state pairs and
 * four 2-bit LED style codes. When needed, a sensor word, a pattern word and a pulse word follow
 * it, all with the same time stamp. Decoding takes one word at a time, and the motor/LED word
 * replaces entries 1-4 of both shared arrays outright. The extra words of a line therefore only
 * take effect when they are decoded after it.
 */
#include "core/scripts/ScriptWord32.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptWord.h"

namespace qz {

namespace {

constexpr bool HasShortCode(std::uint8_t code)
{
    // Codes in this range share their top byte with four time bits, so only their upper nibble is
    // the code.
    return code >= 0x70 && code <= 0xDF;
}

constexpr int kSensorMotors = 3;  // motor 4 has no sensor on this board
constexpr int kFormLEDs = 4;      // LEDs 1 to 4
constexpr int kFormMotors = 4;    // motors 1 to 4
constexpr int kPulseLED = 3;      // the one LED with a brightness
constexpr std::uint8_t kFullSpeed = 100;

// A running bit and a direction bit per motor. Brake uses the combination
// no other state does: not running, direction set. A board that does not
// know it sees a stopped motor.
std::uint16_t MotorBits(MotorDirection state, int motor)
{
    // Motor index m (0-3) has its running bit at 4+m and its direction bit at m, so index 2
    // reversing gives 0x40 | 0x04 = 0x44. Bits 8-15 are left for the LED style codes.
    const std::uint16_t run = static_cast<std::uint16_t>(1u << (4 + motor));
    const std::uint16_t dir = static_cast<std::uint16_t>(1u << motor);
    switch (state) {
    case MotorDirection::Forward: return run;
    case MotorDirection::Reverse: return run | dir;
    case MotorDirection::Brake: return dir;
    default: return 0;
    }
}

MotorDirection MotorState(std::uint32_t payload, int motor)
{
    // A motor that is not running and has no direction bit reads as Off, so any state that
    // MotorBits maps to 0 comes back as Off.
    const bool run = payload & (1u << (4 + motor));
    const bool dir = payload & (1u << motor);
    if (!run)
        return dir ? MotorDirection::Brake : MotorDirection::Off;
    return dir ? MotorDirection::Reverse : MotorDirection::Forward;
}

LedStyle StyleFromCode(std::uint32_t code)
{
    switch (code & 3u) {
    case 1: return LedStyle::Steady;
    case 2: return LedStyle::Pulse1;
    case 3: return LedStyle::Burst1;
    default: return LedStyle::Off;
    }
}

std::uint32_t LineWord(std::uint8_t code, std::uint16_t time, std::uint32_t payload)
{
    // The time goes in first because, for a code outside 0x70-0xDF, SetCode32 then overwrites bits
    // 27-24 with the low nibble of the code. The payload is cut to 16 bits.
    return SetCode32(SetTime32(0, time), code) | (payload & 0xFFFFu);
}

std::uint32_t SensorPayload(const Script32RecType& rec)
{
    // Motor m adds its enable bit at m and a 3-bit action at 4+3m only while its sensor is on.
    // Motor index 1 with action 5 gives 0x002 | 0x280 = 0x282, so a zero payload means no sensor
    // is in use.
    std::uint32_t payload = 0;
    for (int m = 0; m < kSensorMotors; ++m) {
        if (rec.ScriptMotorSensor[m])
            payload |= (1u << m) | ((rec.ScriptMotorSensorState[m] & 7u) << (4 + 3 * m));
    }
    return payload;
}

std::uint32_t PatternPayload(const Script32RecType& rec)
{
    // Each LED has a nibble at 4i: bit 3 marks it, and the low three bits hold its style ordinal
    // minus one, which the decoder adds back. This nibble is what tells burst 1 from cycle 1,
    // since both share code 3 in the head word.
    std::uint32_t payload = 0;
    for (int i = 0; i < kFormLEDs; ++i) {
        const LedStyle style = rec.ScriptLEDStyle[i];
        if (style == LedStyle::Burst1 || style == LedStyle::Cycle1)
            payload |= (0x8u | ((Ord(style) - 1u) & 7u)) << (4 * i);
    }
    return payload;
}

bool AnyStyle(const Script32RecType& rec, LedStyle a, LedStyle b)
{
    for (int i = 0; i < kFormLEDs; ++i) {
        if (rec.ScriptLEDStyle[i] == a || rec.ScriptLEDStyle[i] == b)
            return true;
    }
    return false;
}

}  // namespace

std::uint8_t GetCode32(std::uint32_t word)
{
    const auto top = static_cast<std::uint8_t>(word >> 24);
    return HasShortCode(top) ? static_cast<std::uint8_t>(top & 0xF0) : top;
}

std::uint16_t GetTime32(std::uint32_t word)
{
    return static_cast<std::uint16_t>((word >> 16) & SCRIPT_TIME_MAX);
}

std::uint32_t SetCode32(std::uint32_t word, std::uint8_t code)
{
    if (HasShortCode(code))
        return (word & 0x0FFFFFFFu) | (static_cast<std::uint32_t>(code & 0xF0) << 24);
    return (word & 0x00FFFFFFu) | (static_cast<std::uint32_t>(code) << 24);
}

std::uint32_t SetTime32(std::uint32_t word, int time)
{
    // Bits 31-28 and the payload survive while bits 27-16 get the clamped time, so on a long-code
    // word this also overwrites the low nibble of the code.
    return (word & 0xF000FFFFu) | (static_cast<std::uint32_t>(ClampScriptTime(time)) << 16);
}

std::uint8_t MotorLedStyleCode32(LedStyle style)
{
    switch (style) {
    case LedStyle::Steady: return 1;
    case LedStyle::Pulse1: return 2;
    case LedStyle::Burst1:
    case LedStyle::Cycle1: return 3;
    default: return 0;
    }
}

Script32RecType BuildScriptLine32(Script32RecType rec, std::uint16_t& /*ledChanges*/, int /*ledCount*/,
                                  std::uint8_t waitEvent, ProgramData& data)
{
    const std::uint8_t code = rec.ScriptInstruction;
    const std::uint16_t time = ClampScriptTime(rec.ScriptTime);
    rec.ScriptTime = time;
    // End codes get only the head word, and the clamped time is stored back so the record matches
    // it.
    if (SetBuiltHead(rec, LineWord(code, time, 0)))
        return rec;

    if (code == SCRIPT_CMD_WAIT32) {
        rec.ScriptWaitEvent = static_cast<WaitCondition>(waitEvent);
        rec.ScriptCommand[0] |= waitEvent;
        return rec;
    }
    if (code != SCRIPT_CMD_MOTOR_LED)
        return rec;

    std::uint32_t payload = 0;
    for (int m = 0; m < kFormMotors; ++m) {
        const MotorRecord& motor = data.ScriptMotorDataArray[m + 1];
        rec.ScriptMotorState[m] = Ord(motor.direction);
        // The word carries no speed, so every motor is recorded at full speed to match what
        // decoding gives.
        rec.ScriptMotorPWM[m] = kFullSpeed;
        payload |= MotorBits(motor.direction, m);
        if (m < kSensorMotors) {
            // An action travels only with a sensor in use; the decoder
            // cannot restore the others.
            rec.ScriptMotorSensor[m] = motor.sensorEnabled ? 1 : 0;
            rec.ScriptMotorSensorState[m] = motor.sensorEnabled ? Ord(motor.sensorAction) : 0;
        }
    }
    for (int i = 0; i < kFormLEDs; ++i) {
        const LedState& led = data.ScriptLEDDataArray[i + 1];
        // Record arrays start at 0 while the shared arrays start at 1, hence the i + 1. Brightness
        // 255 and features 0 are what the head word decodes to.
        rec.ScriptLED_ID[i] = static_cast<std::uint8_t>(i + 1);
        rec.ScriptLED_Valid[i] = true;
        rec.ScriptLEDStyle[i] = led.style;
        rec.ScriptLEDFeatures[i] = 0;
        rec.ScriptLEDPWM[i] = 255;
        payload |= static_cast<std::uint32_t>(MotorLedStyleCode32(led.style)) << (8 + 2 * i);
    }
    rec.ScriptCommand[0] |= payload;

    auto add = [&rec, time](std::uint8_t extra, std::uint32_t extraPayload) {
        rec.ScriptCommand[rec.ScriptCMDCount++] = LineWord(extra, time, extraPayload);
    };
    if (SensorPayload(rec) != 0)
        add(SCRIPT_CMD_SENSOR, SensorPayload(rec));
    if (AnyStyle(rec, LedStyle::Burst1, LedStyle::Cycle1))
        add(SCRIPT_CMD_LED_PATTERN, PatternPayload(rec));
    // Any LED in pulse 1 brings a pulse word, but that word carries LED 3 only: its brightness in
    // bits 15-8 and its style as 0x10 or 0x20.
    if (AnyStyle(rec, LedStyle::Pulse1, LedStyle::Pulse1)) {  // pulse 1 anywhere
        const LedState& led3 = data.ScriptLEDDataArray[kPulseLED];
        rec.ScriptLEDPWM[kPulseLED - 1] = led3.brightness;
        std::uint32_t pulse = static_cast<std::uint32_t>(led3.brightness) << 8;
        if (led3.style == LedStyle::Pulse1)
            pulse |= 0x10;
        if (led3.style == LedStyle::Pulse2)
            pulse |= 0x20;
        add(SCRIPT_CMD_LED_PULSE, pulse);
    }
    return rec;
}

Script32RecType DecodeScriptWord32(std::uint32_t word, ProgramData& data)
{
    Script32RecType rec;
    InitScript32Rec(rec);
    const std::uint8_t code = GetCode32(word);
    SetDecodedHead(rec, word, code, GetTime32(word));

    switch (code) {
    case SCRIPT_CMD_MOTOR_LED:
        for (int m = 0; m < kFormMotors; ++m) {
            MotorRecord motor;
            motor.id = static_cast<std::uint8_t>(m + 1);
            motor.direction = MotorState(word, m);
            motor.previousDirection = MotorDirection::Forward;
            motor.speed = kFullSpeed;
            data.ScriptMotorDataArray[m + 1] = motor;
            rec.ScriptMotorPWM[m] = kFullSpeed;
            rec.ScriptMotorState[m] = Ord(motor.direction);
        }
        for (int i = 0; i < kFormLEDs; ++i) {
            LedState led;
            led.id = static_cast<std::uint8_t>(i + 1);
            led.brightness = 255;
            led.style = StyleFromCode(word >> (8 + 2 * i));
            led.enabled = true;
            data.ScriptLEDDataArray[i + 1] = led;
            rec.ScriptLED_ID[i] = led.id;
            rec.ScriptLEDPWM[i] = 255;
            rec.ScriptLEDStyle[i] = led.style;
            rec.ScriptLEDFeatures[i] = 0;
            rec.ScriptLED_Valid[i] = true;
        }
        break;
    case SCRIPT_CMD_LED_PATTERN:
        for (int i = 0; i < kFormLEDs; ++i) {
            // Only LEDs whose marker bit is set change style, and a zero style field means Off.
            const std::uint32_t field = (word >> (4 * i)) & 0xFu;
            if (field & 0x8u)
                data.ScriptLEDDataArray[i + 1].style =
                    (field & 7u) ? static_cast<LedStyle>((field & 7u) + 1) : LedStyle::Off;
        }
        break;
    case SCRIPT_CMD_LED_PULSE:
        if (word & 0x30u)
            data.ScriptLEDDataArray[kPulseLED].style = LedStyle::Pulse1;
        // The pulse word is the only place LED 3's brightness travels.
        data.ScriptLEDDataArray[kPulseLED].brightness = static_cast<std::uint8_t>(word >> 8);
        break;
    case SCRIPT_CMD_SENSOR:
        for (int m = 0; m < kSensorMotors; ++m) {
            // Flagged motors get their sensor turned on, with the action read from the same bit
            // layout SensorPayload writes. Unflagged motors keep what they had.
            if (word & (1u << m)) {
                MotorRecord& motor = data.ScriptMotorDataArray[m + 1];
                motor.sensorEnabled = true;
                motor.sensorAction = static_cast<MotorSensorAction>((word >> (4 + 3 * m)) & 7u);
            }
        }
        break;
    case SCRIPT_CMD_WAIT32: rec.ScriptWaitEvent = static_cast<WaitCondition>(word & 0xFFu); break;
    default: break;
    }
    return rec;
}

void EchoScriptWord32(const QString& prefix, const QString& suffix, std::uint32_t word, ProgramData& data,
                      Console& console)
{
    const Script32RecType rec = DecodeScriptWord32(word, data);
    console.AddConsoleLine(prefix + QStringLiteral(" CtrlValue:") + HexText(word, 8) + QLatin1Char(' ') + suffix,
                           ConsoleColour::Black);
    // The raw word always goes out; the breakdown follows only for motor/LED words under the
    // "Process:" prefix. Decoding here also updates the shared arrays.
    if (rec.ScriptInstruction != SCRIPT_CMD_MOTOR_LED || prefix != QLatin1String("Process:"))
        return;
    QString detail = QStringLiteral("Time:") + HexText(rec.ScriptTime, 3) + QStringLiteral(" LED:");
    for (int i = 0; i < kFormLEDs; ++i)
        detail += QStringLiteral(" L%1:%2").arg(i + 1).arg(Ord(rec.ScriptLEDStyle[i]));
    detail += QStringLiteral(" Motor:");
    for (int m = 0; m < kFormMotors; ++m)
        detail += QStringLiteral(" M%1:%2").arg(m + 1).arg(rec.ScriptMotorState[m]);
    console.AddConsoleLine(detail, ConsoleColour::Black);
}

}  // namespace qz
