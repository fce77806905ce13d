/*
 * Builds a timeline from the editor's lines in one pass. First a lane is made for every LED the
 * profile can set and for every motor. Then each running line is placed at the later of its stamp
 * and the previous line's time, opening spans on the lanes it sets and adding wait and end marks.
 * Each new span closes the lane's previous one, and every lane's last span is stretched to the
 * final time afterwards. This keeps each lane's spans contiguous and in time order, which Visible,
 * At and WaitFrom rely on.
 */
#include "core/scripts/ScriptTimeline.h"

#include "core/common/LedScriptInfo.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptWord.h"

#include <QCoreApplication>

#include <algorithm>

namespace qz {

namespace {

// Lanes are found by number; LEDs run 1 to 15, motors 1 to 4.
constexpr int kLaneSlots = 16;

bool SetsLeds(std::uint8_t code)
{
    return code == SCRIPT_CMD_LED || code == SCRIPT_CMD_MOTOR_LED;
}

bool SetsMotors(std::uint8_t code)
{
    return code == SCRIPT_CMD_MOTOR || code == SCRIPT_CMD_MOTOR_LED;
}

// Closes a lane's running span at `time` and starts the next.
template <typename Span>
Span& Begin(std::vector<Span>& spans, int time, int line)
{
    if (!spans.empty())
        spans.back().end = time;
    Span& span = spans.emplace_back();
    span.start = time;
    span.end = time;
    span.line = line;
    return span;
}

}  // namespace

ScriptTimeline ScriptTimeline::Build(std::span<const ScriptLineInfo> lines, const ScriptEditorProfile& profile)
{
    ScriptTimeline t;
    t.form_ = profile.form;
    t.stylesKnown_ = profile.ledStyles;
    t.featuresKnown_ = profile.ledFeatures;

    // Every LED the editor can set has a lane; an LED it cannot set (the
    // locked "LED 10" of the Glenk Controller I) only when a line sets it.
    std::array<int, kLaneSlots> ledLane{};
    std::array<int, kLaneSlots> motorLane{};
    // -1 marks a number with no lane; index 0 stays unused because LEDs and motors count from 1.
    ledLane.fill(-1);
    motorLane.fill(-1);
    // Counts above 15 are cut to the slots the lane tables hold.
    for (int n = 1; n <= std::min(profile.ledCount, kLaneSlots - 1); ++n) {
        if (profile.LEDSettable(n)) {
            ledLane[n] = static_cast<int>(t.leds_.size());
            t.leds_.push_back({n, {}});
        }
    }
    for (int m = 1; m <= std::min(profile.motorCount, kLaneSlots - 1); ++m) {
        motorLane[m] = static_cast<int>(t.motors_.size());
        t.motors_.push_back({m, {}});
    }

    t.lines_.resize(lines.size());
    int now = 0;
    bool ended = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ScriptLineInfo& info = lines[i];
        const int number = static_cast<int>(i) + 1;
        TimelineLine& placed = t.lines_[i];
        // The stamp is kept for every line; time stays -1 for the lines skipped below.
        placed.stamped = info.timeTenths;
        // The board never sees a line without words, nor what follows the end.
        if (ended || info.words.isEmpty())
            continue;
        // Example: stamps 0, 30 and 20 run at 0, 30 and 30, so the third line is late.
        now = std::max(now, info.timeTenths);
        placed.time = now;
        const std::uint8_t code = info.instruction;
        if (SetsLeds(code)) {
            for (const ScriptLedInfo& led : info.leds) {
                // LED numbers outside 1 to 15 are skipped, but a valid LED without a lane gets one
                // here; it is appended now and sorted after the pass.
                if (led.led <= 0 || led.led >= kLaneSlots)
                    continue;
                if (ledLane[led.led] < 0) {
                    ledLane[led.led] = static_cast<int>(t.leds_.size());
                    t.leds_.push_back({led.led, {}});
                }
                TimelineLedSpan& span = Begin(t.leds_[ledLane[led.led]].spans, now, number);
                span.style = static_cast<std::uint8_t>(led.style);
                span.brightness = static_cast<std::uint8_t>(led.brightness);
                // Only the chosen feature bits are kept.
                span.features = static_cast<std::uint8_t>(led.features & FEATURE_CHOSEN_MASK);
            }
        }
        if (SetsMotors(code)) {
            for (const ScriptMotorInfo& motor : info.motors) {
                // Unlike an LED, a motor without a lane from the profile is dropped rather than
                // added.
                if (motor.motor <= 0 || motor.motor >= kLaneSlots || motorLane[motor.motor] < 0)
                    continue;
                TimelineMotorSpan& span = Begin(t.motors_[motorLane[motor.motor]].spans, now, number);
                span.state = static_cast<std::uint8_t>(motor.state);
                span.speed = static_cast<std::uint8_t>(motor.speed);
                span.sensor = motor.sensor;
                span.action = static_cast<std::uint8_t>(motor.action);
            }
        }
        if (code == SCRIPT_CMD_WAIT || code == SCRIPT_CMD_WAIT32)
            t.waits_.push_back({TimelineMarkKind::Wait, now, number, info.waitEvent});
        if (IsScriptEndCode(code)) {
            // 0x00 and 0xFF end a script as a stop does.
            t.end_ = TimelineMark{code == SCRIPT_CMD_RESTART ? TimelineMarkKind::Restart : TimelineMarkKind::Stop, now,
                                  number, 0};
            // Later lines are skipped, so now stays at the end line's time, and that time becomes
            // the duration.
            ended = true;
        }
    }
    t.duration_ = now;
    // An LED added for a line past the editor's own (a locked LED) joins in
    // number order.
    std::sort(t.leds_.begin(), t.leds_.end(),
              [](const TimelineLedLane& a, const TimelineLedLane& b) { return a.led < b.led; });
    // Last spans end at the final time, so a setting shows until the script ends; a span begun at
    // that time stays at zero length.
    for (TimelineLedLane& lane : t.leds_) {
        if (!lane.spans.empty())
            lane.spans.back().end = now;
    }
    for (TimelineMotorLane& lane : t.motors_) {
        if (!lane.spans.empty())
            lane.spans.back().end = now;
    }
    return t;
}

