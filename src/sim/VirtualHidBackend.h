#pragma once

// The simulated USB bus: the HidBackend the tool uses with --simulate and
// the tests use against the link. Boards added here attach at once and
// announce every arrival and departure with devicesChanged (on the event
// loop). Each appearance of a board gets its own path, as a re-enumerated
// device does on a real bus.

#include "core/link/HidBackend.h"
#include "sim/SimBoard.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace qz {

class VirtualHidBackend : public HidBackend {
    Q_OBJECT
public:
    explicit VirtualHidBackend(QObject* parent = nullptr);

    // Puts a board of this configuration on the bus; the backend owns it.
    SimBoard* AddBoard(const SimConfig& config);
    QList<SimBoard*> Boards() const { return boards_; }

    // Opening this board fails with "access denied", as a device without a
    // udev rule does.
    void DenyAccess(SimBoard* board, bool deny);

    // Another HID device (a mouse, a keyboard) appears on the bus or goes,
    // announced as a board's arrival is. Returns its path.
    QString PlugOtherDevice(std::uint16_t vendorId, std::uint16_t productId, const QString& product);
    void UnplugOtherDevice(const QString& path);

    // Every change is announced at once.
    bool AnnouncesChanges() const override { return true; }
    // How often each path was opened.
    int Opens(const QString& path) const { return opens_.value(path); }

    QList<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const HidDeviceInfo& info, HidOpenError* error, QString* message) override;

    // The path the board has on the bus now.
    static QString PathOf(const SimBoard& board);

private:
    HidDeviceInfo InfoOf(const SimBoard& board) const;

    QList<SimBoard*> boards_;
    QSet<const SimBoard*> denied_;
    QList<HidDeviceInfo> others_;
    int nextOther_ = 1;
    QHash<QString, int> opens_;
};

}  // namespace qz
