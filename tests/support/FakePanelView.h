/*
 * View double that keeps the last state per motor and per LED in maps keyed by index; each LED
 * also counts how many times it was written.
 */
#pragma once

#include "core/panels/PanelView.h"

#include <QString>

#include <map>

namespace qz::test {

// What a panel's controls would show.
class FakePanelView : public PanelView {
public:
    struct Led {
        // -1 means the LED was never shown.
        int brightness = -1;
        int style = -1;
        QString features;
        int shown = 0;  // how often it was written
    };

    void ShowMotorLatched(int motor, bool on) override { latched[motor] = on; }
    void ShowLED(int led, int brightness, int styleIndex, const QString& featureText) override
    {
        Led& l = leds[led];
        l.brightness = brightness;
        l.style = styleIndex;
        l.features = featureText;
        ++l.shown;
    }

    std::map<int, bool> latched;
    std::map<int, Led> leds;
};

}  // namespace qz::test
