#pragma once

// What sets the script editors apart: word form, LEDs and motors served (from
// the model table), the instruction and wait-event lists, and the memory rule.

#include "core/common/DeviceStatus.h"
#include "core/models/ModelTraits.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qz {

struct ScriptInstructionEntry {
    std::uint8_t code = 0;
    QString label;
};

struct ScriptEditorProfile {
    FixtureType model = FixtureType::None;
    QString name;                  // command-line name: quarn1, quarn2, quarn3, glenk1, glenk2
    QString boardName;             // "Quarn Controller III"
    std::string_view editorClass;  // "TformScriptQZ3"
    ScriptWordForm form = ScriptWordForm::Word40;
    int ledCount = 0;                                  // LEDs 1 to ledCount
    std::uint16_t lockedLEDs = 0;                      // bit n-1: LED n cannot be set in this editor
    bool fixedLED10 = false;                           // LED 10 keeps brightness 255 and offers "OFF", "Steady" only
    int maxStyle = 8;                                  // last entry of the style lists
    bool ledFeatures = true;                           // its words carry LED features
    bool ledStyles = true;                             // its words carry LED styles
    int motorCount = 0;                                // motors 1 to motorCount
    int sensorMotors = 0;                              // motors 1 to sensorMotors have a sensor
    std::vector<ScriptInstructionEntry> instructions;  // in list order
    std::uint8_t initialInstruction = 0x70;
    int waitEvents = 0;    // events 1 to waitEvents can be chosen
    int lineBudget = 0;    // fixed line budget; 0: the board's memory in words
    int lineListSize = 0;  // fixed line list size; 0: memory + 5
    int wordListSize = 0;  // fixed word list size; 0: wordListFactor × memory
    int wordListFactor = 0;

    // The instruction entry that showing a word of this code selects: its
    // own entry, "Stop Script" for any other code, nothing for the extra
    // words that only complete a line (the list keeps its selection).
    std::optional<std::uint8_t> EntryFor(std::uint8_t code) const;
    bool Offers(std::uint8_t code) const;
    QString InstructionLabel(std::uint8_t code) const;  // "LED", or the code in hex
    bool LEDSettable(int n) const;
    bool ExtraWord(std::uint8_t code) const;  // a word that continues a line
    // A code this model's scripts hold: an offered instruction, an end code
    // or an extra word of a line it can make.
    bool UsesCode(std::uint8_t code) const;
    int WordBytes() const;  // bytes per word in a script file
};

// The panels an instruction entry opens for editing; the others are disabled.
struct ScriptPanelsEnabled {
    bool motors = false;
    bool leds = false;
    bool waitEvents = false;
};
ScriptPanelsEnabled PanelsEnabledFor(std::uint8_t code);

// The Quarn Controller III editor's profile for a model without an editor.
const ScriptEditorProfile& ScriptProfileFor(FixtureType model);
const ScriptEditorProfile* ScriptProfileByName(const QString& name);
QStringList ScriptProfileNames();

}  // namespace qz
