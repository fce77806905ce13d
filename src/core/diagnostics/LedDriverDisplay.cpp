#include "core/diagnostics/LedDriverDisplay.h"

#include "core/common/HexText.h"

#include <algorithm>

namespace qz {

namespace {

using L = LP55xxLabel;
using G = LP55xxGroup;

struct RegisterRow {
    LP55xxLabel label;
    RegisterSpan lp5569;  // count 0: not shown for this chip
    RegisterSpan lp55231;
};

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
constexpr std::array<LP55xxLabel, 2> kLP55231Only{L::GainCtrl, L::LEDRatiometric};

}  // namespace

const std::array<LP55xxLabelInfo, LP55XX_LABEL_COUNT> LP55XX_LABELS{{
    {L::LEDCtrl, G::LEDData, "labelLEDCtrl", "LED Ctrl:"},
    {L::LEDCurrent, G::LEDData, "labelLEDCurrent", "LED Current:"},
    {L::LEDPWM, G::LEDData, "labelLEDPWM", "LED PWM:"},
    {L::LEDFault, G::LEDData, "labelLEDFault", "LED Fault:"},
    {L::LEDRatiometric, G::LEDData, "labelLEDRatiometric", "Ratiometric:"},
    {L::LED_On_Off_Ctrl, G::LEDData, "labelLED_On_Off_Ctrl", "LED On/Off:"},
    {L::Config, G::ControllerData, "labelConfig", "Config:"},
    {L::GenFault, G::ControllerData, "labelGenFault", "General Fault:"},
    {L::IOCtrl, G::ControllerData, "labelIOCtrl", "I/O Ctrl:"},
    {L::Misc1, G::ControllerData, "labelMisc1", "Misc_1:"},
    {L::Misc2, G::ControllerData, "labelMisc2", "Misc_2:"},
    {L::PWMConfig, G::ControllerData, "labelPWMConfig", "PWM Config:"},
    {L::GainCtrl, G::ControllerData, "labelGainCtrl", "Gain Ctrl:"},
    {L::EngPC, G::EngineData, "labelEngPC", "Engine PC:"},
    {L::EngMapping, G::EngineData, "labelEngMapping", "Eng Mapping:"},
    {L::EngPrgmStart, G::EngineData, "labelEngPrgmStart", "Eng Program Start:"},
    {L::EngStatus, G::EngineData, "labelEngStatus", "Eng Status:"},
    {L::EngVar_A, G::EngineData, "labelEngVar_A", "Eng Var A:"},
    {L::MasterFader, G::EngineData, "labelMasterFader", "Master Fader:"},
    {L::MasterPWMFader, G::EngineData, "labelMasterPWMFader", "Master PWM Fader:"},
    {L::MemPageSelect, G::EngineData, "labelMemPageSelect", "Mem Page Select:"},
    {L::Var_D, G::EngineData, "labelVar_D", "Variable D:"},
    {L::EngCtrl, G::EngineData, "labelEngCtrl", "Eng Ctrl:"},
}};

const LP55xxLabelInfo& LabelInfo(LP55xxLabel label)
{
    return LP55XX_LABELS[static_cast<std::size_t>(label)];
}

QString GroupCaption(LP55xxGroup group)
{
    switch (group) {
    case G::LEDData: return QStringLiteral("LED Data");
    case G::ControllerData: return QStringLiteral("Controller Data");
    case G::EngineData: break;
    }
    return QStringLiteral("Engine Data");
}

QString ChipCaption(TLP55xx chip)
{
    return chip == TLP55xx::icLP55231 ? QStringLiteral("LP55231 Status") : QStringLiteral("LP5569 Status");
}

std::optional<RegisterSpan> LabelRegisters(TLP55xx chip, LP55xxLabel label)
{
    const auto row =
        std::find_if(kRegisters.begin(), kRegisters.end(), [label](const RegisterRow& r) { return r.label == label; });
    const RegisterSpan span = chip == TLP55xx::icLP55231 ? row->lp55231 : row->lp5569;
    if (span.count == 0)
        return std::nullopt;
    return span;
}

QString ShowRegisterBytes(const QString& labelText, const TLPStatusData& data, int first, int count)
{
    QString values;
    for (int reg = first; reg < first + count && reg < LP_STATUS_BYTES; ++reg)
        values += QLatin1Char(' ') + HexText(data[static_cast<std::size_t>(reg)], 2);
    const qsizetype colon = labelText.indexOf(QLatin1Char(':'));
    const QString cut = colon < 0 ? labelText : labelText.left(colon + 2);
    const qsizetype length = cut.size() + values.size();
    if (length < LP55XX_VALUES_END_AT)
        values.prepend(QString(LP55XX_VALUES_END_AT - length, QLatin1Char(' ')));
    return cut + values;
}

LedDriverView::LedDriverView() : caption(ChipCaption(TLP55xx::icLP5569))
{
    for (const LP55xxLabelInfo& info : LP55XX_LABELS)
        texts[static_cast<std::size_t>(info.label)] = QLatin1String(info.caption);
    enabled.fill(true);
}

void DisplayLP_Status(LedDriverView& view, const LedDriverStatus& status)
{
    if (status.LP55xx_IC > static_cast<std::uint8_t>(TLP55xx::icLP55231))
        return;
    const auto chip = static_cast<TLP55xx>(status.LP55xx_IC);
    const bool lp5569 = chip == TLP55xx::icLP5569;
    view.caption = ChipCaption(chip);
    for (const LP55xxLabel label : kLP5569Only)
        view.enabled[static_cast<std::size_t>(label)] = lp5569;
    for (const LP55xxLabel label : kLP55231Only)
        view.enabled[static_cast<std::size_t>(label)] = !lp5569;
    for (const LP55xxLabelInfo& info : LP55XX_LABELS) {
        if (const auto span = LabelRegisters(chip, info.label))
            view.Text(info.label) =
                ShowRegisterBytes(view.Text(info.label), status.LP55xxStatusData, span->first, span->count);
    }
}

}  // namespace qz
