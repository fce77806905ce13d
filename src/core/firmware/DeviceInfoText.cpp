#include "core/firmware/DeviceInfoText.h"

#include "core/common/HexText.h"
#include "core/firmware/BootReports.h"

namespace qz {

namespace {

// Region types shown by Device Info: Program to User ID.
constexpr std::uint8_t kFirstShownType = static_cast<std::uint8_t>(MemRangeType::MemProgram);
constexpr std::uint8_t kLastShownType = static_cast<std::uint8_t>(MemRangeType::MemUserID);
constexpr int kConfigWords = 7;

}  // namespace

QStringList DeviceInfoLines(const QueryReply& reply)
{
    QStringList lines;
    lines << QStringLiteral("-----> DEVICE INFO <-----")
          << QStringLiteral("Packet Data Field Size:") + HexText(reply.packetDataFieldSize, 2)
          << QStringLiteral("Bytes Per Address:     ") + HexText(reply.bytesPerAddress, 2)
          << QStringLiteral("Version Flag:          ") + HexText(reply.versionFlag, 2);
    for (const QueryRegion& region : reply.regions) {
        if (region.type < kFirstShownType || region.type > kLastShownType)
            continue;
        lines << QStringLiteral("Memory Type:           ") + MemRangeTypeName(region.type)
              << QStringLiteral("Address start:         ") + HexText(region.start, 8)
              << QStringLiteral("Address length:        ") + HexText(region.length, 8);
    }
    lines << QStringLiteral(" ");
    return lines;
}

QStringList ExtendedDeviceInfoLines(const ExtendedQueryReply& reply)
{
    QStringList lines;
    lines << QStringLiteral("-----> Extended DEVICE INFO <-----")
          << QStringLiteral("Bootloader Size:       ") + HexText(reply.bootloaderSize, 4)
          << QStringLiteral("Application Version:   ") + HexText(reply.applicationVersion, 4)
          << QStringLiteral("Signature Address:     ") + HexText(reply.signatureAddress, 8)
          << QStringLiteral("Signature Value:       ") + HexText(reply.signatureValue, 4)
          << QStringLiteral("Erase Page Size:       ") + HexText(reply.erasePageSize, 8);
    for (int n = 1; n <= kConfigWords; ++n) {
        const auto low = reply.configMasks[static_cast<std::size_t>(2 * (n - 1))];
        const auto high = reply.configMasks[static_cast<std::size_t>(2 * (n - 1) + 1)];
        lines << QStringLiteral("Config%1L Mask:         ").arg(n) + HexText(low, 2)
              << QStringLiteral("Config%1H Mask:         ").arg(n) + HexText(high, 2);
    }
    return lines;
}

}  // namespace qz
