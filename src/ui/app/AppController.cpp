/*
 * Builds the program around one Session. The constructor wires the backends and timings into the
 * session, creates the fixed windows and connects their signals. Start then reads the settings,
 * opens the log and data files, starts the session and shows the main window. Each model's control
 * panel and script editor is created when the connection first identifies that board, and is kept
 * in maps of QPointers whose entries turn null once Qt deletes the window. Quitting has two
 * stages: MayQuit, the main window's close guard, asks the user, then OnClosing closes everything
 * and emits quitRequested.
 */
#include "ui/app/AppController.h"

#include "core/common/Version.h"
#include "core/link/HidapiBackend.h"
#include "core/link/SerialPortBackend.h"
#include "ui/app/HelpWindow.h"
#include "ui/app/MainWindow.h"
#include "ui/app/SerialPortDialog.h"
#include "ui/common/ApplicationIcon.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/ModelWindows.h"
#include "ui/common/WindowPlaces.h"
#include "ui/diagnostics/CommandWindow.h"
#include "ui/diagnostics/LedDriverStatusWindow.h"
#include "ui/firmware/FirmwareUpgradeWindow.h"
#include "ui/panels/PanelFactory.h"
#include "ui/scripts/ScriptEditorFactory.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>

namespace qz::ui {

namespace {

// The desktop-state key for the last port opened in the serial dialog; OnNonUsbDevice offers it
// again.
const QString kSerialPortKey = QStringLiteral("serialPort");

}  // namespace

// settings_ can read options_ because options_ is declared first, so it is moved in before
// settings_ is built; reordering those members would give settings_ moved-from strings.
AppController::AppController(AppOptions options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options))
    , settings_(options_.programDir, options_.userConfigDir, options_.sharedSettingsDir)
{
    Q_ASSERT(options_.hidBackend != nullptr);
    if (options_.documentsDir.isEmpty())
        options_.documentsDir = DocumentsFolder();
    // With no user config folder, the desktop state gets an empty file path.
    desktop_ = std::make_unique<DesktopState>(
        options_.userConfigDir.isEmpty() ? QString() : QDir(options_.userConfigDir).filePath(DESKTOP_STATE_FILE_NAME));
    // A QObject child of this controller, so it is deleted with it rather than through a smart
    // pointer.
    places_ = new WindowPlaces(*desktop_, this);
    // log_ is declared before session_, so the log the session points to is destroyed after the
    // session.
    session_ = std::make_unique<Session>(*options_.hidBackend, &log_);
    session_->connection.SetTimings(options_.timings);
    session_->hid.SetHotplugInterval(options_.hotplugInterval);
    // This controller is itself a ReplySink; its overrides below are how board replies reach the
    // windows.
    session_->connection.SetWindowSink(this);
    for (SerialPortBackend* backend : options_.serialBackends)
        session_->serial.AddBackend(backend);

    // Every window, and the task bar, shows the application's icon.
    QApplication::setWindowIcon(ApplicationIcon());
    // The windows, in the order the program always created them.
    formMain_ = std::make_unique<MainWindow>(session_->status);
    formDebug_ = std::make_unique<CommandWindow>();
    formHelp_ = std::make_unique<HelpWindow>();
    // Falls back to the program folder when no help folder is given.
    formHelp_->SetHelpFolder(options_.helpDir.isEmpty() ? options_.programDir : options_.helpDir);
    formUpgrade_ = std::make_unique<FirmwareUpgradeWindow>(*session_, options_.documentsDir);
    // WriteHEXFileDir returns an empty text on success, otherwise the settings error.
    formUpgrade_->SetFolderStore([this](const QString& dir) { return WriteHEXFileDir(dir); });
    formLP55xx_ = std::make_unique<LedDriverStatusWindow>(*session_);
    // dlgComSetup_ is declared after formMain_, so it is destroyed first and leaves the main
    // window's children before the main window deletes them.
    dlgComSetup_ = std::make_unique<SerialPortDialog>(session_->serial, formMain_.get());
    dlgComSetup_->SetErrorBox(
        [](QWidget* parent, const QString& text) { MessageBoxes::Show(parent, BoxKind::Error, text); });

    // Every per-model window is created from this context; opening help from one of them just
    // shows the help window.
    context_ = std::make_unique<WindowContext>(WindowContext{*session_, formMain_.get(), formDebug_.get(),
                                                             [this] { formHelp_->show(); }, options_.documentsDir});
    context_->requestTimings = options_.requestTimings;
    context_->desktop = desktop_.get();
    // Only these three windows are tracked here; each script editor is tracked when it is created
    // in OpenModelWindows.
    for (QWidget* window : std::initializer_list<QWidget*>{formDebug_.get(), formHelp_.get(), formUpgrade_.get()})
        places_->Track(window);
    // Remembers the port so the next OnNonUsbDevice can offer it.
    connect(dlgComSetup_.get(), &SerialPortDialog::portOpened, this,
            [this](const QString& port) { desktop_->SetText(kSerialPortKey, port); });
    // A lost serial port's reason stays readable: the disconnect that
    // follows it puts the version text in its place.
    connect(&session_->serial, &SerialLink::portError, this, [this](const QString& message) {
        formMain_->ShowStatus(tr("Serial port lost: %1").arg(message), StatusPanel::Main);
    });
    session_->SetConsole(formDebug_.get());
    // The serial-number lambda reads the settings on every call, so the command window always sees
    // the current list.
    formDebug_->Attach(CommandWindowSetup{*session_, &log_, [this] { return settings_.Values().SerialNumberList; },
                                          options_.programDir,
                                          [this] {
                                              formLP55xx_->show();
                                              formLP55xx_->raise();
                                          },
                                          formMain_.get(), options_.documentsDir, desktop_.get()});
    // Clearing the command window also empties the session's receive ring.
    formDebug_->SetClearHandler([this] { session_->ring.RxClear(); });
    connect(formMain_.get(), &MainWindow::consoleLine, formDebug_.get(), &CommandWindow::AddLine);
    connect(&session_->status, &DeviceStatus::checkMarkChanged, this, &AppController::OnCheckMark);
    // What the window shows of a board goes with it.
    connect(&session_->status, &DeviceStatus::fixtureTypeChanged, this, [this](FixtureType type) {
        // Only a change to no board clears the labels and status text; a change to another model
        // keeps them.
        if (type != FixtureType::None)
            return;
        session_->status.ClearBoardLabels();
        formMain_->ClearBoardStatusText();
    });
    connect(&session_->status, &DeviceStatus::apiLevelBelowMinimum, this, [this](int, const QString& message) {
        MessageBoxes::Notify(formMain_.get(), BoxKind::Confirmation, message);
    });
    // These run last because their connections use the main, command, help and upgrade windows,
    // which all exist by now.
    ObserveConnection();
    ConnectMenus();
}

