/*
 * Names and finds the copies that a whole-file save writes beside its target, and tells them apart
 * from the user's files by a six-letter suffix that mixes cases. RemoveSaveFileLeftoversOf lists
 * the target's folder and deletes each regular file whose name passes IsSaveFileLeftoverName.
 * SaveFileCopySuffix draws new suffixes that pass the same test.
 */
#include "hex/SaveFileNames.h"

#include <chrono>
#include <random>
#include <system_error>

namespace qz {

namespace {

constexpr std::size_t kRandomLetters = 6;

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b, bool ignoreCase)
{
    if (a.size() != b.size())
        return false;
    if (!ignoreCase)
        return a == b;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

std::string Utf8Name(const std::filesystem::path& path)
{
    // In C++20 u8string holds char8_t, so the bytes are copied into a std::string to compare with
    // plain text.
    const auto u8 = path.filename().u8string();
    return std::string(u8.begin(), u8.end());
}

}  // namespace

bool FileNamesIgnoreCase()
{
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    return false;
#endif
}

bool IsSaveFileLeftoverName(std::string_view candidate, std::string_view fileName, bool ignoreCase)
{
    // For fileName "a.hex" (5 bytes) only 12-byte names can match, such as "a.hex.AbcDef". Only
    // the name part is compared with ignoreCase; the suffix's cases always count.
    if (fileName.empty() || candidate.size() != fileName.size() + 1 + kRandomLetters ||
        !SameName(candidate.substr(0, fileName.size()), fileName, ignoreCase) || candidate[fileName.size()] != '.')
        return false;
    bool upper = false;
    bool lower = false;
    // Once a character has passed the letter check, c <= 'Z' means it is upper case.
    for (const char c : candidate.substr(fileName.size() + 1)) {
        if (!IsAsciiLetter(c))
            return false;
        (c <= 'Z' ? upper : lower) = true;
    }
    return upper && lower;
}

int RemoveSaveFileLeftoversOf(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    const std::string name = Utf8Name(path);
    if (name.empty())
        return 0;
    std::error_code error;
    // A bare file name is looked for in the current folder; an error while listing ends the sweep
    // with what was removed so far.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int removed = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!IsSaveFileLeftoverName(Utf8Name(it->path()), name, FileNamesIgnoreCase()))
            continue;
        std::error_code kind;
        // Folders, other kinds of entry and symbolic links with such names are kept; a file that
        // cannot be removed is not counted.
        if (!it->is_regular_file(kind) || it->is_symlink(kind))
            continue;
        std::error_code gone;
        if (fs::remove(it->path(), gone))
            ++removed;
    }
    return removed;
}

std::string SaveFileCopySuffix()
{
    // Seeded once per process, from the system's entropy mixed with the clock.
    static std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // About two draws in 64 come out in a single case; these are thrown away and drawn again.
    for (;;) {
        std::string suffix;
        for (std::size_t i = 0; i < kRandomLetters; ++i)
            suffix += kLetters[random() % 52];
        // Both cases, or the next save would take it for the user's file.
        if (IsSaveFileLeftoverName("x." + suffix, "x", false))
            return suffix;
    }
}

}  // namespace qz
