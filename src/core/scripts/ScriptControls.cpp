/*
 * Copies what a line view asks to show into an editor's controls, starting from the defaults when
 * the view resets everything.
 */
#include "core/scripts/ScriptControls.h"

namespace qz {

void ApplyLineView(ScriptControls& controls, const ScriptLineView& view, const ScriptControls& defaults)
{
    if (view.resetAll)
        controls = defaults;
    if (view.instruction)
        controls.instruction = *view.instruction;
    controls.timeText = view.timeText;
    for (std::size_t m = 0; m < controls.motors.size(); ++m) {
        ScriptMotorSetting& motor = controls.motors[m];
        // Bit m selects motor m+1. State and speed follow motorsShown, sensor and action follow
        // sensorsShown, and motors not selected keep their values.
        if (view.motorsShown & (1u << m)) {
            motor.state = view.motors[m].state;
            motor.speed = view.motors[m].speed;
        }
        if (view.sensorsShown & (1u << m)) {
            motor.sensor = view.motors[m].sensor;
            motor.action = view.motors[m].action;
        }
    }
    if (view.waitEvent)
        controls.waitEvent = *view.waitEvent;
}

}  // namespace qz