TimelineLine ScriptTimeline::Line(int i) const
{
    // Numbers out of range give a default TimelineLine, whose time of -1 means it never runs.
    if (i < 1 || i > LineCount())
        return {};
    return lines_[static_cast<std::size_t>(i - 1)];
}

std::size_t ScriptTimeline::WaitFrom(int time) const
{
    // Binary search for the first wait whose time is not below `time`.
    return static_cast<std::size_t>(std::lower_bound(waits_.begin(), waits_.end(), time,
                                                     [](const TimelineMark& mark, int t) { return mark.time < t; }) -
                                    waits_.begin());
}

// Without known styles every LED is Level. Otherwise styles 2 to 4 and 5 to 7 map to the same
// three kinds, and codes outside 0 to 8 are Other.
LedKind LedKindOf(int style, bool stylesKnown)
{
    if (!stylesKnown)
        return LedKind::Level;
    switch (style) {
    case 0: return LedKind::Off;
    case 1: return LedKind::Steady;
    case 2:
    case 5: return LedKind::Burst;
    case 3:
    case 6: return LedKind::Cycle;
    case 4:
    case 7: return LedKind::Pulse;
    case 8: return LedKind::Rgbw;
    default: return LedKind::Other;
    }
}

QString LedStyleName(int style, ScriptWordForm form, bool stylesKnown)
{
    if (!stylesKnown)
        return QCoreApplication::translate("qz::ScriptTimeline", "Level");
    // The 32-bit form has its own label list; a style past the end of the list used falls back to
    // a numbered name.
    if (form == ScriptWordForm::Word32 && style >= 0 && style < static_cast<int>(LED_STYLE_LABELS_QZ1.size()))
        return QCoreApplication::translate("qz::LedScriptInfo", LED_STYLE_LABELS_QZ1[static_cast<std::size_t>(style)]);
    if (style >= 0 && style < static_cast<int>(LED_STYLE_LABELS.size()))
        return QCoreApplication::translate("qz::LedScriptInfo", LED_STYLE_LABELS[static_cast<std::size_t>(style)]);
    return QCoreApplication::translate("qz::ScriptTimeline", "Style %1").arg(style);
}

QString MotorStateName(int state)
{
    switch (state) {
    case 0: return QCoreApplication::translate("qz::ScriptTimeline", "OFF");
    case 1: return QCoreApplication::translate("qz::ScriptTimeline", "Forward");
    case 2: return QCoreApplication::translate("qz::ScriptTimeline", "Reverse");
    case 3: return QCoreApplication::translate("qz::ScriptTimeline", "Brake");
    default: return QCoreApplication::translate("qz::ScriptTimeline", "State %1").arg(state);
    }
}

QString WaitEventName(int event, ScriptWordForm form)
{
    // The 32-bit and Quarn Controller II lists start with the three lights;
    // the others list sensors only.
    const bool lightsFirst = form == ScriptWordForm::Word32 || form == ScriptWordForm::WordQZ2;
    if (lightsFirst) {
        switch (event) {
        case 1: return QCoreApplication::translate("qz::ScriptTimeline", "Blue LED");
        case 2: return QCoreApplication::translate("qz::ScriptTimeline", "Red LED");
        case 3: return QCoreApplication::translate("qz::ScriptTimeline", "Green LED");
        default: break;
        }
    }
    // Example: with the lights first, event 5 names Sensor #2; an event that leaves a sensor
    // number of 0 or below gives no event.
    const int sensor = lightsFirst ? event - 3 : event;
    if (sensor >= 1)
        return QCoreApplication::translate("qz::ScriptTimeline", "Sensor #%1").arg(sensor);
    return QCoreApplication::translate("qz::ScriptTimeline", "no event");
}

QString TimelineTimeText(int tenths)
{
    // Tenths are printed with one decimal, so 125 gives 12.5 s.
    return QCoreApplication::translate("qz::ScriptTimeline", "%1 s").arg(QString::number(tenths / 10.0, 'f', 1));
}

}  // namespace qz
