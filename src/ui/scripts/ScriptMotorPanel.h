#pragma once

// panelMotors of a script editor: one group "Motor m" per motor with its
// state list, speed spinner, sensor box and "Motor Action" group, as the
// model offers them. It reads and shows ScriptMotorSettings; the document
// decides what they mean.

#include "core/scripts/ScriptControls.h"
#include "core/scripts/ScriptEditorProfile.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;

namespace qz::ui {

class RadioGroup;
struct ScriptEditorLayout;

class ScriptMotorPanel : public QWidget {
    Q_OBJECT
public:
    ScriptMotorPanel(const ScriptEditorProfile& profile, const ScriptEditorLayout& layout, QWidget* parent = nullptr);

    int MotorCount() const { return static_cast<int>(motors_.size()); }
    // Motor m (from 1) as its controls hold it.
    ScriptMotorSetting Setting(int m) const;
    // Shows a setting; emits nothing.
    void ShowSetting(int m, const ScriptMotorSetting& setting);

private:
    struct MotorControls {
        QGroupBox* group = nullptr;
        QComboBox* state = nullptr;
        QSpinBox* speed = nullptr;
        QCheckBox* sensor = nullptr;
        RadioGroup* action = nullptr;
    };
    void AddMotor(int m, const ScriptEditorLayout& layout);
    // "Motor Action" can be chosen only while the sensor is in use.
    static void FollowSensor(const MotorControls& c);

    const ScriptEditorProfile& profile_;
    std::vector<MotorControls> motors_;
};

}  // namespace qz::ui
