#pragma once

// How each model's editor is laid out: the documented places of the LED
// groups (the grid's arrangement) and of the feature list over them, which
// motor controls exist, and the texts of its lists. What the editors do is
// in the model's ScriptEditorProfile; this is only their look.

#include "core/common/DeviceStatus.h"
#include "core/common/ProgramData.h"

#include <QCoreApplication>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <vector>

namespace qz::ui {

struct ScriptEditorLayout {
    std::vector<QPoint> ledGroups;                // LED n's documented place at n-1, in panelLEDs
    std::vector<FeatureListPlace> featurePlaces;  // LED n at n-1, in the client area; empty: no feature list
    QStringList styleLabels;                      // the LED style lists
    QStringList waitEvents;                       // empty: no wait-event list
    bool motorSpeed = true;                       // speed spinners
    bool motorInputActive = false;                // "Input  Active" boxes
    bool instructionChosenAtStart = true;         // false: no instruction is selected on creation
    bool brightnessOnlyOnLED3 = false;            // the Quarn Controller I editor
    bool boardMenu = true;                        // the board items of "Script Action" act
    bool retrieveStatusText = true;               // "Script Retrieved" in the status bar
    QString autoStartCaption = QCoreApplication::translate("qz::ui::ScriptEditorLayout", "AutoStart");
};

const ScriptEditorLayout& ScriptLayoutFor(FixtureType model);

// "1" to "9", "10", "A" to "E": LED n's mark in its controls' names.
QString LEDMark(int n);

}  // namespace qz::ui
