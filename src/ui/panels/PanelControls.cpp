/*
 * Creates a panel's widgets from its profile inside the client area and keeps pointers to them in
 * motors and leds, keyed by motor and LED number. The constructor stacks a row of motor groups,
 * then a grid of LED groups placed from each LED's group position, an optional feature list, and a
 * status bar along the bottom. AddMotor and AddLed each build one group box, name its controls
 * from the profile, store them and return the box. Optional controls such as the speed spinner,
 * brightness spinner and label, and the feature list are left unset when the profile omits them.
 */
#include "ui/panels/PanelControls.h"

#include "ui/common/CompactLayout.h"
#include "ui/common/GroupGrid.h"
#include "ui/common/PlainLabel.h"
#include "ui/panels/HoldButton.h"
#include "ui/widgets/FeatureCheckList.h"
#include "ui/widgets/FeatureField.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>

#include <vector>

namespace qz::ui {

namespace {

QString PercentHint()
{
    return QCoreApplication::translate("qz::ui::PanelControls", "% value, 0 to 100");
}

// QSpinBox clamps an initial value outside 0 to 100 into that range.
QSpinBox* PercentSpinner(QWidget* parent, const QString& name, int step, int initial)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, 100);
    spin->setSingleStep(step);
    spin->setValue(initial);
    spin->setToolTip(PercentHint());
    // The board hears the value the user settles on, not each typed digit.
    spin->setKeyboardTracking(false);
    return spin;
}

// The Glenk Controller II list ends in an empty tenth entry: style 9
// (OnOff), which has no label. It stays so that a board
// reporting style 9 shows a blank entry rather than another style, but it
// cannot be chosen: an unnamed entry would send a style the user cannot know.
void DisableEmptyEntries(QComboBox* list)
{
    // Only the standard item model QComboBox creates by default is handled; with any other model
    // the list is left unchanged.
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    if (model == nullptr)
        return;
    for (int i = 0; i < list->count(); ++i) {
        QStandardItem* item = model->item(i);
        // Empty entries are disabled and made unselectable but keep their index, so the styles
        // after them keep their numbers.
        if (item != nullptr && list->itemText(i).isEmpty())
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
}

}  // namespace

PanelControls::PanelControls(const PanelProfile& profile, QWidget* client)
{
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    // The status bar runs along the whole bottom edge, under the groups.
    auto* groups = Compact(new QVBoxLayout);
    layout->addLayout(groups);
    if (profile.motorCount > 0) {
        auto* row = Compact(new QHBoxLayout);
        row->setContentsMargins(0, 0, 0, 0);
        // Motors are numbered from 1 up to motorCount, and the trailing stretch keeps their groups
        // at the left.
        for (int n = 1; n <= profile.motorCount; ++n)
            row->addWidget(AddMotor(profile, n, client));
        row->addStretch();
        groups->addLayout(row);
    }
    auto* grid = Compact(new QGridLayout);
    grid->setContentsMargins(0, 0, 0, 0);
    std::vector<QPoint> places;
    for (const PanelLedInfo& ledInfo : profile.leds)
        places.push_back(ledInfo.group);
    // cells[i] is the grid cell for profile.leds[i], with x as the column and y as the row.
    const std::vector<QPoint> cells = GroupGridCells(places);
    for (std::size_t i = 0; i < profile.leds.size(); ++i)
        grid->addWidget(AddLed(profile, profile.leds[i], client), cells[i].y(), cells[i].x());
    // The LED columns share the width the window has.
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnStretch(column, 1);
    groups->addLayout(grid);
    layout->addStretch();
    // With no feature list in the profile, featureList is not set here; ModelPanel checks it for
    // null before using it.
    if (profile.HasFeatureList())
        featureList = new FeatureCheckList(client);

    statusBar = new QStatusBar(client);
    statusBar->setObjectName(QStringLiteral("sbarInfo"));
    statusBar->setSizeGripEnabled(false);
    statusText = PlainLabel(QString(), statusBar);
    // The stretch factor of 1 lets the text fill the status bar's width.
    statusBar->addWidget(statusText, 1);
    layout->addWidget(statusBar);
}

