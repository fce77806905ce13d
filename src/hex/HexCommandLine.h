#pragma once

// The words of `zorvel hex`, read without Qt as the tool's Qt option parser
// (cli/CommandLine, QCommandLineParser underneath) reads every other
// command's: `--opt value`, `--opt=value`, `-opt value`, `--` before file
// names, the last of repeated values wins, and the same wording for
// problems. The HexCommandLine tests hold the two to each other.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qz {

// Behind program memory, as on connection.
inline constexpr std::int64_t HEX_SPARE_BYTES = 128;

inline constexpr const char* HEX_USAGE = "hex FILE --range START:END [--range START:END ...] --out IMAGE.bin";
inline constexpr const char* HEX_SUMMARY = "import an Intel HEX file as the upgrade does and write its memory image";
// `zorvel hex --help`, laid out as the other commands' help.
inline constexpr const char* HEX_HELP =
    "Usage: zorvel hex FILE --range START:END [--range START:END ...] --out IMAGE.bin\n"
    "import an Intel HEX file as the upgrade does and write its memory image\n"
    "\n"
    "Options:\n"
    "  --help, -h           show this help\n"
    "  --range <START:END>  program memory to import, in hexadecimal (may be given\n"
    "                       several times)\n"
    "  --out <IMAGE.bin>    the image file to write\n";
inline constexpr const char* HEX_RANGE_HELP = "program memory to import, in hexadecimal (may be given several times)";
inline constexpr const char* HEX_OUT_HELP = "the image file to write";

struct HexCommandOptions {
    std::string file;
    std::string out;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;  // [start, end)
};

// Whether the words before a "--" ask for the help text.
bool HexHelpAsked(const std::vector<std::string>& args);

// The options, or nothing with `problem` saying what is wrong with them.
std::optional<HexCommandOptions> ParseHexCommandLine(const std::vector<std::string>& args, std::string* problem);

// A number as the Qt tools read one in base 16 (surrounding blanks, a '+'
// and one "0x" allowed), after an optional "0x" of its own; nothing when it
// is not one or does not fit 64 bits.
std::optional<std::uint64_t> ParseHexNumber(std::string_view text);

}  // namespace qz
