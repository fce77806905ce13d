#pragma once

// The board's three memories as a memory dump (0xF9) reads them: the PIC's
// EEPROM, its flash (which holds the script area) and the external flash.
// Each spans the 16-bit address range of a dump request; erased cells read
// 0xFF. Addresses wrap at the end of the range.

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qz {

enum class SimMemory { Eeprom, Flash, External };

inline constexpr int SIM_MEMORY_SIZE = 0x10000;
inline constexpr int DUMP_LINE_BYTES = 16;

class BoardMemories {
public:
    BoardMemories();

    // The memory a dump request's source byte names (0x40, 0x41, 0x42).
    static std::optional<SimMemory> FromDumpSource(std::uint8_t source);

    QByteArray Read(SimMemory memory, std::uint16_t address, int count) const;
    void Write(SimMemory memory, std::uint16_t address, const QByteArray& bytes);
    void Erase(SimMemory memory, std::uint16_t address, int count);

private:
    std::vector<std::uint8_t>& Cells(SimMemory memory);
    const std::vector<std::uint8_t>& Cells(SimMemory memory) const;

    std::array<std::vector<std::uint8_t>, 3> memories_;
};

}  // namespace qz