AppController::~AppController()
{
    // The connection stops before any member is destroyed. Panels and editors are not owned by a
    // smart pointer, so they are deleted by hand; a QPointer to a window already gone gives null,
    // and deleting null does nothing.
    session_->connection.Shutdown();
    for (auto& [type, panel] : panels_)
        delete panel.data();
    for (auto& [type, editor] : editors_)
        delete editor.data();
}

void AppController::ConnectMenus()
{
    MainWindow* main = formMain_.get();
    connect(main, &MainWindow::apiLevelRequested, this, &AppController::OnApiLevel);
    connect(main, &MainWindow::factoryResetRequested, this, &AppController::OnFactoryReset);
    connect(main, &MainWindow::firmwareUpgradeRequested, this, &AppController::OnFirmwareUpgrade);
    connect(main, &MainWindow::nonUsbDeviceRequested, this, &AppController::OnNonUsbDevice);
    connect(main, &MainWindow::testRequested, this, [this] { session_->menus.TestMenu(); });
    connect(main, &MainWindow::helpRequested, formHelp_.get(), &QWidget::show);
    connect(main, &MainWindow::aboutRequested, this, &AppController::OnAbout);
    connect(main, &MainWindow::showPanelsRequested, this, &AppController::OnShowPanels);
    connect(main, &MainWindow::toggleCommandWindowRequested, this, &AppController::OnToggleCommandWindow);
    // The main window calls MayQuit before it closes; false keeps it open.
    main->SetCloseGuard([this] { return MayQuit(); });
    connect(main, &MainWindow::closing, this, &AppController::OnClosing);

    Connection& connection = session_->connection;
    // Queued, so the connect runs from the event loop after the dialog's signal has returned,
    // always with the choice already confirmed.
    connect(
        dlgComSetup_.get(), &SerialPortDialog::rs232DeviceConnectRequested, &connection,
        [&connection] { connection.OnRS232DeviceConnect(SerialPortChoice::Confirmed); }, Qt::QueuedConnection);
    connect(dlgComSetup_.get(), &SerialPortDialog::disconnectDeviceRequested, &connection,
            &Connection::DisconnectDevice);
}

