/*
 * Packs bootloader request reports and reads the fields of the two query replies from their fixed
 * byte offsets. Every multi-byte field is little-endian.
 */
#include "core/firmware/BootReports.h"

#include <algorithm>

namespace qz {

namespace {

void PutU32(BootReport& r, std::size_t at, std::uint32_t value)
{
    // The bytes are written low byte first: 0x12345678 becomes 78 56 34 12 in bytes at to at + 3.
    for (std::size_t i = 0; i < 4; ++i)
        r[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

BootReport MakeBootRequest(std::uint8_t command, std::uint32_t address, std::uint8_t size)
{
    // The report starts out all zero, so every byte after the size stays zero.
    BootReport r{};
    r[0] = command;
    PutU32(r, 1, address);
    r[5] = size;
    return r;
}

BootReport MakeProgramRequest(std::uint8_t command, std::uint32_t address, std::span<const std::uint8_t> data)
{
    BootReport r;
    r.fill(0xFF);
    // Data longer than the field is cut to 58 bytes, and the size byte stores the count that was
    // actually copied. Ten bytes go to bytes 54 to 63, and 58 bytes go to bytes 6 to 63.
    const std::size_t n = std::min(data.size(), BOOT_DATA_FIELD_SIZE);
    r[0] = command;
    PutU32(r, 1, address);
    r[5] = static_cast<std::uint8_t>(n);
    std::copy_n(data.begin(), n, r.begin() + static_cast<std::ptrdiff_t>(BootDataOffset(n)));
    return r;
}

std::uint16_t ReportU16(const BootReport& r, std::size_t at)
{
    return static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8));
}

std::uint32_t ReportU32(const BootReport& r, std::size_t at)
{
    return std::uint32_t{r[at]} | (std::uint32_t{r[at + 1]} << 8) | (std::uint32_t{r[at + 2]} << 16) |
           (std::uint32_t{r[at + 3]} << 24);
}

QueryReply QueryReply::From(const BootReport& r)
{
    QueryReply q;
    q.packetDataFieldSize = r[1];
    q.bytesPerAddress = r[2];
    for (int i = 0; i < BOOT_REGION_COUNT; ++i) {
        // Each region takes 9 bytes, the type followed by two 32-bit values, starting at byte 3.
        // Region 5 starts at byte 48 and ends at byte 56, just before the version flag at byte 57.
        const std::size_t at = 3 + 9 * static_cast<std::size_t>(i);
        q.regions[i] = QueryRegion{r[at], ReportU32(r, at + 1), ReportU32(r, at + 5)};
    }
    q.versionFlag = r[57];
    return q;
}

ExtendedQueryReply ExtendedQueryReply::From(const BootReport& r)
{
    ExtendedQueryReply e;
    e.bootloaderSize = ReportU16(r, 1);
    e.applicationVersion = ReportU16(r, 3);
    e.signatureAddress = ReportU32(r, 5);
    e.signatureValue = ReportU16(r, 9);
    e.erasePageSize = ReportU32(r, 11);
    // The 14 mask bytes are bytes 15 to 28, right after the 32-bit erase page size at bytes 11 to
    // 14.
    std::copy_n(r.begin() + 15, e.configMasks.size(), e.configMasks.begin());
    return e;
}

}  // namespace qz
