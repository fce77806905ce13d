#pragma once

// The main window: the big state text, the board's identity and options,
// the status bar, the "Options" and "Help" menus and the keys F1, F10, F12.
// It only shows what DeviceStatus and the connection report and turns its
// menus and keys into signals; the decisions live in core.

#include "core/common/DeviceStatus.h"
#include "core/common/StatusPanel.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace qz::ui {

class ClientArea;
class ElidedLabel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The documented client size: the window opens at it at the reference
    // font and grows with the desktop's font and scale.
    static constexpr int kWidth = 480;
    static constexpr int kHeightNoBoard = 124;
    static constexpr int kHeightBoard = 360;
    static constexpr int kFirstPanelWidth = 260;  // of the status bar's two panels
    // The state text's size against the window's font (8 pt to 14 pt bold).
    static constexpr double kMainTextScale = 1.75;

    explicit MainWindow(DeviceStatus& status, QWidget* parent = nullptr);

    // Status bar text; every text is also handed on as a console line.
    void ShowStatus(const QString& text, StatusPanel panel);
    void SetStatusBarTwoPanels(bool twoPanels);
    bool StatusBarTwoPanels() const { return twoPanels_; }
    // The whole text (a text too wide for its panel is elided on screen
    // and shown whole as the panel's tooltip).
    QString StatusText(StatusPanel panel) const;
    ElidedLabel* StatusLabel(StatusPanel panel) const;
    // The board has gone: the second panel's texts were about it.
    void ClearBoardStatusText();

    // No board: the documented 124 high, identity hidden. Board found: 360, shown.
    void ShowBoardArea(bool shown);
    bool BoardAreaShown() const;

    // Read access for tests and the help texts.
    QString MainText() const;
    QString DeviceLabel(int row) const;  // 0 API level … 5 S/N
    int CheckedModelItem() const;        // -1 when none
    bool MP3Checked() const;
    bool FlashDriveChecked() const;

    QAction* ActionApiLevel() const { return actionApiLevel_; }
    QAction* ActionFactoryReset() const { return actionFactoryReset_; }
    QAction* ActionFirmwareUpgrade() const { return actionFirmwareUpgrade_; }
    QAction* ActionNonUsbDevice() const { return actionNonUsb_; }
    QAction* ActionTest() const { return actionTest_; }
    QAction* ActionQuit() const { return actionQuit_; }
    QAction* ActionHelp() const { return actionHelp_; }
    QAction* ActionAbout() const { return actionAbout_; }
    QAction* ActionShowPanels() const { return actionShowPanels_; }
    QAction* ActionCommandWindow() const { return actionCommandWindow_; }
    // The command window's item is shown only where the settings enable it.
    void SetCommandWindowAvailable(bool available);

    // Asked before the window closes (the program ends with it); false
    // keeps it open.
    void SetCloseGuard(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }

signals:
    void consoleLine(const QString& text);
    void apiLevelRequested();
    void factoryResetRequested();
    void firmwareUpgradeRequested();
    void nonUsbDeviceRequested();
    void testRequested();
    void helpRequested();  // F1
    void aboutRequested();
    void showPanelsRequested();           // F10
    void toggleCommandWindowRequested();  // F12
    // The window closes: the program ends.
    void closing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitClientArea();
    void FollowFont();
    void BuildMenus();
    void BuildBoardArea();
    void RefreshLabels();
    void RefreshOptions();
    void RefreshModel(FixtureType type);

    DeviceStatus& status_;
    ClientArea* central_ = nullptr;
    QFrame* panelMain_ = nullptr;
    QLabel* rzlabelMain_ = nullptr;
    QFrame* panelStatus_ = nullptr;
    std::array<QLabel*, 6> deviceLabels_{};
    QGroupBox* rgrpDeviceConnected_ = nullptr;
    std::vector<QRadioButton*> modelItems_;  // one per model row, in the table's order
    QCheckBox* chkboxMP3Device_ = nullptr;
    QCheckBox* chkboxFlashDrive_ = nullptr;
    ElidedLabel* singleText_ = nullptr;
    std::array<ElidedLabel*, 2> panelTexts_{};
    bool twoPanels_ = false;
    std::function<bool()> mayClose_;
    QAction* actionApiLevel_ = nullptr;
    QAction* actionFactoryReset_ = nullptr;
    QAction* actionFirmwareUpgrade_ = nullptr;
    QAction* actionNonUsb_ = nullptr;
    QAction* actionTest_ = nullptr;
    QAction* actionShowPanels_ = nullptr;
    QAction* actionCommandWindow_ = nullptr;
    QAction* actionQuit_ = nullptr;
    QAction* actionHelp_ = nullptr;
    QAction* actionAbout_ = nullptr;
};

}  // namespace qz::ui
