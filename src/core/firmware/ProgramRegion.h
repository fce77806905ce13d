#pragma once

// Program: writes [start, end) of WriteImage to the bootloader, skipping
// blank packets (all 0xFF) and closing every run of sent packets with one
// Program complete. A few packets go out per turn of the event loop, so the
// window repaints its progress and a Cancel ends it between two packets.
//
// Succeeds when every write went out. A write that fails while the device
// is still there is reported and the procedure goes on (the verify shows what
// is missing); the device gone ends it at once.

#include "core/common/Operation.h"

#include <array>
#include <cstdint>

namespace qz {

class Bootloader;

class ProgramRegion : public Operation {
    Q_OBJECT
public:
    ProgramRegion(Bootloader& boot, std::uint32_t start, std::uint32_t end, std::uint8_t bytesPerPacket,
                  std::uint16_t bytesPerAddress, std::uint16_t wordSize, QObject* parent = nullptr);

protected:
    void OnStart() override;

private:
    void SendSome();
    // One packet at `a_`; false when the procedure must end.
    bool SendPacket();
    void Finish();
    bool SendProgramComplete(std::uint32_t address);

    Bootloader& boot_;
    std::uint64_t start_;
    std::uint64_t end_;
    std::uint64_t packet_;  // P, lowered to a multiple of the word size
    std::uint64_t perAddress_;
    std::uint32_t givenPacket_;
    std::uint16_t wordSize_;

    std::uint64_t a_ = 0;
    std::uint64_t lastPacket_ = 0;
    bool pending_ = false;  // data sent since the last Program complete
    std::uint8_t lastCommand_ = 0;
    int packets_ = 0;
    int failedBefore_ = 0;
};

}  // namespace qz
