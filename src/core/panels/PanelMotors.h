#pragma once

// A control panel's motors without the widgets: the on/off latch with the
// running direction it restores, the forward and reverse buttons that run a
// motor while held, the speed spinner, and the motor command 0x20.

#include "core/common/LedScriptInfo.h"
#include "core/common/ProgramData.h"

#include <array>
#include <cstdint>

namespace qz {

class PanelPorts;
class PanelView;
struct PanelProfile;

class PanelMotors {
public:
    PanelMotors(const PanelProfile& profile, ProgramData& data, PanelPorts& ports, PanelView& view);

    // Opening the panel: its motors' entries of MotorDataArray start afresh
    // (forward remembered, speed 0) and every latch is off.
    void Init();

    // Motor n's latch as its on/off button set it. Writing off, forward or
    // reverse also sets the button's caption.
    MotorDirection MotorState(int n) const;
    void SetMotorState(int n, MotorDirection state);

    // `speed` is the motor's speed spinner in percent (100 where the panel has none).
    void OnOffClick(int n, int speed);
    void DirectionPressed(int n, int speed, MotorDirection direction);
    void DirectionReleased(int n, MotorDirection direction);
    void SpeedChanged(int n, int speed);

    // Stores the motor's record and sends it.
    void UpdateMotorStates(std::uint8_t MotorID, std::uint8_t MotorPWM, MotorDirection CurMotorState,
                           MotorDirection PrevMotorState);
    // Command 0x20 and its console line "n--SS--speed".
    void UpdateDeviceMotor(std::uint8_t idMotor, const MotorRecord& motorData);

    // "Set Motors": every motor's last record again, motor 1 first.
    void SetMotors();

private:
    bool Valid(int n) const;
    std::uint8_t Speed(int spinner) const;

    const PanelProfile& profile_;
    ProgramData& data_;
    PanelPorts& ports_;
    PanelView& view_;
    std::array<MotorDirection, MOTOR_ARRAY_TOP + 1> states_{};
};

}  // namespace qz
