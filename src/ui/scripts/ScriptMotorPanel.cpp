/*
 * Builds panelMotors as one group per motor, each with a state list, an optional speed spinner and
 * optional "Input  Active" box, and a sensor box with its "Motor Action" group for the first
 * sensorMotors motors. Setting reads a motor's controls into a ScriptMotorSetting and ShowSetting
 * writes one back with signals blocked. Both convert speed between percent and PWM and the sensor
 * action according to the profile's word form. FollowSensor keeps the action group usable only
 * while the sensor box is checked.
 */
#include "ui/scripts/ScriptMotorPanel.h"

#include "ui/common/CompactLayout.h"
#include "ui/common/PlainLabel.h"
#include "ui/scripts/RadioGroup.h"
#include "ui/scripts/ScriptEditorLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace qz::ui {

ScriptMotorPanel::ScriptMotorPanel(const ScriptEditorProfile& profile, const ScriptEditorLayout& layout,
                                   QWidget* parent)
    : QWidget(parent), profile_(profile)
{
    setObjectName(QStringLiteral("panelMotors"));
    // Four motors share the width: their texts are set in the plain weight.
    if (profile.motorCount > 2) {
        QFont plain = font();
        plain.setBold(false);
        setFont(plain);
    }
    auto* row = Compact(new QHBoxLayout(this));
    for (int m = 1; m <= profile.motorCount; ++m)
        AddMotor(m, layout);
    for (const MotorControls& c : motors_)
        row->addWidget(c.group);
}

void ScriptMotorPanel::AddMotor(int m, const ScriptEditorLayout& layout)
{
    const QString mark = QString::number(m);
    MotorControls c;
    c.group = new QGroupBox(tr("Motor %1").arg(m), this);
    c.group->setObjectName(QStringLiteral("gboxMotor_") + mark);
    // State and speed on the left; the sensor beside them where both fit.
    auto* grid = Compact(new QGridLayout(c.group), kGroupSpacing);
    int row = 0;
    // Each call puts a widget in column 0 on the next free row.
    const auto add = [grid, &row](QWidget* widget) { grid->addWidget(widget, row++, 0); };

    c.state = new QComboBox(c.group);
    c.state->setObjectName(QStringLiteral("rzcboxMotor_") + mark);
    // The entries' order is the state's ordinal: Setting casts the index to MotorDirection and
    // ShowSetting uses Ord.
    c.state->addItems({tr("OFF"), tr("Forward"), tr("Reverse"), tr("Brake")});
    add(c.state);

    if (layout.motorSpeed) {
        add(PlainLabel(tr("Motor Speed"), c.group));
        c.speed = new QSpinBox(c.group);
        c.speed->setObjectName(QStringLiteral("spinMotor_") + mark);
        c.speed->setRange(0, 100);
        c.speed->setSingleStep(10);
        c.speed->setValue(100);
        c.speed->setToolTip(tr("% value, 0 to 100"));
        add(c.speed);
    }
    if (layout.motorInputActive) {
        auto* input = new QCheckBox(tr("Input  Active"), c.group);
        input->setObjectName(QStringLiteral("chkboxInputActive_") + mark);
        add(input);
    }
    // Only the first sensorMotors motors get the sensor box and the "Motor Action" group.
    if (m <= profile_.sensorMotors) {
        c.sensor = new QCheckBox(tr("Use Sensor"), c.group);
        c.sensor->setObjectName(QStringLiteral("chkboxMotorSensor_") + mark);
        c.action = new RadioGroup(tr("Motor Action"), {tr("Stop"), tr("Reverse")}, c.group);
        c.action->setObjectName(QStringLiteral("rzrgrpMotorSensor_") + mark);
        // With a speed spinner, the sensor box sits beside the state list and the action group
        // spans the two rows beside the label and spinner.
        if (c.speed != nullptr) {
            grid->addWidget(c.sensor, 0, 1);
            grid->addWidget(c.action, 1, 1, 2, 1);
        } else {
            add(c.sensor);
            add(c.action);
        }
        // The lambda holds a copy of the widget pointers, so moving motors_ as it grows does not
        // affect it.
        connect(c.sensor, &QCheckBox::toggled, this, [c] { FollowSensor(c); });
        // Matches the action group to the box's initial unchecked state.
        FollowSensor(c);
    }
    // Stretching the row after the last control keeps the controls at the group's top.
    grid->setRowStretch(row, 1);
    motors_.push_back(c);
}

void ScriptMotorPanel::FollowSensor(const MotorControls& c)
{
    c.action->setEnabled(c.sensor->isChecked());
}

ScriptMotorSetting ScriptMotorPanel::Setting(int m) const
{
    ScriptMotorSetting s;
    if (m < 1 || m > MotorCount())
        return s;
    const MotorControls& c = motors_[static_cast<std::size_t>(m - 1)];
    // A cleared state list (-1) reads as state 0.
    s.state = static_cast<MotorDirection>(std::max(c.state->currentIndex(), 0));
    if (c.speed != nullptr)
        s.speed = PercentToPWM(static_cast<std::uint8_t>(c.speed->value()));
    if (c.sensor != nullptr) {
        s.sensor = c.sensor->isChecked();
        // Example: with "Reverse" chosen (position 1) the 32-bit form stores 1 and the later forms
        // store 2; the later forms store 0 when the box is unchecked, even if a position is
        // chosen.
        const int position = c.action->ItemIndex();
        // The 32-bit words carry the position itself; the later ones the
        // position + 1, and 0 while no sensor is used.
        if (profile_.form == ScriptWordForm::Word32)
            s.action = static_cast<std::uint8_t>(std::max(position, 0));
        else
            s.action = s.sensor && position >= 0 ? static_cast<std::uint8_t>(position + 1) : 0;
    }
    return s;
}

void ScriptMotorPanel::ShowSetting(int m, const ScriptMotorSetting& setting)
{
    if (m < 1 || m > MotorCount())
        return;
    const MotorControls& c = motors_[static_cast<std::size_t>(m - 1)];
    const QSignalBlocker blockState(c.state);
    // A state past the list's four entries shows as the first one.
    c.state->setCurrentIndex(Ord(setting.state) < c.state->count() ? Ord(setting.state) : 0);
    if (c.speed != nullptr) {
        const QSignalBlocker blockSpeed(c.speed);
        c.speed->setValue(PWMToPercent(setting.speed));
    }
    if (c.sensor != nullptr) {
        const QSignalBlocker blockSensor(c.sensor);
        c.sensor->setChecked(setting.sensor);
        // The later forms' 0 becomes -1 here and clears the choice.
        c.action->SetItemIndex(profile_.form == ScriptWordForm::Word32 ? setting.action : setting.action - 1);
        // Called directly because the blocked box did not emit toggled.
        FollowSensor(c);
    }
}

}  // namespace qz::ui
