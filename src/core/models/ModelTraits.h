#pragma once

// One row per board model: what the program knows about a model besides the
// protocol's decoding of its board-type reply. Panels, script editors, the
// window factories, the command-line tool and the simulator all ask this
// table; none of them switches on the model. A new model is a new row here
// plus what is truly new about it (see DEVELOPERS.md, "Adding a model").

#include "core/common/DeviceStatus.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <span>

namespace qz {

enum class ScriptWordForm : std::uint8_t {
    Word32,   // Quarn Controller I
    Word40,   // Quarn Controller III, Glenk Controller II
    Word64,   // Glenk Controller I
    WordQZ2,  // Quarn Controller II: 64-bit words of its own layout, one per line
};

// Bytes per script word on the wire and in a script file: 4, 5 or 8.
int WordBytes(ScriptWordForm form);

struct ModelTraits {
    FixtureType type = FixtureType::None;
    QString name;                 // "Quarn Controller III"; empty for a type without a row
    QString cliName;              // "quarn3": --simulate, --model, zorvel-sim --model
    QString serialNumberSection;  // its section of the serial-number list
    ScriptWordForm wordForm = ScriptWordForm::Word64;
    int motorCount = 0;
    int ledCount = 0;
    bool clockHasDate = false;               // Set Time sends the date too (7 bytes)
    std::uint16_t scriptAreaBase = 0;        // flash address of the first stored script word
    bool scriptDumpListing = false;          // the command window lists a script dump as entries
    bool waitsForFreshDeviceStatus = false;  // the handshake's device-status request over USB
    ModelStatusRules statusRules;            // minimum API level, check marks that follow the board

    // Windows: the board documentation's class names are the object names.
    const char* panelClass = "";
    QString panelCaption;
    QSize panelSize;
    const char* editorClass = "";
    QSize editorSize;
    bool editorClosesWithPanel = true;  // false: the panel leaves its editor as it is

    // Simulator identity (the vendor is shared, SIM_VENDOR_ID).
    QString simDescription;  // "Simulated Quarn Controller III"
    std::uint16_t simProductId = 0;

    bool Known() const { return !name.isEmpty(); }
    ConnectionKind Transport() const { return ConnectionKindOf(type); }
    // The USB slot of a USB model (its fixture type number); 0 for the others.
    int UsbSlot() const { return Transport() == ConnectionKind::USB ? Ord(type) : 0; }
    bool IsUsb() const { return Known() && Transport() == ConnectionKind::USB; }
    bool HasMotors() const { return motorCount > 0; }
    int WordBytes() const { return qz::WordBytes(wordForm); }

    // The row of a type; an empty row (no name, no windows) for a type without one.
    static const ModelTraits& Of(FixtureType type);
    // Every model, in the order the command line lists them.
    static std::span<const ModelTraits> All();
    // The model a command-line name stands for (case-insensitive), or nullptr.
    static const ModelTraits* ByCliName(const QString& name);
    // The command-line names for a help text, in the table's order:
    // CliNames(", ", " or ") is "quarn1, quarn2, quarn3, glenk1 or glenk2";
    // `usbOnly` keeps the USB models.
    static QString CliNames(const QString& separator, const QString& last, bool usbOnly = false);
};

}  // namespace qz
