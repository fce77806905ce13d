// The USB link against boards on the simulated bus: which boards it takes
// into which slot, what it says when they come and go, and a board it may
// not open.

#include "SimHidLinkFixture.h"
#include "SimTestSupport.h"
#include "core/link/CommandCodes.h"

#include <QSignalSpy>

namespace qz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One board plugged in after the link started, with the settings, the slot and the arrival text
// expected for it.
struct RecognitionCase {
    const char* name;
    // Handed to Configure before Start; an empty value or SimUsbSettings(1) leaves the model here
    // without a slot.
    QByteArray settings;
    FixtureType model;
    bool inBootloader;    // the board restarts in its bootloader after it was plugged in
    int slot;             // the slot it should land in; 0 for none
    const char* arrival;  // the arrival text; empty when the board must go unnoticed
};

// Lets gtest print a case by its name.
void PrintTo(const RecognitionCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimHidRecognition : public SimHidLink, public ::testing::WithParamInterface<RecognitionCase> {};

TEST_P(SimHidRecognition, PluggedBoardLandsInItsSlotOrIsLeftAlone)
{
    const RecognitionCase& c = GetParam();
    // Settings must be in place before Start, which runs the first scan.
    Configure(c.settings);
    hid.Start();
    // The link handles each change of the bus before this spy hears of it.
    QSignalSpy changes(&bus, &HidBackend::devicesChanged);
    // Added after Start, so the board arrives as a device change rather than being found by the
    // first scan.
    SimBoard* simBoard = AddBoard(c.model);
    if (c.inBootloader) {
        // Receiving the firmware-update request makes the simulated board restart in its
        // bootloader, giving the extra departure and arrival the spy waits for.
        ASSERT_TRUE(simBoard->Receive(Request(CMD_ENTER_FIRMWARE_UPDATE)));
    }
    // Arrival; with the restart also departure and arrival as the bootloader.
    ASSERT_TRUE(Waited([&changes, &c]() { return changes.count() == (c.inBootloader ? 3 : 1); }));
    ASSERT_EQ(simBoard->InBootloader(), c.inBootloader);

    // An empty arrival text marks a case the link must not recognise; QByteArray of "" has size 0.
    const bool recognised = QByteArray(c.arrival).size() > 0;
    // A recognised board is opened exactly once, an unrecognised one never.
    EXPECT_EQ(bus.opens, recognised ? 1 : 0);
    EXPECT_EQ(host.statusTexts, recognised ? QStringList{QLatin1String(c.arrival)} : QStringList());
    EXPECT_EQ(host.calls.contains(QStringLiteral("poll")), recognised) << "only a known board starts the poll";
    // Slots run from 1 to MAX_HID_SLOTS, so a case with slot 0 expects the board in none of them.
    for (int slot = 1; slot <= MAX_HID_SLOTS; ++slot)
        EXPECT_EQ(SlotHolds(slot, simBoard), slot == c.slot) << "slot " << slot;
    // The bootloader case has empty settings yet is recognised, so BootDevice is set even when no
    // model slot is configured.
    EXPECT_EQ(hid.BootDevice() != nullptr, c.inBootloader && recognised);
    // The bootloader case has slot 0 and expects false, so a bootloader alone does not count as a
    // model device.
    EXPECT_EQ(hid.AnyModelDevicePresent(), c.slot > 0);
}

// Quarn2BeyondHidCount uses SimUsbSettings(1) and expects no slot, text or open for a Quarn2,
// while SimUsbSettings() places it in slot 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimHidRecognition,
    ::testing::Values(
        RecognitionCase{"Quarn1", SimUsbSettings(), FixtureType::Quarn1, false, 1, "Quarn Controller 1 plugged in"},
        RecognitionCase{"Quarn2", SimUsbSettings(), FixtureType::Quarn2, false, 2, "Quarn Controller 2 plugged in"},
        RecognitionCase{"Glenk1", SimUsbSettings(), FixtureType::Glenk1, false, 3, "Glenk Controller 1 plugged in"},
        RecognitionCase{"Quarn2BeyondHidCount", SimUsbSettings(1), FixtureType::Quarn2, false, 0, ""},
        RecognitionCase{"Quarn1WithEmptySettings", "", FixtureType::Quarn1, false, 0, ""},
        RecognitionCase{"BootloaderWithEmptySettings", "", FixtureType::Quarn1, true, 0, "BOOT plugged in"}),
    [](const ::testing::TestParamInfo<RecognitionCase>& info) { return std::string(info.param.name); });

// Boards already present when Start runs get their slots without any status text, and two boards
// give two poll calls.
TEST_F(SimHidLink, BoardsPresentAtStartAreTakenWithoutAnArrivalText)
{
    Configure(SimUsbSettings());
    SimBoard* quarn1 = AddBoard(FixtureType::Quarn1);
    SimBoard* glenk1 = AddBoard(FixtureType::Glenk1);

    hid.Start();

    EXPECT_TRUE(SlotHolds(1, quarn1));
    // No Quarn2 was added, so slot 2 between the two boards stays empty.
    EXPECT_EQ(hid.HidDevices(2), nullptr);
    EXPECT_TRUE(SlotHolds(3, glenk1));
    EXPECT_TRUE(host.statusTexts.isEmpty());
    EXPECT_EQ(host.calls.count(QStringLiteral("poll")), 2);
}

