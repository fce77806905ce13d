#include "core/scripts/ScriptEditorProfile.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptWord.h"

#include <array>

namespace qz {

namespace {

ScriptInstructionEntry Entry(std::uint8_t code, const char* label)
{
    return {code, QString::fromLatin1(label)};
}

std::array<ScriptEditorProfile, 5> MakeProfiles()
{
    ScriptEditorProfile qz1;
    qz1.model = TFixtureType::ftyQuarn1;
    qz1.name = QStringLiteral("quarn1");
    qz1.boardName = QStringLiteral("Quarn Controller I");
    qz1.form = ScriptWordForm::Word32;
    qz1.ledCount = 4;
    qz1.maxStyle = 4;
    qz1.ledFeatures = false;
    qz1.motorCount = 4;
    qz1.sensorMotors = 3;
    qz1.instructions = {Entry(SCRIPT_CMD_MOTOR_LED, "Motor/LED"), Entry(SCRIPT_CMD_WAIT32, "Wait Event"),
                        Entry(SCRIPT_CMD_RESTART, "Reset Script"), Entry(SCRIPT_CMD_STOP, "Stop Script")};
    qz1.waitEvents = 6;
    qz1.lineBudget = 60;
    qz1.lineListSize = 65;
    qz1.wordListSize = 260;

    ScriptEditorProfile qz2;
    qz2.model = TFixtureType::ftyQuarn2;
    qz2.name = QStringLiteral("quarn2");
    qz2.boardName = QStringLiteral("Quarn Controller II");
    qz2.form = ScriptWordForm::WordQZ2;
    qz2.ledCount = 10;
    qz2.maxStyle = 0;
    qz2.ledFeatures = false;
    qz2.ledStyles = false;
    qz2.motorCount = 4;
    qz2.instructions = {Entry(SCRIPT_CMD_MOTOR, "Motor"), Entry(SCRIPT_CMD_LED, "LED"),
                        Entry(SCRIPT_CMD_WAIT, "Wait Event"), Entry(SCRIPT_CMD_RESTART, "Reset Script"),
                        Entry(SCRIPT_CMD_STOP, "Stop Script")};
    qz2.waitEvents = 6;
    qz2.lineBudget = 95;
    qz2.lineListSize = 100;
    qz2.wordListSize = 99;  // one word per line

    ScriptEditorProfile qz3;
    qz3.model = TFixtureType::ftyQuarn3;
    qz3.name = QStringLiteral("quarn3");
    qz3.boardName = QStringLiteral("Quarn Controller III");
    qz3.form = ScriptWordForm::Word40;
    qz3.ledCount = 10;
    qz3.fixedLED10 = true;
    qz3.motorCount = 2;
    qz3.sensorMotors = 2;
    qz3.instructions = {Entry(SCRIPT_CMD_MOTOR, "Motor"), Entry(SCRIPT_CMD_LED, "LED"),
                        Entry(SCRIPT_CMD_WAIT, "Wait Event"), Entry(SCRIPT_CMD_RESTART, "Restart Script"),
                        Entry(SCRIPT_CMD_STOP, "Stop Script")};
    qz3.waitEvents = 3;
    qz3.wordListFactor = 8;

    ScriptEditorProfile gz1;
    gz1.model = TFixtureType::ftyGlenk1;
    gz1.name = QStringLiteral("glenk1");
    gz1.boardName = QStringLiteral("Glenk Controller I");
    gz1.form = ScriptWordForm::Word64;
    gz1.ledCount = 15;
    gz1.lockedLEDs = 1u << 9;  // the "LED 10" group stays disabled
    gz1.instructions = {Entry(SCRIPT_CMD_LED, "LED"), Entry(SCRIPT_CMD_WAIT, "Wait Event"),
                        Entry(SCRIPT_CMD_RESTART, "Reset Script"), Entry(SCRIPT_CMD_STOP, "Stop Script")};
    gz1.waitEvents = 4;
    gz1.wordListFactor = 16;

    ScriptEditorProfile gz2;
    gz2.model = TFixtureType::ftyGlenk2;
    gz2.name = QStringLiteral("glenk2");
    gz2.boardName = QStringLiteral("Glenk Controller II");
    gz2.form = ScriptWordForm::Word40;
    gz2.ledCount = 6;
    gz2.instructions = {Entry(SCRIPT_CMD_LED, "LED"), Entry(SCRIPT_CMD_RESTART, "Reset Script"),
                        Entry(SCRIPT_CMD_STOP, "Stop Script")};
    gz2.wordListFactor = 8;

    return {qz1, qz2, qz3, gz1, gz2};
}

const std::array<ScriptEditorProfile, 5>& Profiles()
{
    static const std::array<ScriptEditorProfile, 5> profiles = MakeProfiles();
    return profiles;
}

}  // namespace

bool ScriptEditorProfile::ExtraWord(std::uint8_t code) const
{
    switch (form) {
    case ScriptWordForm::Word32:
        return code == SCRIPT_CMD_SENSOR || code == SCRIPT_CMD_LED_PATTERN || code == SCRIPT_CMD_LED_PULSE;
    case ScriptWordForm::Word40: return code == SCRIPT_CMD_SENSOR;
    default: return false;
    }
}

bool ScriptEditorProfile::UsesCode(std::uint8_t code) const
{
    if (Offers(code) || IsScriptEndCode(code))
        return true;
    // The sensor word goes only with motors that have sensors.
    return ExtraWord(code) && (code != SCRIPT_CMD_SENSOR || sensorMotors > 0);
}

int ScriptEditorProfile::WordBytes() const
{
    switch (form) {
    case ScriptWordForm::Word32: return 4;
    case ScriptWordForm::Word40: return 5;
    default: return 8;
    }
}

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

QString ScriptEditorProfile::InstructionLabel(std::uint8_t code) const
{
    for (const ScriptInstructionEntry& e : instructions) {
        if (e.code == code)
            return e.label;
    }
    return HexText(code, 2);
}

bool ScriptEditorProfile::LEDSettable(int n) const
{
    return n >= 1 && n <= ledCount && !(lockedLEDs & (1u << (n - 1)));
}

ScriptPanelsEnabled PanelsEnabledFor(std::uint8_t code)
{
    ScriptPanelsEnabled panels;
    panels.motors = code == SCRIPT_CMD_MOTOR || code == SCRIPT_CMD_MOTOR_LED;
    panels.leds = code == SCRIPT_CMD_LED || code == SCRIPT_CMD_MOTOR_LED;
    panels.waitEvents = code == SCRIPT_CMD_WAIT || code == SCRIPT_CMD_WAIT32;
    return panels;
}

const ScriptEditorProfile& ScriptProfileFor(TFixtureType model)
{
    for (const ScriptEditorProfile& p : Profiles()) {
        if (p.model == model)
            return p;
    }
    return Profiles()[2];
}

const ScriptEditorProfile* ScriptProfileByName(const QString& name)
{
    for (const ScriptEditorProfile& p : Profiles()) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

QStringList ScriptProfileNames()
{
    QStringList names;
    for (const ScriptEditorProfile& p : Profiles())
        names << p.name;
    return names;
}

}  // namespace qz
