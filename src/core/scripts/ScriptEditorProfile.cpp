/*
 * Builds one ScriptEditorProfile per row of the model table and adds editor-specific facts from a
 * table keyed by editor class name. The profiles are built once, on first use, and kept in a
 * function-local static. The profile's methods answer which codes a model's scripts use, which
 * instruction entry a code selects, what label it shows and which LEDs can be set. Lookups go by
 * model, with a fallback profile, or by command-line name.
 */
#include "core/scripts/ScriptEditorProfile.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptWord.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include <QCoreApplication>

namespace qz {

namespace {

// The label is translated in the profile context, and QT_TRANSLATE_NOOP marks each literal for
// extraction.
ScriptInstructionEntry Entry(std::uint8_t code, const char* label)
{
    return {code, QCoreApplication::translate("qz::ScriptEditorProfile", label)};
}

// The editors' own facts, by the editor's class name; the rest comes from the model's row.
void QZ1(ScriptEditorProfile& p)
{
    p.maxStyle = 4;
    p.ledFeatures = false;
    p.sensorMotors = 3;
    p.instructions = {Entry(SCRIPT_CMD_MOTOR_LED, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Motor/LED")),
                      Entry(SCRIPT_CMD_WAIT32, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Wait Event")),
                      Entry(SCRIPT_CMD_RESTART, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Reset Script")),
                      Entry(SCRIPT_CMD_STOP, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Stop Script"))};
    p.waitEvents = 6;
    p.lineBudget = 60;
    p.lineListSize = 65;
    p.wordListSize = 260;
}

// Sets fixed line and word list sizes, so this editor's limits do not depend on the board's
// memory.
void QZ2(ScriptEditorProfile& p)
{
    p.maxStyle = 0;
    p.ledFeatures = false;
    p.ledStyles = false;
    p.instructions = {Entry(SCRIPT_CMD_MOTOR, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Motor")),
                      Entry(SCRIPT_CMD_LED, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "LED")),
                      Entry(SCRIPT_CMD_WAIT, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Wait Event")),
                      Entry(SCRIPT_CMD_RESTART, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Reset Script")),
                      Entry(SCRIPT_CMD_STOP, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Stop Script"))};
    p.waitEvents = 6;
    p.lineBudget = 95;
    p.lineListSize = 100;
    p.wordListSize = 99;  // one word per line
}

void QZ3(ScriptEditorProfile& p)
{
    p.fixedLED10 = true;
    p.sensorMotors = 2;
    p.instructions = {Entry(SCRIPT_CMD_MOTOR, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Motor")),
                      Entry(SCRIPT_CMD_LED, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "LED")),
                      Entry(SCRIPT_CMD_WAIT, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Wait Event")),
                      Entry(SCRIPT_CMD_RESTART, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Restart Script")),
                      Entry(SCRIPT_CMD_STOP, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Stop Script"))};
    p.waitEvents = 3;
    p.wordListFactor = 8;
}

void GZ(ScriptEditorProfile& p)
{
    p.lockedLEDs = 1u << 9;  // the "LED 10" group stays disabled
    p.instructions = {Entry(SCRIPT_CMD_LED, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "LED")),
                      Entry(SCRIPT_CMD_WAIT, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Wait Event")),
                      Entry(SCRIPT_CMD_RESTART, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Reset Script")),
                      Entry(SCRIPT_CMD_STOP, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Stop Script"))};
    p.waitEvents = 4;
    p.wordListFactor = 16;
}

void GZ2(ScriptEditorProfile& p)
{
    p.instructions = {Entry(SCRIPT_CMD_LED, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "LED")),
                      Entry(SCRIPT_CMD_RESTART, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Reset Script")),
                      Entry(SCRIPT_CMD_STOP, QT_TRANSLATE_NOOP("qz::ScriptEditorProfile", "Stop Script"))};
    p.wordListFactor = 8;
}

// A model whose editor class is not listed keeps the struct defaults for these fields.
constexpr std::array<std::pair<std::string_view, void (*)(ScriptEditorProfile&)>, 5> kEditors = {{
    {"TformScriptQZ1", &QZ1},
    {"TformScriptQZ2", &QZ2},
    {"TformScriptQZ3", &QZ3},
    {"TformScriptGZ", &GZ},
    {"TformScriptGZ2", &GZ2},
}};

// Unknown models get this editor's profile.
constexpr std::string_view kFallbackEditor = "TformScriptQZ3";

// Profiles follow the order of ModelTraits::All(). The loop does not stop at the first match, so
// every row with the same class name is applied.
std::vector<ScriptEditorProfile> MakeProfiles()
{
    std::vector<ScriptEditorProfile> profiles;
    for (const ModelTraits& row : ModelTraits::All()) {
        ScriptEditorProfile p;
        p.model = row.type;
        p.name = row.cliName;
        p.boardName = row.name;
        p.form = row.wordForm;
        p.ledCount = row.ledCount;
        p.motorCount = row.motorCount;
        p.editorClass = row.editorClass;
        for (const auto& [editorClass, fill] : kEditors) {
            if (editorClass == row.editorClass)
                fill(p);
        }
        profiles.push_back(std::move(p));
    }
    return profiles;
}

const std::vector<ScriptEditorProfile>& Profiles()
{
    // Built on the first call only, and the initialisation of a function-local static is
    // thread-safe.
    static const std::vector<ScriptEditorProfile> profiles = MakeProfiles();
    return profiles;
}

}  // namespace

// Extra words depend only on the word form. The 64-bit and QZ2 forms have none.
bool ScriptEditorProfile::ExtraWord(std::uint8_t code) const
{
    switch (form) {
    case ScriptWordForm::Word32:
        return code == SCRIPT_CMD_SENSOR || code == SCRIPT_CMD_LED_PATTERN || code == SCRIPT_CMD_LED_PULSE;
    case ScriptWordForm::Word40: return code == SCRIPT_CMD_SENSOR;
    default: return false;
    }
}

// The sensor word counts only when the model has sensor motors. For example, a 40-bit profile with
// sensorMotors 0 does not use SCRIPT_CMD_SENSOR.
bool ScriptEditorProfile::UsesCode(std::uint8_t code) const
{
    if (Offers(code) || IsScriptEndCode(code))
        return true;
    // The sensor word goes only with motors that have sensors.
    return ExtraWord(code) && (code != SCRIPT_CMD_SENSOR || sensorMotors > 0);
}

int ScriptEditorProfile::WordBytes() const
{
    return qz::WordBytes(form);
}

// Extra words select nothing, so the list keeps its selection. Unknown codes select Stop Script.
std::optional<std::uint8_t> ScriptEditorProfile::EntryFor(std::uint8_t code) const
{
    if (ExtraWord(code))
        return std::nullopt;
    return Offers(code) ? code : SCRIPT_CMD_STOP;
}

bool ScriptEditorProfile::Offers(std::uint8_t code) const
{
    for (const ScriptInstructionEntry& e : instructions) {
        if (e.code == code)
            return true;
    }
    return false;
}

// A code with no entry shows as two hex digits.
QString ScriptEditorProfile::InstructionLabel(std::uint8_t code) const
{
    for (const ScriptInstructionEntry& e : instructions) {
        if (e.code == code)
            return e.label;
    }
    return HexText(code, 2);
}

// In the GZ profile, bit 9 is locked, so LED 10 is never settable even when ledCount is 10.
bool ScriptEditorProfile::LEDSettable(int n) const
{
    return n >= 1 && n <= ledCount && !(lockedLEDs & (1u << (n - 1)));
}

// The combined motor/LED code opens both the motor and the LED panels.
ScriptPanelsEnabled PanelsEnabledFor(std::uint8_t code)
{
    ScriptPanelsEnabled panels;
    panels.motors = code == SCRIPT_CMD_MOTOR || code == SCRIPT_CMD_MOTOR_LED;
    panels.leds = code == SCRIPT_CMD_LED || code == SCRIPT_CMD_MOTOR_LED;
    panels.waitEvents = code == SCRIPT_CMD_WAIT || code == SCRIPT_CMD_WAIT32;
    return panels;
}

// Returns the first profile for the model. The fallback profile is found in the same pass.
const ScriptEditorProfile& ScriptProfileFor(FixtureType model)
{
    const ScriptEditorProfile* fallback = nullptr;
    for (const ScriptEditorProfile& p : Profiles()) {
        if (p.model == model)
            return p;
        if (p.editorClass == kFallbackEditor)
            fallback = &p;
    }
    return *fallback;
}

// Returns nullptr for a name no profile has.
const ScriptEditorProfile* ScriptProfileByName(const QString& name)
{
    for (const ScriptEditorProfile& p : Profiles()) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

// Names come out in model-table order.
QStringList ScriptProfileNames()
{
    QStringList names;
    for (const ScriptEditorProfile& p : Profiles())
        names << p.name;
    return names;
}

}  // namespace qz
