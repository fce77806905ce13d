#include "panels/ControlPanel.h"

#include "common/DeviceStatus.h"

namespace qz {

ControlPanel::ControlPanel(TFixtureType model, ProgramData& data, PanelPorts& ports, PanelView& view)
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
    const PanelMenuEntry* entry = profile_.Entry(item);
    if (entry == nullptr || !entry->enabled || !entry->operative)
        return false;
    switch (item) {
    case PanelMenuItem::SetLEDs: leds_.SetLEDs(); return true;
    case PanelMenuItem::ResetLEDs: leds_.ResetLEDs(); return true;
    case PanelMenuItem::StoreLEDs: stored_.StoreLEDs(); return true;
    case PanelMenuItem::RetrieveLEDs: stored_.RetrieveLEDs(); return true;
    case PanelMenuItem::LEDsAutoStart: stored_.LEDsAutoStart(checked); return true;
    case PanelMenuItem::SetMotors: motors_.SetMotors(); return true;
    case PanelMenuItem::ResetMotors: return true;  // offered, and does nothing
    case PanelMenuItem::StoreMotors: stored_.StoreMotors(); return true;
    case PanelMenuItem::RetrieveMotors: stored_.RetrieveMotors(); return true;
    case PanelMenuItem::MotorAutoStart: stored_.MotorAutoStart(checked); return true;
    case PanelMenuItem::StatusLED: stored_.StatusLED(checked); return true;
    default: return false;
    }
}

std::vector<std::pair<PanelMenuItem, bool>> ControlPanel::MarksOnShow(const DeviceStatus& status) const
{
    std::vector<std::pair<PanelMenuItem, bool>> marks;
    for (const MenuMark mark : profile_.marksOnShow) {
        bool on = false;
        switch (mark) {
        case MenuMark::StatusLED: on = status.StatusLED(); break;
        case MenuMark::LEDsAutoStart: on = status.LEDsAutoStart(); break;
        case MenuMark::MotorAutoStart: on = status.MotorAutoStart(); break;
        case MenuMark::ScriptAutoStart: continue;
        }
        marks.emplace_back(MenuItemOfMark(mark), on);
    }
    return marks;
}

bool ControlPanel::FollowsBoardFlag(MenuMark mark) const
{
    return mark != MenuMark::ScriptAutoStart && FollowsBoard(mark, profile_.model);
}

void ControlPanel::LEDReport(const TLED_Data& led)
{
    if (profile_.refreshedByReports)
        leds_.Update_LEDDisplay(led);
}

}  // namespace qz