void AppController::Start()
{
    Connection& connection = session_->connection;
    // The state is Creating while the settings load and the windows are prepared.
    connection.SetAppState(AppStateKind::Creating);
    const QStringList problems = session_->LoadSettings(settings_);
    if (options_.afterSettings)
        options_.afterSettings(session_->known);
    formMain_->SetCommandWindowAvailable(connection.DebugWindowAvailable());
    formUpgrade_->SetPICHexFileDir(settings_.Values().HexFileDir);

    const QDateTime now = QDateTime::currentDateTime();
    const QString version = ProgramVersion();
    // Settings problems are logged only after the files are open, so they land in whichever log
    // file opened.
    const QString logNotice = OpenLogAndDataFiles(now, version);
    for (const QString& problem : problems)
        log_.WriteLine(problem);
    connection.SetVersionText(version);

    formMain_->SetStatusBarTwoPanels(false);
    // Each ShowStatus below writes to the same main panel: the version text comes first, then each
    // settings problem, then the log notice.
    formMain_->ShowStatus(tr("Version: ") + version, StatusPanel::Main);
    // A settings problem is worth more than the version line in the status bar.
    for (const QString& problem : problems)
        formMain_->ShowStatus(problem, StatusPanel::Main);
    if (!logNotice.isEmpty())
        formMain_->ShowStatus(logNotice, StatusPanel::Main);
    formMain_->ShowBoardArea(false);
    // The session starts only after every window is configured; the main window appears last.
    session_->Start();
    formMain_->show();
}

void AppController::BringToFront()
{
    // Clears only the minimised bit, so a maximised window comes back maximised.
    formMain_->setWindowState(formMain_->windowState() & ~Qt::WindowMinimized);
    formMain_->show();
    formMain_->raise();
    formMain_->activateWindow();
}

QString AppController::OpenLogAndDataFiles(const QDateTime& now, const QString& version)
{
    // The working folder is tried first. The user data folder comes second, unless it names the
    // same folder.
    const QString workDir = options_.workDir.isEmpty() ? QDir::currentPath() : options_.workDir;
    QStringList folders{workDir};
    if (!options_.userDataDir.isEmpty() && QDir(options_.userDataDir) != QDir(workDir))
        folders << options_.userDataDir;
    QStringList refused;
    const auto refuse = [&refused](const QString& path, const LogFile& file) {
        refused << tr("%1 cannot be used (%2)").arg(QDir::toNativeSeparators(path), file.ErrorString());
    };
    for (const QString& folder : folders) {
        // Stops once both files are open. For example, if the working folder is read-only and the
        // user folder is writable, the first pass refuses both files and the second opens both.
        if (log_.IsOpen() && data_.IsOpen())
            break;
        // The per-user data folder of an installed program may not exist yet.
        QDir().mkpath(folder);
        const QString log = QDir(folder).filePath(QStringLiteral("LogFile-MAIN.TXT"));
        // A file already open in an earlier folder is not tried again, so each file can end up in
        // a different folder.
        if (!log_.IsOpen() && !OpenLogFile(log_, log, now))
            refuse(log, log_);
        const QString data = QDir(folder).filePath(QStringLiteral("DataFile-MAIN.csv"));
        if (!data_.IsOpen() && !OpenDataFile(data_, data, version, now))
            refuse(data, data_);
    }
    if (refused.isEmpty())
        return {};
    // Without a log the notice cannot be logged, so it is only returned.
    if (!log_.IsOpen())
        return tr("No log file can be written: ") + refused.join(QStringLiteral("; "));
    // Example: "A cannot be used (…); B cannot be used (…); the log is written to C". This text is
    // written to the log and also shown in the status bar.
    const QString notice = refused.join(QStringLiteral("; ")) +
                           tr("; the log is written to %1").arg(QDir::toNativeSeparators(log_.Path()));
    log_.WriteLine(notice);
    return notice;
}

