/*
 * Reads the hex command's words without Qt, matching the Qt parser used by the other commands.
 * Split sorts the words into option values, unknown names, positionals and the latest syntax
 * error. Problem rewrites that error in the tool's wording. ParseHexCommandLine then checks counts
 * and ranges and fills HexCommandOptions, using ParseRange and ParseHexNumber for the START:END
 * values.
 */
#include "hex/HexCommandLine.h"

#include "hex/MemoryLayout.h"

#include <algorithm>
#include <regex>
#include <string_view>

namespace qz {

namespace {

struct WordOption {
    const char* name;
    bool takesValue;
};
// Single-dash and double-dash words both look up this table, so -range and -out work like --range
// and --out, and -h and --help are separate entries.
constexpr WordOption kOptions[] = {{"help", false}, {"h", false}, {"range", true}, {"out", true}};

const WordOption* Find(std::string_view name)
{
    for (const WordOption& o : kOptions) {
        if (name == o.name)
            return &o;
    }
    return nullptr;
}

bool IsBlank(char c)
{
    // Space plus the control characters from tab through carriage return: tab, newline, vertical
    // tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// What the Qt parser finds in the words: its error text (its own wording),
// the values of the options and the other words.
struct Words {
    std::string error;
    std::vector<std::string> unknown;
    std::vector<std::string> ranges;
    std::vector<std::string> outs;
    std::vector<std::string> positional;
};

Words Split(const std::vector<std::string>& args)
{
    Words w;
    bool positionalOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and any word not starting with '-' is a positional, and so is every word
        // after the first "--".
        if (positionalOnly || arg.size() < 2 || arg[0] != '-') {
            w.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            positionalOnly = true;
            continue;
        }
        // "--name[=value]", and "-name[=value]" the same way.
        const std::size_t from = arg[1] == '-' ? 2 : 1;
        const std::size_t assign = arg.find('=');
        // The name stops at the first '=': "--range=10:20" gives the name "range" and the value
        // "10:20".
        const std::string name = arg.substr(from, assign == std::string::npos ? std::string::npos : assign - from);
        const WordOption* option = Find(name);
        if (option == nullptr) {
            w.unknown.push_back(name);
            continue;
        }
        if (!option->takesValue) {
            if (assign != std::string::npos)
                w.error = "Unexpected value after '" + arg.substr(0, assign) + "'.";
            continue;
        }
        std::string value;
        if (assign != std::string::npos) {
            value = arg.substr(assign + 1);
        } else if (i + 1 < args.size()) {
            // The next word is taken as the value whatever it looks like, so "--out -x" names the
            // output file "-x".
            value = args[++i];
        } else {
            w.error = "Missing value after '" + arg + "'.";
            continue;
        }
        (name == "range" ? w.ranges : w.outs).push_back(value);
    }
    return w;
}

// The Qt parser's text in this tool's words, as cli/CommandLine words it.
std::string Problem(const Words& w)
{
    std::string text = w.error;
    // A syntax error takes precedence over unknown names, and several unknown names are joined
    // into one list.
    if (text.empty() && w.unknown.size() == 1) {
        text = "Unknown option '" + w.unknown.front() + "'.";
    } else if (text.empty()) {
        text = "Unknown options: ";
        for (std::size_t i = 0; i < w.unknown.size(); ++i)
            text += (i > 0 ? ", " : "") + w.unknown[i];
        text += ".";
    }
    static const std::regex missing("^Missing value after '(.*)'\\.?$");
    static const std::regex unknown("^Unknown options?:? '?([^']*)'?\\.?$");
    std::smatch m;
    // "Missing value after '--range'." becomes "--range needs a value", and "Unknown option
    // 'foo'." becomes "unknown option --foo". A one-letter name such as x gets a single dash. Text
    // matching neither pattern, such as the unexpected-value error, is returned unchanged.
    if (std::regex_match(text, m, missing))
        return m[1].str() + " needs a value";
    if (std::regex_match(text, m, unknown))
        return "unknown option " + std::string(m[1].length() == 1 ? "-" : "--") + m[1].str();
    return text;
}

// START:END in hexadecimal, START below END, room for the image.
bool ParseRange(const std::string& text, std::pair<std::uint32_t, std::uint32_t>* range)
{
    const std::size_t colon = text.find(':');
    // Exactly one colon is accepted.
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos)
        return false;
    const std::optional<std::uint64_t> start = ParseHexNumber(std::string_view(text).substr(0, colon));
    const std::optional<std::uint64_t> end = ParseHexNumber(std::string_view(text).substr(colon + 1));
    // END plus the 128 spare bytes must stay within MAX_IMAGE_BYTES, and START must be strictly
    // below END, so a range is never empty. "1000:2000" gives [0x1000, 0x2000).
    if (!start || !end || *start >= *end || *end + HEX_SPARE_BYTES > static_cast<std::uint64_t>(MAX_IMAGE_BYTES))
        return false;
    *range = {static_cast<std::uint32_t>(*start), static_cast<std::uint32_t>(*end)};
    return true;
}

std::string LowerHex(std::uint64_t value)
{
    std::string digits;
    // Digits are prepended from the lowest nibble up. The do-while gives "0" for zero, and 0x1F80
    // gives "1f80".
    do {
        digits.insert(digits.begin(), "0123456789abcdef"[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return digits;
}

}  // namespace

std::optional<std::uint64_t> ParseHexNumber(std::string_view text)
{
    // A "0x" may come before the blanks and '+', and another after them. "0x +1A " loses the
    // prefix, the blanks and the '+', and reads 26.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // "+0x1A" reaches 26 through this second strip.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        // Checking before the multiply keeps value * 16 + digit within 64 bits. Any non-hex
        // character, an inner blank included, rejects the whole text.
        if (digit < 0 || value > (UINT64_MAX >> 4))
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

bool HexHelpAsked(const std::vector<std::string>& args)
{
    // Only an exact "--help" or "-h" counts, and only before the first "--". "--help=x" is left to
    // Split, which reports it as an error.
    const auto end = std::find(args.begin(), args.end(), "--");
    return std::find_if(args.begin(), end, [](const std::string& a) { return a == "--help" || a == "-h"; }) != end;
}

std::optional<HexCommandOptions> ParseHexCommandLine(const std::vector<std::string>& args, std::string* problem)
{
    const Words w = Split(args);
    // Checks run in this order, so the first problem met is the one reported: syntax, a second
    // positional, each range, the required words, then the range count.
    if (!w.error.empty() || !w.unknown.empty()) {
        *problem = Problem(w);
        return std::nullopt;
    }
    if (w.positional.size() > 1) {
        *problem = "unexpected \"" + w.positional[1] + "\"";
        return std::nullopt;
    }
    HexCommandOptions o;
    for (const std::string& text : w.ranges) {
        std::pair<std::uint32_t, std::uint32_t> range;
        if (!ParseRange(text, &range)) {
            *problem = "bad range \"" + text + "\": START:END in hexadecimal, START below END, END at most " +
                       LowerHex(MAX_IMAGE_BYTES - HEX_SPARE_BYTES);
            return std::nullopt;
        }
        o.ranges.push_back(range);
    }
    // An empty file or out value counts as missing, like an absent one.
    o.file = w.positional.empty() ? std::string() : w.positional.front();
    o.out = w.outs.empty() ? std::string() : w.outs.back();
    if (o.file.empty() || o.out.empty() || o.ranges.empty()) {
        *problem = "a HEX file, at least one --range and --out are needed";
        return std::nullopt;
    }
    // RunHexCommand puts range i in slot i + 1 of the device's range list, so one fewer than
    // MEMORY_RANGE_SLOTS ranges are allowed.
    if (o.ranges.size() > MEMORY_RANGE_SLOTS - 1) {
        *problem = "at most " + std::to_string(MEMORY_RANGE_SLOTS - 1) + " ranges";
        return std::nullopt;
    }
    return o;
}

}  // namespace qz
