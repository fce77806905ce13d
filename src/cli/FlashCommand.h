#pragma once

// `zorvel flash FILE.hex [--verify-only] [--simulate MODEL] [--verbose]`:
// upgrades the connected USB board (or a simulated one) through the whole
// firmware upgrade, phases and progress on stderr.

#include "CliCommand.h"

#include <functional>
#include <memory>

namespace qz {
class RxRing;
class UpgradeLink;
}  // namespace qz

namespace qz::cli {

// What flash upgrades: a board behind the USB link, or a simulated one,
// with the receive ring its bootloader replies arrive in.
class FlashTarget {
public:
    virtual ~FlashTarget() = default;
    virtual UpgradeLink& Link() = 0;
    virtual RxRing& Ring() = 0;
};

struct FlashRequest {
    QString simulate;  // a simulated model's name, or empty for the USB link
    bool verbose = false;
    QTextStream& err;
};

// Makes the target, ready to upgrade: the USB link, or an in-process
// simulated board. Null with a message when there is no board to upgrade.
using FlashTargetFactory = std::function<std::unique_ptr<FlashTarget>(const FlashRequest& request, QString* error)>;

CliCommand FlashCommand();
// The command with another way of finding the board (tests use a fake).
int RunFlash(const QStringList& args, CliStreams& io, const FlashTargetFactory& makeTarget);

}  // namespace qz::cli
