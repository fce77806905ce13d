#pragma once

// The firmware upgrade window ("Firmware Upgrade"), shown modally while the
// board's bootloader is attached. A thin skin on UpgradeController: its tool
// buttons and menus run the controller's commands, its console shows every
// line of the upgrade, and while a command runs the commands are disabled
// and a progress bar with a Cancel button is shown.

#include "firmware/HexFileDialog.h"
#include "firmware/HidUpgradeLink.h"
#include "firmware/UpgradeConsole.h"
#include "firmware/UpgradeController.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QAction;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolBar;
class QToolButton;

namespace qz {
class Session;
}

namespace qz::ui {

class ConsoleEdit;

class TformPICUpgrade : public QWidget, public UpgradeConsole {
    Q_OBJECT
public:
    // `programDir`: where the file dialog opens when no HEX folder is known.
    TformPICUpgrade(Session& session, QString programDir, QWidget* parent = nullptr);
    ~TformPICUpgrade() override;

    // Replaces the file dialog (tests).
    void SetFileChooser(HexFileChooser chooser) { chooser_ = std::move(chooser); }
    // Where a newly chosen HEX folder is stored (the settings file).
    void SetFolderStore(UpgradeController::FolderStore store) { controller_.SetFolderStore(std::move(store)); }
    // The HEX folder read from the settings file.
    void SetPICHexFileDir(const QString& dir) { controller_.SetPICHexFileDir(dir); }

    UpgradeController& Controller() { return controller_; }
    QStringList ConsoleLines() const;

    // ---- UpgradeConsole ----------------------------------------------------
    void AddUpgradeLine(const QString& text, UpgradeLineKind kind) override;
    void ClearUpgradeConsole() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildMenus(QWidget* host);
    QToolButton* AddToolButton(QToolBar* bar, const QString& name, const QString& caption, const QString& hint,
                               void (TformPICUpgrade::*slot)());
    void Connect();
    void OnOpen();
    void OnProgram();
    void OnVerify();
    void OnDeviceInfo();
    void OnExtDeviceInfo();
    void OnReset();
    void OnBusyChanged(bool busy);
    void OnProgress(qint64 done, qint64 total);
    // From the first device information display on, no horizontal scroll bar.
    void VerticalScrollBarOnly();

    Session& session_;
    QString programDir_;
    HidUpgradeLink link_;
    UpgradeController controller_;
    HexFileChooser chooser_ = ChooseHexFile;
    bool connectPending_ = false;

    ConsoleEdit* memoUpgradeConsole_ = nullptr;
    QToolButton* tbtnFileOpen_ = nullptr;
    QToolButton* tbtnProgram_ = nullptr;
    QToolButton* tbtnVerify_ = nullptr;
    QToolButton* tbtnClose_ = nullptr;
    QMenu* menuOptions_ = nullptr;
    // Every menu item that runs a command, "Program" included.
    QList<QAction*> commandActions_;
    QProgressBar* progressUpgrade_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QWidget* panelProgress_ = nullptr;
};

}  // namespace qz::ui
