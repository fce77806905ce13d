#pragma once

#include <cstdint>
#include <string>

namespace qz {

// Upper-case hexadecimal with at least `minDigits` digits, more when the
// value needs them: HexDigits(0x1F, 4) == "001F", HexDigits(0x12345, 4) == "12345".
inline std::string HexDigits(std::uint64_t value, int minDigits)
{
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return digits;
}

}  // namespace qz
