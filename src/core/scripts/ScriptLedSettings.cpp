#include "core/scripts/ScriptLedSettings.h"

namespace qz {

namespace {

bool ValidLED(int n)
{
    return n >= 1 && n <= LED_ARRAY_TOP;
}

}  // namespace

void StoreScriptLED(ProgramData& data, int n, std::uint8_t brightness, std::uint16_t features, TLED_Styles style)
{
    if (!ValidLED(n))
        return;
    TLED_Data& led = data.ScriptLEDDataArray[n];
    led.LED_ID = static_cast<std::uint8_t>(n);
    led.LED_PWM = (features & (FEATURE_SAWTOOTH | FEATURE_TRIANGLE)) ? RAMP_BRIGHTNESS : brightness;
    led.LED_Feature = features;
    led.LED_Style = style;
}

std::uint16_t MergeFeatureSet(ProgramData& data, std::uint16_t features, int n)
{
    if (!ValidLED(n))
        return features;
    TLED_Data& led = data.ScriptLEDDataArray[n];
    led.LED_Feature = static_cast<std::uint16_t>((led.LED_Feature & 0x00FF) | features);
    return led.LED_Feature;
}

void MarkLEDChanged(TScriptState& state, int n)
{
    if (n >= 1 && n <= 16)
        state.LEDChgBits = static_cast<std::uint16_t>(state.LEDChgBits | (1u << (n - 1)));
}

FeatureListItems FeatureListItemsFor(std::uint16_t features)
{
    FeatureListItems items;
    for (int k = 0; k < 4; ++k) {
        items.enabled[k] = features & (1u << (8 + k));
        items.checked[k] = features & (1u << k);
    }
    return items;
}

FeatureChoice ApplyFeatureList(ProgramData& data, std::array<bool, 4>& checked, int currentItem)
{
    const int n = data.ScriptState.CurrentLED;
    FeatureChoice choice;
    const std::uint16_t bits = FeatureBitsFromList(checked, currentItem);
    if (!ValidLED(n))
        return choice;
    MarkLEDChanged(data.ScriptState, n);
    TLED_Data& led = data.ScriptLEDDataArray[n];
    choice.features = static_cast<std::uint16_t>((led.LED_Feature & 0xFF00) | bits);
    StoreScriptLED(data, n, led.LED_PWM, choice.features, led.LED_Style);
    led.LED_PWM_Enabled = IsLEDPWMAdjustable(led);
    choice.text = FeatureText(choice.features);
    choice.brightnessEnabled = led.LED_PWM_Enabled;
    return choice;
}

}  // namespace qz
