/*
 * Builds panelLEDs as one group box per LED and shows those groups in the layout's arrangement.
 * The profile decides how many LEDs there are, which of them can be set and whether styles apply.
 * The layout decides where the groups go and whether feature fields and spinners exist. AddLED is
 * called for n = 1 upward, so leds_[n-1] is always LED n, which At relies on. User edits go out as
 * signals carrying n, and ShowLEDs and ShowFeatures write values back with signals blocked so
 * shown data is not echoed.
 */
#include "ui/scripts/ScriptLedPanel.h"

#include "ui/common/CompactLayout.h"
#include "ui/common/GroupGrid.h"
#include "ui/common/PlainLabel.h"
#include "ui/scripts/ScriptEditorLayout.h"
#include "ui/widgets/FeatureField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qz::ui {

ScriptLedPanel::ScriptLedPanel(const ScriptEditorProfile& profile, const ScriptEditorLayout& layout, QWidget* parent)
    : QWidget(parent), profile_(profile), brightnessIsPercent_(layout.brightnessOnlyOnLED3)
{
    setObjectName(QStringLiteral("panelLEDs"));
    // The groups keep the model's documented arrangement (rows of four or
    // five, a row of two over a row of four) and take the room they need.
    auto* grid = Compact(new QGridLayout(this));
    // Groups are made only for LEDs that have both a profile entry and a documented place.
    const int count = std::min(profile.ledCount, static_cast<int>(layout.ledGroups.size()));
    const std::vector<QPoint> cells =
        GroupGridCells(std::vector<QPoint>(layout.ledGroups.begin(), layout.ledGroups.begin() + count));
    for (int n = 1; n <= count; ++n) {
        AddLED(n, layout);
        const QPoint cell = cells[static_cast<std::size_t>(n - 1)];
        grid->addWidget(leds_.back().group, cell.y(), cell.x());
    }
    // Equal stretch keeps columns the same width however wide their groups are.
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnStretch(column, 1);
}

void ScriptLedPanel::AddLED(int n, const ScriptEditorLayout& layout)
{
    const QString mark = LEDMark(n);
    LedControls c;
    c.group = new QGroupBox(tr("LED ") + mark, this);
    c.group->setObjectName(QStringLiteral("gboxLED_") + mark);
    // An LED the profile does not let the user set keeps its whole group disabled.
    c.group->setEnabled(profile_.LEDSettable(n));
    auto* column = Compact(new QVBoxLayout(c.group), kGroupSpacing);

    c.style = new QComboBox(c.group);
    c.style->setObjectName(QStringLiteral("rzcboxLED_") + mark);
    // The fixed-brightness LED offers only the first two style labels, and its spinner is disabled
    // further down.
    const bool fixed = profile_.fixedLED10 && n == FIXED_BRIGHTNESS_LED;
    c.style->addItems(fixed ? layout.styleLabels.mid(0, 2) : layout.styleLabels);
    column->addWidget(c.style);
    if (!profile_.ledStyles) {
        // Its words have no place for a style: a choice here would be lost
        // on the next line shown, so none is offered.
        c.style->setEnabled(false);
        c.style->setToolTip(ScriptNoLedStyleText());
    }
    connect(c.style, &QComboBox::currentIndexChanged, this,
            [this, n](int index) { emit styleChanged(n, static_cast<LedStyle>(std::max(index, 0))); });

    // The feature field and the "Brightness" label exist only when the layout has feature places;
    // the label then serves as the spinner's buddy and as the feature list's anchor.
    if (!layout.featurePlaces.empty()) {
        c.feature = new FeatureField(c.group);
        c.feature->setObjectName(QStringLiteral("editFeature_") + mark);
        column->addWidget(c.feature);
        connect(c.feature, &FeatureField::clicked, this, [this, n] { emit featureFieldClicked(n); });
        c.brightnessLabel = PlainLabel(tr("Brightness"), c.group);
        column->addWidget(c.brightnessLabel);
    }
    // With brightnessOnlyOnLED3 only LED 3 gets a spinner; the others report 100 through
    // BrightnessPercent.
    if (!layout.brightnessOnlyOnLED3 || n == 3) {
        c.brightness = new QSpinBox(c.group);
        c.brightness->setObjectName(QStringLiteral("rzspinboxLED_") + mark);
        c.brightness->setRange(0, 100);
        c.brightness->setSingleStep(10);
        c.brightness->setValue(100);
        c.brightness->setEnabled(!fixed);
        if (c.brightnessLabel != nullptr)
            c.brightnessLabel->setBuddy(c.brightness);
        column->addWidget(c.brightness);
        connect(c.brightness, &QSpinBox::valueChanged, this,
                [this, n](int value) { emit brightnessChanged(n, value); });
    }
    column->addStretch();
    leds_.push_back(c);
}

