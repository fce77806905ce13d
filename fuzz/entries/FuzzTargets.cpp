/*
 * Holds the table of fuzz entries that the libFuzzer program and the corpus replay both use, finds
 * an entry by name, and reports a failed check by printing it and aborting.
 */
#include "FuzzTargets.h"

#include "FuzzCheck.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace qz::fuzz {

namespace {

// The size must equal the entries listed; any left over would get an empty name and a null run.
constexpr std::array<Target, 10> kTargets{{
    {"receive_path", &ReceivePath, 8192},
    {"hex_import", &HexImport, 65536},
    {"boot_replies", &BootReplies, 128},
    {"script_quarn1", &ScriptFileQuarn1, 1200},
    {"script_quarn2", &ScriptFileQuarn2, 1200},
    {"script_quarn3", &ScriptFileQuarn3, 4096},
    {"script_glenk1", &ScriptFileGlenk1, 4096},
    {"script_glenk2", &ScriptFileGlenk2, 4096},
    {"settings", &SettingsFile, 4096},
    {"serial_numbers", &SerialNumberList, 4096},
}};

}  // namespace

std::span<const Target> Targets()
{
    return kTargets;
}

const Target* FindTarget(std::string_view name)
{
    for (const Target& t : kTargets) {
        // The first exact match wins; nullptr means no entry has that name.
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

void CheckFailed(const char* condition, const char* file, int line, const QString& detail)
{
    std::fprintf(stderr, "FUZZ CHECK FAILED at %s:%d: %s\n  %s\n", file, line, condition,
                 detail.toLocal8Bit().constData());
    // abort does not flush streams, so this flush makes sure the report is written first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace qz::fuzz