QString AppController::WriteHEXFileDir(const QString& dir)
{
    QString error;
    return settings_.WriteHEXFileDir(dir, &error) ? QString() : error;
}

ControlPanelWindow* AppController::Panel(FixtureType type) const
{
    const auto it = panels_.find(type);
    // Null for a model that never had a panel, and for one whose panel was deleted (its QPointer
    // cleared).
    return it == panels_.end() ? nullptr : it->second.data();
}

ScriptEditorWindow* AppController::Editor(FixtureType type) const
{
    const auto it = editors_.find(type);
    return it == editors_.end() ? nullptr : it->second.data();
}

// ---- the connection's signals --------------------------------------------------------

void AppController::ObserveConnection()
{
    // Direct connections: windows open and close at the moment the connection
    // says so, in order with its status texts and console lines.
    Connection& connection = session_->connection;
    MainWindow* main = formMain_.get();
    CommandWindow* debug = formDebug_.get();
    connect(&connection, &Connection::statusText, main, &MainWindow::ShowStatus);
    connect(&connection, &Connection::consoleLine, debug, &CommandWindow::AddLine);
    connect(&connection, &Connection::statusBarPanelsChanged, main, &MainWindow::SetStatusBarTwoPanels);
    connect(&connection, &Connection::handshakeRequested, this, [this] {
        // The command window only appears for a handshake when the connection makes it available.
        if (session_->connection.DebugWindowAvailable())
            formDebug_->show();
    });
    connect(&connection, &Connection::boardIdentified, this,
            [this](FixtureType type, int /*slot*/) { OpenModelWindows(type); });
    connect(&connection, &Connection::boardLost, this,
            [this](FixtureType type, const QString& /*reason*/) { CloseModelWindows(type); });
    connect(&connection, &Connection::noBoard, this, &AppController::ShowNoBoard);
    connect(&connection, &Connection::bootloaderStarted, this, &AppController::ShowUpgradeWindow);
    // The bootloader left the bus: what the window runs ends saying so.
    connect(&connection, &Connection::bootloaderLeft, formUpgrade_.get(), &FirmwareUpgradeWindow::BootloaderLeft);
}

void AppController::OpenModelWindows(FixtureType type)
{
    // No board, and a Wendle1, get no panel or editor.
    if (type == FixtureType::None || type == FixtureType::Wendle1)
        return;
    formMain_->ShowBoardArea(true);
    // operator[] adds an empty QPointer for a new model; a deleted panel also leaves null here, so
    // a fresh panel is made.
    QPointer<ControlPanelWindow>& panel = panels_[type];
    if (panel == nullptr) {
        QPointer<ScriptEditorWindow>& editor = editors_[type];
        // An editor can still exist without its panel: CloseModelWindows keeps one that holds an
        // unsaved script.
        if (editor == nullptr) {
            editor = CreateScriptEditor(type, *context_);
            places_->Track(editor);
        }
        panel = CreateControlPanel(type, *context_, editor);
        // Closing a panel by hand disconnects its board.
        connect(panel, &ControlPanelWindow::panelClosed, &session_->connection, &Connection::DisconnectDevice);
        // The editor lives as long as its panel; one kept from a lost board
        // has its board back and belongs to the new panel.
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        editor->BoardBack();
        connect(panel, &QObject::destroyed, editor, &QObject::deleteLater);
    }
    panel->show();
    panel->raise();
}

void AppController::CloseModelWindows(FixtureType type)
{
    // What they started ends with the reason. The panel closes without
    // asking; an editor holding a script the user has not saved stays (with
    // its board items off) until its model is back or the user closes it,
    // answering for the script; it then goes.
    QPointer<ScriptEditorWindow> editor = Editor(type);
    if (editor != nullptr)
        editor->BoardGone();
    // Decided before the panel closes, because the steps below change who owns the editor.
    const bool keep = editor != nullptr && editor->HoldsUnsavedScript();
    if (ControlPanelWindow* panel = Panel(type)) {
        panel->BoardGone();
        if (keep) {
            // A kept editor is cut loose from its panel: the panel's destruction no longer deletes
            // it, and the user closing it does. Its entry in editors_ then turns null, so the
            // model's next board gets a new editor.
            panel->ReleaseEditor();
            disconnect(panel, &QObject::destroyed, editor, nullptr);
            editor->setAttribute(Qt::WA_DeleteOnClose);
        }
        panel->close();
    }
    // Not kept: close only hides it, since WA_DeleteOnClose is off; it goes when the panel is
    // destroyed.
    if (editor != nullptr && !keep)
        editor->close();
}

