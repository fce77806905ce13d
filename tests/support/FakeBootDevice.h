#pragma once

// A board with a PIC USB HID bootloader, small enough to reason about in a
// test: it answers Query, Extended query and Get data through the receive
// ring, keeps a flash image that Erase and Program change, and can be told
// to misbehave (drop replies, short replies, vanish at a given write).

#include "core/firmware/BootReports.h"
#include "core/firmware/UpgradeLink.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qz {
class Bootloader;
class RxRing;
}  // namespace qz

namespace qz::test {

class FakeBootDevice : public QObject, public UpgradeLink {
    Q_OBJECT
public:
    explicit FakeBootDevice(RxRing& ring);

    // UpgradeLink
    bool WriteBootReport(const BootReport& report) override;
    bool BoardAttached() const override { return boardAttached; }
    bool EnterBootloader() override;
    bool BootloaderAttached() const override { return bootloaderAttached; }
    void SetBootloaderMode(Bootloader* boot) override { boot_ = boot; }

    // The query reply this device gives; region 0 is program memory.
    BootReport QueryReply() const;
    void SetRegions(std::vector<QueryRegion> regions);
    std::uint32_t ProgramStart() const { return regions_.at(0).start; }
    std::uint32_t ProgramEnd() const { return regions_.at(0).start + regions_.at(0).length; }

    // Counts of what was received, and every report in order.
    int CountOf(std::uint8_t command) const;
    std::vector<BootReport> writes;

    // Device state.
    std::vector<std::uint8_t> flash;  // indexed by address, erased to 0xFF
    bool boardAttached = true;
    bool bootloaderAttached = false;
    std::uint8_t packetSize = 58;
    std::uint8_t bytesPerAddress = 1;

    // Faults.
    bool comesBack = true;   // after Reset the board reappears
    bool enterWorks = true;  // the running board obeys 236
    int unplugAtWrite = 0;   // 1-based write at which the bootloader vanishes
    int failWrite = 0;       // 1-based write that fails with the device still there
    int replyDelayMs = 0;    // replies come this late
    bool answer = true;      // replies are sent
    bool answerQueryAfterErase = true;
    // Called with every report the device takes in (after the faults above).
    std::function<void(const BootReport&)> onWrite;
    std::optional<int> getDataReplySize;         // n given in get-data replies instead of the size asked
    std::optional<std::uint32_t> flipOnProgram;  // this flash byte is stored inverted

private:
    void Reply(const BootReport& reply);
    void Handle(const BootReport& request);

    RxRing& ring_;
    Bootloader* boot_ = nullptr;
    std::vector<QueryRegion> regions_;
    bool erased_ = false;
};

}  // namespace qz::test
