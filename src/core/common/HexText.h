#pragma once

#include "hex/HexDigits.h"

#include <QString>

#include <cstdint>

namespace qz {

// Upper-case hexadecimal with at least `minDigits` digits, more when the
// value needs them: HexText(0x1F, 4) == "001F", HexText(0x12345, 4) == "12345".
inline QString HexText(std::uint64_t value, int minDigits)
{
    return QString::fromLatin1(HexDigits(value, minDigits));
}

}  // namespace qz
