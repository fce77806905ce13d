#pragma once

// What the firmware upgrade window does, without the window: it owns the
// upgrade's data, the bootloader and its commands, runs one command at a
// time (a second one is refused while the first waits for the board), lets
// the running one be cancelled and passes the bootloader's progress on. The
// window turns its buttons and menus into these calls and shows the lines
// and the progress.

#include "firmware/Bootloader.h"
#include "firmware/UpgradeCommands.h"
#include "firmware/UpgradeData.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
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
    bool TimerPICExpired() const { return boot_.TimerPICExpired(); }
    void SetTimerPICExpired(bool expired) { boot_.SetTimerPICExpired(expired); }

    // A command is running (and waiting for the board).
    bool Busy() const { return busy_; }

    // The commands. Each returns false at once, doing nothing, while another
    // one runs.
    // Each showing of the window: query and extended query of the bootloader.
    bool Showing();
    // Open: `chosen` is the file picked in the dialog, nullopt when it was
    // cancelled.
    bool OpenHexFile(const std::optional<QString>& chosen);
    bool DeviceInfo();
    bool ExtendedDeviceInfo();
    bool Program();
    bool Verify();
    bool ResetPIC();
    // The window closes: the reply time-out stops and a running command ends.
    void Closing();
    // Ends the running command as soon as its current step allows.
    void Cancel();

    // A bootloader reply is in the receive ring ($040D).
    void OnBootPacketRx() { boot_.OnBootPacketRx(); }

    UpgradeData& Data() { return data_; }
    Bootloader& Boot() { return boot_; }
    UpgradeCommands& Commands() { return commands_; }

signals:
    void busyChanged(bool busy);
    // Bytes done and bytes to do of the running Program or read-back.
    void progress(qint64 done, qint64 total);

private:
    bool Run(const std::function<bool()>& command);
    bool Import(const QString& path);
    void Say(const QString& text);

    UpgradeLink& link_;
    UpgradeConsole& console_;
    UpgradeData data_;
    Bootloader boot_;
    UpgradeCommands commands_;
    FolderStore folderStore_;
    QString picHexFileName_;
    QString picHexFileDir_;
    bool busy_ = false;
    bool cancelRequested_ = false;
    bool cancelSaid_ = false;
};

}  // namespace qz
