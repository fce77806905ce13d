/*
 * Keeps the settings of each LED in entries 1 to LED_ARRAY_TOP of ScriptLEDDataArray and ignores
 * any number outside that range. In the features word, bits 0 to 3 are the chosen features and
 * bits 8 to 11 mark which of them may be chosen. ApplyFeatureList works on ScriptState.CurrentLED,
 * marks that LED as changed, and stores the new features through StoreScriptLED.
 */
#include "core/scripts/ScriptLedSettings.h"

namespace qz {

namespace {

bool ValidLED(int n)
{
    return n >= 1 && n <= LED_ARRAY_TOP;
}

}  // namespace

void StoreScriptLED(ProgramData& data, int n, std::uint8_t brightness, std::uint16_t features, LedStyle style)
{
    if (!ValidLED(n))
        return;
    LedState& led = data.ScriptLEDDataArray[n];
    led.id = static_cast<std::uint8_t>(n);
    // A sawtooth or triangle feature fixes the brightness at RAMP_BRIGHTNESS, whatever brightness
    // is passed.
    led.brightness = (features & (FEATURE_SAWTOOTH | FEATURE_TRIANGLE)) ? RAMP_BRIGHTNESS : brightness;
    led.features = features;
    led.style = style;
}

std::uint16_t MergeFeatureSet(ProgramData& data, std::uint16_t features, int n)
{
    if (!ValidLED(n))
        return features;
    LedState& led = data.ScriptLEDDataArray[n];
    // Keeps the low byte of the old features, drops the old high byte and ORs the new bits in.
    led.features = static_cast<std::uint16_t>((led.features & 0x00FF) | features);
    return led.features;
}

void MarkLEDChanged(TScriptState& state, int n)
{
    // Only LEDs 1 to 16 fit the 16-bit change mask.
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
    LedState& led = data.ScriptLEDDataArray[n];
    // Keeps the high byte of the current features and replaces the low byte with the list's bits.
    choice.features = static_cast<std::uint16_t>((led.features & 0xFF00) | bits);
    StoreScriptLED(data, n, led.brightness, choice.features, led.style);
    led.brightnessEnabled = IsLEDPWMAdjustable(led);
    choice.text = FeatureText(choice.features);
    choice.brightnessEnabled = led.brightnessEnabled;
    return choice;
}

}  // namespace qz
