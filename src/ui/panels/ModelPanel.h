#pragma once

// A control panel built from its model's profile: the window part of the
// five panel classes. It owns the controls and the panel logic, turns the
// controls' events and menu items into calls on that logic and shows what
// the logic reports. Showing a value never sends it back to the board.

#include "core/panels/ControlPanel.h"
#include "core/panels/PanelView.h"
#include "core/panels/SessionPanelPorts.h"
#include "ui/common/ModelWindows.h"
#include "ui/panels/PanelBoardActions.h"
#include "ui/panels/PanelControls.h"

#include <QString>

#include <map>
#include <memory>

class QAction;
class QMenuBar;

namespace qz::ui {

class ClientArea;
struct WindowContext;

class ModelPanel : public ControlPanelWindow, public PanelView {
    Q_OBJECT
public:
    ModelPanel(FixtureType type, WindowContext& context, ScriptEditorWindow* editor);
    ~ModelPanel() override;

    ControlPanel& Logic() { return logic_; }
    PanelBoardActions& Board() { return *board_; }
    const PanelControls& Controls() const { return *controls_; }
    // The menu item of an operation, nullptr when the panel has none.
    QAction* MenuAction(PanelMenuItem item) const;
    QString StatusBarText() const;

    // Text after "Version: " in the status bar; nothing fills it.
    QString VersionStr;

    // ---- ControlPanelWindow ----------------------------------------------
    void UpdateLEDDisplay(const LedState& led) override;
    void SetMenuCheck(MenuMark mark, bool checked) override;
    void BoardGone() override;
    QStringList RunningJobs() const override { return board_->RunningNames(); }

    // ---- PanelView ---------------------------------------------------------
    void ShowMotorLatched(int motor, bool latched) override;
    void ShowLED(int led, int brightness, int styleIndex, const QString& featureText) override;

protected:
    void showEvent(QShowEvent* event) override;
    void OnClosing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void ConnectMotors();
    void ConnectLeds();
    void OnMenu(const PanelMenuEntry& entry, QAction* action, bool checked);
    void rzcboxLEDChange(int n);
    void rzspinboxLEDChange(int n);
    void OnFeatureListClick(int n);
    void OnFeatureListClickCheck(const FeatureChecks& checks, int item);
    void HideFeatureListBefore(int n);
    int MotorSpeed(int motor) const;
    int Brightness(int led) const;

    WindowContext& context_;
    SessionPanelPorts ports_;
    ControlPanel logic_;
    PanelBoardActions* board_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    ClientArea* client_ = nullptr;
    std::unique_ptr<PanelControls> controls_;
    std::map<PanelMenuItem, QAction*> actions_;
};

}  // namespace qz::ui
