/*
 * Builds a model's control panel window from its profile and connects it to the panel logic. The
 * constructor lays out a fixed-size window with an in-window menu bar over a client area, runs the
 * logic's FormCreate, creates the PanelControls, and then builds the menus and connects the motor
 * and LED controls. User events (menu actions, motor hold buttons, LED style, brightness and
 * feature controls) become calls on logic_, or on board_ for operations that talk to the board.
 * The logic answers through the hooks at the end (ShowLED, ShowMotorLatched, SetMenuCheck), which
 * block signals where a shown value would otherwise go back out. An application-wide event filter
 * catches F1 and F12 releases for every widget in this window.
 */
#include "ui/panels/ModelPanel.h"

#include "core/connection/Session.h"
#include "ui/common/Mnemonics.h"
#include "ui/common/WindowContext.h"
#include "ui/panels/HoldButton.h"
#include "ui/widgets/ClientArea.h"
#include "ui/widgets/FeatureCheckList.h"
#include "ui/widgets/FeatureField.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qz::ui {

namespace {

// Value used for a motor's speed or an LED's brightness when that control has no spin box: 100
// percent.
constexpr int FULL_PERCENT = 100;

// CustomizeWindowHint drops Qt's default title-bar buttons, so the panel gets only a title, a
// system menu and a close button. A minimise button is added only when the profile asks for one,
// and no maximise hint is ever set.
Qt::WindowFlags PanelFlags(const PanelProfile& profile)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (profile.minimiseButton)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

}  // namespace

// logic_ takes references to ports_ and to this panel as its view, so ports_ must stay declared
// before logic_. board_ is parented to the window, so Qt deletes it with the panel.
ModelPanel::ModelPanel(FixtureType type, WindowContext& context, ScriptEditorWindow* editor)
    : ControlPanelWindow(type, editor)
    , context_(context)
    , ports_(context.session)
    , logic_(type, context.session.data, ports_, *this)
    , board_(new PanelBoardActions(context, logic_, this))
{
    const PanelProfile& profile = logic_.Profile();
    setWindowFlags(PanelFlags(profile));

    // A fixed border: the documented size, or what the content needs at the
    // desktop's font and scale. The menu bar lies outside the client area,
    // as a window menu does.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // SetFixedSize gives the window its layout's size hint and keeps the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    menuBar_ = new QMenuBar(this);
    // Keeps the menu inside the window on platforms that would otherwise move it to a global menu
    // bar.
    menuBar_->setNativeMenuBar(false);
    layout->setMenuBar(menuBar_);
    client_ = new ClientArea(PanelLook(type).clientSize, this);
    client_->setObjectName(QStringLiteral("clientArea"));
    layout->addWidget(client_);

    // FormCreate: the data first, then the controls with their start values.
    logic_.FormCreate();
    // BuildMenus, ConnectMotors and ConnectLeds below all dereference controls_, so it must be
    // created before them.
    controls_ = std::make_unique<PanelControls>(profile, client_);
    controls_->statusText->setText(tr("Version: ") + VersionStr);
    BuildMenus();
    MnemonicGroup titles;
    AddMnemonics(menuBar_, titles);
    ConnectMotors();
    ConnectLeds();

    // F1 and F12 act anywhere in the panel, before its controls see them.
    qApp->installEventFilter(this);
}

ModelPanel::~ModelPanel()
{
    qApp->removeEventFilter(this);
}

// Returns nullptr for separators, for Inert entries and for items the profile does not list, since
// none of these are stored in actions_.
QAction* ModelPanel::MenuAction(PanelMenuItem item) const
{
    const auto it = actions_.find(item);
    return it == actions_.end() ? nullptr : it->second;
}

QString ModelPanel::StatusBarText() const
{
    return controls_->statusText->text();
}

// ---- building ----------------------------------------------------------------------

