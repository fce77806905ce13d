/*
 * Builds the console lines for the device info and extended device info texts from already parsed
 * replies. Labels are translated under the context "qz::DeviceInfoText", and values are written in
 * hex by HexText with a fixed digit count per field. The two functions share no state.
 */
#include "core/firmware/DeviceInfoText.h"

#include "core/common/HexText.h"
#include "core/firmware/BootReports.h"

#include <QCoreApplication>

namespace qz {

namespace {

// Region types shown by Device Info: Program to User ID.
constexpr std::uint8_t kFirstShownType = static_cast<std::uint8_t>(MemRangeType::MemProgram);
// Both bounds are inclusive, so regions of type Other are not shown.
constexpr std::uint8_t kLastShownType = static_cast<std::uint8_t>(MemRangeType::MemUserID);
// Seven Config words, each with a low and a high mask byte, read 14 entries of configMasks.
constexpr int kConfigWords = 7;

}  // namespace

QStringList DeviceInfoLines(const QueryReply& reply)
{
    QStringList lines;
    // Byte fields get 2 hex digits, 16-bit fields 4, and addresses and lengths 8.
    lines << QCoreApplication::translate("qz::DeviceInfoText", "-----> DEVICE INFO <-----")
          << QCoreApplication::translate("qz::DeviceInfoText", "Packet Data Field Size:") +
                 HexText(reply.packetDataFieldSize, 2)
          << QCoreApplication::translate("qz::DeviceInfoText", "Bytes Per Address:     ") +
                 HexText(reply.bytesPerAddress, 2)
          << QCoreApplication::translate("qz::DeviceInfoText", "Version Flag:          ") +
                 HexText(reply.versionFlag, 2);
    for (const QueryRegion& region : reply.regions) {
        // A region outside the shown types adds no lines at all, not even an empty entry.
        if (region.type < kFirstShownType || region.type > kLastShownType)
            continue;
        lines << QCoreApplication::translate("qz::DeviceInfoText", "Memory Type:           ") +
                     MemRangeTypeName(region.type)
              << QCoreApplication::translate("qz::DeviceInfoText", "Address start:         ") + HexText(region.start, 8)
              << QCoreApplication::translate("qz::DeviceInfoText", "Address length:        ") +
                     HexText(region.length, 8);
    }
    // A line of one space ends the block, setting it apart from the next output.
    lines << QStringLiteral(" ");
    return lines;
}

QStringList ExtendedDeviceInfoLines(const ExtendedQueryReply& reply)
{
    QStringList lines;
    lines << QCoreApplication::translate("qz::DeviceInfoText", "-----> Extended DEVICE INFO <-----")
          << QCoreApplication::translate("qz::DeviceInfoText", "Bootloader Size:       ") +
                 HexText(reply.bootloaderSize, 4)
          << QCoreApplication::translate("qz::DeviceInfoText", "Application Version:   ") +
                 HexText(reply.applicationVersion, 4)
          << QCoreApplication::translate("qz::DeviceInfoText", "Signature Address:     ") +
                 HexText(reply.signatureAddress, 8)
          << QCoreApplication::translate("qz::DeviceInfoText", "Signature Value:       ") +
                 HexText(reply.signatureValue, 4)
          << QCoreApplication::translate("qz::DeviceInfoText", "Erase Page Size:       ") +
                 HexText(reply.erasePageSize, 8);
    for (int n = 1; n <= kConfigWords; ++n) {
        // The masks are stored low byte first. For n = 3, the low mask is at index 4 and the high
        // mask at index 5.
        const auto low = reply.configMasks[static_cast<std::size_t>(2 * (n - 1))];
        const auto high = reply.configMasks[static_cast<std::size_t>(2 * (n - 1) + 1)];
        // arg(n) fills in the word number before the value is appended. Since n has one digit,
        // every label keeps the same width.
        lines << QCoreApplication::translate("qz::DeviceInfoText", "Config%1L Mask:         ").arg(n) + HexText(low, 2)
              << QCoreApplication::translate("qz::DeviceInfoText", "Config%1H Mask:         ").arg(n) +
                     HexText(high, 2);
    }
    return lines;
}

}  // namespace qz
