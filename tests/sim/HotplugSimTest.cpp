// Another HID device (a mouse) plugged in and out while a board streams its
// replies: the link keeps the board's handle, so no report is lost and the
// board is not opened again.
#include "SimHidLinkFixture.h"

using namespace qz;
using namespace qz::test;

namespace {

constexpr int kDumpLines = 256;  // a dump count of 128 answers 256 lines of 16 bytes

TEST_F(SimHidLink, AnotherDeviceComingAndGoingLosesNoReportOfTheBoard)
{
    Configure(SimUsbSettings());
    SimBoard* sim = AddBoard(FixtureType::Glenk1);
    hid.Start();
    ASSERT_TRUE(Waited([&] { return SlotHolds(3, sim); }));
    ASSERT_TRUE(Handshake(3));
    const QString path = VirtualHidBackend::PathOf(*sim);

    ASSERT_TRUE(board.SendToSlot(3, CMD_MEMORY_DUMP, {DUMP_SOURCE_EEPROM, 0, 0, kDumpLines / 2}));
    const QString mouse = bus.PlugOtherDevice(0x046D, 0xC52B, QStringLiteral("USB Receiver"));
    ASSERT_TRUE(Waited([&] { return dump.MemoryDumpCount >= 16 * kDumpLines / 4; }));
    ASSERT_LT(dump.MemoryDumpCount, 16 * kDumpLines) << "the mouse should come while the board streams";
    bus.UnplugOtherDevice(mouse);
    ASSERT_TRUE(Waited([&] { return dump.MemoryDumpCount >= 16 * kDumpLines; }));

    EXPECT_EQ(dump.MemoryDumpCount, 16 * kDumpLines);
    EXPECT_EQ(bus.Opens(path), 1);
    EXPECT_TRUE(SlotHolds(3, sim));
}

}  // namespace
