#pragma once

// What the LED driver status window shows for the registers a board
// reported: the chip caption, which labels are enabled, and each label's
// register bytes in hexadecimal, ending at character 40.

#include "core/link/LedDriverStatus.h"

#include <QString>

#include <array>
#include <optional>

namespace qz {

enum class LP55xxLabel {
    LEDCtrl,
    LEDCurrent,
    LEDPWM,
    LEDFault,
    LEDRatiometric,
    LED_On_Off_Ctrl,
    Config,
    GenFault,
    IOCtrl,
    Misc1,
    Misc2,
    PWMConfig,
    GainCtrl,
    EngPC,
    EngMapping,
    EngPrgmStart,
    EngStatus,
    EngVar_A,
    MasterFader,
    MasterPWMFader,
    MemPageSelect,
    Var_D,
    EngCtrl,
};
inline constexpr int LP55XX_LABEL_COUNT = 23;

enum class LP55xxGroup { LEDData, ControllerData, EngineData };

struct LP55xxLabelInfo {
    LP55xxLabel label;
    LP55xxGroup group;
    const char* name;     // the control's name
    const char* caption;  // its text before any value
};

// Every label, group by group, in the order the window lays them out.
extern const std::array<LP55xxLabelInfo, LP55XX_LABEL_COUNT> LP55XX_LABELS;
const LP55xxLabelInfo& LabelInfo(LP55xxLabel label);
QString GroupCaption(LP55xxGroup group);

// "LP5569 Status" / "LP55231 Status".
QString ChipCaption(TLP55xx chip);

struct RegisterSpan {
    int first = 0;
    int count = 0;
};
// The registers a label shows for a chip; none when the label keeps its text.
std::optional<RegisterSpan> LabelRegisters(TLP55xx chip, LP55xxLabel label);

// A filled label is this many characters long: the values end there.
inline constexpr int LP55XX_VALUES_END_AT = 40;

// The label's text cut after the character that follows its first colon,
// then the bytes (" XX" each), padded with blanks in front so the values
// end at character 40.
QString ShowRegisterBytes(const QString& labelText, const LedDriverStatusBytes& data, int first, int count);

struct LedDriverView {
    LedDriverView();
    QString caption;
    std::array<QString, LP55XX_LABEL_COUNT> texts;
    std::array<bool, LP55XX_LABEL_COUNT> enabled{};

    QString& Text(LP55xxLabel label) { return texts[static_cast<std::size_t>(label)]; }
    const QString& Text(LP55xxLabel label) const { return texts[static_cast<std::size_t>(label)]; }
    bool Enabled(LP55xxLabel label) const { return enabled[static_cast<std::size_t>(label)]; }
};

// Applies a complete status; a chip type other than the two known ones
// changes nothing.
void ShowLedDriverStatus(LedDriverView& view, const LedDriverStatus& status);

}  // namespace qz
