#pragma once

// The upgrade console of the command-line tool: every line on stderr, the
// packet-by-packet lines only when asked for.

#include "firmware/UpgradeConsole.h"

#include <QTextStream>

namespace qz::cli {

class CliUpgradeConsole : public UpgradeConsole {
public:
    CliUpgradeConsole(QTextStream& err, bool packetLines) : err_(err), packetLines_(packetLines) {}

    void AddUpgradeLine(const QString& text, UpgradeLineKind kind) override
    {
        if (kind == UpgradeLineKind::Normal || packetLines_)
            err_ << text << '\n';
    }

private:
    QTextStream& err_;
    bool packetLines_;
};

}  // namespace qz::cli
