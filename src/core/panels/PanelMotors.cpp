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
    return profile_.HasMotor(n) && n <= MOTOR_ARRAY_TOP;
}

std::uint8_t PanelMotors::Speed(int spinner) const
{
    // A panel without speed spinners runs its motors at full speed.
    return static_cast<std::uint8_t>(profile_.speedSpinners ? spinner : 100);
}

void PanelMotors::Init()
{
    for (int n = 1; n <= profile_.motorCount && n <= MOTOR_ARRAY_TOP; ++n) {
        TMOTOR_Data motor = InitMotorData();
        motor.Motor_ID = static_cast<std::uint8_t>(n);
        data_.MotorDataArray[n] = motor;
    }
    // The fields only: the buttons already read "Motor ON".
    states_.fill(TMOTOR_STATES::PWM_MOTOR_OFF);
}

TMOTOR_STATES PanelMotors::MotorState(int n) const
{
    return Valid(n) ? states_[n] : TMOTOR_STATES::PWM_MOTOR_OFF;
}

void PanelMotors::SetMotorState(int n, TMOTOR_STATES state)
{
    if (!Valid(n))
        return;
    states_[n] = state;
    switch (state) {
    case TMOTOR_STATES::PWM_MOTOR_OFF: view_.ShowMotorLatched(n, false); break;
    case TMOTOR_STATES::PWM_MOTOR_FWD:
    case TMOTOR_STATES::PWM_MOTOR_RVS: view_.ShowMotorLatched(n, true); break;
    default: break;  // other states leave the caption as it is
    }
}

void PanelMotors::OnOffClick(int n, int speed)
{
    if (!Valid(n))
        return;
    TMOTOR_Data& entry = data_.MotorDataArray[n];
    if (states_[n] != TMOTOR_STATES::PWM_MOTOR_OFF) {
        entry.Motor_State_Previous = states_[n];
        SetMotorState(n, TMOTOR_STATES::PWM_MOTOR_OFF);
    } else {
        SetMotorState(n, entry.Motor_State_Previous);
    }
    Update_MotorDataArray(static_cast<std::uint8_t>(n), Speed(speed), states_[n], entry.Motor_State_Previous);
}

void PanelMotors::DirectionPressed(int n, int speed, TMOTOR_STATES direction)
{
    if (Valid(n))
        Update_MotorDataArray(static_cast<std::uint8_t>(n), Speed(speed), direction, direction);
}

void PanelMotors::DirectionReleased(int n, TMOTOR_STATES direction)
{
    if (Valid(n))
        Update_MotorDataArray(static_cast<std::uint8_t>(n), 0, TMOTOR_STATES::PWM_MOTOR_OFF, direction);
}

void PanelMotors::SpeedChanged(int n, int speed)
{
    if (!Valid(n))
        return;
    const TMOTOR_Data& entry = data_.MotorDataArray[n];
    Update_MotorDataArray(static_cast<std::uint8_t>(n), Speed(speed), entry.Motor_State_Current,
                          entry.Motor_State_Previous);
}

void PanelMotors::Update_MotorDataArray(std::uint8_t MotorID, std::uint8_t MotorPWM, TMOTOR_STATES CurMotorState,
                                        TMOTOR_STATES PrevMotorState)
{
    if (MotorID < 1 || MotorID > MOTOR_ARRAY_TOP)
        return;
    TMOTOR_Data motor = InitMotorData();
    motor.Motor_ID = MotorID;
    motor.Motor_State_Current = CurMotorState;
    motor.Motor_State_Previous = PrevMotorState;
    motor.Motor_PWM = MotorPWM;
    motor.Motor_Sensor_State = TMOTOR_SENSOR_STATES::MOTOR_SEN_NIL;
    data_.MotorDataArray[MotorID] = motor;
    Update_DeviceMotor(MotorID, motor);
}

void PanelMotors::Update_DeviceMotor(std::uint8_t idMotor, const TMOTOR_Data& motorData)
{
    if (idMotor < 1)
        return;
    const std::uint8_t speed = profile_.fullPower ? 255 : PercentToPWM(motorData.Motor_PWM);
    const std::array<std::uint8_t, 4> payload = {static_cast<std::uint8_t>(idMotor - 1),
                                                 Ord(motorData.Motor_State_Current), speed,
                                                 Ord(motorData.Motor_Sensor_State)};
    ports_.SendToFixture(profile_.model, CMD_MOTOR, payload);
    ports_.AddConsoleLine(QStringLiteral("%1--%2--%3")
                              .arg(idMotor)
                              .arg(HexText(Ord(motorData.Motor_State_Current), 2))
                              .arg(motorData.Motor_PWM));
}

void PanelMotors::SetMotors()
{
    for (int n = 1; n <= profile_.motorCount && n <= MOTOR_ARRAY_TOP; ++n) {
        const TMOTOR_Data entry = data_.MotorDataArray[n];
        Update_MotorDataArray(static_cast<std::uint8_t>(n), entry.Motor_PWM, entry.Motor_State_Current,
                              entry.Motor_State_Previous);
    }
}

}  // namespace qz