TEST_F(SimHidLink, UnplugForgetsTheBoardInServiceAndReplugFindsItAgain)
{
    Configure(SimUsbSettings());
    SimBoard* simBoard = AddBoard(FixtureType::Quarn2);
    hid.Start();
    ASSERT_TRUE(Handshake(2));
    // The position is kept so the same entry can be checked once the board has gone.
    const int position = known.HidListIndex[2];
    // Taken into service, as the connection does once the handshake completed.
    HidSlotInfo entry = known.At(position);
    // Marked by hand because Handshake does not set InitDone, as the split-report test shows.
    entry.InitDone = true;
    known.UpdateKnownDevice(entry);
    ASSERT_EQ(status.Fixture(), FixtureType::Quarn2);
    // Connected slot and write target are set so the unplug has something of its own to clear.
    hid.SetConnectedSlot(2);
    hid.SetHidWriteTarget(hid.HidDevices(2));
    // Cleared so the list below holds only the calls made by the unplug.
    host.calls.clear();

    simBoard->Unplug();
    ASSERT_TRUE(Waited([this]() { return hid.HidDevices(2) == nullptr; }));

    // ElementsAre checks the exact order and count: flags cleared, slot left, one panel, poll,
    // then the unplugged text last.
    EXPECT_THAT(host.calls, ElementsAre(QStringLiteral("clearFlags"), QStringLiteral("slotLeft:2:Quarn Controller 2"),
                                        QStringLiteral("twoPanels:0"), QStringLiteral("poll"),
                                        QStringLiteral("status:-1:Quarn Controller 2 unplugged")));
    EXPECT_FALSE(known.At(position).InitDone);
    EXPECT_EQ(hid.ConnectedSlot(), 0);
    EXPECT_EQ(hid.HidWriteTarget(), nullptr);
    EXPECT_EQ(status.Fixture(), FixtureType::None);
    EXPECT_FALSE(hid.AnyModelDevicePresent());
    // With slot 2 empty the send fails instead of writing to the old handle.
    EXPECT_FALSE(board.SendToSlot(2, CMD_CONNECTION_REQUEST, {0})) << "nothing to send to";
    host.calls.clear();

    simBoard->Plug();
    ASSERT_TRUE(Waited([this, simBoard]() { return SlotHolds(2, simBoard); }));

    // The replug order differs from the unplug: the status text comes first and the two-panel call
    // last.
    EXPECT_THAT(host.calls, ElementsAre(QStringLiteral("status:-1:Quarn Controller 2 plugged in"),
                                        QStringLiteral("poll"), QStringLiteral("twoPanels:1")));
    // Flags from the first handshake are reset so the second Handshake must see fresh replies.
    flags = ReplyFlags{};
    EXPECT_TRUE(Handshake(2)) << "the board answers on its new path";
}

TEST_F(SimHidLink, BoardThatLeavesOnAWriteFailsThatWriteAndIsUnplugged)
{
    Configure(SimUsbSettings());
    // unplugAtPacket = 2 lets the first write through and makes the board leave on the second.
    AddBoard(FixtureType::Glenk1, [](SimConfig& config) { config.faults.unplugAtPacket = 2; });
    hid.Start();
    ASSERT_TRUE(board.SendToSlot(3, CMD_CONNECTION_REQUEST, {0}));

    EXPECT_FALSE(board.SendToSlot(3, CMD_GET_SERIAL_NUMBER, {0}));
    ASSERT_TRUE(Waited([this]() { return hid.HidDevices(3) == nullptr; }));

    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Glenk Controller 1 unplugged"));
    // The board left before answering the first request, so no board-type reply ever arrived.
    EXPECT_FALSE(flags.BoardTypeReceived) << "the reply left with the board";
}

// A board that may not be opened gets one notice however often it is tried, and is taken normally
// once access is given and it is plugged in again.
TEST_F(SimHidLink, BoardThatMayNotBeOpenedIsToldOnceAndTakenOnceAllowed)
{
    Configure(SimUsbSettings());
    hid.Start();
    SimBoard* denied = AddBoard(FixtureType::Quarn1);
    bus.DenyAccess(denied, true);
    // One open attempt, made at the denied board's own arrival.
    ASSERT_TRUE(Waited([this]() { return bus.opens == 1; }));
    const QString deniedPath = VirtualHidBackend::PathOf(*denied);

    SimBoard* other = AddBoard(FixtureType::Glenk1);  // a further device change tries it again
    ASSERT_TRUE(Waited([this, other]() { return SlotHolds(3, other); }));

    EXPECT_EQ(hid.HidDevices(1), nullptr);
    // The first change tried the denied board once; the second tried it again plus the Glenk1,
    // giving 1 + 2 = 3 opens.
    EXPECT_EQ(bus.opens, 3) << "tried on both device changes";
    const QStringList notices = host.statusTexts.filter(QStringLiteral("Access denied"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_THAT(notices[0].toStdString(), HasSubstr("Quarn Controller 1"));
    EXPECT_THAT(notices[0].toStdString(), HasSubstr(deniedPath.toStdString()));
    ASSERT_EQ(console.lines.size(), 1);
    EXPECT_THAT(console.lines[0].text.toStdString(), HasSubstr("Simulated Quarn Controller I"));
    EXPECT_THAT(console.lines[0].text.toStdString(), HasSubstr("udev rule"));
    EXPECT_THAT(log.Contents().toStdString(), HasSubstr("cannot be opened"));

    // Access granted and the board plugged in again: it is taken.
    bus.DenyAccess(denied, false);
    // Unplugging and waiting for its text before plugging back makes the board arrive anew, now
    // with access.
    denied->Unplug();
    ASSERT_TRUE(Waited([this]() { return host.statusTexts.contains(QStringLiteral("Quarn Controller 1 unplugged")); }));
    denied->Plug();
    ASSERT_TRUE(Waited([this, denied]() { return SlotHolds(1, denied); }));
    // Still one console line, so being taken raises no second notice.
    EXPECT_EQ(console.lines.size(), 1);
}

}  // namespace
}  // namespace qz::test
