#pragma once

// The USB link: recognises the boards and their bootloader among the HID
// devices by vendor and product, keeps one opened device per model slot
// (1 to 3) plus the bootloader, writes framed packets as output reports and
// feeds every input report into the receive ring.
//
// The handlers keep the names of the HID controller events they stand for.
// Hot-plug is found by comparing enumerations when the backend says its
// device set changed (udev's hidraw events, the simulated bus), or on a
// timer where it cannot: removed devices raise unplug, new ones arrival, and
// any change a device change, which closes only the devices that went and
// opens only the known ones that came.
//
// Everything runs on the user-interface thread. Received data is announced
// through packetReceived / bootPacketReceived, which the host connects
// queued, the way the board tools posted their window messages.

#include "core/common/KnownDevices.h"
#include "core/link/HidBackend.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <span>

namespace qz {

class Console;
class DeviceStatus;
class HidLinkHost;
class LogFile;
class RxRing;

inline constexpr int HID_REPORT_DATA_BYTES = 64;  // frame bytes one output report carries at most

class HidLink : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DEFAULT_HOTPLUG_INTERVAL{500};

    // The known-device table, the ring and the status are the application's;
    // the link only uses them.
    HidLink(HidBackend& backend, KnownDevices& known, RxRing& ring, DeviceStatus& status, HidLinkHost& host,
            QObject* parent = nullptr);
    ~HidLink() override;

    void SetLog(LogFile* log) { log_ = log; }
    // Where the access notice for a device that cannot be opened goes in full.
    void SetConsole(Console* console) { console_ = console; }
    void SetHotplugInterval(std::chrono::milliseconds interval);

    // Takes the devices present now, acquires the known ones (a device change)
    // and starts watching for hot-plug. Call it once the settings are read.
    void Start();
    void Stop();
    // Enumerations are compared on the timer (the backend cannot announce changes).
    bool Polling() const { return hotplugTimer_.isActive(); }
    // Compares the current enumeration with the last one and raises unplug,
    // arrival and device change as needed. True when the device set changed.
    bool CheckDevices();

    // Resets the known-device table to the bootloader entry with `slotCount`
    // slots and clears BootDevice, HidWriteTarget and ConnectedSlot.
    void InitKnownDevices(int slotCount);

    // Devices are owned by the link and closed when they go: take them from
    // here at the moment of use.
    HidDevice* HidDevices(int slot) const;
    HidDevice* BootDevice() const { return bootDevice_.get(); }
    HidDevice* HidWriteTarget() const { return hidWriteTarget_.data(); }
    void SetHidWriteTarget(HidDevice* device) { hidWriteTarget_ = device; }

    int ConnectedSlot() const { return connectedSlot_; }
    void SetConnectedSlot(int slot) { connectedSlot_ = slot; }

    // The firmware upgrade window talks to the bootloader: input is then
    // announced with bootPacketReceived.
    bool BootloaderMode() const { return bootloaderMode_; }
    void SetBootloaderMode(bool on) { bootloaderMode_ = on; }

    // A device is held in any configured slot 1..HidSlotCount.
    bool AnyModelDevicePresent() const;
    // Known boards another program of ours has open, as the user is told:
    // "Quarn Controller 2 at /dev/hidraw3 is in use by QuarnZorvel (process
    // 1234)…". Each is tried again on a timer and taken once it is let go.
    QStringList HeldElsewhere() const { return heldElsewhere_.values(); }

    // Sends the first `length` bytes of `buffer` (at most 64) to HidWriteTarget
    // as one output report: report id, the bytes, zeros up to the device's
    // output report length. HidWriteTarget is cleared in every case. False when
    // there was no target or the write failed.
    bool WriteHidReport(std::span<const std::uint8_t> buffer, int length, std::uint8_t reportId);

    // ---- handlers -----------------------------------------------------------
    // One present device during an enumeration; always true (go on).
    bool OnDeviceEnumerated(const HidDeviceInfo& info);
    void OnDeviceChange();
    void OnDeviceArrival(const HidDeviceInfo& info);
    void OnDeviceRemoval(const HidDeviceInfo& info);
    void OnInputReport(const HidDeviceInfo& info, const QByteArray& data);
    void OnInputReportError(const HidDeviceInfo& info, const QString& message);
    void OnDeviceOpenError(const HidDeviceInfo& info, HidOpenError error, const QString& message);

signals:
    // Bytes appended to the ring ($0401, OnPacketRx).
    void packetReceived(int count);
    // Bytes appended to the ring in bootloader mode ($040D, OnBootPacketRx).
    void bootPacketReceived(int count);
    // The model slot's device was unplugged; `name` is its device name
    // ("Quarn Controller 2"). Emitted before the host closes its windows.
    void slotDeviceUnplugged(int slot, const QString& name);
    // The bootloader device appeared or went away.
    void bootDevicePresenceChanged(bool present);

private:
    std::unique_ptr<HidDevice> OpenKnown(const HidDeviceInfo& info);
    void ReleaseAll();
    // The link holds a device opened at this path.
    bool Holds(const HidDeviceInfo& info) const;
    // Where a known device is kept (a slot, or the bootloader's place).
    std::unique_ptr<HidDevice>* PlaceFor(const HidSlotInfo& entry);
    void AnnounceBootPresence();
    void TellAccessDenied(const HidDeviceInfo& info, const HidSlotInfo& entry);
    void TellInUse(const HidDeviceInfo& info, const HidSlotInfo& entry, const QString& message);
    void Log(const QString& line);

    HidBackend& backend_;
    KnownDevices& known_;
    RxRing& ring_;
    DeviceStatus& status_;
    HidLinkHost& host_;
    LogFile* log_ = nullptr;
    Console* console_ = nullptr;

    std::array<std::unique_ptr<HidDevice>, HID_SLOT_ARRAY_SIZE> hidDevices_;  // slot 0 unused
    std::unique_ptr<HidDevice> bootDevice_;
    QPointer<HidDevice> hidWriteTarget_;
    int connectedSlot_ = 0;
    bool bootloaderMode_ = false;
    bool bootAnnounced_ = false;  // the presence last announced

    QTimer hotplugTimer_;
    QList<HidDeviceInfo> present_;
    QSet<QString> accessNoticeGiven_;             // paths already reported as not accessible
    std::set<const HidDevice*> placedThisRound_;  // opened by the running device change
    QMap<QString, QString> heldElsewhere_;        // path -> what the user was told
    QSet<QString> heldThisRound_;                 // refused as in use by the running device change
    QTimer heldRetry_;                            // runs while another program has a board
    bool checking_ = false;
    bool recheck_ = false;
};

}  // namespace qz
