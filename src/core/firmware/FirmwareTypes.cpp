/*
 * Maps a memory range type number to its display name by indexing a fixed table.
 */
#include "core/firmware/FirmwareTypes.h"

namespace qz {

QString MemRangeTypeName(std::uint8_t type)
{
    static const char* const names[MEM_RANGE_TYPE_COUNT] = {"None",          "Program", "EEPROM",
                                                            "Configuration", "User ID", "Other"};
    // A value at or past MEM_RANGE_TYPE_COUNT gets an empty text instead of a read past the table.
    return type < MEM_RANGE_TYPE_COUNT ? QString::fromLatin1(names[type]) : QString();
}

}  // namespace qz
