/*
 * Keeps one panel's LED records in ProgramData::LEDDataArray, sends each change to the board and
 * echoes it to the console and the log. The style, brightness and feature-list handlers first set
 * focus_ to the LED they act on. They then call UpdateLedStates, which stores the record, shows it
 * when the profile asks, and sends it through UpdateDeviceLed. focus_ is shared state:
 * SetLedFeatureSet, OpenFeatureList and ApplyFeatureList all act on whichever LED it names. Set
 * and Reset loop over the profile's LED list. Reset shows and sends defaults but does not store
 * them.
 */
#include "core/panels/PanelLeds.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "core/panels/PanelPorts.h"
#include "core/panels/PanelProfile.h"
#include "core/panels/PanelView.h"

namespace qz {

namespace {

constexpr std::uint8_t FULL_PERCENT = 100;
constexpr std::uint8_t FULL_BYTE = 255;

// Valid indexes run from 1 to LED_ARRAY_TOP; index 0 is never used for an LED.
bool InArray(int n)
{
    return n >= 1 && n <= LED_ARRAY_TOP;
}

QString Number(std::uint16_t value, NumberFormat format)
{
    return format == NumberFormat::Hex4 ? HexText(value, 4) : QString::number(value);
}

// "n--pwm--style--feature"
QString RecordText(const LedState& led, NumberFormat featureFormat)
{
    // For example, LED 3 at brightness 80 with decimal features 5 gives "3--80--<style
    // ordinal>--5".
    return QStringLiteral("%1--%2--%3--%4")
        .arg(led.id)
        .arg(led.brightness)
        .arg(Ord(led.style))
        .arg(Number(led.features, featureFormat));
}

}  // namespace

PanelLeds::PanelLeds(const PanelProfile& profile, ProgramData& data, PanelPorts& ports, PanelView& view)
    : profile_(profile), data_(data), ports_(ports), view_(view)
{
}

void PanelLeds::Init()
{
    // Only the LEDs this profile lists are reset; other LEDs' entries keep their values.
    for (const PanelLedInfo& led : profile_.leds)
        data_.LEDDataArray[led.number] = InitLEDData(led.number, FULL_PERCENT);
}

const LedState* PanelLeds::Entry(int n) const
{
    // Returns null outside the array. StyleChanged and BrightnessChanged check InArray first, so
    // their dereferences stay in range.
    return InArray(n) ? &data_.LEDDataArray[static_cast<std::size_t>(n)] : nullptr;
}

void PanelLeds::SetLedFeatureSet(std::uint16_t word)
{
    featureSet_ = word;
    // focus_ starts at 0, which is outside the array. Until a control sets focus, only featureSet_
    // changes.
    if (InArray(focus_))
        data_.LEDDataArray[focus_].features = word;
}

void PanelLeds::SetLedStyles(LedStyle style)
{
    style_ = style;
    SetLedFeatureSet(DefaultFeatureSet(style));
}

LedStyle PanelLeds::StyleOf(int n, int styleIndex) const
{
    // A list showing no entry (a reported style it does not offer) keeps the stored style.
    if (styleIndex < 0)
        return Entry(n)->style;
    // Otherwise the list's row index is used directly as the LedStyle value.
    return static_cast<LedStyle>(styleIndex);
}

void PanelLeds::StyleChanged(int n, int styleIndex, int spinner)
{
    if (!profile_.HasLED(n) || !InArray(n))
        return;
    focus_ = static_cast<std::uint8_t>(n);
    // For example, LED 10 with its spinner at 40 still gets 100 percent, and so does any LED on a
    // panel without brightness spinners.
    const bool fixed = !profile_.brightnessSpinners || n == FIXED_BRIGHTNESS_LED;
    const auto brightness = static_cast<std::uint8_t>(fixed ? FULL_PERCENT : spinner);
    const LedStyle style = StyleOf(n, styleIndex);
    // focus_ is already n, so this writes the new style's default feature word into LED n's entry.
    // The next line then passes that new word, not the old one.
    SetLedStyles(style);
    UpdateLedStates(focus_, brightness, Entry(n)->features, style);
}

void PanelLeds::BrightnessChanged(int n, int value, int styleIndex)
{
    if (!profile_.HasLED(n) || !InArray(n))
        return;
    focus_ = static_cast<std::uint8_t>(n);
    // A brightness change keeps the LED's stored features and takes its style from the list.
    UpdateLedStates(focus_, static_cast<std::uint8_t>(value), Entry(n)->features, StyleOf(n, styleIndex));
}

void PanelLeds::UpdateLedStates(std::uint8_t LEDid, std::uint8_t LEDpwm, std::uint16_t LEDfeature, LedStyle LEDstyle)
{
    if (!InArray(LEDid))
        return;
    // Fields this operation does not set keep what the entry held.
    LedState led = data_.LEDDataArray[LEDid];
    led.id = LEDid;
    led.style = LEDstyle;
    led.features = LEDfeature;
    // If either ramp bit is set, the spinner value is replaced. For example, LEDpwm 50 with
    // Triangle stores RAMP_BRIGHTNESS.
    led.brightness = (LEDfeature & (FEATURE_SAWTOOTH | FEATURE_TRIANGLE)) ? RAMP_BRIGHTNESS : LEDpwm;
    data_.LEDDataArray[LEDid] = led;
    // QuarnOne turns displayOnUpdate off, so its controls change only through LEDReport.
    if (profile_.displayOnUpdate)
        UpdateLedDisplay(led);
    UpdateDeviceLed(LEDid, led);
}

void PanelLeds::UpdateDeviceLed(std::uint8_t idLED, const LedState& ledData)
{
    // The board numbers LEDs from zero (idLED - 1 below), so id 0 has no slot and is dropped.
    if (idLED < 1)
        return;
    // LED 10's brightness is fixed by the boards: it always goes out at full.
    const bool full = profile_.fullPower || idLED == FIXED_BRIGHTNESS_LED;
    // Only the low byte of the feature word goes out. With fullPower or LED 10, the PWM byte is
    // 255 whatever the stored percent.
    const std::array<std::uint8_t, 4> payload = {
        static_cast<std::uint8_t>(idLED - 1), full ? FULL_BYTE : PercentToPWM(ledData.brightness), Ord(ledData.style),
        static_cast<std::uint8_t>(ledData.features & 0xFF)};
    ports_.SendToBoard(CMD_LED, payload);
    LedState shown = ledData;
    shown.id = idLED;
    // The console line uses the profile's prefix and feature format; the log line is always
    // decimal.
    ports_.AddConsoleLine(profile_.deviceLedPrefix + RecordText(shown, profile_.deviceLedFeature));
    ports_.LogLine(QStringLiteral("LED Update->") + RecordText(shown, NumberFormat::Decimal));
}

void PanelLeds::UpdateLedDisplay(const LedState& ledData)
{
    // The console line is written even for a reported LED the panel has no controls for.
    if (profile_.HasLED(ledData.id))
        view_.ShowLED(ledData.id, ledData.brightness, Ord(ledData.style), FeatureText(ledData.features));
    ports_.AddConsoleLine(RecordText(ledData, profile_.displayFeature));
}

FeatureListOpening PanelLeds::OpenFeatureList(int n, bool listVisible)
{
    const PanelLedInfo* ledInfo = profile_.Led(n);
    // LEDs with no feature list return the caller's visibility and focus unchanged. These include
    // LED 10 after LimitLED10 and all of QuarnOne's LEDs.
    if (ledInfo == nullptr || !ledInfo->featureList || !InArray(n)) {
        FeatureListOpening none;
        none.show = listVisible;
        none.focus = focus_;
        return none;
    }
    const FeatureListOpening opening =
        qz::OpenFeatureList(listVisible, focus_, static_cast<std::uint8_t>(n), Entry(n)->features);
    // A second click on the same field keeps the focus; a click on another LED moves the focus
    // there.
    focus_ = opening.focus;
    return opening;
}

QPoint PanelLeds::FeatureListPosition(int n) const
{
    const PanelLedInfo* ledInfo = profile_.Led(n);
    return ledInfo != nullptr ? ledInfo->FeatureListPosition() : QPoint();
}

FeatureChoice PanelLeds::ApplyFeatureList(FeatureChecks& checked, int clickedItem)
{
    // The list bits are worked out, and `checked` is edited, even when no LED is focused.
    const std::uint16_t bits = FeatureBitsFromList(checked, clickedItem);
    FeatureChoice choice;
    if (!InArray(focus_))
        return choice;
    const LedState present = data_.LEDDataArray[focus_];
    // The high byte of the stored word is kept and the low byte is replaced. For example, stored
    // 0x0300 with list bits 0x05 gives 0x0305.
    choice.features = static_cast<std::uint16_t>((present.features & 0xFF00) | bits);
    UpdateLedStates(focus_, present.brightness, choice.features, present.style);
    // Read again after the update, because UpdateLedStates replaced the entry and may have set the
    // ramp brightness.
    LedState& stored = data_.LEDDataArray[focus_];
    stored.brightnessEnabled = IsLEDPWMAdjustable(stored);
    choice.text = FeatureText(choice.features);
    choice.brightnessEnabled = stored.brightnessEnabled;
    return choice;
}

void PanelLeds::SetLEDs()
{
    // Each record goes out as it is stored; nothing is redrawn.
    for (const PanelLedInfo& led : profile_.leds)
        UpdateDeviceLed(led.number, data_.LEDDataArray[led.number]);
}

void PanelLeds::ResetLEDs()
{
    for (const PanelLedInfo& led : profile_.leds) {
        // Defaults are built per LED and never written to LEDDataArray.
        const LedState defaults = InitLEDData(led.number, FULL_PERCENT);
        UpdateLedDisplay(defaults);
        UpdateDeviceLed(led.number, defaults);
    }
}

}  // namespace qz
