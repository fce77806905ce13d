#pragma once

// What a memory dump request sends and how a script dump reads: the source
// code and base address per dump source and model, the "FlashIndex = " line,
// the F9 payload, and the "Entry " lines of a script area dump.

#include "core/common/DeviceStatus.h"
#include "core/link/MemoryDump.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <span>

namespace qz {

// Sixteen-byte lines the board sends per request (the last payload byte).
inline constexpr std::uint8_t MEMORY_DUMP_REQUEST_COUNT = 4;
// Script entries a script area dump shows, five bytes each.
inline constexpr int SCRIPT_DUMP_ENTRIES = 16;
inline constexpr int SCRIPT_DUMP_ENTRY_BYTES = 5;

// Captions of the "Source" radio items, in MemorySource order.
inline constexpr std::array<const char*, 4> MEMORY_DUMP_SOURCE_CAPTIONS{"PIC", "SST", "EEPROM", "SCRIPT"};

std::uint8_t DumpSourceCode(MemorySource source);
// Where the dump's index 0 lies: the model's script area for a script dump,
// 0 otherwise.
std::uint16_t MemoryDumpBase(MemorySource source, FixtureType model);

struct MemoryDumpRequest {
    std::uint16_t address = 0;
    std::array<std::uint8_t, 4> payload{};  // source code, address high, address low, count
};

// Start index plus base, taken to 16 bits.
MemoryDumpRequest MakeMemoryDumpRequest(MemorySource source, int startIndex, FixtureType model);
// "FlashIndex = " and the address in at least four hexadecimal digits.
QString FlashIndexLine(std::uint16_t address);

// One line per complete five-byte entry of the first 80 bytes:
// "Entry k CC TTT F S B BR" as the board keeps a 40-bit word in flash (Data
// least significant byte first, then the code byte).
QStringList ScriptEntryLines(std::span<const std::uint8_t> dump);

}  // namespace qz
