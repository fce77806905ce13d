#pragma once

// The shared state of a firmware upgrade: what the PIC's memory looks like,
// what is to be written and what was read back. One instance lives as long
// as the upgrade window (or a command-line run) and is handed to the import,
// the bootloader commands and the upgrade operation.

#include "core/firmware/FirmwareTypes.h"

#include <cstdint>

namespace qz {

class UpgradeData {
public:
    UpgradeData() { ClearDeviceData(); }

    // Every slot back to MemNone (the window does this once, at creation).
    void ClearDeviceData();
    // What the window does each time it is shown: one HEX byte per device
    // address in every kind of memory, packets in multiples of two bytes.
    void PrepareForShow();
    // Gives both images RAMBufferSize bytes, all 0xFF. False (images left
    // alone) when RAMBufferSize is negative or above MAX_IMAGE_BYTES.
    bool SizeImages();

    const MemoryRangeRec& ProgramRange() const { return DeviceData.MemoryRanges[PROGRAM_MEMORY_SLOT]; }

    DeviceDataRec DeviceData;
    ProgramDataType WriteImage;
    ProgramDataType ReadImage;
    std::int64_t RAMBufferSize = 0;
    std::uint16_t BytesPerAddressProgram = 1;
    std::uint16_t BytesPerAddressEEPROM = 1;
    std::uint16_t BytesPerAddressConfig = 1;
    std::uint16_t ProgramWordSize = 2;
    // Lines that appear only above level 0, 1 or 2; the window uses 3.
    std::int32_t UpgradeTraceLevel = 3;
};

}  // namespace qz
