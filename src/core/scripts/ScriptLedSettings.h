#pragma once

// How the script editors' LED controls and feature list write into
// ScriptLEDDataArray, without the widgets: the window passes what the user
// chose and shows what comes back.

#include "core/common/LedScriptInfo.h"
#include "core/common/ProgramData.h"

#include <QString>

#include <array>
#include <cstdint>

namespace qz {

// Entry n := LED n, the brightness (94 when the features hold Sawtooth or
// Triangle), the feature word and the style. Other fields keep their values.
void StoreScriptLED(ProgramData& data, int n, std::uint8_t brightness, std::uint16_t features, LedStyle style);

// Keeps bits 0-7 of LED n's feature word, ORs in `features` (a style's
// allowed set), stores and returns the result.
std::uint16_t MergeFeatureSet(ProgramData& data, std::uint16_t features, int n);

// Bit n-1 of ScriptState.LEDChgBits.
void MarkLEDChanged(TScriptState& state, int n);

// What the feature check list shows when it opens for a feature word.
struct FeatureListItems {
    std::array<bool, 4> enabled{};  // "Always ON", "Repeat ON", "Sawtooth", "Triangle"
    std::array<bool, 4> checked{};
};
FeatureListItems FeatureListItemsFor(std::uint16_t features);

// The feature list applied to the LED held in ScriptState.CurrentLED.
struct FeatureChoice {
    std::uint16_t features = 0;      // the LED's new feature word
    QString text;                    // for its feature field
    bool brightnessEnabled = false;  // its brightness spinner
};
// `checked` holds the list's ticks and loses the partner of `currentItem`
// (-1: none). Marks the LED changed; nothing is sent.
FeatureChoice ApplyFeatureList(ProgramData& data, std::array<bool, 4>& checked, int currentItem);

}  // namespace qz
