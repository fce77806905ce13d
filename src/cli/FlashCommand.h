#pragma once

// `zorvel flash FILE.hex [--verify-only] [--usb SLOT] [--simulate MODEL] [--verbose]`:
// checks the whole HEX file, then upgrades the connected USB board (or a
// simulated one) through the whole firmware upgrade, phases and progress on
// stderr, one last line that says where the board stands.

#include "cli/CliCommand.h"
#include "core/common/Operation.h"
#include "core/firmware/FirmwareUpgrade.h"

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
    // What has to happen before the upgrade starts (the board's handshake),
    // or null when the board is ready now.
    virtual std::unique_ptr<Operation> Ready() { return nullptr; }
    // `left` runs whenever the bootloader device leaves the bus.
    virtual void OnBootloaderLeft(std::function<void()> left) { (void)left; }
    // The upgrade's bounds (tests shorten them).
    virtual UpgradeTimeouts Timeouts() const { return {}; }
};

struct FlashRequest {
    static constexpr int ANY_SLOT = -1;
    QString simulate;        // a simulated model's name, or empty for the USB link
    int usbSlot = ANY_SLOT;  // --usb: a model slot 1 to 3, or 0 for a board in its bootloader
    bool verbose = false;
    QTextStream& err;
};

// Why no target could be made, and the exit code that says so.
struct FlashProblem {
    QString message;
    int exitCode = EXIT_FAILED;
};

// Makes the target, ready to upgrade: the USB link, or an in-process
// simulated board. Null with the problem when there is no board to upgrade.
using FlashTargetFactory =
    std::function<std::unique_ptr<FlashTarget>(const FlashRequest& request, FlashProblem* problem)>;

// Reads the whole HEX file and checks it (syntax, checksums, records); false
// with the reason on `err` as "zorvel COMMAND: …".
bool ReadHexFile(const QString& path, const QString& command, QByteArray* contents, QTextStream& err);

CliCommand FlashCommand();
// The command with another way of finding the board (tests use a fake).
int RunFlash(const QStringList& args, CliStreams& io, const FlashTargetFactory& makeTarget);

}  // namespace qz::cli
