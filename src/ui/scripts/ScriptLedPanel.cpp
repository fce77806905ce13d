#include "ui/scripts/ScriptLedPanel.h"

#include "ui/widgets/FeatureField.h"
#include "ui/scripts/ScriptEditorLayout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace qz::ui {

namespace {
constexpr int kInset = 6;
constexpr int kRowHeight = 24;
constexpr int kStyleTop = 20;
constexpr int kFeatureTop = 52;
}  // namespace

ScriptLedPanel::ScriptLedPanel(const ScriptEditorProfile& profile, const ScriptEditorLayout& layout, QWidget* parent)
    : QWidget(parent), profile_(profile), brightnessIsPercent_(layout.brightnessOnlyOnLED3)
{
    setObjectName(QStringLiteral("panelLEDs"));
    for (int n = 1; n <= profile.ledCount && n <= static_cast<int>(layout.ledGroups.size()); ++n)
        AddLED(n, layout);
}

void ScriptLedPanel::AddLED(int n, const ScriptEditorLayout& layout)
{
    const QString mark = LEDMark(n);
    const int width = layout.ledGroupSize.width() - 2 * kInset;
    LedControls c;
    c.group = new QGroupBox(QStringLiteral("LED ") + mark, this);
    c.group->setObjectName(QStringLiteral("gboxLED_") + mark);
    c.group->setGeometry(QRect(layout.ledGroups[static_cast<std::size_t>(n - 1)], layout.ledGroupSize));
    c.group->setEnabled(profile_.LEDSettable(n));

    c.style = new QComboBox(c.group);
    c.style->setObjectName(QStringLiteral("rzcboxLED_") + mark);
    const bool fixed = profile_.fixedLED10 && n == FIXED_BRIGHTNESS_LED;
    c.style->addItems(fixed ? layout.styleLabels.mid(0, 2) : layout.styleLabels);
    c.style->setGeometry(kInset, kStyleTop, width, kRowHeight);
    if (!profile_.ledStyles) {
        // Its words have no place for a style: a choice here would be lost
        // on the next line shown, so none is offered.
        c.style->setEnabled(false);
        c.style->setToolTip(SCRIPT_NO_LED_STYLE_TEXT);
    }
    connect(c.style, &QComboBox::currentIndexChanged, this,
            [this, n](int index) { emit styleChanged(n, static_cast<TLED_Styles>(std::max(index, 0))); });

    if (!layout.featurePlaces.empty()) {
        c.feature = new FeatureField(c.group);
        c.feature->setObjectName(QStringLiteral("editFeature_") + mark);
        c.feature->setGeometry(kInset, kFeatureTop, width, kRowHeight);
        connect(c.feature, &FeatureField::clicked, this, [this, n] { emit featureFieldClicked(n); });
    }
    if (c.feature != nullptr) {
        auto* label = new QLabel(QStringLiteral("Brightness"), c.group);
        label->setGeometry(kInset, layout.brightnessTop - kRowHeight, width, kRowHeight);
    }
    if (!layout.brightnessOnlyOnLED3 || n == 3) {
        c.brightness = new QSpinBox(c.group);
        c.brightness->setObjectName(QStringLiteral("rzspinboxLED_") + mark);
        c.brightness->setRange(0, 100);
        c.brightness->setSingleStep(10);
        c.brightness->setValue(100);
        c.brightness->setGeometry(kInset, layout.brightnessTop, width, kRowHeight);
        c.brightness->setEnabled(!fixed);
        connect(c.brightness, &QSpinBox::valueChanged, this,
                [this, n](int value) { emit brightnessChanged(n, value); });
    }
    leds_.push_back(c);
}

const ScriptLedPanel::LedControls* ScriptLedPanel::At(int n) const
{
    return n >= 1 && n <= LEDCount() ? &leds_[static_cast<std::size_t>(n - 1)] : nullptr;
}

FeatureField* ScriptLedPanel::Feature(int n) const
{
    const LedControls* c = At(n);
    return c != nullptr ? c->feature : nullptr;
}

TLED_Styles ScriptLedPanel::Style(int n) const
{
    const LedControls* c = At(n);
    return c != nullptr ? static_cast<TLED_Styles>(std::max(c->style->currentIndex(), 0)) : TLED_Styles::LED_STYLE_OFF;
}

int ScriptLedPanel::BrightnessPercent(int n) const
{
    const LedControls* c = At(n);
    return c != nullptr && c->brightness != nullptr ? c->brightness->value() : 100;
}

void ScriptLedPanel::ShowLEDs(const ScriptLineView& view)
{
    for (int n = 1; n <= LEDCount(); ++n) {
        if (!(view.ledsShown & (1u << (n - 1))))
            continue;
        const LedControls& c = leds_[static_cast<std::size_t>(n - 1)];
        const ScriptLedSetting& led = view.leds[static_cast<std::size_t>(n)];
        {
            const QSignalBlocker block(c.style);
            c.style->setCurrentIndex(Ord(led.style) < c.style->count() ? Ord(led.style) : 0);
        }
        if (c.feature != nullptr)
            c.feature->setText(FeatureText(led.features));
        if (c.brightness != nullptr) {
            const QSignalBlocker block(c.brightness);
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
    if (c->brightness != nullptr && !(profile_.fixedLED10 && n == FIXED_BRIGHTNESS_LED))
        c->brightness->setEnabled(brightnessEnabled);
}

}  // namespace qz::ui
