#pragma once

// How the bootloader's query reply becomes DeviceData.
//
// Slot 1 gets the first program region (normally region 0); the other
// regions of a known kind follow in slots 2 to 5 in the order of the reply.
// Program bytes sit in the images at their device address. EEPROM and
// configuration areas are placed one after the other right behind the
// program memory (in the 128 spare bytes for the usual configuration area),
// so they never overlay program bytes.

#include <cstdint>

namespace qz {

struct QueryReply;
class UpgradeData;

// Fills DeviceData from the reply and returns the image length that holds
// every placed region: the start of region 0 plus its length plus 128, or
// more when the EEPROM and configuration areas need it.
std::int64_t FillDeviceData(UpgradeData& data, const QueryReply& reply);

}  // namespace qz