void ModelPanel::BuildMenus()
{
    // A menu with no entries becomes a plain action on the menu bar itself. Its handler builds a
    // PanelMenuEntry that holds only the item, so OnMenu sees every other field of the entry at
    // its default value.
    for (const PanelMenu& menu : logic_.Profile().menus) {
        if (menu.entries.empty()) {
            QAction* action = menuBar_->addAction(menu.title);
            action->setObjectName(menu.objectName);
            const PanelMenuItem item = menu.item;
            connect(action, &QAction::triggered, this, [this, item, action](bool checked) {
                PanelMenuEntry entry;
                entry.item = item;
                OnMenu(entry, action, checked);
            });
            actions_[item] = action;
            continue;
        }
        QMenu* sub = menuBar_->addMenu(menu.title);
        sub->setObjectName(menu.objectName);
        for (const PanelMenuEntry& entry : menu.entries) {
            // Separators get no action and no handler.
            if (entry.item == PanelMenuItem::Separator) {
                sub->addSeparator();
                continue;
            }
            QAction* action = sub->addAction(entry.caption);
            action->setObjectName(entry.objectName);
            action->setCheckable(entry.checkable);
            action->setEnabled(entry.enabled);
            connect(action, &QAction::triggered, this,
                    [this, &entry, action](bool checked) { OnMenu(entry, action, checked); });
            // Inert items still reach OnMenu when triggered, but they are not kept in actions_, so
            // MenuAction and SetMenuCheck cannot reach them. If an item appears twice, the later
            // action replaces the earlier one in the map.
            if (entry.item != PanelMenuItem::Inert)
                actions_[entry.item] = action;
        }
    }
}

void ModelPanel::ConnectMotors()
{
    // The motor number is copied into each lambda, so every handler serves only its own motor. The
    // speed is read when the event fires, not when the connection is made.
    for (auto& [n, m] : controls_->motors) {
        const int motor = n;
        connect(m.onOff, &QPushButton::clicked, this,
                [this, motor] { logic_.Motors().OnOffClick(motor, MotorSpeed(motor)); });
        // Through HoldButton's held and letGo signals, a direction runs only while its button is
        // held, whether by the mouse or by a key.
        connect(m.forward, &HoldButton::held, this,
                [this, motor] { logic_.Motors().DirectionPressed(motor, MotorSpeed(motor), MotorDirection::Forward); });
        connect(m.forward, &HoldButton::letGo, this,
                [this, motor] { logic_.Motors().DirectionReleased(motor, MotorDirection::Forward); });
        connect(m.reverse, &HoldButton::held, this,
                [this, motor] { logic_.Motors().DirectionPressed(motor, MotorSpeed(motor), MotorDirection::Reverse); });
        connect(m.reverse, &HoldButton::letGo, this,
                [this, motor] { logic_.Motors().DirectionReleased(motor, MotorDirection::Reverse); });
        // speed is nullptr when the profile gives the motor no speed name; MotorSpeed then reports
        // 100.
        if (m.speed != nullptr) {
            connect(m.speed, &QSpinBox::valueChanged, this,
                    [this, motor](int value) { logic_.Motors().SpeedChanged(motor, value); });
        }
    }
}

void ModelPanel::ConnectLeds()
{
    for (auto& [number, l] : controls_->leds) {
        // Each control's LED is the mark in its name, as one handler serves them all.
        QComboBox* style = l.style;
        connect(style, &QComboBox::activated, this,
                [this, style] { rzcboxLEDChange(LEDNumberFromName(style->objectName())); });
        // A brightness spinner exists only when the profile asks for brightness spinners.
        if (QSpinBox* spin = l.brightness) {
            connect(spin, &QSpinBox::valueChanged, this,
                    [this, spin] { rzspinboxLEDChange(LEDNumberFromName(spin->objectName())); });
        }
        const PanelLedInfo* ledInfo = logic_.Profile().Led(number);
        // A feature field opens the list only when the panel has a list and this LED's profile
        // entry uses it.
        if (controls_->featureList != nullptr && ledInfo != nullptr && ledInfo->featureList) {
            FeatureField* field = l.feature;
            connect(field, &FeatureField::clicked, this,
                    [this, field] { OnFeatureListClick(LEDNumberFromName(field->objectName())); });
        }
    }
    // A click on a check in the list is applied to whichever LED the logic currently has in focus.
    if (controls_->featureList != nullptr) {
        connect(controls_->featureList, &FeatureCheckList::featuresClicked, this, &ModelPanel::OnFeatureListClickCheck);
    }
}

