#include "hex/HexLine.h"

#include <algorithm>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The byte two hex digits stand for, looked up by both characters at once,
// or -1. Only a few cache lines of it are ever touched. Filled at start-up:
// as a constant expression its 65,536 entries exceed clang's evaluation
// step limit.
std::array<std::int16_t, 65536> MakePairTable()
{
    std::array<std::int16_t, 65536> t{};
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const int hi = kHexDigit[static_cast<std::size_t>(first)];
            const int lo = kHexDigit[static_cast<std::size_t>(second)];
            t[static_cast<std::size_t>(first * 256 + second)] =
                static_cast<std::int16_t>((hi | lo) < 0 ? -1 : hi * 16 + lo);
        }
    }
    return t;
}

const std::array<std::int16_t, 65536> kPairValue = MakePairTable();

inline int HexPair(const char* p)
{
    return kPairValue[static_cast<std::size_t>(static_cast<unsigned char>(p[0])) << 8 |
                      static_cast<unsigned char>(p[1])];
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

#if defined(__SSE2__)
// Sixteen hex digits to their values 0 to 15; `valid` gets 0xFF where the
// character is a digit.
inline __m128i Nibbles(__m128i text, __m128i& valid)
{
    const __m128i digit = _mm_sub_epi8(text, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(text, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
    valid = _mm_or_si128(isDigit, isLetter);
    return _mm_or_si128(_mm_and_si128(isDigit, digit),
                        _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
}

// Pairs of nibbles (high first) in 16-bit lanes to byte values in those lanes.
inline __m128i PairValues(__m128i nibbles)
{
    const __m128i high = _mm_slli_epi16(_mm_and_si128(nibbles, _mm_set1_epi16(0x00FF)), 4);
    return _mm_or_si128(high, _mm_srli_epi16(nibbles, 8));
}
#endif

// Decodes `count` bytes from 2·count hex digits and adds them to `sum`.
// False when a character is not a hex digit.
bool DecodeBytes(const char* text, std::size_t count, std::uint8_t* out, unsigned& sum)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes (32 digits) at a time: the usual record holds 16 or 32.
    __m128i total = _mm_setzero_si128();
    __m128i allValid = _mm_set1_epi8(-1);
    for (; i + 16 <= count; i += 16) {
        __m128i validA;
        __m128i validB;
        const __m128i a = Nibbles(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 2 * i)), validA);
        const __m128i b = Nibbles(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 2 * i + 16)), validB);
        allValid = _mm_and_si128(allValid, _mm_and_si128(validA, validB));
        const __m128i bytes = _mm_packus_epi16(PairValues(a), PairValues(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
        total = _mm_add_epi64(total, _mm_sad_epu8(bytes, _mm_setzero_si128()));
    }
    if (_mm_movemask_epi8(allValid) != 0xFFFF)
        return false;
    sum += static_cast<unsigned>(_mm_cvtsi128_si32(total) + _mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
#endif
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

}  // namespace

std::size_t ExpectedRecordLength(const char* text, std::size_t available)
{
    if (available < kMinLineLength + 1 || text[0] != ':')
        return 0;
    const int count = HexPair(text + 1);
    if (count < 0)
        return 0;
    const std::size_t length = kDataPos + 2 * static_cast<std::size_t>(count) + 2;
    return length < available && (text[length] == '\n' || text[length] == '\r') ? length : 0;
}

std::size_t ParseGoodDataRecord(const char* text, std::size_t available, std::uint16_t& offset, std::uint8_t* bytes,
                                std::uint8_t& count)
{
    if (available < kMinLineLength + 1 || text[0] != ':')
        return 0;
    const int n = HexPair(text + 1);
    const int offsetHi = HexPair(text + 3);
    const int offsetLo = HexPair(text + 5);
    const int type = HexPair(text + 7);
    if ((n | offsetHi | offsetLo | type) < 0 || type != HEX_DATA_RECORD)
        return 0;
    const std::size_t length = kDataPos + 2 * static_cast<std::size_t>(n) + 2;
    if (length >= available || (text[length] != '\n' && text[length] != '\r'))
        return 0;
    unsigned sum = static_cast<unsigned>(n + offsetHi + offsetLo);
    if (!DecodeBytes(text + kDataPos, static_cast<std::size_t>(n), bytes, sum))
        return 0;
    const int checksum = HexPair(text + length - 2);
    if (checksum < 0 || ChecksumFor(sum) != static_cast<unsigned>(checksum))
        return 0;
    offset = static_cast<std::uint16_t>(offsetHi * 256 + offsetLo);
    count = static_cast<std::uint8_t>(n);
    return length;
}

namespace {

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
