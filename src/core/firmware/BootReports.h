#pragma once

// The PIC USB HID bootloader's 64-byte reports: the requests this tool sends
// and the fields of the replies it reads. No 0xFF 0xFF frame here: every
// request and every reply is one bare report.

#include "core/firmware/FirmwareTypes.h"
#include "core/link/BoardLink.h"

#include <array>
#include <cstdint>
#include <span>

namespace qz {

// A report is BOOT_REPORT_BYTES (64) long, as the USB link sends it: the
// command, the address (4 bytes), the size and a 58-byte data field.
inline constexpr std::size_t BOOT_HEADER_SIZE = 6;
inline constexpr std::size_t BOOT_DATA_FIELD_SIZE = BOOT_REPORT_BYTES - BOOT_HEADER_SIZE;
inline constexpr int BOOT_REGION_COUNT = 6;

using BootReport = std::array<std::uint8_t, BOOT_REPORT_BYTES>;

// A request without data: all 64 bytes zero, then command, address and size.
BootReport MakeBootRequest(std::uint8_t command, std::uint32_t address, std::uint8_t size);

// Program and Program complete: the report is filled with 0xFF first. Data
// shorter than the 58-byte field sit at its end (bytes 64 - n to 63), where
// the bootloader's own get-data replies put short data; a full packet fills
// the field from byte 6. At most 58 data bytes are taken.
BootReport MakeProgramRequest(std::uint8_t command, std::uint32_t address, std::span<const std::uint8_t> data);

// Where the n data bytes of a reply or request sit in the 58-byte field:
// the last n bytes when n is below 58, otherwise from byte 6.
constexpr std::size_t BootDataOffset(std::size_t n)
{
    return n < BOOT_DATA_FIELD_SIZE ? std::size_t{BOOT_REPORT_BYTES} - n : BOOT_HEADER_SIZE;
}

std::uint16_t ReportU16(const BootReport& r, std::size_t at);
std::uint32_t ReportU32(const BootReport& r, std::size_t at);

// One memory region of the query reply.
struct QueryRegion {
    std::uint8_t type = 0;  // a MemRangeType value
    std::uint32_t start = 0;
    std::uint32_t length = 0;
};

// The fields of the query reply (QueryResults).
struct QueryReply {
    std::uint8_t packetDataFieldSize = 0;  // byte 1
    std::uint8_t bytesPerAddress = 0;      // byte 2
    std::array<QueryRegion, BOOT_REGION_COUNT> regions{};
    std::uint8_t versionFlag = 0;  // byte 57

    static QueryReply From(const BootReport& r);
};

// The fields of the extended query reply (ExtendedQueryResults).
struct ExtendedQueryReply {
    std::uint16_t bootloaderSize = 0;
    std::uint16_t applicationVersion = 0;
    std::uint32_t signatureAddress = 0;
    std::uint16_t signatureValue = 0;
    std::uint32_t erasePageSize = 0;
    std::array<std::uint8_t, 14> configMasks{};  // Config1 L, Config1 H, … Config7 H

    static ExtendedQueryReply From(const BootReport& r);
};

}  // namespace qz
