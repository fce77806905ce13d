#pragma once

// The one place that sends a framed command to a board. It builds the frame
// and picks the transport: USB for fixture types 1 to 3 (the slot is the
// type), the serial link above that. Windows never build frames or pick a
// transport themselves.

#include "core/common/DeviceStatus.h"

#include <cstdint>
#include <initializer_list>
#include <span>

namespace qz {

class HidLink;
class SerialLink;

inline constexpr int BOOT_REPORT_BYTES = 64;  // a bootloader command is a bare 64-byte report

class BoardLink {
public:
    BoardLink(HidLink& hid, SerialLink& serial, DeviceStatus& status);

    // To the connected board (DeviceStatus's fixture type). False when no
    // board is connected, its USB slot holds no device, the payload exceeds
    // one frame (59 bytes) or the write failed.
    bool SendToBoard(std::uint8_t command, std::span<const std::uint8_t> payload);
    bool SendToBoard(std::uint8_t command, std::initializer_list<std::uint8_t> payload);

    // By a given model's transport (a panel sends through its own model's).
    bool SendToFixture(FixtureType type, std::uint8_t command, std::span<const std::uint8_t> payload);
    bool SendToFixture(FixtureType type, std::uint8_t command, std::initializer_list<std::uint8_t> payload);

    // To the device in a USB slot (the main window's menus use CurrentHIDIndex).
    bool SendToSlot(int slot, std::uint8_t command, std::span<const std::uint8_t> payload);
    bool SendToSlot(int slot, std::uint8_t command, std::initializer_list<std::uint8_t> payload);

    // Over the serial link whatever is connected (the "Test" menu).
    bool SendSerial(std::uint8_t command, std::span<const std::uint8_t> payload);
    bool SendSerial(std::uint8_t command, std::initializer_list<std::uint8_t> payload);

    // A bare report to the bootloader device: `report` (at most 64 bytes)
    // padded with zeros to 64. False when no bootloader is attached.
    bool SendBootReport(std::span<const std::uint8_t> report);

private:
    HidLink& hid_;
    SerialLink& serial_;
    DeviceStatus& status_;
};

}  // namespace qz
