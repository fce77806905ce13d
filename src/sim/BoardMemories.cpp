/*
 * Models three byte memories, each SIM_MEMORY_SIZE cells, all starting at the erased value. Read,
 * Write and Erase each reach cells through Wrapped, so a run that passes the last address carries
 * on at address 0.
 */
#include "sim/BoardMemories.h"

#include "core/link/CommandCodes.h"

namespace qz {

namespace {

constexpr std::uint8_t kErasedCell = 0xFF;

std::size_t Wrapped(int address)
{
    // The mask works because the size is a power of two. The sum is formed in int before masking,
    // so 0xFFFF + 2 = 0x10001 maps to cell 1.
    return static_cast<std::size_t>(address & (SIM_MEMORY_SIZE - 1));
}

}  // namespace

BoardMemories::BoardMemories()
{
    for (auto& cells : memories_)
        cells.assign(SIM_MEMORY_SIZE, kErasedCell);
}

std::optional<SimMemory> BoardMemories::FromDumpSource(std::uint8_t source)
{
    switch (source) {
    // Any other byte gives nullopt, which the memory dump turns into a note.
    case DUMP_SOURCE_EEPROM: return SimMemory::Eeprom;
    case DUMP_SOURCE_FLASH: return SimMemory::Flash;
    case DUMP_SOURCE_EXTERNAL: return SimMemory::External;
    default: return std::nullopt;
    }
}

std::vector<std::uint8_t>& BoardMemories::Cells(SimMemory memory)
{
    // at() bounds-checks the enum's index against the three vectors.
    return memories_.at(static_cast<std::size_t>(memory));
}

const std::vector<std::uint8_t>& BoardMemories::Cells(SimMemory memory) const
{
    return memories_.at(static_cast<std::size_t>(memory));
}

QByteArray BoardMemories::Read(SimMemory memory, std::uint16_t address, int count) const
{
    const auto& cells = Cells(memory);
    QByteArray out;
    // For a count of zero or less the loop adds nothing and the result is empty.
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(static_cast<char>(cells[Wrapped(address + i)]));
    return out;
}

void BoardMemories::Write(SimMemory memory, std::uint16_t address, const QByteArray& bytes)
{
    auto& cells = Cells(memory);
    for (int i = 0; i < bytes.size(); ++i)
        cells[Wrapped(address + i)] = static_cast<std::uint8_t>(bytes.at(i));
}

void BoardMemories::Erase(SimMemory memory, std::uint16_t address, int count)
{
    auto& cells = Cells(memory);
    // Erasing restores the erased value cell by cell, wrapping like Write.
    for (int i = 0; i < count; ++i)
        cells[Wrapped(address + i)] = kErasedCell;
}

}  // namespace qz
