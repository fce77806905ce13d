#pragma once

// The upgrade console of the command-line tool: every line on stderr, the
// packet-by-packet lines and the details (every differing byte of a failed
// verify) only when asked for.

#include "cli/CommandFiles.h"
#include "core/firmware/UpgradeConsole.h"

#include <QTextStream>

namespace qz::cli {

class CliUpgradeConsole : public UpgradeConsole {
public:
    CliUpgradeConsole(QTextStream& err, bool verbose) : err_(err), verbose_(verbose) {}

    void AddUpgradeLine(const QString& text, UpgradeLineKind kind) override
    {
        if (kind == UpgradeLineKind::Normal || verbose_)
            err_ << Printable(text) << '\n';  // a damaged HEX line is quoted in some
    }
    QString DetailPlace() const override { return verbose_ ? QString() : QStringLiteral("--verbose"); }

private:
    QTextStream& err_;
    bool verbose_;
};

}  // namespace qz::cli