// ---- events --------------------------------------------------------------------------

int ModelPanel::MotorSpeed(int motor) const
{
    const auto it = controls_->motors.find(motor);
    // For example, motor 2 without a speed spinner, or a motor number that is not in the map,
    // gives 100.
    return it != controls_->motors.end() && it->second.speed != nullptr ? it->second.speed->value() : FULL_PERCENT;
}

int ModelPanel::Brightness(int led) const
{
    const auto it = controls_->leds.find(led);
    return it != controls_->leds.end() && it->second.brightness != nullptr ? it->second.brightness->value()
                                                                           : FULL_PERCENT;
}

void ModelPanel::HideFeatureListBefore(int n)
{
    // Nothing needs hiding when the panel has no feature list or the list is already hidden.
    FeatureCheckList* list = controls_->featureList;
    if (list == nullptr || !list->isVisible())
        return;
    // Where the list stays open, it must not go on serving another LED than
    // the one it stands over.
    if (logic_.Profile().hideListOnChange || n != logic_.Leds().FocusedLed())
        list->hide();
}

void ModelPanel::rzcboxLEDChange(int n)
{
    // The list is checked before the LED lookup, so even an unknown LED number can close the list.
    HideFeatureListBefore(n);
    const auto it = controls_->leds.find(n);
    if (it == controls_->leds.end())
        return;
    // Sends the chosen style index together with the current brightness, which is 100 when the LED
    // has no spinner.
    logic_.Leds().StyleChanged(n, it->second.style->currentIndex(), Brightness(n));
}

void ModelPanel::rzspinboxLEDChange(int n)
{
    HideFeatureListBefore(n);
    const auto it = controls_->leds.find(n);
    if (it == controls_->leds.end())
        return;
    // The same as the style handler, except that brightness comes first and the style index
    // second, the order BrightnessChanged takes them in.
    logic_.Leds().BrightnessChanged(n, Brightness(n), it->second.style->currentIndex());
}

void ModelPanel::OnFeatureListClick(int n)
{
    FeatureCheckList* list = controls_->featureList;
    // list is not checked for null, because this handler is connected only when featureList
    // exists. The logic decides which LED the list serves, given whether the list is open now.
    const FeatureListOpening opening = logic_.Leds().OpenFeatureList(n, list->isVisible());
    const auto it = controls_->leds.find(opening.focus);
    // Over the LED's brightness control, wherever the layout put it.
    const LedControls* l = it != controls_->leds.end() ? &it->second : nullptr;
    QWidget* anchor = nullptr;
    if (l != nullptr)
        anchor = l->brightnessLabel != nullptr ? static_cast<QWidget*>(l->brightnessLabel) : l->feature;
    list->Apply(opening, FeatureCheckList::PlaceOver(anchor, client_));
}

void ModelPanel::OnFeatureListClickCheck(const FeatureChecks& checks, int item)
{
    FeatureChecks ticks = checks;
    const FeatureChoice choice = logic_.Leds().ApplyFeatureList(ticks, item);
    // The result goes to the LED the logic has in focus, not to an LED named by the list. The
    // choice enables or disables the brightness spinner and sets the feature field's text.
    const auto it = controls_->leds.find(logic_.Leds().FocusedLed());
    if (it == controls_->leds.end())
        return;
    if (it->second.brightness != nullptr)
        it->second.brightness->setEnabled(choice.brightnessEnabled);
    it->second.feature->setText(choice.text);
}

