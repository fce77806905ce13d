#pragma once

// What sets the control panels apart, in one table: motors and their
// control names, LEDs with their marks, style lists, spinners and steps,
// where the feature list opens, console formats, which panels the board's
// LED reports refresh, and the menus. The panels are one family built from
// this table; nothing else in them depends on the model.

#include "core/common/DeviceStatus.h"
#include "core/common/LedScriptInfo.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace qz {

// The operations behind the panels' menu items.
enum class PanelMenuItem {
    Separator,
    SetLEDs,
    ResetLEDs,
    StoreLEDs,
    RetrieveLEDs,
    LEDsAutoStart,
    SetMotors,
    ResetMotors,
    StoreMotors,
    RetrieveMotors,
    MotorAutoStart,
    StatusLED,
    SetTime,
    GetTime,
    Script,  // shows the model's script editor
    Help,
    Inert,  // an item that is shown and never does anything
};

struct PanelMenuEntry {
    PanelMenuItem item = PanelMenuItem::Separator;
    QString caption;
    QString objectName;
    bool enabled = true;
    bool checkable = false;
    bool operative = true;  // false: clicking it does nothing at all
};

// A menu of the menu bar; without entries the title itself is the command.
struct PanelMenu {
    QString title;
    QString objectName;
    PanelMenuItem item = PanelMenuItem::Inert;  // the command of an entry-less menu
    std::vector<PanelMenuEntry> entries;
};

enum class NumberFormat { Decimal, Hex4 };

struct PanelLedInfo {
    std::uint8_t number = 0;  // LED number, 1 to 15
    QString mark;             // "1" … "9", "10", "A" … "E"
    QPoint group;             // top-left corner of the LED's group in the client area
    int styleItems = 0;       // entries of its style list
    bool limited = false;     // LED 10: feature field and brightness spinner disabled
    bool labelsDisabled = false;
    bool featureList = false;  // its feature field opens the check list
    int step = 10;             // brightness spinner step
    int initial = 100;         // brightness spinner start value

    // The feature check list covers the group's brightness control.
    QPoint FeatureListPosition() const { return group + QPoint(3, 100); }
};

struct PanelMotorNames {
    QString onOff, forward, reverse, speed;  // speed empty: no spinner
};

struct PanelProfile {
    FixtureType model = FixtureType::None;
    const char* className = "";
    int motorCount = 0;
    bool speedSpinners = true;
    bool underscoreMotorNames = false;  // "btnMotorOFF_1" …, and motor 2's reverse is "btnMotor_RVS_2"
    std::vector<PanelLedInfo> leds;
    QStringList styleLabels;                              // the style lists, position = ordinal
    bool brightnessSpinners = true;                       // false: brightness always 100 percent
    bool fullPower = false;                               // every brightness and speed byte sent is 255
    bool hideListOnChange = false;                        // style or brightness changes hide the feature list first
    bool displayOnUpdate = true;                          // UpdateLedStates also refreshes the display
    NumberFormat displayFeature = NumberFormat::Decimal;  // last field of UpdateLedDisplay's line
    QString deviceLedPrefix;                              // before UpdateDeviceLed's line
    NumberFormat deviceLedFeature = NumberFormat::Decimal;
    bool refreshedByReports = false;    // the board's LED reports are shown
    std::vector<MenuMark> marksOnShow;  // check marks taken from the board's flags when shown
    std::vector<PanelMenu> menus;
    QPoint motorGroupOrigin;  // first motor group; the others follow to the right
    int motorGroupPitch = 0;
    bool minimiseButton = true;

    bool HasFeatureList() const;
    const PanelLedInfo* Led(int number) const;  // nullptr when the panel has no such LED
    bool HasLED(int number) const { return Led(number) != nullptr; }
    bool HasMotor(int number) const { return number >= 1 && number <= motorCount; }
    PanelMotorNames MotorNames(int motor) const;
    const PanelMenuEntry* Entry(PanelMenuItem item) const;  // the menu entry of an operation
};

// The Quarn Controller II panel's profile for a type without a panel.
const PanelProfile& PanelProfileFor(FixtureType model);

// Check items that follow the board's flags.
PanelMenuItem MenuItemOfMark(MenuMark mark);

}  // namespace qz
