#pragma once

// The command window ("Command Window"), the service window: its console
// shows every status line and the text boards print; its buttons send the
// service commands, request memory dumps, toggle the motor mask, set a
// board's serial number (typed or drawn from the shared list), list a script
// file and write the test script. Double-clicking the console empties it and
// the receive ring. What the buttons do lives in DebugCommands.

#include "core/common/Console.h"
#include "ui/common/FileDialogs.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qz {
class DebugCommands;
class DesktopState;
class LogFile;
class Operation;
class Session;
}  // namespace qz

namespace qz::ui {

struct CommandWindowSetup {
    Session& session;
    LogFile* log = nullptr;
    // The "Serial Number List" setting as it stands when a number is drawn.
    std::function<QString()> serialNumberListSetting;
    // Folder of the program (the base of a relative "Serial Number List").
    QString programDir;
    // Shows the LED driver status window.
    std::function<void()> showLedDriverWindow;
    // Where the boxes of an operation that outlives this window stand.
    QWidget* mainWindow = nullptr;
    // Where the script file dialogs start (see ScriptFolder).
    QString documentsDir;
    DesktopState* desktop = nullptr;
};

class ConsoleEdit;

class CommandWindow : public QWidget, public Console {
    Q_OBJECT
public:
    explicit CommandWindow(QWidget* parent = nullptr);
    ~CommandWindow() override;

    // Connects the buttons to the session; until then the window is a console.
    void Attach(CommandWindowSetup setup);

    void AddConsoleLine(const QString& text, ConsoleColour colour) override;
    // Plain black line.
    void AddLine(const QString& text) { AddConsoleLine(text, ConsoleColour::Black); }
    QStringList ConsoleLines() const;
    // Called on a double-click of the console, after it was cleared.
    void SetClearHandler(std::function<void()> handler) { clearHandler_ = std::move(handler); }
    // Tests answer the file dialogs here.
    void SetFileDialog(FileDialogFunction dialog) { fileDialog_ = std::move(dialog); }

    // A script dump has its 80 bytes: show them as script entries.
    void DisplayScript();
    bool MotorOnMask() const;
    // "Set S/N" while its write to the board runs (quitting asks first).
    QStringList RunningJobs() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildSetSNGroup();
    QWidget* BuildTestGroup();
    QWidget* BuildFlashGroup();
    QWidget* BuildControlsGroup();
    QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption);

    // The format check, once per edit of the user's (the edit left by a
    // click or Tab, or Return), never on a mere change of the active window.
    void EditSetSNExit();
    void OnSetSN();
    void OnMemoryDump();
    void OnFlashTest();
    void OnShowScript();
    void OnLP5569();

    ConsoleEdit* memoConsole_ = nullptr;
    QLineEdit* editSetSN_ = nullptr;
    QPushButton* btnSetSN_ = nullptr;
    QCheckBox* cboxGetSNfmDB_ = nullptr;
    bool snEdited_ = false;  // typed into since the last format check
    QButtonGroup* rgrpFlash2Test_ = nullptr;
    QSpinBox* spEditFlash_ = nullptr;
    std::function<void()> clearHandler_;
    FileDialogFunction fileDialog_ = ShowFileDialog;
    std::unique_ptr<CommandWindowSetup> setup_;
    std::unique_ptr<DebugCommands> commands_;
    QPointer<Operation> setSN_;
};

}  // namespace qz::ui