void ModelPanel::OnMenu(const PanelMenuEntry& entry, QAction* action, bool checked)
{
    // Script, Help, Set Time and Get Time are handled here and never reach the logic.
    switch (entry.item) {
    case PanelMenuItem::Script:
        // Editor() is a QPointer, so an editor that has already been deleted reads as null and is
        // skipped.
        if (ScriptEditorWindow* editor = Editor()) {
            editor->show();
            editor->raise();
        }
        return;
    case PanelMenuItem::Help:
        if (context_.showHelp)
            context_.showHelp();
        return;
    case PanelMenuItem::SetTime: board_->SetTime(); return;
    case PanelMenuItem::GetTime: board_->GetTime(); return;
    default: break;
    }
    if (!entry.operative && entry.checkable) {
        // An item without an operation keeps its check mark.
        const QSignalBlocker block(action);
        // The mark is reverted with the action's signals blocked: a click that checked the item
        // unchecks it again without firing any handler.
        action->setChecked(!checked);
        return;
    }
    // Stored-settings items become board operations only when they are operative, enabled and
    // counted as stored by the logic. Every other item goes to RunMenuItem with its new mark.
    if (entry.operative && entry.enabled && logic_.IsStoredItem(entry.item)) {
        board_->StoredItem(entry.item, checked);
        return;
    }
    logic_.RunMenuItem(entry.item, checked);
}

void ModelPanel::OnClosing()
{
    // Closing the window and losing the board take the same path: the wait dialog is hidden and
    // each live operation is ended.
    board_->EndForClosedWindow();
}

void ModelPanel::BoardGone()
{
    board_->EndForClosedWindow();
}

void ModelPanel::showEvent(QShowEvent* event)
{
    // FormShow: the check marks show what the board last reported.
    for (const auto& [item, on] : logic_.MarksOnShow(context_.session.status)) {
        // Marks for items that have no action are skipped.
        if (QAction* action = MenuAction(item))
            action->setChecked(on);
    }
    ControlPanelWindow::showEvent(event);
}

bool ModelPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Because the filter sees every object in the application, only widgets whose top-level
        // window is this panel count. Keys in other windows pass through.
        if (widget != nullptr && widget->window() == this) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_F12) {
                // F12 toggles the command window only when the connection allows the debug window.
                // The key is consumed either way.
                if (context_.session.connection.DebugWindowAvailable() && context_.commandWindow != nullptr)
                    context_.commandWindow->setVisible(!context_.commandWindow->isVisible());
                return true;
            }
            if (key == Qt::Key_F1) {
                // F1 is consumed even when no help handler is set.
                if (context_.showHelp)
                    context_.showHelp();
                return true;
            }
        }
    }
    return ControlPanelWindow::eventFilter(watched, event);
}

// ---- hooks and view ---------------------------------------------------------------------

void ModelPanel::UpdateLEDDisplay(const LedState& led)
{
    logic_.LEDReport(led);
}

void ModelPanel::SetMenuCheck(MenuMark mark, bool checked)
{
    // Marks that the logic says do not follow the board's flag keep whatever the user set.
    if (!logic_.FollowsBoardFlag(mark))
        return;
    if (QAction* action = MenuAction(MenuItemOfMark(mark)))
        action->setChecked(checked);
}

void ModelPanel::ShowMotorLatched(int motor, bool latched)
{
    const auto it = controls_->motors.find(motor);
    if (it != controls_->motors.end())
        it->second.onOff->setText(latched ? tr("Motor OFF") : tr("Motor ON"));
}

void ModelPanel::ShowLED(int led, int brightness, int styleIndex, const QString& featureText)
{
    const auto it = controls_->leds.find(led);
    if (it == controls_->leds.end())
        return;
    const LedControls& l = it->second;
    // Shown values are not changes of the user: nothing goes back to the board.
    if (l.brightness != nullptr) {
        const QSignalBlocker block(l.brightness);
        l.brightness->setValue(brightness);
    }
    {
        const QSignalBlocker block(l.style);
        // An index past the end of the list clears the selection. For example, style 9 on an LED
        // with 9 entries (indexes 0 to 8) shows -1.
        l.style->setCurrentIndex(styleIndex < l.style->count() ? styleIndex : -1);
    }
    l.feature->setText(featureText);
}

}  // namespace qz::ui
