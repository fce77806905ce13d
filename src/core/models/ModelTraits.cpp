/*
 * Holds one row of traits for each of five board models, built once by MakeRows on first use and
 * kept for the program's life. Of, ByCliName, All and CliNames walk that array in its fixed order.
 * When nothing matches, Of falls back to an empty row and ByCliName to nullptr. WordBytes turns a
 * script word form into its byte count.
 */
#include "core/models/ModelTraits.h"

#include <QStringList>

#include <array>

namespace qz {

namespace {

// The script and LED start-up marks and the status LED's.
constexpr std::uint8_t kLedMarks =
    MarkBit(MenuMark::ScriptAutoStart) | MarkBit(MenuMark::StatusLED) | MarkBit(MenuMark::LEDsAutoStart);

std::array<ModelTraits, 5> MakeRows()
{
    ModelTraits qz1;
    qz1.type = FixtureType::Quarn1;
    qz1.name = QStringLiteral("Quarn Controller I");
    qz1.cliName = QStringLiteral("quarn1");
    qz1.serialNumberSection = QStringLiteral("QuarnController1");
    qz1.wordForm = ScriptWordForm::Word32;
    qz1.motorCount = 4;
    qz1.ledCount = 4;
    qz1.statusRules = {3, kLedMarks | MarkBit(MenuMark::MotorAutoStart)};
    qz1.panelClass = "TformMainQZ";
    qz1.panelCaption = QStringLiteral("Quarn Controller ONE");
    qz1.panelSize = {500, 328};
    qz1.editorClass = "TformScriptQZ1";
    qz1.editorSize = {482, 556};
    qz1.editorClosesWithPanel = false;
    qz1.simDescription = QStringLiteral("Simulated Quarn Controller I");
    qz1.simProductId = 0x7A01;

    ModelTraits qz2;
    qz2.type = FixtureType::Quarn2;
    qz2.name = QStringLiteral("Quarn Controller II");
    qz2.cliName = QStringLiteral("quarn2");
    qz2.serialNumberSection = QStringLiteral("QuarnController2");
    qz2.wordForm = ScriptWordForm::WordQZ2;
    qz2.motorCount = 4;
    qz2.ledCount = 10;
    qz2.clockHasDate = true;
    qz2.waitsForFreshDeviceStatus = true;
    // 0: no check marks follow the board for this model.
    qz2.statusRules = {1, 0};
    qz2.panelClass = "TformMainQZ2";
    qz2.panelCaption = QStringLiteral("Quarn Controller TWO USB Control");
    qz2.panelSize = {548, 555};
    qz2.editorClass = "TformScriptQZ2";
    qz2.editorSize = {453, 718};
    qz2.simDescription = QStringLiteral("Simulated Quarn Controller II");
    qz2.simProductId = 0x7A02;

    ModelTraits qz3;
    qz3.type = FixtureType::Quarn3;
    qz3.name = QStringLiteral("Quarn Controller III");
    qz3.cliName = QStringLiteral("quarn3");
    qz3.serialNumberSection = QStringLiteral("QuarnController3");
    qz3.wordForm = ScriptWordForm::Word40;
    qz3.motorCount = 2;
    qz3.ledCount = 10;
    qz3.scriptAreaBase = 0x0040;
    qz3.statusRules = {1, kLedMarks | MarkBit(MenuMark::MotorAutoStart)};
    qz3.panelClass = "TformMainQZ3";
    qz3.panelCaption = QStringLiteral("Quarn Controller THREE");
    qz3.panelSize = {548, 575};
    qz3.editorClass = "TformScriptQZ3";
    qz3.editorSize = {560, 665};
    qz3.simDescription = QStringLiteral("Simulated Quarn Controller III");
    qz3.simProductId = 0x7A04;

    ModelTraits gz1;
    gz1.type = FixtureType::Glenk1;
    gz1.name = QStringLiteral("Glenk Controller I");
    gz1.cliName = QStringLiteral("glenk1");
    gz1.serialNumberSection = QStringLiteral("GlenkController1");
    gz1.wordForm = ScriptWordForm::Word64;
    gz1.ledCount = 15;
    gz1.clockHasDate = true;
    gz1.statusRules = {1, 0};
    gz1.panelClass = "TformMainGZ";
    gz1.panelCaption = QStringLiteral("Glenk Zorvel");
    gz1.panelSize = {553, 528};
    gz1.editorClass = "TformScriptGZ";
    gz1.editorSize = {546, 718};
    gz1.simDescription = QStringLiteral("Simulated Glenk Controller I");
    gz1.simProductId = 0x7A03;

    ModelTraits gz2;
    gz2.type = FixtureType::Glenk2;
    gz2.name = QStringLiteral("Glenk Controller II");
    gz2.cliName = QStringLiteral("glenk2");
    gz2.serialNumberSection = QStringLiteral("GlenkController2");
    gz2.wordForm = ScriptWordForm::Word40;
    gz2.ledCount = 6;
    gz2.scriptAreaBase = 0x3400;
    gz2.scriptDumpListing = true;
    gz2.statusRules = {1, kLedMarks};
    gz2.panelClass = "TformMainGZ2";
    gz2.panelCaption = QStringLiteral("Glenk Zorvel 2");
    gz2.panelSize = {445, 361};
    gz2.editorClass = "TformScriptGZ2";
    gz2.editorSize = {460, 521};
    gz2.simDescription = QStringLiteral("Simulated Glenk Controller II");
    gz2.simProductId = 0x7A05;

    // This order is the one All returns, ByCliName searches and CliNames lists.
    return {qz1, qz2, qz3, gz1, gz2};
}

const std::array<ModelTraits, 5>& Rows()
{
    // A function-local static, built thread-safely on the first call, so the references handed out
    // by Of and All stay valid to program end.
    static const std::array<ModelTraits, 5> rows = MakeRows();
    return rows;
}

}  // namespace

int WordBytes(ScriptWordForm form)
{
    switch (form) {
    case ScriptWordForm::Word32: return 4;
    case ScriptWordForm::Word40: return 5;
    case ScriptWordForm::Word64:
    // Word64 and WordQZ2 leave the switch for the 8 below, as does any value outside the enum.
    case ScriptWordForm::WordQZ2: break;
    }
    return 8;
}

const ModelTraits& ModelTraits::Of(FixtureType type)
{
    for (const ModelTraits& row : Rows()) {
        if (row.type == type)
            return row;
    }
    // Unknown types share this default row: its name is empty, so Known is false, its type is None
    // and it has no windows.
    static const ModelTraits none;
    return none;
}

std::span<const ModelTraits> ModelTraits::All()
{
    return Rows();
}

const ModelTraits* ModelTraits::ByCliName(const QString& name)
{
    for (const ModelTraits& row : Rows()) {
        // The match is case-insensitive, so "QUARN3" finds quarn3; with no match the result is
        // nullptr.
        if (name.compare(row.cliName, Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

QString ModelTraits::CliNames(const QString& separator, const QString& last, bool usbOnly)
{
    QStringList names;
    for (const ModelTraits& row : Rows()) {
        if (!usbOnly || row.IsUsb())
            names << row.cliName;
    }
    // No names give an empty string, and one name gives just that name, with neither separator nor
    // last.
    if (names.size() < 2)
        return names.join(QString());
    // With all five names and ", " and " or ": glenk2 is taken off, the other four are joined by
    // ", ", then " or glenk2" is appended.
    const QString final = names.takeLast();
    return names.join(separator) + last + final;
}

}  // namespace qz
