#pragma once

// The upgrade console: where the HEX import, the bootloader commands and the
// upgrade operation write their lines. The upgrade window shows every line;
// the command-line tool shows packet-by-packet lines only when asked.

#include <QString>

namespace qz {

enum class UpgradeLineKind {
    Normal,  // results, errors, phases
    Packet,  // one line per packet sent or received
    // What a developer or a support call needs and a user does not: internal
    // parameters, every differing byte of a failed verify. The window writes
    // these to the log file; the command-line tool shows them when asked.
    Detail,
};

class UpgradeConsole {
public:
    virtual ~UpgradeConsole() = default;
    virtual void AddUpgradeLine(const QString& text, UpgradeLineKind kind) = 0;
    // The window clears its console each time it is shown.
    virtual void ClearUpgradeConsole() {}
    // Where Detail lines can be read, for a user told that more is there
    // ("the log file …"); empty when they are not kept.
    virtual QString DetailPlace() const { return QString(); }
};

}  // namespace qz
