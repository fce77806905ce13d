/*
 * Checks the 64-byte bootloader reports. MakeBootRequest and MakeProgramRequest must place
 * command, address, length and data at fixed bytes, and QueryReply and ExtendedQueryReply must
 * read their fields back. FillDeviceData turns a query reply's regions into memory-range slots
 * with buffer offsets and returns the RAM buffer size. Its cases are table-driven, each giving the
 * regions a board reports and the slots and size expected.
 */
#include "core/firmware/BootReports.h"
#include "core/firmware/DeviceDataFill.h"
#include "core/firmware/UpgradeData.h"
#include "core/link/CommandCodes.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace qz;

namespace {

// True when every byte in the half-open range [from, to) equals value.
bool AllAre(const BootReport& r, std::size_t from, std::size_t to, std::uint8_t value)
{
    return std::all_of(r.begin() + static_cast<std::ptrdiff_t>(from), r.begin() + static_cast<std::ptrdiff_t>(to),
                       [value](std::uint8_t b) { return b == value; });
}

TEST(BootReports, RequestLayouts)
{
    const BootReport get = MakeBootRequest(BOOT_GET_DATA, 0x12345678, 0x3A);
    EXPECT_EQ(get[0], BOOT_GET_DATA);
    // Bytes 1 to 4 hold the address least significant first and byte 5 the length. The rest of a
    // get request is zero.
    EXPECT_EQ(ReportU32(get, 1), 0x12345678u);
    EXPECT_EQ(get[1], 0x78) << "least significant byte first";
    EXPECT_EQ(get[5], 0x3A);
    EXPECT_TRUE(AllAre(get, 6, 64, 0x00));

    const std::vector<std::uint8_t> full(58, 0x11);
    const BootReport program = MakeProgramRequest(BOOT_PROGRAM, 0x1000, full);
    EXPECT_EQ(program[5], 58);
    EXPECT_TRUE(AllAre(program, 6, 64, 0x11));

    const std::vector<std::uint8_t> few{1, 2, 3};
    // Short data is right-aligned: 64 minus 3 puts it at bytes 61 to 63, and bytes 6 to 60 are
    // padded with 0xFF.
    const BootReport tail = MakeProgramRequest(BOOT_PROGRAM, 0x1000, few);
    EXPECT_EQ(tail[5], 3);
    EXPECT_TRUE(AllAre(tail, 6, 61, 0xFF));
    EXPECT_EQ(tail[61], 1);
    EXPECT_EQ(tail[63], 3);

    const BootReport complete = MakeProgramRequest(BOOT_PROGRAM_COMPLETE, 0x103A, {});
    EXPECT_EQ(complete[5], 0);
    EXPECT_TRUE(AllAre(complete, 6, 64, 0xFF));
}

TEST(BootReports, ReplyFields)
{
    BootReport q{};
    q[0] = BOOT_QUERY;
    q[1] = 58;
    q[2] = 1;
    // Region entries are 9 bytes each from byte 3: type at 3+9i, start at 4+9i least significant
    // first, and length at 8+9i. Setting byte 15 to 0x30 gives region 1 the start 0x300000.
    q[3 + 9] = 3;  // region 1: configuration at 0x300000, 14 bytes
    q[4 + 9 + 2] = 0x30;
    q[8 + 9] = 14;
    q[57] = 2;
    const QueryReply reply = QueryReply::From(q);
    EXPECT_EQ(reply.packetDataFieldSize, 58);
    EXPECT_EQ(reply.bytesPerAddress, 1);
    EXPECT_EQ(reply.regions[1].type, 3);
    EXPECT_EQ(reply.regions[1].start, 0x300000u);
    EXPECT_EQ(reply.regions[1].length, 14u);
    EXPECT_EQ(reply.versionFlag, 2);

    BootReport e{};
    e[0] = BOOT_EXTENDED_QUERY;
    // The bootloader size is little-endian at bytes 1 and 2 (0x00, 0x10 give 0x1000), and the
    // signature sits at bytes 9 and 10. Mask 13 is byte 28, so the configuration masks begin at
    // byte 15.
    e[1] = 0x00;
    e[2] = 0x10;
    e[9] = 0xCD;
    e[10] = 0xAB;
    e[28] = 0x7F;
    const ExtendedQueryReply ext = ExtendedQueryReply::From(e);
    EXPECT_EQ(ext.bootloaderSize, 0x1000);
    EXPECT_EQ(ext.signatureValue, 0xABCD);
    EXPECT_EQ(ext.configMasks[13], 0x7F);
}

struct FillCase {
    const char* name;
    std::vector<QueryRegion> regions;
    // Each tuple gives the kind, start, end (start plus length) and offset into the data buffer.
    std::vector<std::tuple<MemRangeType, std::uint32_t, std::uint32_t, std::uint32_t>> expected;  // from slot 1
    std::int64_t ramBufferSize;
};

class FillDeviceDataTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillDeviceDataTest, PlacesRegionsInSlotsAndSizesTheImages)
{
    QueryReply reply;
    reply.packetDataFieldSize = 58;
    reply.bytesPerAddress = 1;
    // Type 0xFF fills every region entry a case leaves out, and the case's own entries are copied
    // over it from index 0.
    std::fill(reply.regions.begin(), reply.regions.end(), QueryRegion{0xFF, 0, 0});
    std::copy(GetParam().regions.begin(), GetParam().regions.end(), reply.regions.begin());
    UpgradeData data;
    // A stale range in slot 4 checks that slots the reply does not fill are cleared to MemNone.
    data.DeviceData.MemoryRanges[4].MemoryRange = 2;  // left from an earlier connection

