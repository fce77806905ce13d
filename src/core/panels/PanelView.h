#pragma once

// What the panel logic shows in a panel's controls. The window implements
// it; showing never sends anything to the board.

#include <QString>

#include <cstdint>

namespace qz {

class PanelView {
public:
    virtual ~PanelView() = default;
    // Motor n's on/off button: "Motor OFF" while latched on, "Motor ON" otherwise.
    virtual void ShowMotorLatched(int motor, bool latched) = 0;
    // LED n's controls: brightness spinner (where the panel has one), style
    // list position and feature field text.
    virtual void ShowLED(int led, int brightness, int styleIndex, const QString& featureText) = 0;
};

}  // namespace qz
