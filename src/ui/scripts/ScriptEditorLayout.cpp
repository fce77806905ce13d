/*
 * Builds the five script editors' layouts once and hands out the one for a model's editor class.
 * Groups are placed from documented pixel coordinates. Grid lays them in rows from a first corner
 * and two pitches. Places lays out rows of five feature-list places, and GroupsUnder works each
 * LED group's place back from its feature place. ScriptLayoutFor looks up the model's editor class
 * name in a map built on first use, and LEDMark gives the mark used in each LED's control names.
 */
#include "ui/scripts/ScriptEditorLayout.h"

#include "core/common/LedScriptInfo.h"
#include "core/models/ModelTraits.h"

#include <map>
#include <string_view>

#include <QCoreApplication>

namespace qz::ui {

namespace {

// The documented feature list places lie three pixels right of an LED
// group's left edge and a hundred pixels below its top.
constexpr int kListRight = 3;
constexpr int kListDown = 100;
// panelMotors' documented height in the Quarn Controller III editor, above panelLEDs.
constexpr int kQZ3MotorsHeight = 140;

// Translates at most `count` labels under the "qz::LedScriptInfo" context, and stops early if
// `labels` is shorter, so a count past its size is harmless.
QStringList Labels(const auto& labels, std::size_t count)
{
    QStringList out;
    for (std::size_t i = 0; i < count && i < labels.size(); ++i)
        out << QCoreApplication::translate("qz::LedScriptInfo", labels[i]);
    return out;
}

// Rows of five feature places from a first left, a pitch and the rows' tops.
std::vector<FeatureListPlace> Places(int left, int pitch, std::initializer_list<int> tops, int count)
{
    std::vector<FeatureListPlace> places;
    for (const int top : tops) {
        for (int k = 0; k < 5 && static_cast<int>(places.size()) < count; ++k)
            places.push_back({left + pitch * k, top});
    }
    return places;
}

// The LED groups under their feature places; `panelTop` is panelLEDs' top.
std::vector<QPoint> GroupsUnder(const std::vector<FeatureListPlace>& places, int panelTop)
{
    std::vector<QPoint> groups;
    for (const FeatureListPlace& p : places)
        groups.emplace_back(p.left - kListRight, p.top - kListDown - panelTop);
    return groups;
}

// Column is i % perRow and row is i / perRow; e.g. Grid(6, 4, 89, 114, 5, 10) puts i = 6 (LED 7)
// at (95, 118).
std::vector<QPoint> Grid(int left, int top, int pitchX, int pitchY, int perRow, int count)
{
    std::vector<QPoint> groups;
    for (int i = 0; i < count; ++i)
        groups.emplace_back(left + pitchX * (i % perRow), top + pitchY * (i / perRow));
    return groups;
}

// By the editor's class name, which the model's row gives.
std::map<std::string_view, ScriptEditorLayout> MakeLayouts()
{
    const QStringList styles = Labels(LED_STYLE_LABELS, LED_STYLE_LABELS.size());
    const QStringList shortStyles = Labels(LED_STYLE_LABELS_QZ1, LED_STYLE_LABELS_QZ1.size());
    const QStringList lightEvents = {QCoreApplication::translate("qz::ui::ScriptEditorLayout", "Blue LED"),
                                     QCoreApplication::translate("qz::ui::ScriptEditorLayout", "Red LED"),
                                     QCoreApplication::translate("qz::ui::ScriptEditorLayout", "Green LED"),
                                     QCoreApplication::translate("qz::ui::ScriptEditorLayout", "Sensor #1"),
                                     QCoreApplication::translate("qz::ui::ScriptEditorLayout", "Sensor #2"),
                                     QCoreApplication::translate("qz::ui::ScriptEditorLayout", "Sensor #3")};

    ScriptEditorLayout qz1;
    // Four groups at y 4 in a single row; with perRow 4 and count 4 the zero vertical pitch never
    // applies.
    qz1.ledGroups = Grid(8, 4, 118, 0, 4, 4);
    qz1.styleLabels = shortStyles;
    qz1.waitEvents = lightEvents;
    qz1.motorSpeed = false;
    // The LED panel then gives only LED 3 a brightness spinner and reads its value as a percent.
    qz1.brightnessOnlyOnLED3 = true;
    qz1.retrieveStatusText = false;
    qz1.autoStartCaption = QCoreApplication::translate("qz::ui::ScriptEditorLayout", "Auto Start");

    ScriptEditorLayout qz2;
    qz2.ledGroups = Grid(6, 4, 89, 114, 5, 10);
    qz2.styleLabels = shortStyles;
    qz2.waitEvents = lightEvents;
    // The panel's WaitEvent turns an entry past the profile's counted events into 0, so this entry
    // can be shown without being stored.
    qz2.waitEvents << QCoreApplication::translate("qz::ui::ScriptEditorLayout", "Sensor #4");
    qz2.motorInputActive = true;
    qz2.instructionChosenAtStart = false;
    qz2.boardMenu = false;

    ScriptEditorLayout qz3;
    qz3.featurePlaces = Places(13, 110, {248, 414}, 10);
    // QZ3's panelLEDs sits below panelMotors, so the motors' height is taken off each feature
    // place's top.
    qz3.ledGroups = GroupsUnder(qz3.featurePlaces, kQZ3MotorsHeight);
    qz3.styleLabels = styles;
    qz3.waitEvents = {QCoreApplication::translate("qz::ui::ScriptEditorLayout", "Sensor #1"),
                      QCoreApplication::translate("qz::ui::ScriptEditorLayout", "Sensor #2"),
                      QCoreApplication::translate("qz::ui::ScriptEditorLayout", "Sensor #3")};

    ScriptEditorLayout gz1;
    // Fifteen places in three rows of five; GroupsUnder gets panelTop 0 because panelLEDs starts
    // at the client area's top here.
    gz1.featurePlaces = Places(11, 106, {109, 273, 437}, 15);
    gz1.ledGroups = GroupsUnder(gz1.featurePlaces, 0);
    gz1.styleLabels = styles;
    // Copies QZ3's three sensors, so QZ3 must be filled first, then adds a fourth.
    gz1.waitEvents = qz3.waitEvents;
    gz1.waitEvents << QCoreApplication::translate("qz::ui::ScriptEditorLayout", "Sensor #4");

    ScriptEditorLayout gz2;
    // Six explicit places: a row of two over a row of four.
    gz2.featurePlaces = {{118, 108}, {224, 108}, {11, 273}, {117, 273}, {223, 273}, {329, 273}};
    gz2.ledGroups = GroupsUnder(gz2.featurePlaces, 0);
    // gz2 leaves waitEvents empty, so its editor has no wait-event list.
    gz2.styleLabels = styles;

    return {{"TformScriptQZ1", qz1},
            {"TformScriptQZ2", qz2},
            {"TformScriptQZ3", qz3},
            {"TformScriptGZ", gz1},
            {"TformScriptGZ2", gz2}};
}

}  // namespace

const ScriptEditorLayout& ScriptLayoutFor(FixtureType model)
{
    // Built on the first call only; the function-local static's initialisation happens once even
    // if several threads call it.
    static const std::map<std::string_view, ScriptEditorLayout> layouts = MakeLayouts();
    const auto it = layouts.find(ModelTraits::Of(model).editorClass);
    // An editor class with no entry gets the QZ3 layout.
    return it != layouts.end() ? it->second : layouts.at("TformScriptQZ3");
}

// Marks run 1 to 10 as numbers, then letters: n = 11 gives "A" and n = 15 gives "E".
QString LEDMark(int n)
{
    if (n >= 11)
        return QString(QLatin1Char(static_cast<char>('A' + n - 11)));
    return QString::number(n);
}

}  // namespace qz::ui
