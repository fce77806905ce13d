#pragma once

// GetData: reads [start, end) of the board back into ReadImage, one Get data
// request and its reply at a time. Each reply wakes the operation at once
// and each wait is bounded by the reply time-out; a late reply to an earlier
// request is dropped by the bootloader, not taken for the next one.
//
// Succeeds when the whole range was read. A bootloader that does not answer,
// answers with a reply that cannot move the read on, or leaves the bus ends
// it with a failure that says so.

#include "core/common/Operation.h"

#include <cstdint>

namespace qz {

class Bootloader;

class ReadBack : public Operation {
    Q_OBJECT
public:
    ReadBack(Bootloader& boot, std::uint32_t start, std::uint32_t end, std::uint8_t bytesPerPacket,
             std::uint16_t bytesPerAddress, QObject* parent = nullptr);

protected:
    void OnStart() override;

private:
    void RequestNext();
    void TakeReply();

    Bootloader& boot_;
    std::uint64_t start_;
    std::uint64_t end_;
    std::uint64_t packet_;
    std::uint64_t perAddress_;
    std::uint64_t a_ = 0;
};

}  // namespace qz
