#pragma once

// The controls of a control panel, laid out from its model's profile: one
// group per motor, one group per LED, the hidden feature check list and the
// status bar, all inside the panel's client area and laid out by Qt layouts:
// the motors in a row above the LEDs' rows, as the model's profile places
// them.

#include "core/panels/PanelProfile.h"

#include <map>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QWidget;

namespace qz::ui {

class FeatureCheckList;
class FeatureField;
class HoldButton;

struct MotorControls {
    QGroupBox* group = nullptr;
    QPushButton* onOff = nullptr;
    HoldButton* forward = nullptr;
    HoldButton* reverse = nullptr;
    QSpinBox* speed = nullptr;  // none on the first panel
};

struct LedControls {
    QGroupBox* group = nullptr;
    QComboBox* style = nullptr;
    QLabel* featuresLabel = nullptr;
    FeatureField* feature = nullptr;
    QLabel* brightnessLabel = nullptr;
    QSpinBox* brightness = nullptr;  // none on the first panel
};

class PanelControls {
public:
    PanelControls(const PanelProfile& profile, QWidget* client);

    std::map<int, MotorControls> motors;      // by motor number
    std::map<int, LedControls> leds;          // by LED number
    FeatureCheckList* featureList = nullptr;  // none on the first panel
    QStatusBar* statusBar = nullptr;
    QLabel* statusText = nullptr;

private:
    QGroupBox* AddMotor(const PanelProfile& profile, int n, QWidget* client);
    QGroupBox* AddLed(const PanelProfile& profile, const PanelLedInfo& ledInfo, QWidget* client);
};

}  // namespace qz::ui
