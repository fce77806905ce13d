/*
 * Fills LED, motor and script line records with their defaults and converts the shared values.
 * These are the LED feature word, LED numbers from control names, percent against 0-255
 * brightness, and the time field's text against tenths of a second. No function keeps state
 * between calls.
 */
#include "core/common/LedScriptInfo.h"

#include <cmath>
#include <limits>

#include <QCoreApplication>

namespace qz {

LedState InitLEDData(std::uint8_t number, std::uint8_t brightness)
{
    LedState led;
    led.id = number;
    led.brightness = brightness;
    led.features = 0;
    led.brightnessEnabled = true;
    led.style = LedStyle::Off;
    led.enabled = true;
    return led;
}

MotorRecord InitMotorData()
{
    MotorRecord motor;
    motor.id = 0;
    motor.direction = MotorDirection::Off;
    // previousDirection starts at Forward, unlike the record's own default of Off.
    motor.previousDirection = MotorDirection::Forward;
    motor.speed = 0;
    motor.sensorEnabled = false;
    motor.directionChanged = false;
    motor.sensorAction = MotorSensorAction::Stop;
    return motor;
}

namespace {

constexpr std::uint8_t kEmptyInstruction = 0xFF;
constexpr std::uint16_t kLargestTime = 0x0FFF;

// The fields all three records share, set the same way.
template <typename Rec>
void InitCommonFields(Rec& rec, MotorSensorAction sensorState)
{
    rec.ScriptInstruction = kEmptyInstruction;
    rec.ScriptTime = kLargestTime;
    rec.ScriptCommand.fill({});
    rec.ScriptMotorPWM.fill(255);
    rec.ScriptMotorState.fill(Ord(MotorDirection::Off));
    rec.ScriptMotorSensor.fill(0);
    // The caller picks the sensor action: None for the 40-bit record, Stop for the 32- and 64-bit
    // ones.
    rec.ScriptMotorSensorState.fill(Ord(sensorState));
    rec.ScriptLED_ID.fill(255);
    rec.ScriptLEDPWM.fill(255);
    rec.ScriptLEDStyle.fill(LedStyle::Off);
    rec.ScriptLEDFeatures.fill(0);
    rec.ScriptWaitEvent = WaitCondition::None;
    rec.ScriptCMDCount = 0;
    rec.LastCommand = false;
}

}  // namespace

Script32RecType& InitScript32Rec(Script32RecType& rec)
{
    InitCommonFields(rec, MotorSensorAction::Stop);
    for (std::size_t i = 0; i < 4; ++i)
        rec.ScriptLED_Valid[i] = false;
    return rec;
}

Script40RecType& InitScript40Rec(Script40RecType& rec)
{
    InitCommonFields(rec, MotorSensorAction::None);
    rec.ScriptLED_Valid.fill(false);
    return rec;
}

Script64RecType& InitScript64Rec(Script64RecType& rec)
{
    InitCommonFields(rec, MotorSensorAction::Stop);
    rec.ScriptLED_Valid.fill(false);
    return rec;
}

std::uint16_t DefaultFeatureSet(LedStyle style)
{
    // The top bit is masked off first, so style 0x81 counts as Steady. Steady allows Sawtooth and
    // Triangle (0x0C00), the bursts allow Always and Repeat (0x0300), the cycles allow all four,
    // and any other style allows none.
    switch (static_cast<LedStyle>(Ord(style) & 0x7F)) {
    case LedStyle::Steady: return 0x0C00;
    case LedStyle::Burst1:
    case LedStyle::Burst2: return 0x0300;
    case LedStyle::Cycle1:
    case LedStyle::Cycle2: return 0x0F00;
    default: return 0;
    }
}

std::uint16_t SetFeatureBit(std::uint16_t word, std::uint8_t item)
{
    // Item 0x81 counts as item 1 and sets bit 0. Item 0 returns 0, dropping the allowed bits as
    // well.
    const std::uint8_t n = item & 0x7F;
    if (n == 0)
        return 0;
    if (n <= 4)
        return static_cast<std::uint16_t>(word | (1u << (n - 1)));
    return word;
}

std::uint16_t FeatureBitsFromList(std::array<bool, 4>& checked, int currentItem)
{
    // Always on excludes Repeat, Sawtooth excludes Triangle: items 0/1 and 2/3.
    if (currentItem >= 0 && currentItem < 4)
        checked[static_cast<std::size_t>(currentItem ^ 1)] = false;
    // Example: checked {1,1,1,0} with currentItem 1 clears item 0 and yields 0x0006, which is
    // Repeat and Sawtooth.
    std::uint16_t bits = 0;
    for (std::uint8_t i = 0; i < 4; ++i) {
        if (checked[i])
            bits = SetFeatureBit(bits, static_cast<std::uint8_t>(i + 1));
    }
    return bits;
}

QString FeatureText(std::uint16_t word)
{
    static const char* const kNames[] = {
        QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Always "), QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Repeat "),
        QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Sawtooth "), QT_TRANSLATE_NOOP("qz::LedScriptInfo", "Triangle ")};
    QString text;
    // Only bits 0-3 are read, so the allowed bits never show: 0x0C05 gives "Always Sawtooth ".
    for (int bit = 0; bit < 4; ++bit) {
        if (word & (1u << bit))
            text += QCoreApplication::translate("qz::LedScriptInfo", kNames[bit]);
    }
    return text.isEmpty() ? QCoreApplication::translate("qz::LedScriptInfo", "None") : text;
}

bool IsLEDPWMAdjustable(const LedState& led)
{
    if (led.id == FIXED_BRIGHTNESS_LED)
        return false;
    // A chosen Sawtooth or Triangle only matters for Steady and the two cycle styles. Burst, Pulse
    // and ordinals beyond OnOff stay adjustable.
    const bool ramp = (led.features & (FEATURE_SAWTOOTH | FEATURE_TRIANGLE)) != 0;
    switch (led.style) {
    case LedStyle::Off:
    case LedStyle::Rgbw:
    case LedStyle::OnOff: return false;
    case LedStyle::Steady:
    case LedStyle::Cycle1:
    case LedStyle::Cycle2: return !ramp;
    default: return true;
    }
}

std::uint8_t LEDNumberFromName(QStringView name)
{
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    const QStringView suffix = name.mid(underscore + 1);  // whole name when there is none
    // Any suffix of two or more characters counts as LED 10, "_10" included.
    if (suffix.size() > 1)
        return 10;
    if (suffix.isEmpty())
        return 0;
    const QChar c = suffix.front();
    if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
        return static_cast<std::uint8_t>(c.unicode() - '0');
    // Letters continue after 10: "_A" gives 11 and "_F" gives 16. Lower case and "0" give 0.
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return static_cast<std::uint8_t>(c.unicode() - 'A' + 11);
    return 0;
}

std::uint8_t PercentToPWM(std::uint8_t percent)
{
    // The integer product is divided with truncation: 50 percent gives 12750 / 100 = 127.
    return static_cast<std::uint8_t>(percent * 255 / 100);
}

// Rounds to the nearest percent: 128 gives (12800 + 127) / 255 = 50, and 255 gives 100. So
// PercentToPWM(PWMToPercent(128)) is 127, not 128.
std::uint8_t PWMToPercent(std::uint8_t value)
{
    // value * 100 / 255 never falls halfway between two integers.
    return static_cast<std::uint8_t>((value * 100 + 127) / 255);
}

namespace {

// Digits, the locale's decimal point and one digit, as TenthsToEdit writes
// them: read without the locale's number parser, which costs more than the
// rest of building a line. The value is the same.
std::optional<int> CanonicalTenths(QStringView text, const QString& point)
{
    // dot is where the separator must start: "12.5" with "." gives 4 - 1 - 1 = 2. One to five
    // integer digits keep the result far inside int range. The unicode bound rejects digits that
    // isDigit accepts outside ASCII.
    const qsizetype dot = text.size() - 1 - point.size();
    if (dot < 1 || dot > 5 || text.mid(dot, point.size()) != point || !text.back().isDigit() ||
        text.back().unicode() > u'9')
        return std::nullopt;
    int tenths = 0;
    for (const QChar c : text.first(dot)) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return std::nullopt;
        tenths = tenths * 10 + (c.unicode() - u'0');
    }
    // "12.5" reads 12 from its integer digits, then returns 12 * 10 + 5 = 125.
    return tenths * 10 + (text.back().unicode() - u'0');
}

}  // namespace

