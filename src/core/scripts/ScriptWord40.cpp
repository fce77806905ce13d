/*
 * Builds and decodes lines of the 40-bit form: a code byte plus a 32-bit data field whose top 12
 * bits hold the time. An LED line becomes one word per valid LED. A motor line becomes one word
 * for motors 1 and 2, plus a sensor word when the sensor flags change. A wait line is one word
 * with the event in its low byte. Decoding handles one word at a time through the shared
 * wide-record helpers.
 */
#include "core/scripts/ScriptWord40.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptWideRecord.h"
#include "core/scripts/ScriptWord.h"

namespace qz {

namespace {

constexpr int kWord40Motors = 2;  // motor words carry motors 1 and 2

std::uint32_t SensorPayload(const Script40RecType& rec)
{
    // Enable bits go at 0-3 only for motors with a sensor, while each action is packed at 4+3m
    // whatever its enable bit.
    std::uint32_t payload = 0;
    for (int m = 0; m < 4; ++m) {
        if (rec.ScriptMotorSensor[m])
            payload |= 1u << m;
        payload |= (rec.ScriptMotorSensorState[m] & 7u) << (4 + 3 * m);
    }
    return payload;
}

}  // namespace

std::uint16_t GetTime40(const Uint40& word)
{
    return static_cast<std::uint16_t>(word.Data >> 20);
}

std::uint8_t GetLEDNumber40(const Uint40& word)
{
    return static_cast<std::uint8_t>((word.Data >> 16) & 0xFu);
}

Uint40 MakeWord40(std::uint8_t code, int time)
{
    // The time wraps rather than clamps: 4100 tenths becomes 4, giving data 0x00400000.
    return {code, static_cast<std::uint32_t>(WrapScriptTime(time)) << 20};
}

Script40RecType BuildScriptLine40(Script40RecType rec, std::uint16_t& ledChanges, int ledCount, std::uint8_t waitEvent,
                                  ProgramData& data)
{
    const std::uint8_t code = rec.ScriptInstruction;
    // The wrapped time is stored back so the record shows the same time its words carry.
    rec.ScriptTime = WrapScriptTime(rec.ScriptTime);
    const Uint40 head = MakeWord40(code, rec.ScriptTime);
    if (SetBuiltHead(rec, head))
        return rec;

    switch (code) {
    case SCRIPT_CMD_WAIT:
        rec.ScriptWaitEvent = static_cast<WaitCondition>(waitEvent);
        rec.ScriptCommand[0].Data |= waitEvent;
        break;
    case SCRIPT_CMD_MOTOR: {
        std::uint32_t payload = 0;
        for (int m = 0; m < kWord40Motors; ++m) {
            // Motor 1 speed goes in bits 7-0 and motor 2 in bits 15-8, with two state bits each at
            // 17-16 and 19-18.
            payload |= static_cast<std::uint32_t>(rec.ScriptMotorPWM[m]) << (8 * m);
            payload |= (rec.ScriptMotorState[m] & 3u) << (16 + 2 * m);
        }
        rec.ScriptCommand[0].Data |= payload;
        const std::array<bool, 2> flags = {rec.ScriptMotorSensor[0] != 0, rec.ScriptMotorSensor[1] != 0};
        // A sensor word is added only when the flags differ from those of the last motor line
        // built, and these flags then become the reference. Lines must therefore be built in
        // script order for the flags to track.
        if (flags != data.ScriptState.SensorFlags) {
            rec.ScriptCommand[rec.ScriptCMDCount++] = {SCRIPT_CMD_SENSOR, head.Data | SensorPayload(rec)};
            data.ScriptState.SensorFlags = flags;
        }
        break;
    }
    case SCRIPT_CMD_LED: {
        // Changed LEDs join the record first. The count is then reset so the head word is
        // overwritten, and a line with no valid LED ends up with no words.
        CollectChangedLEDs(rec, ledChanges, ledCount, data);
        rec.ScriptCMDCount = 0;
        for (int n = 1; n <= std::min(ledCount, WIDE_RECORD_LED_TOP); ++n) {
            if (!rec.ScriptLED_Valid[n])
                continue;
            // The LED number goes in bits 19-16, the low feature nibble in 15-12, the style in
            // 11-8 and the brightness in 7-0. LED 5 with features 3, style 2 and brightness 0x80
            // gives 0x53280 under the time.
            const std::uint32_t payload = (static_cast<std::uint32_t>(n) << 16) |
                                          ((rec.ScriptLEDFeatures[n] & 0xFu) << 12) |
                                          ((Ord(rec.ScriptLEDStyle[n]) & 0xFu) << 8) | rec.ScriptLEDPWM[n];
            rec.ScriptCommand[rec.ScriptCMDCount++] = {SCRIPT_CMD_LED, head.Data | payload};
        }
        break;
    }
    default: break;
    }
    return rec;
}

Script40RecType DecodeScriptWord40(const Uint40& word, ProgramData& data)
{
    Script40RecType rec;
    InitScript40Rec(rec);
    SetDecodedHead(rec, word, word.CMD, GetTime40(word));

    const std::uint32_t d = word.Data;
    switch (word.CMD) {
    case SCRIPT_CMD_LED:
        DecodeWideLED(rec, GetLEDNumber40(word), static_cast<std::uint8_t>((d >> 12) & 0xFu),
                      static_cast<std::uint8_t>((d >> 8) & 0xFu), static_cast<std::uint8_t>(d), data);
        break;
    case SCRIPT_CMD_SENSOR:
        for (int m = 0; m < kWord40Motors; ++m) {
            // Sensor words fill only the record; the shared motor array is not touched here.
            rec.ScriptMotorSensor[m] = (d >> m) & 1u;
            rec.ScriptMotorSensorState[m] = static_cast<std::uint8_t>((d >> (4 + 3 * m)) & 7u);
        }
        break;
    case SCRIPT_CMD_MOTOR:
        for (int m = 0; m < kWord40Motors; ++m)
            DecodeWideMotor(rec, m + 1, static_cast<std::uint8_t>((d >> (16 + 2 * m)) & 3u),
                            static_cast<std::uint8_t>(d >> (8 * m)), data);
        break;
    case SCRIPT_CMD_WAIT: rec.ScriptWaitEvent = static_cast<WaitCondition>(d & 0xFFu); break;
    default: break;
    }
    return rec;
}

void EchoScriptWord40(const QString& prefix, const QString& suffix, const Uint40& word, ProgramData& data,
                      Console& console)
{
    const Script40RecType rec = DecodeScriptWord40(word, data);
    console.AddConsoleLine(prefix + QStringLiteral(" CMD:") + HexText(word.CMD, 2) + QStringLiteral(" Data:") +
                               HexText(word.Data, 8) + QLatin1Char(' ') + suffix,
                           ConsoleColour::Black);
    // The breakdown lines follow only under the "Process:" prefix. The LED line reads its fields
    // straight from the word, and the motor lines come from the decoded record.
    if (prefix != QLatin1String("Process:"))
        return;
    const QString time = QStringLiteral("Time:") + HexText(rec.ScriptTime, 3);
    if (word.CMD == SCRIPT_CMD_LED) {
        const int n = GetLEDNumber40(word);
        console.AddConsoleLine(time + QStringLiteral(" ID:") + HexText(n, 1) + QStringLiteral(" Feature:") +
                                   HexText((word.Data >> 12) & 0xFu, 1) + QStringLiteral(" Style:") +
                                   HexText((word.Data >> 8) & 0xFu, 1) + QStringLiteral(" PWM:") +
                                   HexText(word.Data & 0xFFu, 2),
                               ConsoleColour::Black);
    } else if (word.CMD == SCRIPT_CMD_MOTOR) {
        for (int m = 0; m < kWord40Motors; ++m)
            console.AddConsoleLine(time + QStringLiteral(" MotorID: %1").arg(m + 1) + QStringLiteral(" State:") +
                                       HexText(rec.ScriptMotorState[m], 8) + QStringLiteral(" PWM:") +
                                       HexText(rec.ScriptMotorPWM[m], 2),
                                   ConsoleColour::Black);
    }
}

}  // namespace qz
