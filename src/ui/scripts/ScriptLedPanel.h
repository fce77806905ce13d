#pragma once

// panelLEDs of a script editor: one group "LED n" per LED with its style
// list, read-only feature field and brightness spinner, in the model's
// arrangement of rows. It reports the user's changes and
// shows the LEDs of a line view; the document stores them.

#include "core/common/LedScriptInfo.h"
#include "core/scripts/ScriptControls.h"
#include "core/scripts/ScriptEditorProfile.h"

#include <QCoreApplication>
#include <QWidget>

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

namespace qz::ui {

// Why the Quarn Controller II editor offers no LED style.
inline QString ScriptNoLedStyleText()
{
    return QCoreApplication::translate(
        "qz::ui::ScriptLedPanel",
        "Quarn Controller II scripts keep each LED's brightness only: the board's script words have no "
        "place for a style.");
}

class FeatureField;
struct ScriptEditorLayout;

class ScriptLedPanel : public QWidget {
    Q_OBJECT
public:
    ScriptLedPanel(const ScriptEditorProfile& profile, const ScriptEditorLayout& layout, QWidget* parent = nullptr);

    int LEDCount() const { return static_cast<int>(leds_.size()); }
    LedStyle Style(int n) const;
    // The spinner's percent; LEDs without one give 100.
    int BrightnessPercent(int n) const;
    // Shows the LEDs the view carries; emits nothing. The Quarn Controller I
    // editor's brightness is a percent already.
    void ShowLEDs(const ScriptLineView& view);
    // After the feature list was applied to LED n.
    void ShowFeatures(int n, const QString& text, bool brightnessEnabled);
    FeatureField* Feature(int n) const;
    // What the feature list covers when it opens for LED n: its brightness
    // control with its label.
    QWidget* FeatureListAnchor(int n) const;

signals:
    void styleChanged(int n, qz::LedStyle style);
    void brightnessChanged(int n, int percent);
    void featureFieldClicked(int n);

private:
    struct LedControls {
        QGroupBox* group = nullptr;
        QComboBox* style = nullptr;
        FeatureField* feature = nullptr;
        QLabel* brightnessLabel = nullptr;
        QSpinBox* brightness = nullptr;
    };
    void AddLED(int n, const ScriptEditorLayout& layout);
    const LedControls* At(int n) const;

    const ScriptEditorProfile& profile_;
    bool brightnessIsPercent_ = false;
    std::vector<LedControls> leds_;
};

}  // namespace qz::ui
