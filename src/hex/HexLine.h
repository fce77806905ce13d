#pragma once

// One line of an Intel HEX file, split at its fixed positions and checked:
// ':' LL AAAA TT data… CC, where the checksum is everything after the data.
// Parsing has no side effects, so a caller can look at a bad line again
// before it reports it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace qz {

enum class HexLineFault {
    None,
    NotFormatted,  // no ':' first, or fewer than 11 characters
    NotHex,        // a field that is not a hexadecimal number (badText says which)
    BadChecksum,
    DataLength,     // a data record not exactly 2·LL + 11 characters long
    AddressLength,  // the same for an extended address record
};

inline constexpr std::uint8_t HEX_DATA_RECORD = 0;
inline constexpr std::uint8_t HEX_SEGMENT_ADDRESS_RECORD = 2;
inline constexpr std::uint8_t HEX_LINEAR_ADDRESS_RECORD = 4;

struct HexLine {
    std::uint8_t count = 0;
    std::uint16_t offset = 0;
    std::uint8_t type = 0;
    // The first four digits of the data field of an extended address record.
    std::uint32_t addressValue = 0;
    std::array<std::uint8_t, 256> data;  // the first `count` bytes are the record's
    // With NotHex: the text that is not a hexadecimal number.
    const char* badText = nullptr;
    std::size_t badLength = 0;
};

HexLineFault ParseHexLine(const char* line, std::size_t length, HexLine& out);

// A line far longer than any record, known by its first `headLength`
// characters (however the file was read, the same ones): the faults of the
// colon, the header and the data field as ParseHexLine finds them, else the
// wrong length for its type. Never None.
HexLineFault ParseOverlongHexLine(const char* head, std::size_t headLength, HexLine& out);

}  // namespace qz
