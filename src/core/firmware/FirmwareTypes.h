#pragma once

// The description of a PIC's memory (hex/MemoryLayout.h) and the names the
// windows show for it.

#include "hex/MemoryLayout.h"

#include <QString>

#include <cstdint>

namespace qz {

// "None", "Program", "EEPROM", "Configuration", "User ID", "Other"; an empty
// text for a value outside the enumeration.
QString MemRangeTypeName(std::uint8_t type);

}  // namespace qz
