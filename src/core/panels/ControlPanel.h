#pragma once

// One control panel's logic for one model, without the widgets: its motors,
// its LEDs with the feature list, and the settings its board keeps, all
// driven by the model's profile. The window owns one, turns its controls'
// events into these calls and implements PanelView to show what comes back.

#include "core/panels/PanelLeds.h"
#include "core/panels/PanelMotors.h"
#include "core/panels/PanelProfile.h"
#include "core/panels/StoredSettings.h"

#include <utility>
#include <vector>

namespace qz {

class DeviceStatus;

class ControlPanel {
public:
    ControlPanel(FixtureType model, ProgramData& data, PanelPorts& ports, PanelView& view);
    ControlPanel(const ControlPanel&) = delete;
    ControlPanel& operator=(const ControlPanel&) = delete;

    const PanelProfile& Profile() const { return profile_; }
    PanelMotors& Motors() { return motors_; }
    PanelLeds& Leds() { return leds_; }
    StoredSettings& Stored() { return stored_; }

    // Opening the panel: its LED and motor entries start afresh, latches off.
    void FormCreate();

    // A menu item of the "LEDs", "Motors" or "Options" menus; `checked` is a
    // check item's new mark. False for items this logic does not run (the
    // script editor, help and clock items) and for items without an operation.
    bool RunMenuItem(PanelMenuItem item, bool checked);
    // The items that tell the board about the settings it keeps (store,
    // retrieve, auto start, status LED); SendStoredItem sends one and says
    // whether it went out.
    bool IsStoredItem(PanelMenuItem item) const;
    bool SendStoredItem(PanelMenuItem item, bool checked);

    // The check marks the panel takes from the board's flags when it is shown.
    std::vector<std::pair<PanelMenuItem, bool>> MarksOnShow(const DeviceStatus& status) const;
    // Whether the board's flag `mark` sets a check mark of this panel.
    bool FollowsBoardFlag(MenuMark mark) const;

    // An LED report from the board, on the panels that show them.
    void LEDReport(const LedState& led);

private:
    const PanelProfile& profile_;
    PanelMotors motors_;
    PanelLeds leds_;
    StoredSettings stored_;
};

}  // namespace qz