QGroupBox* PanelControls::AddMotor(const PanelProfile& profile, int n, QWidget* client)
{
    // The control names come from the profile. An empty speed name means the motor has no speed
    // spinner.
    const PanelMotorNames names = profile.MotorNames(n);
    MotorControls m;
    m.group = new QGroupBox(QCoreApplication::translate("qz::ui::PanelControls", "Motor %1").arg(n), client);
    m.group->setObjectName(QStringLiteral("gboxMotor%1").arg(n));
    auto* column = Compact(new QVBoxLayout(m.group), kGroupSpacing);
    m.onOff = new QPushButton(QCoreApplication::translate("qz::ui::PanelControls", "Motor ON"), m.group);
    m.onOff->setObjectName(names.onOff);
    column->addWidget(m.onOff);
    m.forward = new HoldButton(QCoreApplication::translate("qz::ui::PanelControls", "Motor Forward"), m.group);
    m.forward->setObjectName(names.forward);
    column->addWidget(m.forward);
    m.reverse = new HoldButton(QCoreApplication::translate("qz::ui::PanelControls", "Motor Reverse"), m.group);
    m.reverse->setObjectName(names.reverse);
    column->addWidget(m.reverse);
    if (!names.speed.isEmpty()) {
        auto* label = PlainLabel(QCoreApplication::translate("qz::ui::PanelControls", "Motor Speed"), m.group);
        // The speed spinner steps by 10 and starts at 100.
        m.speed = PercentSpinner(m.group, names.speed, 10, 100);
        label->setBuddy(m.speed);
        column->addWidget(label);
        column->addWidget(m.speed);
    }
    column->addStretch();
    // Stored by value once all its widgets exist; a repeated motor number would replace the
    // earlier entry.
    motors[n] = m;
    return m.group;
}

QGroupBox* PanelControls::AddLed(const PanelProfile& profile, const PanelLedInfo& ledInfo, QWidget* client)
{
    LedControls l;
    l.group = new QGroupBox(QCoreApplication::translate("qz::ui::PanelControls", "LED %1").arg(ledInfo.number), client);
    // Every control's name ends in the LED's mark, which ModelPanel's handlers turn back into the
    // LED number.
    l.group->setObjectName(QStringLiteral("gboxLED_") + ledInfo.mark);
    auto* column = Compact(new QVBoxLayout(l.group), kGroupSpacing);

    l.style = new QComboBox(l.group);
    l.style->setObjectName(QStringLiteral("rzcboxLED_") + ledInfo.mark);
    l.style->setEditable(false);
    // Takes the first styleItems labels from the model's list; mid returns fewer when the list is
    // shorter.
    l.style->addItems(profile.styleLabels.mid(0, ledInfo.styleItems));
    DisableEmptyEntries(l.style);
    l.style->setCurrentIndex(0);
    column->addWidget(l.style);

    l.featuresLabel = PlainLabel(QCoreApplication::translate("qz::ui::PanelControls", "Features"), l.group);
    l.feature = new FeatureField(l.group);
    l.feature->setObjectName(QStringLiteral("editFeature_") + ledInfo.mark);
    // A limited LED gets its feature field disabled here and its brightness spinner disabled
    // below.
    l.feature->setEnabled(!ledInfo.limited);
    column->addWidget(l.featuresLabel);
    column->addWidget(l.feature);

    if (profile.brightnessSpinners) {
        l.brightnessLabel = PlainLabel(QCoreApplication::translate("qz::ui::PanelControls", "Brightness"), l.group);
        l.brightness =
            PercentSpinner(l.group, QStringLiteral("rzspinboxLED_") + ledInfo.mark, ledInfo.step, ledInfo.initial);
        l.brightness->setEnabled(!ledInfo.limited);
        l.brightnessLabel->setBuddy(l.brightness);
        column->addWidget(l.brightnessLabel);
        column->addWidget(l.brightness);
    }
    column->addStretch();
    // labelsDisabled greys out only the labels; the controls under them stay as set above.
    if (ledInfo.labelsDisabled) {
        l.featuresLabel->setEnabled(false);
        if (l.brightnessLabel != nullptr)
            l.brightnessLabel->setEnabled(false);
    }
    // Stored under the LED's number, so a repeated number replaces the earlier entry.
    leds[ledInfo.number] = l;
    return l.group;
}

}  // namespace qz::ui
