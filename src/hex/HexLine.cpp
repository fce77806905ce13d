#include "hex/HexLine.h"

#include <algorithm>
#include <optional>

namespace qz {

namespace {

constexpr std::size_t kMinLineLength = 11;
constexpr std::size_t kDataPos = 9;  // first data digit, counted from 0

constexpr std::array<std::int8_t, 256> kHexDigit = [] {
    std::array<std::int8_t, 256> t{};
    t.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        t[c] = static_cast<std::int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] = static_cast<std::int8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c)
        t[c] = static_cast<std::int8_t>(c - 'a' + 10);
    return t;
}();

// The byte two hex digits stand for, or -1.
inline int HexPair(const char* p)
{
    const int hi = kHexDigit[static_cast<unsigned char>(p[0])];
    const int lo = kHexDigit[static_cast<unsigned char>(p[1])];
    return (hi | lo) < 0 ? -1 : hi * 16 + lo;
}

// The value of a run of hex digits of any length; nothing when the run is
// empty, holds another character or does not fit 32 bits.
std::optional<std::uint32_t> HexNumber(const char* p, std::size_t length)
{
    if (length == 0)
        return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int d = kHexDigit[static_cast<unsigned char>(p[i])];
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// Decodes `count` bytes from 2·count hex digits and adds them to `sum`.
// False when a character is not a hex digit.
bool DecodeBytes(const char* text, std::size_t count, std::uint8_t* out, unsigned& sum)
{
    std::size_t i = 0;
    int invalid = 0;  // negative once a pair is not hex
    for (; i < count; ++i) {
        const int v = HexPair(text + 2 * i);
        invalid |= v;
        out[i] = static_cast<std::uint8_t>(v);
        sum += static_cast<unsigned>(v);
    }
    return invalid >= 0;
}

// The checksum a record must carry: the two's complement of its bytes' sum.
constexpr unsigned ChecksumFor(unsigned sum)
{
    return (0x100u - (sum & 0xFFu)) & 0xFFu;
}

HexLineFault NotHex(HexLine& out, const char* text, std::size_t length)
{
    out.badText = text;
    out.badLength = length;
    return HexLineFault::NotHex;
}

// The colon, the header and the data field: their faults, in the order the
// whole line is checked; `dataEnd` and `sum` are set when they are good.
HexLineFault ParseHead(const char* line, std::size_t length, HexLine& out, std::size_t& dataEnd, unsigned& sum)
{
    if (length < kMinLineLength || line[0] != ':')
        return HexLineFault::NotFormatted;
    const int count = HexPair(line + 1);
    const int offsetHi = HexPair(line + 3);
    const int offsetLo = HexPair(line + 5);
    const int type = HexPair(line + 7);
    if ((count | offsetHi | offsetLo | type) < 0)
        return NotHex(out, line + 1, 8);
    out.count = static_cast<std::uint8_t>(count);
    out.offset = static_cast<std::uint16_t>(offsetHi * 256 + offsetLo);
    out.type = static_cast<std::uint8_t>(type);

    sum = static_cast<unsigned>(count + offsetHi + offsetLo + type);
    dataEnd = kDataPos + 2 * static_cast<std::size_t>(count);
    if (dataEnd > length || !DecodeBytes(line + kDataPos, static_cast<std::size_t>(count), out.data.data(), sum)) {
        // Name the first pair that is not hex or is cut short.
        for (std::size_t pos = kDataPos;; pos += 2) {
            if (pos + 2 > length || HexPair(line + pos) < 0) {
                const std::size_t at = std::min(pos, length);
                return NotHex(out, line + at, std::min<std::size_t>(2, length - at));
            }
        }
    }
    return HexLineFault::None;
}

}  // namespace

HexLineFault ParseOverlongHexLine(const char* head, std::size_t headLength, HexLine& out)
{
    std::size_t dataEnd = 0;
    unsigned sum = 0;
    const HexLineFault fault = ParseHead(head, headLength, out, dataEnd, sum);
    if (fault != HexLineFault::None)
        return fault;
    const bool address = out.type == HEX_SEGMENT_ADDRESS_RECORD || out.type == HEX_LINEAR_ADDRESS_RECORD;
    return address ? HexLineFault::AddressLength : HexLineFault::DataLength;
}

HexLineFault ParseHexLine(const char* line, std::size_t length, HexLine& out)
{
    std::size_t dataEnd = 0;
    unsigned sum = 0;
    const HexLineFault fault = ParseHead(line, length, out, dataEnd, sum);
    if (fault != HexLineFault::None)
        return fault;
    const int type = out.type;
    // The checksum is everything after the data: a trailing character
    // changes its value or makes it unreadable.
    const int pair = length == dataEnd + 2 ? HexPair(line + dataEnd) : -1;
    const std::optional<std::uint32_t> checksum = pair >= 0
                                                      ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(pair))
                                                      : HexNumber(line + dataEnd, length - dataEnd);
    if (!checksum)
        return NotHex(out, line + dataEnd, length - dataEnd);
    if (ChecksumFor(sum) != *checksum)
        return HexLineFault::BadChecksum;

    const bool exactLength = length == dataEnd + 2;
    switch (type) {
    case HEX_DATA_RECORD: return exactLength ? HexLineFault::None : HexLineFault::DataLength;
    case HEX_SEGMENT_ADDRESS_RECORD:
    case HEX_LINEAR_ADDRESS_RECORD:
        if (!exactLength)
            return HexLineFault::AddressLength;
        // With fewer than two data bytes these digits run into the
        // checksum, which has been read as hex already.
        out.addressValue = *HexNumber(line + kDataPos, std::min<std::size_t>(4, length - kDataPos));
        return HexLineFault::None;
    default: return HexLineFault::None;  // end of file and the other types: nothing to check
    }
}

}  // namespace qz