void AppController::ShowUpgradeWindow()
{
    formUpgrade_->show();
    formUpgrade_->raise();
}

void AppController::ShowNoBoard(const QString& statusText)
{
    formMain_->ShowBoardArea(false);
    formMain_->ShowStatus(statusText, StatusPanel::Main);
}

// ---- ReplySink ----------------------------------------------------------------------

void AppController::AddScriptWord32(std::uint32_t word)
{
    // Only the model with 32-bit words sends them; the interpreter decoded
    // this word for the board type now in the status.
    if (ScriptEditorWindow* editor = Editor(session_->status.Fixture()))
        editor->AddScriptWord32(word);
}

// Unlike the 32-bit word, this carries the model it was decoded for; with no editor for that model
// the word is dropped.
void AppController::AddScriptWord40(FixtureType type, const Uint40& word)
{
    if (ScriptEditorWindow* editor = Editor(type))
        editor->AddScriptWord40(word);
}

void AppController::AddScriptWord64(FixtureType type, std::uint64_t word)
{
    if (ScriptEditorWindow* editor = Editor(type))
        editor->AddScriptWord64(word);
}

void AppController::UpdateLEDDisplay(FixtureType type, const LedState& led)
{
    // Dropped when the model has no panel.
    if (ControlPanelWindow* panel = Panel(type))
        panel->UpdateLEDDisplay(led);
}

void AppController::DisplayLPStatus()
{
    formLP55xx_->ShowLedDriverStatus();
}

void AppController::DisplayScript()
{
    formDebug_->DisplayScript();
}

void AppController::OnCheckMark(MenuMark mark, bool checked)
{
    // The mark is routed by the board type now in the status, not by the sender.
    const FixtureType type = session_->status.Fixture();
    // Only the auto-start mark lives in the script editor; every other mark belongs to the panel.
    if (mark == MenuMark::ScriptAutoStart) {
        if (ScriptEditorWindow* editor = Editor(type))
            editor->SetMenuCheck(mark, checked);
    } else if (ControlPanelWindow* panel = Panel(type)) {
        panel->SetMenuCheck(mark, checked);
    }
}

// ---- menus and keys -----------------------------------------------------------------

void AppController::ShowNotice(const UserNotice& notice)
{
    // A notice of any other kind shows no box.
    if (notice.kind == UserNotice::Kind::Information)
        MessageBoxes::Show(formMain_.get(), BoxKind::Information, notice.text);
    else if (notice.kind == UserNotice::Kind::Error)
        MessageBoxes::Show(formMain_.get(), BoxKind::Error, notice.text);
}

QString AppController::AboutText()
{
    // qVersion() is the Qt the program runs with, and QT_VERSION_STR the one it was built against;
    // the two can differ.
    return tr("QuarnZorvel %1\n\n"
              "Controls, scripts and upgrades the Zorvel controller boards.\n\n"
              "Qt %2 (built with %3)\n"
              "hidapi %4\n\n"
              "Licence: MIT (Expat). The program is provided as is, without warranty of any kind.")
        .arg(ProgramVersion(), QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR),
             HidapiBackend::LibraryVersion());
}

void AppController::OnAbout()
{
    MessageBoxes::Show(formMain_.get(), BoxKind::Information, AboutText(), false, tr("About QuarnZorvel"));
}

void AppController::OnApiLevel()
{
    ShowNotice(session_->menus.ApiLevelMenu());
}

void AppController::OnFactoryReset()
{
    ShowNotice(session_->menus.FactoryResetMenu());
}