    EXPECT_EQ(FillDeviceData(data, reply), GetParam().ramBufferSize);
    const auto& expected = GetParam().expected;
    EXPECT_EQ(data.DeviceData.MemoryRanges[0].Kind(), MemRangeType::MemNone);
    for (int slot = 1; slot < MEMORY_RANGE_SLOTS; ++slot) {
        const MemoryRangeRec& r = data.DeviceData.MemoryRanges[slot];
        if (static_cast<std::size_t>(slot - 1) >= expected.size()) {
            EXPECT_EQ(r.Kind(), MemRangeType::MemNone) << "slot " << slot;
            continue;
        }
        const auto& [kind, start, end, pointer] = expected[slot - 1];
        EXPECT_EQ(r.Kind(), kind) << "slot " << slot;
        EXPECT_EQ(r.MemoryStart, start) << "slot " << slot;
        EXPECT_EQ(r.MemoryEnd, end) << "slot " << slot;
        EXPECT_EQ(r.DataBufferPtr, pointer) << "slot " << slot;
    }
}

constexpr auto P = MemRangeType::MemProgram;
constexpr auto E = MemRangeType::MemEEPROM;
constexpr auto C = MemRangeType::MemConfig;
constexpr auto U = MemRangeType::MemUserID;

// In ProgramOnly, 0x1000 plus 0x7000 ends at 0x8000, and the buffer is 0x8000 + 128. In
// EepromGrowsTheImages, the 256 EEPROM bytes take offset 0x8000 and the 14 configuration bytes
// take 0x8100, so the buffer ends at 0x810E. ProgramFirstWhereverItIs skips the type-0 entry and
// still puts program memory in slot 1. AtMostFiveSlots passes six regions, and the one at 0x500000
// is dropped. User ID and other ranges keep offset 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, FillDeviceDataTest,
    ::testing::Values(FillCase{"ProgramOnly", {{1, 0x1000, 0x7000}}, {{P, 0x1000, 0x8000, 0}}, 0x8000 + 128},
                      // The configuration bytes fit the spare bytes behind program memory.
                      FillCase{"ProgramAndConfig",
                               {{1, 0x1000, 0x1F000}, {3, 0x300000, 14}},
                               {{P, 0x1000, 0x20000, 0}, {C, 0x300000, 0x30000E, 0x20000}},
                               0x20000 + 128},
                      // An EEPROM area too large for them makes the images longer.
                      FillCase{
                          "EepromGrowsTheImages",
                          {{1, 0x1000, 0x7000}, {2, 0xF00000, 256}, {3, 0x300000, 14}},
                          {{P, 0x1000, 0x8000, 0}, {E, 0xF00000, 0xF00100, 0x8000}, {C, 0x300000, 0x30000E, 0x8100}},
                          0x810E},
                      FillCase{"ProgramFirstWhereverItIs",
                               {{4, 0x200000, 8}, {0, 0, 0}, {1, 0x800, 0x800}},
                               {{P, 0x800, 0x1000, 0}, {U, 0x200000, 0x200008, 0}},
                               0x200000 + 8 + 128},
                      FillCase{"AtMostFiveSlots",
                               {{1, 0x1000, 0x100},
                                {2, 0xF00000, 4},
                                {3, 0x300000, 4},
                                {4, 0x200000, 4},
                                {5, 0x400000, 4},
                                {5, 0x500000, 4}},
                               {{P, 0x1000, 0x1100, 0},
                                {E, 0xF00000, 0xF00004, 0x1100},
                                {C, 0x300000, 0x300004, 0x1104},
                                {U, 0x200000, 0x200004, 0},
                                {MemRangeType::MemOther, 0x400000, 0x400004, 0}},
                               0x1100 + 128}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
