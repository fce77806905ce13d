/*
 * Builds the four-byte memory dump request from a source, a start index and the connected model,
 * and formats what the console shows around a dump. The script area is read as flash, starting at
 * the model's scriptAreaBase. ScriptEntryLines splits a script dump into numbered entries.
 */
#include "core/diagnostics/MemoryDumpRequest.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "core/models/ModelTraits.h"

namespace qz {

std::uint8_t DumpSourceCode(MemorySource source)
{
    switch (source) {
    case MemorySource::External: return DUMP_SOURCE_EXTERNAL;
    case MemorySource::Eeprom: return DUMP_SOURCE_EEPROM;
    // Flash and Script send the same source code; they differ only in the base address
    // MemoryDumpBase adds.
    case MemorySource::Flash:
    case MemorySource::Script: break;
    }
    return DUMP_SOURCE_FLASH;
}

std::uint16_t MemoryDumpBase(MemorySource source, FixtureType model)
{
    if (source != MemorySource::Script)
        return 0;
    // Where the model keeps its script words in the PIC's flash.
    return ModelTraits::Of(model).scriptAreaBase;
}

MemoryDumpRequest MakeMemoryDumpRequest(MemorySource source, int startIndex, FixtureType model)
{
    MemoryDumpRequest request;
    // Start index plus base is cut to 16 bits, so 0x10 plus a base of 0xFFF8 wraps to 0x0008.
    request.address = static_cast<std::uint16_t>(startIndex + MemoryDumpBase(source, model));
    // The address goes high byte first: 0x1234 sends 0x12, then 0x34.
    request.payload = {DumpSourceCode(source), static_cast<std::uint8_t>(request.address >> 8),
                       static_cast<std::uint8_t>(request.address & 0xFF), MEMORY_DUMP_REQUEST_COUNT};
    return request;
}

QString FlashIndexLine(std::uint16_t address)
{
    return QStringLiteral("FlashIndex = ") + HexText(address, 4);
}

QStringList ScriptEntryLines(std::span<const std::uint8_t> dump)
{
    QStringList lines;
    for (int k = 0; k < SCRIPT_DUMP_ENTRIES; ++k) {
        const auto at = static_cast<std::size_t>(k * SCRIPT_DUMP_ENTRY_BYTES);
        // Stops at the first entry not wholly inside the dump, so a 12-byte dump gives two lines.
        if (at + SCRIPT_DUMP_ENTRY_BYTES > dump.size())
            break;
        const std::uint8_t b0 = dump[at];
        const std::uint8_t b1 = dump[at + 1];
        const std::uint8_t b2 = dump[at + 2];
        const std::uint8_t b3 = dump[at + 3];
        const std::uint8_t b4 = dump[at + 4];
        // b3 and the high nibble of b2 make the three-digit field (b3 0xAB and b2 0xCD give ABC),
        // the low nibble of b2 gives the next digit (D), and b1 splits into its two nibbles.
        lines << QStringLiteral("Entry %1 %2 %3 %4 %5 %6 %7")
                     .arg(k + 1)
                     .arg(HexText(b4, 2), HexText(b3 * 16u + b2 / 16u, 3), HexText(b2 % 16u, 1), HexText(b1 / 16u, 1),
                          HexText(b1 % 16u, 1), HexText(b0, 2));
    }
    return lines;
}

}  // namespace qz
