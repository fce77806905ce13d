#pragma once

// The upgrade console: where the HEX import, the bootloader commands and the
// upgrade operation write their lines. The upgrade window shows every line;
// the command-line tool shows packet-by-packet lines only when asked.

#include <QString>

namespace qz {

enum class UpgradeLineKind {
    Normal,  // results, errors, phases
    Packet,  // one line per packet sent or received
};

class UpgradeConsole {
public:
    virtual ~UpgradeConsole() = default;
    virtual void AddUpgradeLine(const QString& text, UpgradeLineKind kind) = 0;
    // The window clears its console each time it is shown.
    virtual void ClearUpgradeConsole() {}
};

}  // namespace qz
