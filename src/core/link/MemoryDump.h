#pragma once

// The state of a running memory dump: what the command window asked for and
// the bytes the board's dump lines have brought so far.

#include <cstdint>
#include <vector>

namespace qz {

enum class MemorySource : std::uint8_t { Flash, External, Eeprom, Script };

struct MemoryDumpState {
    // Bytes after which a script dump is shown as script entries.
    static constexpr int MemoryMaxDmpCnt_SCRIPT = 80;
    // The buffer keeps this many bytes; later lines are still shown.
    static constexpr int BufferCapacity = 4096;

    MemorySource MemoryDump = MemorySource::Flash;
    std::vector<std::uint8_t> MemoryDmpBuf_SCRIPT;
    int MemoryDumpCount = 0;
    int MemoryDumpAddress = 0;

    void Start(MemorySource source)
    {
        MemoryDump = source;
        MemoryDmpBuf_SCRIPT.clear();
        MemoryDumpCount = 0;
        MemoryDumpAddress = 0;
    }
};

}  // namespace qz
