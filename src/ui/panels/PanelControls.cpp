#include "ui/panels/PanelControls.h"

#include "ui/widgets/FeatureCheckList.h"
#include "ui/widgets/FeatureField.h"
#include "ui/panels/HoldButton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>

namespace qz::ui {

namespace {

const QString PERCENT_HINT = QStringLiteral("% value, 0 to 100");
constexpr int MOTOR_GROUP_WIDTH = 116;
constexpr int LED_GROUP_WIDTH = 100;
constexpr int CONTROL_LEFT = 6;
constexpr int STATUS_BAR_HEIGHT = 22;

QSpinBox* PercentSpinner(QWidget* parent, const QString& name, int step, int initial)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, 100);
    spin->setSingleStep(step);
    spin->setValue(initial);
    spin->setToolTip(PERCENT_HINT);
    // The board hears the value the user settles on, not each typed digit.
    spin->setKeyboardTracking(false);
    return spin;
}

// The Glenk Controller II list ends in an empty tenth entry: style 9
// (LED_STYLE_ON_OFF), which has no label. It stays so that a board
// reporting style 9 shows a blank entry rather than another style, but it
// cannot be chosen: an unnamed entry would send a style the user cannot know.
void DisableEmptyEntries(QComboBox* list)
{
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    if (model == nullptr)
        return;
    for (int i = 0; i < list->count(); ++i) {
        QStandardItem* item = model->item(i);
        if (item != nullptr && list->itemText(i).isEmpty())
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
}

}  // namespace

PanelControls::PanelControls(const PanelProfile& profile, QWidget* client)
{
    for (int n = 1; n <= profile.motorCount; ++n)
        AddMotor(profile, n, client);
    for (const PanelLedInfo& ledInfo : profile.leds)
        AddLed(profile, ledInfo, client);
    if (profile.HasFeatureList())
        featureList = new FeatureCheckList(client);

    statusBar = new QStatusBar(client);
    statusBar->setObjectName(QStringLiteral("sbarInfo"));
    statusBar->setSizeGripEnabled(false);
    statusBar->setGeometry(0, client->height() - STATUS_BAR_HEIGHT, client->width(), STATUS_BAR_HEIGHT);
    statusText = new QLabel(statusBar);
    statusBar->addWidget(statusText, 1);
}

void PanelControls::AddMotor(const PanelProfile& profile, int n, QWidget* client)
{
    const PanelMotorNames names = profile.MotorNames(n);
    MotorControls m;
    m.group = new QGroupBox(QStringLiteral("Motor %1").arg(n), client);
    m.group->setObjectName(QStringLiteral("gboxMotor%1").arg(n));
    const int height = names.speed.isEmpty() ? 116 : 170;
    m.group->setGeometry(profile.motorGroupOrigin.x() + profile.motorGroupPitch * (n - 1), profile.motorGroupOrigin.y(),
                         MOTOR_GROUP_WIDTH, height);
    const int width = MOTOR_GROUP_WIDTH - 2 * CONTROL_LEFT;
    m.onOff = new QPushButton(QStringLiteral("Motor ON"), m.group);
    m.onOff->setObjectName(names.onOff);
    m.onOff->setGeometry(CONTROL_LEFT, 22, width, 26);
    m.forward = new HoldButton(QStringLiteral("Motor Forward"), m.group);
    m.forward->setObjectName(names.forward);
    m.forward->setGeometry(CONTROL_LEFT, 52, width, 26);
    m.reverse = new HoldButton(QStringLiteral("Motor Reverse"), m.group);
    m.reverse->setObjectName(names.reverse);
    m.reverse->setGeometry(CONTROL_LEFT, 82, width, 26);
    if (!names.speed.isEmpty()) {
        auto* label = new QLabel(QStringLiteral("Motor Speed"), m.group);
        label->setGeometry(CONTROL_LEFT, 114, width, 16);
        m.speed = PercentSpinner(m.group, names.speed, 10, 100);
        m.speed->setGeometry(CONTROL_LEFT, 132, width, 26);
    }
    motors[n] = m;
}

void PanelControls::AddLed(const PanelProfile& profile, const PanelLedInfo& ledInfo, QWidget* client)
{
    LedControls l;
    l.group = new QGroupBox(QStringLiteral("LED %1").arg(ledInfo.number), client);
    l.group->setObjectName(QStringLiteral("gboxLED_") + ledInfo.mark);
    const int height = profile.brightnessSpinners ? 160 : 100;
    l.group->setGeometry(ledInfo.group.x(), ledInfo.group.y(), LED_GROUP_WIDTH, height);
    const int width = LED_GROUP_WIDTH - 2 * CONTROL_LEFT;

    l.style = new QComboBox(l.group);
    l.style->setObjectName(QStringLiteral("rzcboxLED_") + ledInfo.mark);
    l.style->setEditable(false);
    l.style->addItems(profile.styleLabels.mid(0, ledInfo.styleItems));
    DisableEmptyEntries(l.style);
    l.style->setCurrentIndex(0);
    l.style->setGeometry(CONTROL_LEFT, 20, width, 24);

    l.featuresLabel = new QLabel(QStringLiteral("Features"), l.group);
    l.featuresLabel->setGeometry(CONTROL_LEFT, 48, width, 14);
    l.feature = new FeatureField(l.group);
    l.feature->setObjectName(QStringLiteral("editFeature_") + ledInfo.mark);
    l.feature->setGeometry(CONTROL_LEFT, 64, width, 22);
    l.feature->setEnabled(!ledInfo.limited);

    if (profile.brightnessSpinners) {
        l.brightnessLabel = new QLabel(QStringLiteral("Brightness"), l.group);
        l.brightnessLabel->setGeometry(CONTROL_LEFT, 90, width, 14);
        l.brightness =
            PercentSpinner(l.group, QStringLiteral("rzspinboxLED_") + ledInfo.mark, ledInfo.step, ledInfo.initial);
        l.brightness->setGeometry(CONTROL_LEFT, 106, width, 26);
        l.brightness->setEnabled(!ledInfo.limited);
    }
    if (ledInfo.labelsDisabled) {
        l.featuresLabel->setEnabled(false);
        if (l.brightnessLabel != nullptr)
            l.brightnessLabel->setEnabled(false);
    }
    leds[ledInfo.number] = l;
}

}  // namespace qz::ui
