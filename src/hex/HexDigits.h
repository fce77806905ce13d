#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qz {

// Upper-case hexadecimal with at least `minDigits` digits, more when the
// value needs them: HexDigits(0x1F, 4) == "001F", HexDigits(0x12345, 4) == "12345".
inline std::string HexDigits(std::uint64_t value, int minDigits)
{
    char digits[16];
    std::size_t count = 0;
    do {
        digits[15 - count++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    const std::size_t width = std::max(count, static_cast<std::size_t>(std::max(minDigits, 0)));
    std::string text(width - count, '0');
    text.append(digits + 16 - count, count);
    return text;
}

}  // namespace qz