const ScriptLedPanel::LedControls* ScriptLedPanel::At(int n) const
{
    // Null for any n outside 1 to LEDCount, which every accessor checks.
    return n >= 1 && n <= LEDCount() ? &leds_[static_cast<std::size_t>(n - 1)] : nullptr;
}

QWidget* ScriptLedPanel::FeatureListAnchor(int n) const
{
    const LedControls* c = At(n);
    if (c == nullptr)
        return nullptr;
    // The label is preferred, then the feature field; without a feature list both are null and so
    // is the anchor.
    return c->brightnessLabel != nullptr ? static_cast<QWidget*>(c->brightnessLabel) : c->feature;
}

FeatureField* ScriptLedPanel::Feature(int n) const
{
    const LedControls* c = At(n);
    return c != nullptr ? c->feature : nullptr;
}

LedStyle ScriptLedPanel::Style(int n) const
{
    const LedControls* c = At(n);
    return c != nullptr ? static_cast<LedStyle>(std::max(c->style->currentIndex(), 0)) : LedStyle::Off;
}

int ScriptLedPanel::BrightnessPercent(int n) const
{
    const LedControls* c = At(n);
    return c != nullptr && c->brightness != nullptr ? c->brightness->value() : 100;
}

void ScriptLedPanel::ShowLEDs(const ScriptLineView& view)
{
    for (int n = 1; n <= LEDCount(); ++n) {
        // ledsShown holds LED n in bit n-1; e.g. 0b101 updates LEDs 1 and 3 and leaves the others
        // as they were.
        if (!(view.ledsShown & (1u << (n - 1))))
            continue;
        const LedControls& c = leds_[static_cast<std::size_t>(n - 1)];
        // view.leds is indexed by the LED number itself, so its element 0 is not read here.
        const ScriptLedSetting& led = view.leds[static_cast<std::size_t>(n)];
        {
            const QSignalBlocker block(c.style);
            // A style past the combo's entries, such as a third style on the two-entry fixed LED,
            // shows as the first entry.
            c.style->setCurrentIndex(Ord(led.style) < c.style->count() ? Ord(led.style) : 0);
        }
        if (c.feature != nullptr)
            c.feature->setText(FeatureText(led.features));
        if (c.brightness != nullptr) {
            const QSignalBlocker block(c.brightness);
            // The QZ1 editor's line holds a percent already; the others hold a PWM value converted
            // for display.
            c.brightness->setValue(brightnessIsPercent_ ? led.brightness : PWMToPercent(led.brightness));
        }
    }
}

void ScriptLedPanel::ShowFeatures(int n, const QString& text, bool brightnessEnabled)
{
    const LedControls* c = At(n);
    if (c == nullptr)
        return;
    if (c->feature != nullptr)
        c->feature->setText(text);
    // The fixed-brightness LED's spinner stays disabled whatever the feature list allows.
    if (c->brightness != nullptr && !(profile_.fixedLED10 && n == FIXED_BRIGHTNESS_LED))
        c->brightness->setEnabled(brightnessEnabled);
}

}  // namespace qz::ui