std::optional<int> TenthsFromEdit(const QString& text, const QLocale& locale)
{
    const QStringView trimmed = QStringView(text).trimmed();
    // A sign, a second decimal digit or any other form falls through to the locale parser: "-1.5"
    // gives -15, and "1.25" gives 12.
    if (const std::optional<int> tenths = CanonicalTenths(trimmed, locale.decimalPoint()))
        return tenths;
    bool ok = false;
    const float seconds = locale.toFloat(trimmed, &ok);
    if (!ok || !std::isfinite(seconds))
        return std::nullopt;
    // Single precision as the time field always was; nearbyint rounds an
    // exact half to the even neighbour.
    const float tenths = std::nearbyint(seconds * 10.0f);
    // The bound keeps the conversion to int defined; larger magnitudes give nothing.
    if (std::fabs(tenths) > static_cast<float>(std::numeric_limits<int>::max() / 2))
        return std::nullopt;
    return static_cast<int>(tenths);
}

QString TenthsToEdit(std::uint16_t tenths, const QLocale& locale)
{
    // "%4.1f" of tenths / 10, built from integers: called for every line
    // a script build or load makes.
    QString text = QString::number(tenths / 10) + locale.decimalPoint() + QChar(u'0' + tenths % 10);
    // 125 gives "12.5"; 5 gives "0.5", padded on the left to " 0.5".
    return text.size() < 4 ? text.rightJustified(4) : text;
}

}  // namespace qz
