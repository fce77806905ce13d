/*
 * Turns a parsed query reply into the memory ranges of DeviceData and returns the image length
 * they need. The record is first reset, so nothing from an earlier query survives. The first
 * program region takes PROGRAM_MEMORY_SLOT, and the other regions of known kind follow in reply
 * order until MEMORY_RANGE_SLOTS is reached. Buffer sizes are then computed for every slot. EEPROM
 * and configuration slots get buffer offsets stacked behind the highest program byte. Finally the
 * family is chosen from the bytes per address and the program range's end.
 */
#include "core/firmware/DeviceDataFill.h"

#include "core/firmware/BootReports.h"
#include "core/firmware/UpgradeData.h"

#include <algorithm>

namespace qz {

namespace {

// Room after program memory, as the original sized its images.
constexpr std::int64_t kSpareBytes = 128;
// PIC18 parts address at most 2 MiB of program memory, one byte per address.
constexpr std::uint64_t kPic18AddressSpace = 0x200000;

// Every kind except EEPROM and configuration, such as User ID and Other, uses the program memory's
// bytes per address.
std::uint16_t BytesPerAddressFor(const UpgradeData& data, MemRangeType kind)
{
    switch (kind) {
    case MemRangeType::MemEEPROM: return data.BytesPerAddressEEPROM;
    case MemRangeType::MemConfig: return data.BytesPerAddressConfig;
    default: return data.BytesPerAddressProgram;
    }
}

// The end is exclusive, start plus length, and is clamped so it cannot wrap. For example, start
// 0x1000 with length 0x7000 gives end 0x8000, and start 0xFFFFFF00 with length 0x200 gives
// 0xFFFFFFFF.
MemoryRangeRec RangeOf(const QueryRegion& region)
{
    MemoryRangeRec r;
    r.MemoryRange = region.type;
    r.MemoryStart = region.start;
    r.MemoryEnd =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{region.start} + region.length, UINT32_MAX));
    return r;
}

// The bounds are inclusive. Values below MemProgram or above MemOther are not given a slot.
bool KnownKind(std::uint8_t type)
{
    return type >= static_cast<std::uint8_t>(MemRangeType::MemProgram) &&
           type <= static_cast<std::uint8_t>(MemRangeType::MemOther);
}

}  // namespace

std::int64_t FillDeviceData(UpgradeData& data, const QueryReply& reply)
{
    DeviceDataRec& device = data.DeviceData;
    device = DeviceDataRec{};
    constexpr auto program = static_cast<std::uint8_t>(MemRangeType::MemProgram);
    const auto* first = std::find_if(reply.regions.begin(), reply.regions.end(),
                                     [](const QueryRegion& r) { return r.type == program; });
    // If no program region is found, slot stays at PROGRAM_MEMORY_SLOT and the first other known
    // region takes that slot.
    int slot = PROGRAM_MEMORY_SLOT;
    if (first != reply.regions.end())
        device.MemoryRanges[slot++] = RangeOf(*first);
    // `it != first` skips the program region already placed. Regions left over once the slots are
    // full are dropped.
    for (auto it = reply.regions.begin(); it != reply.regions.end() && slot < MEMORY_RANGE_SLOTS; ++it) {
        if (it != first && KnownKind(it->type))
            device.MemoryRanges[slot++] = RangeOf(*it);
    }

    // Program slots index the image by device address; the other areas go
    // behind the highest program byte.
    std::int64_t cursor = 0;
    // The program end is the start plus the address count times the bytes per address. For
    // example, start 0, end 0x8000 and 1 byte per address give 0x8000.
    for (const MemoryRangeRec& r : device.MemoryRanges) {
        if (r.Kind() == MemRangeType::MemProgram && r.MemoryEnd > r.MemoryStart)
            cursor = std::max<std::int64_t>(cursor, r.MemoryStart + std::int64_t{r.MemoryEnd - r.MemoryStart} *
                                                                        data.BytesPerAddressProgram);
    }
    const std::int64_t programEnd = cursor;
    for (MemoryRangeRec& r : device.MemoryRanges) {
        // Taking the minimum turns an end below its start into 0 bytes instead of a negative size.
        const std::int64_t bytes =
            std::int64_t{r.MemoryEnd - std::min(r.MemoryStart, r.MemoryEnd)} * BytesPerAddressFor(data, r.Kind());
        r.DataBufSize = static_cast<std::uint32_t>(std::min<std::int64_t>(bytes, UINT32_MAX));
        if (r.Kind() != MemRangeType::MemEEPROM && r.Kind() != MemRangeType::MemConfig)
            continue;
        // With the program ending at 0x8000, an EEPROM of 256 addresses at 1 byte each gets offset
        // 0x8000, and a configuration area that follows it gets 0x8100.
        r.DataBufferPtr = static_cast<std::uint32_t>(std::min<std::int64_t>(cursor, UINT32_MAX));
        cursor += bytes;
    }

    const MemoryRangeRec& code = device.MemoryRanges[PROGRAM_MEMORY_SLOT];
    // If neither test holds, PICFamily keeps the default from the reset record.
    if (reply.bytesPerAddress == 2)
        device.PICFamily = PICFamilyType::ftPIC24;
    else if (reply.bytesPerAddress == 1 && code.Kind() == MemRangeType::MemProgram &&
             code.MemoryEnd <= kPic18AddressSpace)
        device.PICFamily = PICFamilyType::ftPIC18;

    const QueryRegion& region0 = reply.regions[0];
    const std::int64_t original = std::int64_t{region0.start} + region0.length + kSpareBytes;
    // The largest of the three wins. For region 0 at 0 with length 0x8000, the spare-byte form
    // gives 0x8080, but an EEPROM placed at 0x8000 with 256 bytes raises the result to 0x8100.
    return std::max({original, programEnd + kSpareBytes, cursor});
}

}  // namespace qz
