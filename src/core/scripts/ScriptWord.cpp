/*
 * Decides which instruction codes end a script, and turns script words of every width into byte
 * arrays and back. Each width has a writer and a reader that share the generic packers below. The
 * WordPlace passed in picks the byte order, so a word must be read back with the same place it was
 * written for.
 */
#include "core/scripts/ScriptWord.h"

#include "core/link/CommandCodes.h"

namespace qz {

bool IsScriptEndCode(std::uint8_t code)
{
    return code == SCRIPT_CMD_NULL || IsReceivedEndCode(code);
}

bool IsReceivedEndCode(std::uint8_t code)
{
    return code == SCRIPT_CMD_STOP || code == SCRIPT_CMD_RESTART || code == SCRIPT_CMD_EMPTY;
}

namespace {

// Byte i, counted from the least significant end, lands at out[i], or at out[N-1-i] when the most
// significant byte comes first: 0x11223344 gives 11 22 33 44 that way and 44 33 22 11 otherwise.
template <std::size_t N>
std::array<std::uint8_t, N> ToBytes(std::uint64_t value, bool mostSignificantFirst)
{
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t at = mostSignificantFirst ? N - 1 - i : i;
        out[at] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return out;
}

template <std::size_t N>
std::uint64_t FromBytes(std::span<const std::uint8_t, N> bytes, bool mostSignificantFirst)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t at = mostSignificantFirst ? N - 1 - i : i;
        value |= static_cast<std::uint64_t>(bytes[at]) << (8 * i);
    }
    return value;
}

// The 32-bit board takes and gives its words most significant byte first;
// the later boards take theirs least significant first and give them back
// the other way round.
constexpr bool MsbFirst32(WordPlace place)
{
    // Only script files hold 32-bit words least significant byte first; store requests and
    // retrieved words both put the most significant byte first.
    return place != WordPlace::File;
}
constexpr bool MsbFirstWide(WordPlace place)
{
    return place == WordPlace::Retrieve;
}

}  // namespace

std::array<std::uint8_t, 4> WordBytes32(std::uint32_t word, WordPlace place)
{
    return ToBytes<4>(word, MsbFirst32(place));
}

std::uint32_t Word32FromBytes(std::span<const std::uint8_t, 4> bytes, WordPlace place)
{
    return static_cast<std::uint32_t>(FromBytes<4>(bytes, MsbFirst32(place)));
}

// The code byte always leads; only the four data bytes follow the order of the place.
std::array<std::uint8_t, 5> WordBytes40(const Uint40& word, WordPlace place)
{
    const auto data = ToBytes<4>(word.Data, MsbFirstWide(place));
    return {word.CMD, data[0], data[1], data[2], data[3]};
}

Uint40 Word40FromBytes(std::span<const std::uint8_t, 5> bytes, WordPlace place)
{
    return {bytes[0], static_cast<std::uint32_t>(FromBytes<4>(bytes.subspan<1, 4>(), MsbFirstWide(place)))};
}

std::array<std::uint8_t, 8> WordBytes64(std::uint64_t word, WordPlace place)
{
    return ToBytes<8>(word, MsbFirstWide(place));
}

std::uint64_t Word64FromBytes(std::span<const std::uint8_t, 8> bytes, WordPlace place)
{
    return FromBytes<8>(bytes, MsbFirstWide(place));
}

}  // namespace qz
