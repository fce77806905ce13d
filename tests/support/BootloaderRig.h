#pragma once

// A bootloader wired to a fake board: the ring its replies arrive through,
// the shared upgrade data and a console that keeps every line.

#include "FakeBootDevice.h"
#include "FakeUpgradeConsole.h"
#include "firmware/Bootloader.h"
#include "firmware/UpgradeData.h"
#include "link/RxRing.h"

#include <chrono>

namespace qz::test {

struct BootloaderRig {
    // inBootloader: the board is already running its bootloader and its
    // replies go to `boot`.
    BootloaderRig(bool inBootloader, std::chrono::milliseconds replyTimeout)
    {
        if (inBootloader) {
            device.bootloaderAttached = true;
            device.SetBootloaderMode(&boot);
        }
        boot.SetReplyTimeout(replyTimeout);
    }

    RxRing ring;
    FakeBootDevice device{ring};
    UpgradeData data;
    FakeUpgradeConsole console;
    Bootloader boot{device, ring, data, console};
};

}  // namespace qz::test
