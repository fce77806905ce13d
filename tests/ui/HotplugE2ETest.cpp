// The whole program against a simulated USB board while another HID device
// (a mouse) is plugged in and out: the board in service keeps its handle,
// its job runs to the end, and it is neither opened nor shaken hands with
// again.
#include "EditorOnBoard.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;

namespace {

class HotplugE2E : public EditorOnBoard {};

TEST_F(HotplugE2E, AnotherDeviceDuringAStoreDisturbsNothing)
{
    SimConfig config = DefaultSimConfig(TFixtureType::ftyGlenk1);
    config.faults.replyLatencyMs = 20;  // every reply takes a while: the store runs while the mouse comes
    ASSERT_TRUE(Open(config));
    const QString path = VirtualHidBackend::PathOf(*board);
    ASSERT_EQ(f.hid.Opens(path), 1);
    d.Instruction(QStringLiteral("LED"));
    d.LedStyle(QStringLiteral("1"), 1);
    d.InsertAfter();
    d.StopAt(QStringLiteral("1.0"));

    d.Menu("menuScript_StoreScript");
    const QString mouse = f.hid.PlugOtherDevice(0x046D, 0xC52B, QStringLiteral("USB Receiver"));
    ASSERT_TRUE(f.WaitFor([this] { return board->Model().Script().Count() >= 1; }));
    f.hid.UnplugOtherDevice(mouse);
    ASSERT_TRUE(
        f.WaitFor([this] { return f.Main()->StatusText(StatusPanel::Second) == QStringLiteral("Script stored"); }));

    EXPECT_EQ(board->Model().Script().Count(), 2);
    EXPECT_EQ(f.hid.Opens(path), 1);
    EXPECT_EQ(f.Received("F7"), 1);
    EXPECT_EQ(f.Console().count(QStringLiteral("Connection complete")), 1);
    EXPECT_TRUE(f.boxes.isEmpty());
    EXPECT_NE(f.app->Panel(TFixtureType::ftyGlenk1), nullptr);
}

}  // namespace
