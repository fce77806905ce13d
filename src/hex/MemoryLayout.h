#pragma once

// The description of a PIC's memory as the bootloader reports it, and the
// byte images the upgrade works on. Plain data: the HEX import that uses it
// runs in programs without Qt too.

#include <array>
#include <cstdint>
#include <vector>

namespace qz {

enum class PICFamilyType : std::uint8_t { ftUnknown, ftPIC18, ftPIC24, ftPIC32, ftPIC16 };

// The bootloader's query reply carries region kinds as these numbers.
enum class MemRangeType : std::uint8_t { MemNone, MemProgram, MemEEPROM, MemConfig, MemUserID, MemOther };

inline constexpr int MEM_RANGE_TYPE_COUNT = 6;

// A growable array of bytes.
using ProgramDataType = std::vector<std::uint8_t>;

struct MemoryRangeRec {
    std::uint8_t MemoryRange = static_cast<std::uint8_t>(MemRangeType::MemNone);  // a MemRangeType value
    std::uint32_t MemoryStart = 0;                                                // first device address
    std::uint32_t MemoryEnd = 0;                                                  // device address just past the range
    std::uint32_t DataBufSize = 0;                                                // not used by the upgrade
    std::uint32_t DataBufferPtr = 0;  // image index where an EEPROM or configuration range begins
    ProgramDataType DataBuffer;       // not used by the upgrade

    MemRangeType Kind() const { return static_cast<MemRangeType>(MemoryRange); }
};

inline constexpr int MEMORY_RANGE_SLOTS = 6;
// Slot 1 holds program memory; Program and Verify work on it.
inline constexpr int PROGRAM_MEMORY_SLOT = 1;

struct DeviceDataRec {
    PICFamilyType PICFamily = PICFamilyType::ftUnknown;
    std::array<MemoryRangeRec, MEMORY_RANGE_SLOTS> MemoryRanges{};
};

// Erased PIC memory reads as 0xFF; images start out that way.
inline constexpr std::uint8_t ERASED_BYTE = 0xFF;

// The most bytes an image may take. A board or a command line that asks for
// more is refused with a message instead of exhausting memory.
inline constexpr std::int64_t MAX_IMAGE_BYTES = std::int64_t{256} * 1024 * 1024;

}  // namespace qz
