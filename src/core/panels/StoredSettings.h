#pragma once

// The settings a board keeps, as the panels' "LEDs", "Motors" and "Options"
// menus reach them: store and retrieve LED and motor settings, the two
// auto-start flags and the status LED. One single-byte command each, true
// when it went out; nothing here waits (SettingsRequestOperation waits for
// the reports a retrieval brings).

#include "core/common/DeviceStatus.h"

namespace qz {

class PanelPorts;

class StoredSettings {
public:
    // `model` is the panel's own: its motor commands take that model's transport.
    StoredSettings(FixtureType model, PanelPorts& ports);

    bool StoreLEDs();       // 0x28
    bool RetrieveLEDs();    // 0x29; the board answers with one LED report per LED
    bool StoreMotors();     // 0x32
    bool RetrieveMotors();  // 0x33

    // Toggle items: `enable` is the item's new check mark.
    bool LEDsAutoStart(bool enable);   // 0x34, console line, status text
    bool MotorAutoStart(bool enable);  // 0x35, console line, status text
    bool StatusLED(bool on);           // 0x31, no message

private:
    FixtureType model_;
    PanelPorts& ports_;
};

}  // namespace qz
