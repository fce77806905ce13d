#pragma once

// A bootloader wired to a fake board: the ring its replies arrive through,
// the shared upgrade data and a console that keeps every line; operations
// run to their end on the event loop.

#include "FakeBootDevice.h"
#include "FakeUpgradeConsole.h"
#include "RunOperation.h"
#include "core/firmware/Bootloader.h"
#include "core/firmware/ProgramRegion.h"
#include "core/firmware/ReadBack.h"
#include "core/firmware/UpgradeData.h"
#include "core/link/RxRing.h"

#include <chrono>
#include <memory>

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

    // Runs an operation to its end; a failed test when it never ends.
    OperationResult RunOp(std::unique_ptr<Operation> operation)
    {
        const std::optional<OperationResult> result = RunToEnd(*operation);
        EXPECT_TRUE(result.has_value()) << "the operation did not end";
        return result.value_or(OperationResult{});
    }
    OperationResult Program(std::uint32_t start, std::uint32_t end, std::uint8_t packet, std::uint16_t perAddress,
                            std::uint16_t wordSize)
    {
        return RunOp(std::make_unique<ProgramRegion>(boot, start, end, packet, perAddress, wordSize));
    }
    OperationResult GetData(std::uint32_t start, std::uint32_t end, std::uint8_t packet, std::uint16_t perAddress)
    {
        return RunOp(std::make_unique<ReadBack>(boot, start, end, packet, perAddress));
    }

    RxRing ring;
    FakeBootDevice device{ring};
    UpgradeData data;
    FakeUpgradeConsole console;
    Bootloader boot{device, ring, data, console};
};

}  // namespace qz::test
