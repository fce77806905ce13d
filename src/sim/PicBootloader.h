#pragma once

// The PIC's USB HID bootloader as the boards carry it: bare 64-byte
// requests in, bare 64-byte replies out (query, extended query, get data),
// and a flash of its own that erase and program change and get data reads
// back. It survives restarts, so what was programmed stays.
//
// Data of a Program or Get data packet sit at the end of the 58-byte data
// field: bytes 64 - n to 63 for n bytes, which for a full packet of 58 bytes
// is bytes 6 to 63.

#include "sim/SimConfig.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace qz {

struct BootResponse {
    std::optional<QByteArray> reply;  // 64 bytes
    QStringList notes;
    bool reset = false;  // leave the bus and start the board's firmware
};

class PicBootloader {
public:
    PicBootloader(const BootloaderConfig& config, const SimFaults& faults);

    // One request report (padded with zeros when shorter than 64 bytes).
    BootResponse Handle(const QByteArray& request);

    // `count` bytes from a device address as get data returns them; bytes
    // outside every region read 0xFF.
    QByteArray Read(std::uint32_t address, int count) const;
    int Requests() const { return requests_; }

private:
    struct Region {
        BootRegion def;
        std::vector<std::uint8_t> cells;  // def.length × bytes per address
    };

    // Where byte `k` counted from device address `address` lives.
    struct CellRef {
        int region = -1;  // -1: outside every region
        std::size_t index = 0;
    };
    CellRef Locate(std::uint32_t address, int k) const;

    QByteArray QueryReply() const;
    QByteArray ExtendedQueryReply() const;
    void Erase(BootResponse& r);
    void Program(const QByteArray& request, BootResponse& r);
    QByteArray GetData(const QByteArray& request, BootResponse& r) const;

    BootloaderConfig config_;
    std::optional<std::uint32_t> flipAddress_;
    int silentFrom_ = 0;
    int requests_ = 0;
    std::vector<Region> regions_;
};

}  // namespace qz
