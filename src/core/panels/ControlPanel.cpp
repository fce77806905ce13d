/*
 * Routes a panel's menu commands, the board's check-mark flags and its LED reports to three parts
 * that all share one model profile: the LED logic, the motor logic and the settings the board
 * keeps. RunMenuItem first checks the profile's menu entry, then runs the LED or motor operation
 * directly or passes the item to the stored-settings sender. FormCreate resets the LED and motor
 * entries when the panel opens. MarksOnShow and FollowsBoardFlag turn the board's flags into check
 * marks for the profile's checkable items.
 */
#include "core/panels/ControlPanel.h"

#include "core/common/DeviceStatus.h"
#include "core/models/ModelTraits.h"

namespace qz {

// profile_ is declared first, so it is bound before the three parts that take it are built. It
// refers to an element of the static profile table, which outlives the panel.
ControlPanel::ControlPanel(FixtureType model, ProgramData& data, PanelPorts& ports, PanelView& view)
    : profile_(PanelProfileFor(model))
    , motors_(profile_, data, ports, view)
    , leds_(profile_, data, ports, view)
    , stored_(profile_.model, ports)
{
}

void ControlPanel::FormCreate()
{
    leds_.Init();
    motors_.Init();
}

bool ControlPanel::RunMenuItem(PanelMenuItem item, bool checked)
{
    // An item missing from the profile's menus, marked Disabled (enabled false) or marked Dead
    // (operative false) runs nothing. For example, QuarnOne's "Set LEDs" is disabled and all of
    // its motor items are dead, so each of these returns false.
    const PanelMenuEntry* entry = profile_.Entry(item);
    if (entry == nullptr || !entry->enabled || !entry->operative)
        return false;
    switch (item) {
    case PanelMenuItem::SetLEDs: leds_.SetLEDs(); return true;
    case PanelMenuItem::ResetLEDs: leds_.ResetLEDs(); return true;
    case PanelMenuItem::SetMotors: motors_.SetMotors(); return true;
    case PanelMenuItem::ResetMotors: return true;  // offered, and does nothing
    default: break;
    }
    // Items that are neither direct operations nor stored settings, such as the time, script, help
    // and Inert items, return false here.
    if (!IsStoredItem(item))
        return false;
    // SendStoredItem's result is not passed on. Once the item is dispatched, RunMenuItem returns
    // true even if the port dropped the command.
    SendStoredItem(item, checked);
    return true;
}

bool ControlPanel::IsStoredItem(PanelMenuItem item) const
{
    switch (item) {
    case PanelMenuItem::StoreLEDs:
    case PanelMenuItem::RetrieveLEDs:
    case PanelMenuItem::LEDsAutoStart:
    case PanelMenuItem::StoreMotors:
    case PanelMenuItem::RetrieveMotors:
    case PanelMenuItem::MotorAutoStart:
    case PanelMenuItem::StatusLED: return true;
    default: return false;
    }
}

bool ControlPanel::SendStoredItem(PanelMenuItem item, bool checked)
{
    switch (item) {
    case PanelMenuItem::StoreLEDs: return stored_.StoreLEDs();
    case PanelMenuItem::RetrieveLEDs: return stored_.RetrieveLEDs();
    case PanelMenuItem::LEDsAutoStart: return stored_.LEDsAutoStart(checked);
    case PanelMenuItem::StoreMotors: return stored_.StoreMotors();
    case PanelMenuItem::RetrieveMotors: return stored_.RetrieveMotors();
    case PanelMenuItem::MotorAutoStart: return stored_.MotorAutoStart(checked);
    case PanelMenuItem::StatusLED: return stored_.StatusLED(checked);
    default: return false;
    }
}

std::vector<std::pair<PanelMenuItem, bool>> ControlPanel::MarksOnShow(const DeviceStatus& status) const
{
    std::vector<std::pair<PanelMenuItem, bool>> marks;
    // Pairs follow the order of profile_.marksOnShow. GlenkOne lists StatusLED and LEDsAutoStart,
    // so it gets two pairs; QuarnOne sets no list here, so it gets whatever the profile's default
    // list holds.
    for (const MenuMark mark : profile_.marksOnShow) {
        bool on = false;
        switch (mark) {
        case MenuMark::StatusLED: on = status.StatusLED(); break;
        case MenuMark::LEDsAutoStart: on = status.LEDsAutoStart(); break;
        case MenuMark::MotorAutoStart: on = status.MotorAutoStart(); break;
        // ScriptAutoStart has no panel menu item (MenuItemOfMark would give Inert), so it adds no
        // pair.
        case MenuMark::ScriptAutoStart: continue;
        }
        marks.emplace_back(MenuItemOfMark(mark), on);
    }
    return marks;
}

bool ControlPanel::FollowsBoardFlag(MenuMark mark) const
{
    // Every mark except ScriptAutoStart is decided by the model's statusRules.
    return mark != MenuMark::ScriptAutoStart && ModelTraits::Of(profile_.model).statusRules.Follows(mark);
}

void ControlPanel::LEDReport(const LedState& led)
{
    // Reports change the controls only on profiles that set refreshedByReports; QuarnOne,
    // QuarnThree and GlenkTwo set it to true.
    if (profile_.refreshedByReports)
        leds_.UpdateLedDisplay(led);
}

}  // namespace qz
