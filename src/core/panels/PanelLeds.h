#pragma once

// A control panel's LEDs without the widgets: the style list and brightness
// spinner handlers, the LED command 0x30 with its console and log lines, the
// display of an LED record (the panel's own or one the board reported), the
// feature check list on LEDDataArray, and "Set LEDs" / "Reset LEDs".

#include "core/common/LedScriptInfo.h"
#include "core/common/ProgramData.h"
#include "core/panels/FeatureListOpening.h"

#include <QPoint>

#include <cstdint>

namespace qz {

class PanelPorts;
class PanelView;
struct PanelProfile;

class PanelLeds {
public:
    PanelLeds(const PanelProfile& profile, ProgramData& data, PanelPorts& ports, PanelView& view);

    // Opening the panel: its LEDs' entries of LEDDataArray start afresh
    // (style off, no features, brightness 100 percent).
    void Init();

    // The LED of the control last used.
    std::uint8_t FocusedLed() const { return focus_; }
    void FocusLed(std::uint8_t n) { focus_ = n; }
    // Writing the feature set also stores it as the focused LED's feature word.
    std::uint16_t FeatureSet_LEDs() const { return featureSet_; }
    void SetLedFeatureSet(std::uint16_t word);
    // Writing the style resets the feature set to the style's allowed mask.
    LedStyle LEDStyles_LEDs() const { return style_; }
    void SetLedStyles(LedStyle style);

    // LED n's style list moved to `styleIndex`; `spinner` is its brightness spinner.
    void StyleChanged(int n, int styleIndex, int spinner);
    // LED n's brightness spinner moved to `value`; `styleIndex` is its style list.
    void BrightnessChanged(int n, int value, int styleIndex);

    // Stores the LED's record (94 percent with Sawtooth or Triangle), shows
    // it where the panel does so, and sends it.
    void UpdateLedStates(std::uint8_t LEDid, std::uint8_t LEDpwm, std::uint16_t LEDfeature, LedStyle LEDstyle);
    // Command 0x30, its console line and the "LED Update->" log line.
    void UpdateDeviceLed(std::uint8_t idLED, const LedState& ledData);
    // Shows a record in the LED's controls (when the panel has the LED) and
    // writes its console line. Sends nothing.
    void UpdateLedDisplay(const LedState& ledData);

    // A click on LED n's feature field; the window shows or hides the list.
    FeatureListOpening OpenFeatureList(int n, bool listVisible);
    QPoint FeatureListPosition(int n) const;
    // The list's ticks applied to the focused LED, which is stored and sent.
    // `checked` loses the partner of `clickedItem` (-1: none).
    FeatureChoice ApplyFeatureList(FeatureChecks& checked, int clickedItem);

    // "Set LEDs": every LED's stored settings sent again; the display stays.
    void SetLEDs();
    // "Reset LEDs": every LED shown and sent with the defaults; the stored
    // settings stay, so "Set LEDs" brings them back.
    void ResetLEDs();

private:
    const LedState* Entry(int n) const;
    LedStyle StyleOf(int n, int styleIndex) const;

    const PanelProfile& profile_;
    ProgramData& data_;
    PanelPorts& ports_;
    PanelView& view_;
    std::uint8_t focus_ = 0;
    std::uint16_t featureSet_ = 0;
    LedStyle style_ = LedStyle::Off;
};

}  // namespace qz
