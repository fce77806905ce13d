#pragma once

// The USB link end to end: boards on the simulated USB bus, and a
// known-device table read from a settings file that names the simulator's
// identifiers.

#include "SimPcSide.h"
#include "support/SettingsText.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

#include <functional>

namespace qz::test {

// "Vendor ID" and the three product settings for the simulator's USB models,
// in decimal as the settings file holds them.
inline QByteArray SimUsbSettings(int hidCount = MAX_HID_SLOTS)
{
    const auto pid = [](FixtureType model) { return QByteArray::number(DefaultUsbIds(model).productId); };
    return "[Setup]\nHID Count=" + QByteArray::number(hidCount) + "\nVendor ID=" + QByteArray::number(SIM_VENDOR_ID) +
           "\nQuarn Controller 1 PID=" + pid(FixtureType::Quarn1) +
           "\nQuarn Controller 2 PID=" + pid(FixtureType::Quarn2) +
           "\nGlenk Controller 1 PID=" + pid(FixtureType::Glenk1) + "\n";
}

class SimHidLink : public ::testing::Test, protected PcSide {
protected:
    SimHidLink()
    {
        // The bootloader's replies are taken 64 bytes at a time, as
        // OnBootPacketRx does.
        QObject::connect(
            &hid, &HidLink::bootPacketReceived, &hid,
            [this](int) {
                while (ring.Unread() >= BOOT_REPORT_BYTES) {
                    QByteArray reply;
                    for (int i = 0; i < BOOT_REPORT_BYTES; ++i)
                        reply.append(static_cast<char>(ring.RxRead()));
                    bootReplies.append(reply);
                }
            },
            Qt::QueuedConnection);
    }

    void Configure(const QByteArray& ini)
    {
        hid.InitKnownDevices(MAX_HID_SLOTS);
        ASSERT_TRUE(LoadSettingsText(dir.path(), ini, known));
    }

    // Puts a board of the model on the bus; it restarts without delay.
    SimBoard* AddBoard(FixtureType model, const std::function<void(SimConfig&)>& adjust = {})
    {
        SimConfig config = DefaultSimConfig(model);
        config.faults.reattachDelayMs = 1;
        if (adjust)
            adjust(config);
        return bus.AddBoard(config);
    }

    bool SlotHolds(int slot, const SimBoard* simBoard) const
    {
        const HidDevice* device = hid.HidDevices(slot);
        return device != nullptr && device->Info().path == VirtualHidBackend::PathOf(*simBoard);
    }

    // The handshake with the board in the slot.
    bool Handshake(int slot)
    {
        return PcSide::Handshake([this, slot](std::uint8_t code) { return board.SendToSlot(slot, code, {0}); });
    }

    QTemporaryDir dir;
    QList<QByteArray> bootReplies;
};

}  // namespace qz::test
