#pragma once

// What every script word form shares: the end codes, the 12-bit time stamp,
// and the byte order of a word in each place it travels to (a script file,
// a store request to the board, a retrieved word from the board).

#include "core/common/LedScriptInfo.h"

#include <array>
#include <cstdint>
#include <span>

namespace qz {

// Largest time stamp, in tenths of a second (409.5 s).
inline constexpr std::uint16_t SCRIPT_TIME_MAX = 0x0FFF;

// The codes that end a script on the PC side: 0x00, 0x70, 0x80, 0xFF.
bool IsScriptEndCode(std::uint8_t code);
// The codes that end a script sent by the board (0x00 does not).
bool IsReceivedEndCode(std::uint8_t code);

// The first word of a line built anew: the words that follow are written
// afresh; an end line is that word alone. True when the line ends the script.
template <typename Rec, typename Word>
bool SetBuiltHead(Rec& rec, const Word& head)
{
    rec.ScriptCommand.fill(Word{});
    rec.ScriptCommand[0] = head;
    rec.ScriptCMDCount = 1;
    rec.LastCommand = IsScriptEndCode(rec.ScriptInstruction);
    return rec.LastCommand;
}

// The record of one decoded word: the word, its code and time; it ends the
// script on 0x70, 0x80 or 0xFF.
template <typename Rec, typename Word>
void SetDecodedHead(Rec& rec, const Word& word, std::uint8_t code, std::uint16_t time)
{
    rec.ScriptCommand[0] = word;
    rec.ScriptInstruction = code;
    rec.ScriptTime = time;
    rec.ScriptCMDCount = 1;
    rec.LastCommand = IsReceivedEndCode(code);
}

// Time stamps larger than 12 bits: the 32- and 64-bit forms clamp, the
// 40-bit form keeps the low 12 bits.
constexpr std::uint16_t ClampScriptTime(int tenths)
{
    return static_cast<std::uint16_t>(tenths < 0 ? 0 : (tenths > SCRIPT_TIME_MAX ? SCRIPT_TIME_MAX : tenths));
}
constexpr std::uint16_t WrapScriptTime(int tenths)
{
    return static_cast<std::uint16_t>(tenths & SCRIPT_TIME_MAX);
}

// Where a word's bytes go or come from; each place has its own byte order.
enum class WordPlace {
    File,      // script files
    Store,     // store request to the board
    Retrieve,  // retrieved word from the board
};

std::array<std::uint8_t, 4> WordBytes32(std::uint32_t word, WordPlace place);
std::uint32_t Word32FromBytes(std::span<const std::uint8_t, 4> bytes, WordPlace place);
std::array<std::uint8_t, 5> WordBytes40(const Uint40& word, WordPlace place);
Uint40 Word40FromBytes(std::span<const std::uint8_t, 5> bytes, WordPlace place);
std::array<std::uint8_t, 8> WordBytes64(std::uint64_t word, WordPlace place);
std::uint64_t Word64FromBytes(std::span<const std::uint8_t, 8> bytes, WordPlace place);

}  // namespace qz
