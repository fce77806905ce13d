#pragma once

// What a firmware upgrade needs from the USB link: the running board, the
// request that restarts it in its bootloader, the bootloader device and the
// routing of its replies. The USB link implements it for real boards, the
// simulator for simulated ones, tests with a fake.

#include "core/firmware/BootTransport.h"

namespace qz {

class Bootloader;

class UpgradeLink : public BootTransport {
public:
    // A board of the family is attached and running its firmware.
    virtual bool BoardAttached() const = 0;
    // Sends "enter firmware update mode" (236, payload 0) to that board.
    virtual bool EnterBootloader() = 0;
    // With a bootloader given: every input report of the bootloader device is
    // appended to the receive ring and handed to boot->OnBootPacketRx().
    // With null: bootloader mode ends.
    virtual void SetBootloaderMode(Bootloader* boot) = 0;
};

}  // namespace qz
