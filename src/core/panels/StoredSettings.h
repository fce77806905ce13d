#pragma once

// The settings a board keeps, as the panels' "LEDs", "Motors" and "Options"
// menus reach them: store and retrieve LED and motor settings, the two
// auto-start flags and the status LED. One single-byte command each; nothing
// waits for an answer.

#include "common/DeviceStatus.h"

namespace qz {

class PanelPorts;

class StoredSettings {
public:
    // `model` is the panel's own: its motor commands take that model's transport.
    StoredSettings(TFixtureType model, PanelPorts& ports);

    void StoreLEDs();       // 0x28
    void RetrieveLEDs();    // 0x29; the board answers with one LED report per LED
    void StoreMotors();     // 0x32
    void RetrieveMotors();  // 0x33

    // Toggle items: `enable` is the item's new check mark.
    void LEDsAutoStart(bool enable);   // 0x34, console line, status text
    void MotorAutoStart(bool enable);  // 0x35, console line, status text
    void StatusLED(bool on);           // 0x31, no message

private:
    TFixtureType model_;
    PanelPorts& ports_;
};

}  // namespace qz
