#pragma once

// The texts of the upgrade window's "Device Info" and "Extended Device Info":
// one console line per field, labels padded so the values line up.

#include <QStringList>

namespace qz {

struct ExtendedQueryReply;
struct QueryReply;

// The header, the packet size, bytes per address and version flag, then type,
// start and length of every region of type 1 to 4, and a line of one blank.
QStringList DeviceInfoLines(const QueryReply& reply);

// The header, bootloader size, application version, signature address and
// value, erase page size, then the low and high mask of Config1 to Config7.
QStringList ExtendedDeviceInfoLines(const ExtendedQueryReply& reply);

}  // namespace qz
