/*
 * Turns a board's LED driver status into the label texts of the status window. Two tables drive
 * it: kRegisters gives each label its first register and count on each of the two chips, and
 * LP55XX_LABELS gives each label its group, control name and untranslated caption. LedDriverView
 * starts with every caption shown and every label enabled. ShowLedDriverStatus then sets the chip
 * caption and enables only that chip's labels. It also rewrites, through ShowRegisterBytes, each
 * label that has registers on that chip.
 */
#include "core/diagnostics/LedDriverDisplay.h"

#include "core/common/HexText.h"

#include <algorithm>

#include <QCoreApplication>

namespace qz {

namespace {

using L = LP55xxLabel;
using G = LP55xxGroup;

// A default RegisterSpan has count 0, which LabelRegisters reads as the label having no registers
// on that chip.
struct RegisterRow {
    LP55xxLabel label;
    RegisterSpan lp5569;  // count 0: not shown for this chip
    RegisterSpan lp55231;
};

// Each label needs a row, because LabelRegisters dereferences its find_if result. first is an
// index into the status bytes: LEDCtrl on the LP55231 shows the nine bytes at 0x06 to 0x0E.
constexpr std::array<RegisterRow, 23> kRegisters{{
    {L::Config, {0x00, 1}, {}},
    {L::EngCtrl, {0x01, 2}, {0x00, 2}},
    {L::LEDRatiometric, {}, {0x02, 2}},
    {L::LED_On_Off_Ctrl, {}, {0x04, 2}},
    {L::LEDCtrl, {0x07, 9}, {0x06, 9}},
    {L::LEDPWM, {0x16, 9}, {0x16, 9}},
    {L::LEDCurrent, {0x22, 9}, {0x26, 9}},
    {L::Misc1, {0x2F, 1}, {0x36, 1}},
    {L::EngPC, {0x30, 3}, {0x37, 3}},
    {L::Misc2, {0x33, 1}, {}},
    {L::EngStatus, {0x3C, 1}, {0x3A, 1}},
    {L::IOCtrl, {0x3D, 1}, {0x3B, 1}},
    {L::Var_D, {0x3E, 1}, {0x3C, 1}},
    {L::EngVar_A, {0x42, 3}, {0x45, 3}},
    {L::MasterFader, {0x46, 3}, {0x48, 3}},
    {L::MasterPWMFader, {0x4A, 3}, {}},
    {L::EngPrgmStart, {0x4B, 3}, {0x4C, 3}},
    {L::MemPageSelect, {0x4F, 1}, {0x4F, 1}},
    {L::EngMapping, {0x70, 6}, {0x70, 6}},
    {L::PWMConfig, {0x80, 1}, {}},
    {L::LEDFault, {0x81, 2}, {}},
    {L::GenFault, {0x83, 1}, {}},
    {L::GainCtrl, {}, {0x76, 1}},
}};

// Enabled for the LP5569, disabled for the LP55231 — and the other way round.
constexpr std::array<LP55xxLabel, 5> kLP5569Only{L::PWMConfig, L::MasterPWMFader, L::LEDFault, L::GenFault, L::Misc2};
// Labels in neither list stay enabled for both chips; ShowLedDriverStatus writes only these seven
// entries of enabled.
constexpr std::array<LP55xxLabel, 2> kLP55231Only{L::GainCtrl, L::LEDRatiometric};

}  // namespace

// Rows follow LP55xxLabel's enumerator order, which LabelInfo relies on when it indexes by the
// label's value; the view's constructor indexes by each row's label field instead.
const std::array<LP55xxLabelInfo, LP55XX_LABEL_COUNT> LP55XX_LABELS{{
    {L::LEDCtrl, G::LEDData, "labelLEDCtrl", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "LED Ctrl:")},
    {L::LEDCurrent, G::LEDData, "labelLEDCurrent", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "LED Current:")},
    {L::LEDPWM, G::LEDData, "labelLEDPWM", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "LED PWM:")},
    {L::LEDFault, G::LEDData, "labelLEDFault", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "LED Fault:")},
    {L::LEDRatiometric, G::LEDData, "labelLEDRatiometric", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Ratiometric:")},
    {L::LED_On_Off_Ctrl, G::LEDData, "labelLED_On_Off_Ctrl", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "LED On/Off:")},
    {L::Config, G::ControllerData, "labelConfig", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Config:")},
    {L::GenFault, G::ControllerData, "labelGenFault", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "General Fault:")},
    {L::IOCtrl, G::ControllerData, "labelIOCtrl", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "I/O Ctrl:")},
    {L::Misc1, G::ControllerData, "labelMisc1", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Misc_1:")},
    {L::Misc2, G::ControllerData, "labelMisc2", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Misc_2:")},
    {L::PWMConfig, G::ControllerData, "labelPWMConfig", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "PWM Config:")},
    {L::GainCtrl, G::ControllerData, "labelGainCtrl", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Gain Ctrl:")},
    {L::EngPC, G::EngineData, "labelEngPC", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Engine PC:")},
    {L::EngMapping, G::EngineData, "labelEngMapping", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Eng Mapping:")},
    {L::EngPrgmStart, G::EngineData, "labelEngPrgmStart",
     QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Eng Program Start:")},
    {L::EngStatus, G::EngineData, "labelEngStatus", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Eng Status:")},
    {L::EngVar_A, G::EngineData, "labelEngVar_A", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Eng Var A:")},
    {L::MasterFader, G::EngineData, "labelMasterFader", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Master Fader:")},
    {L::MasterPWMFader, G::EngineData, "labelMasterPWMFader",
     QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Master PWM Fader:")},
    {L::MemPageSelect, G::EngineData, "labelMemPageSelect",
     QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Mem Page Select:")},
    {L::Var_D, G::EngineData, "labelVar_D", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Variable D:")},
    {L::EngCtrl, G::EngineData, "labelEngCtrl", QT_TRANSLATE_NOOP("qz::LedDriverDisplay", "Eng Ctrl:")},
}};

const LP55xxLabelInfo& LabelInfo(LP55xxLabel label)
{
    // Indexes by position, so row N must describe the label whose value is N.
    return LP55XX_LABELS[static_cast<std::size_t>(label)];
}

QString GroupCaption(LP55xxGroup group)
{
    switch (group) {
    // The switch only breaks for EngineData, so EngineData and any value outside the enum both get
    // "Engine Data".
    case G::LEDData: return QCoreApplication::translate("qz::LedDriverDisplay", "LED Data");
    case G::ControllerData: return QCoreApplication::translate("qz::LedDriverDisplay", "Controller Data");
    case G::EngineData: break;
    }
    return QCoreApplication::translate("qz::LedDriverDisplay", "Engine Data");
}

QString ChipCaption(TLP55xx chip)
{
    // Any chip other than icLP55231 gets the LP5569 caption, which is also the view's caption
    // before any status arrives.
    return chip == TLP55xx::icLP55231 ? QCoreApplication::translate("qz::LedDriverDisplay", "LP55231 Status")
                                      : QCoreApplication::translate("qz::LedDriverDisplay", "LP5569 Status");
}

std::optional<RegisterSpan> LabelRegisters(TLP55xx chip, LP55xxLabel label)
{
    const auto row =
        std::find_if(kRegisters.begin(), kRegisters.end(), [label](const RegisterRow& r) { return r.label == label; });
    // For example, GainCtrl on the LP5569 finds an empty lp5569 span and yields nullopt, so that
    // label keeps its text.
    const RegisterSpan span = chip == TLP55xx::icLP55231 ? row->lp55231 : row->lp5569;
    if (span.count == 0)
        return std::nullopt;
    return span;
}

QString ShowRegisterBytes(const QString& labelText, const LedDriverStatusBytes& data, int first, int count)
{
    QString values;
    // The loop also stops at LP_STATUS_BYTES, so a span reaching past the status bytes shows only
    // the bytes that exist.
    for (int reg = first; reg < first + count && reg < LP_STATUS_BYTES; ++reg)
        values += QLatin1Char(' ') + HexText(data[static_cast<std::size_t>(reg)], 2);
    // Keeping the colon and the character after it, as in "LED Ctrl: ", drops any earlier values,
    // so running this on its own output replaces the bytes instead of appending them; text without
    // a colon is kept whole.
    const qsizetype colon = labelText.indexOf(QLatin1Char(':'));
    const QString cut = colon < 0 ? labelText : labelText.left(colon + 2);
    const qsizetype length = cut.size() + values.size();
    // For example, "LED Ctrl: " is 10 characters and nine bytes add 27, so 3 blanks go between the
    // label and the values to reach 40; text already 40 or longer gets no padding.
    if (length < LP55XX_VALUES_END_AT)
        values.prepend(QString(LP55XX_VALUES_END_AT - length, QLatin1Char(' ')));
    return cut + values;
}

LedDriverView::LedDriverView() : caption(ChipCaption(TLP55xx::icLP5569))
{
    // Every label starts with its translated caption before any status arrives.
    for (const LP55xxLabelInfo& info : LP55XX_LABELS)
        texts[static_cast<std::size_t>(info.label)] = QCoreApplication::translate("qz::LedDriverDisplay", info.caption);
    // All labels start enabled; only a status with a known chip changes that.
    enabled.fill(true);
}

void ShowLedDriverStatus(LedDriverView& view, const LedDriverStatus& status)
{
    // An LP55xx_IC above icLP55231's value is an unknown chip; returning here leaves the caption,
    // the enabled states and the texts unchanged.
    if (status.LP55xx_IC > static_cast<std::uint8_t>(TLP55xx::icLP55231))
        return;
    const auto chip = static_cast<TLP55xx>(status.LP55xx_IC);
    const bool lp5569 = chip == TLP55xx::icLP5569;
    view.caption = ChipCaption(chip);
    for (const LP55xxLabel label : kLP5569Only)
        view.enabled[static_cast<std::size_t>(label)] = lp5569;
    for (const LP55xxLabel label : kLP55231Only)
        view.enabled[static_cast<std::size_t>(label)] = !lp5569;
    // A label with no registers on this chip keeps its previous text, which may still hold values
    // from an earlier status of the other chip; such a label is disabled when it belongs only to
    // that other chip.
    for (const LP55xxLabelInfo& info : LP55XX_LABELS) {
        if (const auto span = LabelRegisters(chip, info.label))
            view.Text(info.label) =
                ShowRegisterBytes(view.Text(info.label), status.LP55xxStatusData, span->first, span->count);
    }
}

}  // namespace qz
