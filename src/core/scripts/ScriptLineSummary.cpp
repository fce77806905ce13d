/*
 * Turns a script line's plain values into the short text of the editors' line overview, with the
 * editor profile choosing the word form, the style names and the wait-event labels.
 * ScriptLineSummary gives a fixed phrase for stop, restart, end, working and wait lines. For any
 * other line it joins one part per motor, then one per LED, built by MotorText and LedText. Those
 * two read speed and brightness differently for the 32-bit form.
 */
#include "core/scripts/ScriptLineSummary.h"

#include "core/common/LedScriptInfo.h"
#include "core/link/CommandCodes.h"

#include <QCoreApplication>
#include <QStringList>

namespace qz {

namespace {

// One translation context for everything here, so the QT_TRANSLATE_NOOP entries in the tables
// below are found under the same context when Tr looks them up.
QString Tr(const char* text)
{
    return QCoreApplication::translate("qz::ScriptLineSummary", text);
}

QString MotorText(const ScriptMotorInfo& motor, const ScriptEditorProfile& profile)
{
    static const char* const kStates[] = {
        QT_TRANSLATE_NOOP("qz::ScriptLineSummary", "off"), QT_TRANSLATE_NOOP("qz::ScriptLineSummary", "forward"),
        QT_TRANSLATE_NOOP("qz::ScriptLineSummary", "reverse"), QT_TRANSLATE_NOOP("qz::ScriptLineSummary", "brake")};
    QString text = Tr("Motor %1 ").arg(motor.motor);
    // A state outside 0-3 is printed as its number rather than indexing past the four names.
    text += motor.state >= 0 && motor.state < 4 ? Tr(kStates[motor.state]) : QString::number(motor.state);
    // The 32-bit form runs its motors at one speed; a stopped motor has none.
    const bool running = motor.state == Ord(MotorDirection::Forward) || motor.state == Ord(MotorDirection::Reverse);
    // Speed is a board value of 0-255 and is shown as a percent through PWMToPercent. It appears
    // only for forward or reverse, and never in the 32-bit form.
    if (running && profile.form != ScriptWordForm::Word32)
        text += QStringLiteral(" %1 %").arg(PWMToPercent(static_cast<std::uint8_t>(motor.speed)));
    if (motor.sensor) {
        // The 32-bit form carries the "Motor Action" position: 0 stop, 1 reverse.
        const bool reverse = profile.form == ScriptWordForm::Word32 ? motor.action == 1
                                                                    : motor.action == Ord(MotorSensorAction::Reverse);
        text += reverse ? Tr(", sensor reverses") : Tr(", sensor stops");
    }
    return text;
}

QString LedText(const ScriptLedInfo& led, const ScriptEditorProfile& profile)
{
    QString text = Tr("LED %1").arg(led.led);
    if (profile.ledStyles)
        text += QLatin1Char(' ') + ScriptStyleName(led.style, profile);
    // Without style lists `off` stays false, so the brightness is always shown; with them, an Off
    // LED shows none.
    const bool off = profile.ledStyles && led.style == Ord(LedStyle::Off);
    if (profile.form == ScriptWordForm::Word32) {
        // Only LED 3 has a brightness there, kept in percent.
        if (led.led == 3 && !off)
            text += QStringLiteral(" %1 %").arg(led.brightness);
    } else if (!off) {
        text += QStringLiteral(" %1 %").arg(PWMToPercent(static_cast<std::uint8_t>(led.brightness)));
    }
    // Only the chosen feature bits count; the feature text is trimmed and put in parentheses after
    // the brightness.
    if (led.features & FEATURE_CHOSEN_MASK)
        text += QStringLiteral(" (%1)").arg(FeatureText(static_cast<std::uint16_t>(led.features)).trimmed());
    return text;
}

}  // namespace

QString ScriptStyleName(int style, const ScriptEditorProfile& profile)
{
    // The 32-bit form looks in its own label list first. A style past that list's end falls back
    // to the general list, and a style past both is shown as its number.
    if (profile.form == ScriptWordForm::Word32 && style >= 0 && style < int(LED_STYLE_LABELS_QZ1.size()))
        return QCoreApplication::translate("qz::LedScriptInfo", LED_STYLE_LABELS_QZ1[static_cast<std::size_t>(style)]);
    if (style >= 0 && style < int(LED_STYLE_LABELS.size()))
        return QCoreApplication::translate("qz::LedScriptInfo", LED_STYLE_LABELS[static_cast<std::size_t>(style)]);
    return QString::number(style);
}

QString WaitEventText(int event, const ScriptEditorProfile& profile)
{
    // The light-and-sensor lists (six events) put three light events first;
    // the Quarn Controller II's "Sensor #4" is event 0.
    if (profile.waitEvents == 6) {
        static const char* const kLights[] = {QT_TRANSLATE_NOOP("qz::ScriptLineSummary", "blue LED"),
                                              QT_TRANSLATE_NOOP("qz::ScriptLineSummary", "red LED"),
                                              QT_TRANSLATE_NOOP("qz::ScriptLineSummary", "green LED")};
        if (event >= 1 && event <= 3)
            return Tr(kLights[event - 1]);
        if (event >= 4 && event <= 6)
            return Tr("sensor %1").arg(event - 3);
        // Event 0 is named only for the Quarn Controller II; on other six-event models it falls
        // through to "event 0".
        if (event == 0 && profile.model == FixtureType::Quarn2)
            return Tr("sensor %1").arg(4);
        return Tr("event %1").arg(event);
    }
    // Other models number their sensors from 1. With waitEvents 4, event 3 gives "sensor 3" and
    // event 5 gives "event 5".
    if (event >= 1 && event <= profile.waitEvents)
        return Tr("sensor %1").arg(event);
    return Tr("event %1").arg(event);
}

QString ScriptLineSummary(const ScriptLineInfo& line, const ScriptEditorProfile& profile)
{
    switch (line.instruction) {
    case SCRIPT_CMD_STOP: return Tr("Stop script");
    case SCRIPT_CMD_RESTART: return Tr("Restart script");
    // An empty-code line with no words is the working line. One that carries words is an end line.
    case SCRIPT_CMD_EMPTY: return line.words.isEmpty() ? Tr("(working line)") : Tr("End of script");
    case SCRIPT_CMD_NULL: return Tr("End of script");
    case SCRIPT_CMD_WAIT:
    case SCRIPT_CMD_WAIT32: return Tr("Wait %1").arg(WaitEventText(line.waitEvent, profile));
    default: break;
    }
    QStringList parts;
    for (const ScriptMotorInfo& motor : line.motors)
        parts << MotorText(motor, profile);
    for (const ScriptLedInfo& led : line.leds)
        parts << LedText(led, profile);
    // A line that sets no motor and no LED is named by its instruction code through the profile.
    if (parts.isEmpty())
        return profile.InstructionLabel(line.instruction);
    return parts.join(QStringLiteral(", "));
}

}  // namespace qz