void AppController::OnFirmwareUpgrade()
{
    // A board already in its bootloader (its window closed by the user):
    // the upgrade window comes back instead of a "no device" box.
    if (session_->hid.BootDevice() != nullptr) {
        ShowUpgradeWindow();
        return;
    }
    // The menu asks for confirmation through this callback, which returns true only when the user
    // answers Ok.
    ShowNotice(session_->menus.FirmwareUpgradeMenu([this](const QString& text) {
        return MessageBoxes::Show(formMain_.get(), BoxKind::Confirmation, text, true) == BoxAnswer::Ok;
    }));
}

void AppController::OnNonUsbDevice()
{
    // The remembered port is offered before the dialog is shown and finishes its setup.
    dlgComSetup_->OfferPort(desktop_->Text(kSerialPortKey));
    dlgComSetup_->show();
    dlgComSetup_->FinishSetup();
    formMain_->ShowBoardArea(true);
}

void AppController::OnToggleCommandWindow()
{
    // When the connection does not make the command window available, only the main window is
    // raised.
    if (session_->connection.DebugWindowAvailable())
        formDebug_->setVisible(!formDebug_->isVisible());
    formMain_->raise();
    formMain_->activateWindow();
}

void AppController::OnShowPanels()
{
    // A minimised panel must come back too: show() alone leaves it minimised.
    for (auto& [type, panel] : panels_) {
        // Deleted panels leave null entries in the map.
        if (panel == nullptr)
            continue;
        panel->setWindowState(panel->windowState() & ~Qt::WindowMinimized);
        panel->show();
        panel->raise();
        panel->activateWindow();
    }
}

QStringList AppController::RunningJobs() const
{
    // Order: panels, editors, command window, then a busy firmware upgrade.
    QStringList jobs;
    for (const auto& [type, panel] : panels_) {
        if (panel != nullptr)
            jobs << panel->RunningJobs();
    }
    for (const auto& [type, editor] : editors_) {
        if (editor != nullptr)
            jobs << editor->RunningJobs();
    }
    jobs << formDebug_->RunningJobs();
    if (formUpgrade_->Controller().Busy())
        jobs << tr("A firmware upgrade command");
    return jobs;
}

bool AppController::MayQuit()
{
    // Set by OnClosing, so any close started after that passes without asking again.
    if (quitting_)
        return true;
    const QStringList jobs = RunningJobs();
    if (!jobs.isEmpty()) {
        // For example, jobs "Store Script" and "Set Time" give "Store Script, Set Time are still
        // running. Stop them and quit?"
        const QString question =
            jobs.size() == 1 ? tr("%1 is still running. Stop it and quit?").arg(jobs.constFirst())
                             : tr("%1 are still running. Stop them and quit?").arg(jobs.join(QStringLiteral(", ")));
        if (MessageBoxes::Show(formMain_.get(), BoxKind::Confirmation, question, true) != BoxAnswer::Ok)
            return false;
    }
    // Every editor's script is lost with the program, also one kept while
    // its editor is hidden. The questions wait for the user: a board that
    // goes meanwhile takes its editor along (QPointer).
    std::vector<QPointer<ScriptEditorWindow>> editors;
    // A snapshot of the editors when quitting starts. The map can change while a question waits
    // for the user; a QPointer in it turns null if its editor is deleted meanwhile.
    for (const auto& [type, editor] : editors_)
        editors.push_back(editor);
    for (const QPointer<ScriptEditorWindow>& editor : editors) {
        if (editor != nullptr && !editor->ConfirmDiscard(tr("quitting")))
            return false;
    }
    return true;
}

void AppController::OnClosing()
{
    // Set first, so the closes below pass the close guard without asking.
    quitting_ = true;
    session_->connection.SetAppState(AppStateKind::Closing);
    // The panels first: each ends what it started and disconnects its board
    // (the user has answered for their editors' scripts already).
    for (auto& [type, panel] : panels_) {
        if (panel != nullptr)
            panel->close();
    }
    for (auto& [type, editor] : editors_) {
        if (editor != nullptr)
            editor->close();
    }
    // The fixed windows are only hidden; they are destroyed with the controller.
    for (QWidget* window : std::initializer_list<QWidget*>{dlgComSetup_.get(), formUpgrade_.get(), formLP55xx_.get(),
                                                           formHelp_.get(), formDebug_.get()})
        window->hide();
    // The connection stops before the files close.
    session_->connection.Shutdown();
    log_.Close();
    data_.Close();
    emit quitRequested();
}

}  // namespace qz::ui
