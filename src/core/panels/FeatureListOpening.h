#pragma once

// The open step of the LED feature check list, shared by the control panels
// and the script editors: a click on an LED's feature field opens the list
// for that LED, a second click on the same field closes it, and a click on
// another LED's field moves it there at once.

#include "core/scripts/ScriptLedSettings.h"

#include <array>
#include <cstdint>

namespace qz {

// The list's ticks: "Always ON", "Repeat ON", "Sawtooth", "Triangle".
using FeatureChecks = std::array<bool, 4>;

struct FeatureListOpening {
    bool show = false;       // false: hide the list
    std::uint8_t focus = 0;  // the focused LED afterwards
    FeatureListItems items;  // what the list offers and ticks when shown
};

// `focused` is the window's focused LED, `features` LED n's feature word.
FeatureListOpening OpenFeatureList(bool listVisible, std::uint8_t focused, std::uint8_t n, std::uint16_t features);

}  // namespace qz
