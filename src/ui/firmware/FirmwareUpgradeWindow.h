#pragma once

// The firmware upgrade window ("Firmware Upgrade"), shown modally while the
// board's bootloader is attached. A thin skin on UpgradeController: its tool
// buttons and menus start the controller's commands and the window observes
// them. While a command runs the other commands are off and a progress bar
// naming the running phase is shown with a Cancel button; Exit, Reset PIC
// and closing the window ask before they stop it.

#include "core/firmware/HidUpgradeLink.h"
#include "core/firmware/UpgradeController.h"
#include "ui/firmware/HexFileDialog.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolBar;
class QToolButton;

namespace qz {
class Session;
}

namespace qz::ui {

class UpgradeConsoleView;

class FirmwareUpgradeWindow : public QWidget {
    Q_OBJECT
public:
    // `documentsDir`: where the file dialog opens when no HEX folder is known.
    FirmwareUpgradeWindow(Session& session, QString documentsDir, QWidget* parent = nullptr);
    ~FirmwareUpgradeWindow() override;

    // Replaces the file dialog (tests).
    void SetFileChooser(HexFileChooser chooser) { chooser_ = std::move(chooser); }
    // Where a newly chosen HEX folder is stored (the settings file).
    void SetFolderStore(UpgradeController::FolderStore store) { controller_.SetFolderStore(std::move(store)); }
    // The HEX folder read from the settings file.
    void SetPICHexFileDir(const QString& dir) { controller_.SetPICHexFileDir(dir); }

    // The bootloader left the bus: the running command ends saying so, and
    // the window closes.
    void BootloaderLeft();

    UpgradeController& Controller() { return controller_; }
    QStringList ConsoleLines() const;
    // The line under the tool bar with the last command's or import's
    // outcome; empty while hidden.
    QString ResultText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus(QWidget* host);
    QToolButton* AddToolButton(QToolBar* bar, const QString& name, const QString& caption, const QString& hint,
                               void (FirmwareUpgradeWindow::*slot)());
    void Connect();
    void OnOpen();
    // Imports a file chosen in the dialog or dropped on the window.
    void Import(const std::optional<QString>& chosen);
    void OnProgram();
    void OnVerify();
    void OnDeviceInfo();
    void OnExtDeviceInfo();
    void OnReset();
    void OnBusyChanged(bool busy);
    void OnPhaseChanged(const QString& phase);
    void OnProgress(qint64 done, qint64 total);
    void ShowResult(const QString& text);
    // Asks whether the running command may be stopped to `then`; true when
    // nothing runs or the user agreed.
    bool MayStopRunningCommand(const QString& then);
    // From the first device information display on, no horizontal scroll bar.
    void VerticalScrollBarOnly();

    Session& session_;
    QString documentsDir_;
    HidUpgradeLink link_;
    UpgradeConsoleView* memoUpgradeConsole_ = nullptr;
    UpgradeController controller_;
    HexFileChooser chooser_ = ChooseHexFile;
    bool connectPending_ = false;

    QToolButton* tbtnFileOpen_ = nullptr;
    QToolButton* tbtnProgram_ = nullptr;
    QToolButton* tbtnVerify_ = nullptr;
    QToolButton* tbtnClose_ = nullptr;
    QMenu* menuOptions_ = nullptr;
    QAction* menuReset_ = nullptr;
    // Every menu item that starts a command, "Program" included (not Reset
    // PIC, which asks while one runs).
    QList<QAction*> commandActions_;
    QProgressBar* progressUpgrade_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QWidget* panelProgress_ = nullptr;
    QLabel* lblUpgradeResult_ = nullptr;
};

}  // namespace qz::ui
