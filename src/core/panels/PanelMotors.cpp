/*
 * Drives a panel's motors from two pieces of state: the records in ProgramData::MotorDataArray and
 * the per-motor latch states_ behind the on/off buttons. Each button or spinner handler works out
 * a direction and speed, then calls UpdateMotorStates, which rebuilds the record and hands it to
 * UpdateDeviceMotor to send through the model's transport. The latch changes only in Init,
 * SetMotorState and OnOffClick. The direction buttons change the record but leave the latch. The
 * record's previousDirection is what a later on-click restores.
 */
#include "core/panels/PanelMotors.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "core/panels/PanelPorts.h"
#include "core/panels/PanelProfile.h"
#include "core/panels/PanelView.h"

namespace qz {

PanelMotors::PanelMotors(const PanelProfile& profile, ProgramData& data, PanelPorts& ports, PanelView& view)
    : profile_(profile), data_(data), ports_(ports), view_(view)
{
}

bool PanelMotors::Valid(int n) const
{
    // A motor must be on the profile and fit the fixed-size arrays.
    return profile_.HasMotor(n) && n <= MOTOR_ARRAY_TOP;
}

std::uint8_t PanelMotors::Speed(int spinner) const
{
    // A panel without speed spinners runs its motors at full speed.
    return static_cast<std::uint8_t>(profile_.speedSpinners ? spinner : 100);
}

void PanelMotors::Init()
{
    // Runs from motor 1 to motorCount, and never past MOTOR_ARRAY_TOP.
    for (int n = 1; n <= profile_.motorCount && n <= MOTOR_ARRAY_TOP; ++n) {
        MotorRecord motor = InitMotorData();
        motor.id = static_cast<std::uint8_t>(n);
        data_.MotorDataArray[n] = motor;
    }
    // The fields only: the buttons already read "Motor ON".
    states_.fill(MotorDirection::Off);
}

MotorDirection PanelMotors::MotorState(int n) const
{
    // Invalid motors report Off.
    return Valid(n) ? states_[n] : MotorDirection::Off;
}

void PanelMotors::SetMotorState(int n, MotorDirection state)
{
    if (!Valid(n))
        return;
    states_[n] = state;
    switch (state) {
    case MotorDirection::Off: view_.ShowMotorLatched(n, false); break;
    case MotorDirection::Forward:
    case MotorDirection::Reverse: view_.ShowMotorLatched(n, true); break;
    default: break;  // other states leave the caption as it is
    }
}

void PanelMotors::OnOffClick(int n, int speed)
{
    if (!Valid(n))
        return;
    MotorRecord& entry = data_.MotorDataArray[n];
    // If the latch is on, the running direction is saved and the latch turns off. If it is off,
    // the saved direction comes back. For example, Forward → click → Off with Forward saved →
    // click → Forward.
    if (states_[n] != MotorDirection::Off) {
        entry.previousDirection = states_[n];
        SetMotorState(n, MotorDirection::Off);
    } else {
        SetMotorState(n, entry.previousDirection);
    }
    // The spinner's speed goes out even when the new state is Off.
    UpdateMotorStates(static_cast<std::uint8_t>(n), Speed(speed), states_[n], entry.previousDirection);
}

void PanelMotors::DirectionPressed(int n, int speed, MotorDirection direction)
{
    // Current and previous direction both become the pressed one, so a later on-click on the latch
    // restores this direction.
    if (Valid(n))
        UpdateMotorStates(static_cast<std::uint8_t>(n), Speed(speed), direction, direction);
}

void PanelMotors::DirectionReleased(int n, MotorDirection direction)
{
    // Releasing sends speed 0 and Off but keeps the released direction as previous. The latch is
    // left alone.
    if (Valid(n))
        UpdateMotorStates(static_cast<std::uint8_t>(n), 0, MotorDirection::Off, direction);
}

void PanelMotors::SpeedChanged(int n, int speed)
{
    if (!Valid(n))
        return;
    const MotorRecord& entry = data_.MotorDataArray[n];
    // Only the speed changes; the direction and saved direction come from the stored record.
    UpdateMotorStates(static_cast<std::uint8_t>(n), Speed(speed), entry.direction, entry.previousDirection);
}

void PanelMotors::UpdateMotorStates(std::uint8_t MotorID, std::uint8_t MotorPWM, MotorDirection CurMotorState,
                                    MotorDirection PrevMotorState)
{
    if (MotorID < 1 || MotorID > MOTOR_ARRAY_TOP)
        return;
    // The record starts from InitMotorData rather than the stored entry, so any field not set
    // below takes its default.
    MotorRecord motor = InitMotorData();
    motor.id = MotorID;
    motor.direction = CurMotorState;
    motor.previousDirection = PrevMotorState;
    motor.speed = MotorPWM;
    // Every update clears the sensor action.
    motor.sensorAction = MotorSensorAction::None;
    data_.MotorDataArray[MotorID] = motor;
    UpdateDeviceMotor(MotorID, motor);
}

void PanelMotors::UpdateDeviceMotor(std::uint8_t idMotor, const MotorRecord& motorData)
{
    if (idMotor < 1)
        return;
    // With fullPower the PWM byte is 255 whatever the spinner says.
    const std::uint8_t speed = profile_.fullPower ? 255 : PercentToPWM(motorData.speed);
    // The wire index is zero-based (motor 1 → 0), followed by the direction ordinal, the PWM byte
    // and the sensor action.
    const std::array<std::uint8_t, 4> payload = {static_cast<std::uint8_t>(idMotor - 1), Ord(motorData.direction),
                                                 speed, Ord(motorData.sensorAction)};
    ports_.SendToFixture(profile_.model, CMD_MOTOR, payload);
    ports_.AddConsoleLine(
        QStringLiteral("%1--%2--%3").arg(idMotor).arg(HexText(Ord(motorData.direction), 2)).arg(motorData.speed));
}

void PanelMotors::SetMotors()
{
    for (int n = 1; n <= profile_.motorCount && n <= MOTOR_ARRAY_TOP; ++n) {
        const MotorRecord entry = data_.MotorDataArray[n];
        // This goes through UpdateMotorStates, so each record is also rewritten with its sensor
        // action cleared.
        UpdateMotorStates(static_cast<std::uint8_t>(n), entry.speed, entry.direction, entry.previousDirection);
    }
}

}  // namespace qz
