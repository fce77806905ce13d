#pragma once

// Puts the program together: the core session, the six windows created in
// their fixed order, and the per-model panels and script editors. It opens
// and closes windows as the connection's signals say, shows its texts, and
// turns the main window's menus and keys into calls on core.

#include "core/common/DesktopState.h"
#include "core/common/LogFile.h"
#include "core/common/Settings.h"
#include "core/connection/Connection.h"
#include "core/connection/Session.h"
#include "ui/common/WindowContext.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace qz {
class HidBackend;
class SerialPortBackend;
class SerialPortDialog;
}  // namespace qz

namespace qz::ui {

class ControlPanelWindow;
class WindowPlaces;
class ScriptEditorWindow;
class CommandWindow;
class HelpWindow;
class LedDriverStatusWindow;
class MainWindow;
class FirmwareUpgradeWindow;

struct AppOptions {
    HidBackend* hidBackend = nullptr;  // required
    std::vector<SerialPortBackend*> serialBackends;
    QString programDir;         // settings file and help page
    QString userConfigDir;      // settings when the program's folder has none
    QString sharedSettingsDir;  // the shipped settings of an installed program
    QString helpDir;            // help page when not beside the program
    QString workDir;            // log and data files (created when missing)
    QString userDataDir;        // the log and data files when the working folder's cannot be used
    QString documentsDir;       // where file dialogs start at first; empty: the user's documents folder
    ConnectionTimings timings;
    BoardRequestTimings requestTimings;
    std::chrono::milliseconds hotplugInterval = HidLink::DEFAULT_HOTPLUG_INTERVAL;
    // Runs after the settings were read, before the USB link starts (the
    // simulator adds its boards to the known-device table here).
    std::function<void(KnownDevices&)> afterSettings;
};

class AppController : public QObject, public ReplySink {
    Q_OBJECT
public:
    explicit AppController(AppOptions options, QObject* parent = nullptr);
    ~AppController() override;

    // The main window's creation in its fixed order, then it is shown.
    void Start();
    // A second start of the program asked for the main window.
    void BringToFront();

    Session& session() { return *session_; }
    MainWindow* FormMain() const { return formMain_.get(); }
    CommandWindow* FormDebug() const { return formDebug_.get(); }
    HelpWindow* FormHelp() const { return formHelp_.get(); }
    FirmwareUpgradeWindow* FormPICUpgrade() const { return formUpgrade_.get(); }
    LedDriverStatusWindow* FormLP55xx() const { return formLP55xx_.get(); }
    SerialPortDialog* DlgComSetup() const { return dlgComSetup_.get(); }
    // What the per-model windows are made with (tests make every model's).
    WindowContext& Context() { return *context_; }
    ControlPanelWindow* Panel(FixtureType type) const;
    ScriptEditorWindow* Editor(FixtureType type) const;
    // The PC clock the panels' "Set Time" reads (tests give their own).
    void SetClock(std::function<QDateTime()> clock) { context_->clock = std::move(clock); }
    QString LogPath() const { return log_.Path(); }
    QString HexFileDir() const { return settings_.Values().HexFileDir; }
    // The board jobs still running in any window ("Store Script", "Set
    // Time", a firmware command), by name.
    QStringList RunningJobs() const;
    // Stores the folder of a newly chosen HEX file in the settings file (the
    // upgrade window's Open); returns an error text, empty when stored.
    QString WriteHEXFileDir(const QString& dir);
    // Opens the log and data files in the working folder, else in the
    // per-user data folder; what the user must know of it, or nothing.
    QString OpenLogAndDataFiles(const QDateTime& now, const QString& version);
    // What "About QuarnZorvel" says: version, the Qt and hidapi versions, the licence.
    static QString AboutText();

    // ---- ReplySink: what the board's replies bring to the open windows ------
    void AddScriptWord32(std::uint32_t word) override;
    void AddScriptWord40(FixtureType type, const Uint40& word) override;
    void AddScriptWord64(FixtureType type, std::uint64_t word) override;
    void UpdateLEDDisplay(FixtureType type, const LedState& led) override;
    void DisplayLPStatus() override;
    void DisplayScript() override;

signals:
    // The main window closed: every window is closed, the running jobs
    // ended and the files closed; the program's event loop should end.
    void quitRequested();

private:
    // ---- what the connection's signals do to the windows --------------------
    void ObserveConnection();
    // A recognised board: grow the main window, create the model's panel and
    // script editor (once) and show the panel.
    void OpenModelWindows(FixtureType type);
    // The board left: its panel and editor close without asking.
    void CloseModelWindows(FixtureType type);
    void ShowUpgradeWindow();
    void ShowNoBoard(const QString& statusText);

    void OnCheckMark(MenuMark mark, bool checked);
    void ConnectMenus();
    void OnAbout();
    void OnApiLevel();
    void OnFactoryReset();
    void OnFirmwareUpgrade();
    void OnNonUsbDevice();
    void OnToggleCommandWindow();
    void OnShowPanels();
    // Before the main window closes: asks whether running jobs may be
    // stopped and about unsaved scripts; false keeps the program running.
    bool MayQuit();
    void OnClosing();
    void ShowNotice(const UserNotice& notice);

    AppOptions options_;
    Settings settings_;
    LogFile log_;
    LogFile data_;
    // What is remembered for the user: script folder, recent files, the
    // serial port, the resizable windows' places. Made before the windows
    // and gone after them: they are remembered as they close.
    std::unique_ptr<DesktopState> desktop_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<MainWindow> formMain_;
    std::unique_ptr<CommandWindow> formDebug_;
    std::unique_ptr<HelpWindow> formHelp_;
    std::unique_ptr<FirmwareUpgradeWindow> formUpgrade_;
    std::unique_ptr<LedDriverStatusWindow> formLP55xx_;
    std::unique_ptr<SerialPortDialog> dlgComSetup_;
    std::unique_ptr<WindowContext> context_;
    WindowPlaces* places_ = nullptr;
    // One panel and one script editor per model while its board is connected.
    std::map<FixtureType, QPointer<ControlPanelWindow>> panels_;
    std::map<FixtureType, QPointer<ScriptEditorWindow>> editors_;
    bool quitting_ = false;
};

}  // namespace qz::ui
