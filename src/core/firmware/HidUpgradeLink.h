#pragma once

// The upgrade's view of the USB link: the running board in its model slot,
// the bootloader device, BoardLink for every write and the connection's
// bootloader-reply hook ($040D) for the replies.

#include "firmware/UpgradeLink.h"

namespace qz {

class BoardLink;
class Connection;
class HidLink;

class HidUpgradeLink : public UpgradeLink {
public:
    HidUpgradeLink(HidLink& hid, BoardLink& board, Connection& connection)
        : hid_(hid), board_(board), connection_(connection)
    {
    }

    bool WriteBootReport(const BootReport& report) override;
    bool BoardAttached() const override;
    bool EnterBootloader() override;
    bool BootloaderAttached() const override;
    void SetBootloaderMode(Bootloader* boot) override;

private:
    // The first model slot holding a device, or 0.
    int BoardSlot() const;

    HidLink& hid_;
    BoardLink& board_;
    Connection& connection_;
};

}  // namespace qz
