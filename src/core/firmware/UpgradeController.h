#pragma once

// What the firmware upgrade window does, without the window: it owns the
// upgrade's data, the bootloader and its commands, and runs one command (an
// operation) at a time. The window starts commands and observes them: busy
// or not, the running phase, progress, and the result, whose message the
// controller writes to the console when the command did not succeed. It
// never waits.
//
// A command ends early when the user cancels it, when the window closes
// (cancelled) and when the bootloader leaves the bus (failed, saying so).

#include "core/common/Operation.h"
#include "core/firmware/Bootloader.h"
#include "core/firmware/UpgradeCommands.h"
#include "core/firmware/UpgradeData.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace qz {

class RxRing;
class UpgradeConsole;
class UpgradeLink;

class UpgradeController : public QObject {
    Q_OBJECT
public:
    // Stores a newly chosen HEX folder in the settings file; returns an error
    // text, empty when it was stored.
    using FolderStore = std::function<QString(const QString& dir)>;

    UpgradeController(UpgradeLink& link, RxRing& ring, UpgradeConsole& console, QObject* parent = nullptr);
    ~UpgradeController() override;

    void SetReplyTimeout(std::chrono::milliseconds timeout) { boot_.SetReplyTimeout(timeout); }
    void SetEraseTimeout(std::chrono::milliseconds timeout) { commands_.SetEraseTimeout(timeout); }
    void SetFolderStore(FolderStore store) { folderStore_ = std::move(store); }

    QString PICHexFileName() const { return picHexFileName_; }
    QString PICHexFileDir() const { return picHexFileDir_; }
    // The folder read from the settings file at start.
    void SetPICHexFileDir(const QString& dir) { picHexFileDir_ = dir; }
    // Where the file dialog opens: PICHexFileDir, or `programDir` without one.
    QString DialogFolder(const QString& programDir) const;

    bool HexImportGood() const { return commands_.HexImportGood(); }
    void SetHexImportGood(bool good) { commands_.SetHexImportGood(good); }

    // A command runs (from its start until its result is announced).
    bool Busy() const { return running_ != nullptr; }
    // The running command's name and phase ("Program", "verify"); empty when idle.
    QString RunningName() const;
    QString RunningPhase() const;
    // The last command's outcome in one line, for a place that does not
    // scroll away ("Verify passed!", "Program failed: Verify failed!");
    // empty when there is nothing to tell (the bootloader answered the
    // window's own queries).
    QString LastVerdict() const { return lastVerdict_; }
    static QString Verdict(const QString& command, const OperationResult& result);

    // The commands. Each starts its operation and returns true, or returns
    // false at once, doing nothing, while another one runs.
    // Each showing of the window: query and extended query of the bootloader.
    bool Showing();
    bool DeviceInfo();
    bool ExtendedDeviceInfo();
    bool Program();
    bool Verify();
    bool ResetPIC();
    // Open: `chosen` is the file picked in the dialog, nullopt when it was
    // cancelled. Reading a file does not wait on the board: it is done when
    // this returns. Refused while a command runs.
    bool OpenHexFile(const std::optional<QString>& chosen);

    // Ends the running command as cancelled; `then` (if given) runs once its
    // result has been announced (Exit: cancel, then reset).
    void Cancel(std::function<void()> then = {});
    // The window closes: the running command is cancelled.
    void Closing() { Cancel(); }
    // The bootloader device left the bus: the running command fails with
    // that reason.
    void BootloaderLeft();

    // A bootloader reply is in the receive ring ($040D).
    void OnBootPacketRx() { boot_.OnBootPacketRx(); }

    UpgradeData& Data() { return data_; }
    Bootloader& Boot() { return boot_; }
    UpgradeCommands& Commands() { return commands_; }

signals:
    void busyChanged(bool busy);
    void phaseChanged(const QString& phase);
    // Units done of units to do in the running phase (bytes).
    void progress(qint64 done, qint64 total);
    void commandFinished(const qz::OperationResult& result);

private:
    bool Run(std::unique_ptr<Operation> command);
    void OnFinished(const OperationResult& result);
    bool Import(const QString& path);
    void Say(const QString& text);

    UpgradeConsole& console_;
    UpgradeData data_;
    Bootloader boot_;
    UpgradeCommands commands_;
    FolderStore folderStore_;
    QString picHexFileName_;
    QString picHexFileDir_;
    QPointer<Operation> running_;
    std::function<void()> afterCancel_;
    QString lastVerdict_;
};

}  // namespace qz
