/*
 * Sends command frames to the attached board over HID or serial, and raw reports to the bootloader
 * device. SendToBoard takes the fixture type from the device status. SendToFixture sends
 * low-numbered types to the HID slot of the same number and higher types over serial. Each path
 * checks that the payload fits one frame before MakeFrame builds it. The initializer-list
 * overloads wrap their list in a span and forward it at once.
 */
#include "core/link/BoardLink.h"

#include "core/link/HidLink.h"
#include "core/link/PacketFrame.h"
#include "core/link/SerialLink.h"

#include <algorithm>

namespace qz {

namespace {

constexpr std::uint8_t REPORT_ID = 0;

// The span borrows the list's storage, so it is only passed straight on within the call that
// received the list.
std::span<const std::uint8_t> Span(std::initializer_list<std::uint8_t> payload)
{
    return {payload.begin(), payload.size()};
}

// A payload that does not fit one frame is refused rather than cut short.
bool FitsFrame(std::span<const std::uint8_t> payload)
{
    return payload.size() <= MAX_PAYLOAD_LENGTH;
}

}  // namespace

BoardLink::BoardLink(HidLink& hid, SerialLink& serial, DeviceStatus& status)
    : hid_(hid), serial_(serial), status_(status)
{
}

bool BoardLink::SendToBoard(std::uint8_t command, std::span<const std::uint8_t> payload)
{
    return SendToFixture(status_.Fixture(), command, payload);
}

bool BoardLink::SendToBoard(std::uint8_t command, std::initializer_list<std::uint8_t> payload)
{
    return SendToBoard(command, Span(payload));
}

bool BoardLink::SendToFixture(FixtureType type, std::uint8_t command, std::span<const std::uint8_t> payload)
{
    // For example, a number of 0 or less (no fixture) is refused. A number from 1 to
    // MaxHidFixtureType is used as the HID slot. Anything above goes over the serial link.
    const int number = Ord(type);
    if (number <= 0)
        return false;
    if (number <= MaxHidFixtureType)
        return SendToSlot(number, command, payload);
    return SendSerial(command, payload);
}

bool BoardLink::SendToFixture(FixtureType type, std::uint8_t command, std::initializer_list<std::uint8_t> payload)
{
    return SendToFixture(type, command, Span(payload));
}

bool BoardLink::SendToSlot(int slot, std::uint8_t command, std::span<const std::uint8_t> payload)
{
    HidDevice* device = hid_.HidDevices(slot);
    if (slot < 1 || device == nullptr || !FitsFrame(payload))
        return false;
    const Frame frame = MakeFrame(command, payload);
    // The target is set right before each write, so the report goes to this slot's device.
    hid_.SetHidWriteTarget(device);
    return hid_.WriteHidReport(frame.bytes, frame.length, REPORT_ID);
}

bool BoardLink::SendToSlot(int slot, std::uint8_t command, std::initializer_list<std::uint8_t> payload)
{
    return SendToSlot(slot, command, Span(payload));
}

bool BoardLink::SendSerial(std::uint8_t command, std::span<const std::uint8_t> payload)
{
    if (!FitsFrame(payload))
        return false;
    const Frame frame = MakeFrame(command, payload);
    return serial_.SendSerialPacket(frame.bytes, frame.length, REPORT_ID);
}

bool BoardLink::SendSerial(std::uint8_t command, std::initializer_list<std::uint8_t> payload)
{
    return SendSerial(command, Span(payload));
}

// No frame is built here: the report is copied into a zero-filled buffer and BOOT_REPORT_BYTES are
// always written. A shorter report is sent padded with zeros, and a longer one is refused.
bool BoardLink::SendBootReport(std::span<const std::uint8_t> report)
{
    HidDevice* device = hid_.BootDevice();
    if (device == nullptr || report.size() > static_cast<std::size_t>(BOOT_REPORT_BYTES))
        return false;
    PacketBuffer buffer{};
    std::copy(report.begin(), report.end(), buffer.begin());
    hid_.SetHidWriteTarget(device);
    return hid_.WriteHidReport(buffer, BOOT_REPORT_BYTES, REPORT_ID);
}

}  // namespace qz
