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

bool InArray(int n)
{
    return n >= 1 && n <= LED_ARRAY_TOP;
}

QString Number(std::uint16_t value, NumberFormat format)
{
    return format == NumberFormat::Hex4 ? HexText(value, 4) : QString::number(value);
}

// "n--pwm--style--feature"
QString RecordText(const TLED_Data& led, NumberFormat featureFormat)
{
    return QStringLiteral("%1--%2--%3--%4")
        .arg(led.LED_ID)
        .arg(led.LED_PWM)
        .arg(Ord(led.LED_Style))
        .arg(Number(led.LED_Feature, featureFormat));
}

}  // namespace

PanelLeds::PanelLeds(const PanelProfile& profile, ProgramData& data, PanelPorts& ports, PanelView& view)
    : profile_(profile), data_(data), ports_(ports), view_(view)
{
}

void PanelLeds::Init()
{
    for (const PanelLedInfo& led : profile_.leds)
        data_.LEDDataArray[led.number] = InitLEDData(led.number, FULL_PERCENT);
}

const TLED_Data* PanelLeds::Entry(int n) const
{
    return InArray(n) ? &data_.LEDDataArray[static_cast<std::size_t>(n)] : nullptr;
}

void PanelLeds::SetFeatureSet_LEDs(std::uint16_t word)
{
    featureSet_ = word;
    if (InArray(focus_))
        data_.LEDDataArray[focus_].LED_Feature = word;
}

void PanelLeds::SetLEDStyles_LEDs(TLED_Styles style)
{
    style_ = style;
    SetFeatureSet_LEDs(DefaultFeatureSet(style));
}

TLED_Styles PanelLeds::StyleOf(int n, int styleIndex) const
{
    // A list showing no entry (a reported style it does not offer) keeps the stored style.
    if (styleIndex < 0)
        return Entry(n)->LED_Style;
    return static_cast<TLED_Styles>(styleIndex);
}

void PanelLeds::StyleChanged(int n, int styleIndex, int spinner)
{
    if (!profile_.HasLED(n) || !InArray(n))
        return;
    focus_ = static_cast<std::uint8_t>(n);
    const bool fixed = !profile_.brightnessSpinners || n == FIXED_BRIGHTNESS_LED;
    const auto brightness = static_cast<std::uint8_t>(fixed ? FULL_PERCENT : spinner);
    const TLED_Styles style = StyleOf(n, styleIndex);
    SetLEDStyles_LEDs(style);
    Update_LEDDataArray(focus_, brightness, Entry(n)->LED_Feature, style);
}

void PanelLeds::BrightnessChanged(int n, int value, int styleIndex)
{
    if (!profile_.HasLED(n) || !InArray(n))
        return;
    focus_ = static_cast<std::uint8_t>(n);
    Update_LEDDataArray(focus_, static_cast<std::uint8_t>(value), Entry(n)->LED_Feature, StyleOf(n, styleIndex));
}

void PanelLeds::Update_LEDDataArray(std::uint8_t LEDid, std::uint8_t LEDpwm, std::uint16_t LEDfeature,
                                    TLED_Styles LEDstyle)
{
    if (!InArray(LEDid))
        return;
    // Fields this operation does not set keep what the entry held.
    TLED_Data led = data_.LEDDataArray[LEDid];
    led.LED_ID = LEDid;
    led.LED_Style = LEDstyle;
    led.LED_Feature = LEDfeature;
    led.LED_PWM = (LEDfeature & (FEATURE_SAWTOOTH | FEATURE_TRIANGLE)) ? RAMP_BRIGHTNESS : LEDpwm;
    data_.LEDDataArray[LEDid] = led;
    if (profile_.displayOnUpdate)
        Update_LEDDisplay(led);
    Update_DeviceLED(LEDid, led);
}

void PanelLeds::Update_DeviceLED(std::uint8_t idLED, const TLED_Data& ledData)
{
    if (idLED < 1)
        return;
    // LED 10's brightness is fixed by the boards: it always goes out at full.
    const bool full = profile_.fullPower || idLED == FIXED_BRIGHTNESS_LED;
    const std::array<std::uint8_t, 4> payload = {
        static_cast<std::uint8_t>(idLED - 1), full ? FULL_BYTE : PercentToPWM(ledData.LED_PWM), Ord(ledData.LED_Style),
        static_cast<std::uint8_t>(ledData.LED_Feature & 0xFF)};
    ports_.SendToBoard(CMD_LED, payload);
    TLED_Data shown = ledData;
    shown.LED_ID = idLED;
    ports_.AddConsoleLine(profile_.deviceLedPrefix + RecordText(shown, profile_.deviceLedFeature));
    ports_.LogLine(QStringLiteral("LED Update->") + RecordText(shown, NumberFormat::Decimal));
}

void PanelLeds::Update_LEDDisplay(const TLED_Data& ledData)
{
    if (profile_.HasLED(ledData.LED_ID))
        view_.ShowLED(ledData.LED_ID, ledData.LED_PWM, Ord(ledData.LED_Style), FeatureText(ledData.LED_Feature));
    ports_.AddConsoleLine(RecordText(ledData, profile_.displayFeature));
}

FeatureListOpening PanelLeds::OpenFeatureList(int n, bool listVisible)
{
    const PanelLedInfo* ledInfo = profile_.Led(n);
    if (ledInfo == nullptr || !ledInfo->featureList || !InArray(n)) {
        FeatureListOpening none;
        none.show = listVisible;
        none.focus = focus_;
        return none;
    }
    const FeatureListOpening opening =
        qz::OpenFeatureList(listVisible, focus_, static_cast<std::uint8_t>(n), Entry(n)->LED_Feature);
    focus_ = opening.focus;
    return opening;
}

QPoint PanelLeds::FeatureList_XY(int n) const
{
    const PanelLedInfo* ledInfo = profile_.Led(n);
    return ledInfo != nullptr ? ledInfo->FeatureList_XY() : QPoint();
}

FeatureChoice PanelLeds::ApplyFeatureList(FeatureChecks& checked, int clickedItem)
{
    const std::uint16_t bits = FeatureBitsFromList(checked, clickedItem);
    FeatureChoice choice;
    if (!InArray(focus_))
        return choice;
    const TLED_Data present = data_.LEDDataArray[focus_];
    choice.features = static_cast<std::uint16_t>((present.LED_Feature & 0xFF00) | bits);
    Update_LEDDataArray(focus_, present.LED_PWM, choice.features, present.LED_Style);
    TLED_Data& stored = data_.LEDDataArray[focus_];
    stored.LED_PWM_Enabled = IsLEDPWMAdjustable(stored);
    choice.text = FeatureText(choice.features);
    choice.brightnessEnabled = stored.LED_PWM_Enabled;
    return choice;
}

void PanelLeds::SetLEDs()
{
    for (const PanelLedInfo& led : profile_.leds)
        Update_DeviceLED(led.number, data_.LEDDataArray[led.number]);
}

void PanelLeds::ResetLEDs()
{
    for (const PanelLedInfo& led : profile_.leds) {
        const TLED_Data defaults = InitLEDData(led.number, FULL_PERCENT);
        Update_LEDDisplay(defaults);
        Update_DeviceLED(led.number, defaults);
    }
}

}  // namespace qz
