#pragma once

// udev rules that let the user at the desktop open the boards' hidraw
// devices (TAG+="uaccess": no group to join, no device open to everyone).
// The package installs the rules for the shipped settings; `zorvel
// udev-rules` prints them for the user's own.

#include <QString>

#include <cstdint>

namespace qz {

class KnownDevices;

inline const QString UDEV_RULES_FILE_NAME = QStringLiteral("70-zorvel.rules");
// Where the package puts its rules, and where a local rule with the same
// name takes their place.
inline const QString PACKAGED_UDEV_RULES = QStringLiteral("/usr/lib/udev/rules.d/70-zorvel.rules");
inline const QString LOCAL_UDEV_RULES = QStringLiteral("/etc/udev/rules.d/70-zorvel.rules");

// One rule line for a vendor and product identifier.
QString UdevRuleLine(std::uint16_t vendorId, std::uint16_t productId);

// The rules file for every entry of the table (the bootloader first), each
// identifier pair once. `source` names the settings the table came from.
QString UdevRulesText(const KnownDevices& devices, const QString& source);

}  // namespace qz
