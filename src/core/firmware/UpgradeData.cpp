/*
 * Resets and sizes the shared upgrade state: the device's memory slots, the bytes per address of
 * each memory kind, and the two images.
 */
#include "core/firmware/UpgradeData.h"

namespace qz {

void UpgradeData::ClearDeviceData()
{
    for (MemoryRangeRec& range : DeviceData.MemoryRanges)
        range.MemoryRange = static_cast<std::uint8_t>(MemRangeType::MemNone);
}

void UpgradeData::PrepareForShow()
{
    BytesPerAddressProgram = 1;
    BytesPerAddressEEPROM = 1;
    BytesPerAddressConfig = 1;
    ProgramWordSize = 2;
}

bool UpgradeData::SizeImages()
{
    // On refusal both images keep their old contents. A RAMBufferSize of 0 passes and leaves both
    // images empty.
    if (RAMBufferSize < 0 || RAMBufferSize > MAX_IMAGE_BYTES)
        return false;
    const auto size = static_cast<std::size_t>(RAMBufferSize);
    WriteImage.assign(size, ERASED_BYTE);
    ReadImage.assign(size, ERASED_BYTE);
    return true;
}

}  // namespace qz
