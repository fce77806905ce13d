/*
 * Checks HidLink, which enumerates HID devices through a backend, puts each configured model
 * device in its numbered slot and the bootloader in BootDevice, writes output reports and feeds
 * input reports into an RxRing. The fixture builds the link over a fake backend, known devices
 * loaded from settings text, a ring, a device status, a fake host that records each call as a
 * string, a fake console and a temporary log. Most tests call CheckDevices themselves; the timer
 * tests shorten the hot-plug interval and wait. Parameterised cases cover recognition, one device
 * arriving or leaving beside a board in service, and report padding.
 */
#include "core/link/HidLink.h"
#include "core/common/DeviceStatus.h"
#include "core/common/KnownDevices.h"
#include "core/link/CommandCodes.h"
#include "core/link/PacketFrame.h"
#include "core/link/RxRing.h"

#include "support/FakeConsole.h"
#include "support/FakeHidBackend.h"
#include "support/FakeHidLinkHost.h"
#include "support/SettingsText.h"
#include "support/TempLog.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Vendor 1234 (0x04D2) with one product per model slot.
const QByteArray FULL_SETTINGS = "[Setup]\nHID Count=3\nVendor ID=1234\nQuarn Controller 1 PID=100\n"
                                 "Quarn Controller 2 PID=200\nGlenk Controller 1 PID=300\n";
constexpr std::uint16_t VID = 1234;

// The product IDs 100 and 200 match the settings' two Quarn entries; the mouse's identifiers
// appear in no settings, so it is never recognised.
const HidDeviceInfo QUARN1 = HidInfo(QStringLiteral("/dev/hidraw1"), VID, 100, QStringLiteral("Quarn I"));
const HidDeviceInfo QUARN2 = HidInfo(QStringLiteral("/dev/hidraw2"), VID, 200, QStringLiteral("Quarn II"));
const HidDeviceInfo BOOT = HidInfo(QStringLiteral("/dev/hidraw9"), BOOTLOADER_VID, BOOTLOADER_PID);
const HidDeviceInfo MOUSE = HidInfo(QStringLiteral("/dev/hidraw0"), 0x046D, 0xC52B);

// backend.opens counts every open ever made, while backend.OpenCount() counts devices open now;
// comparing the two shows both opens and closes.
class HidLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        link.SetLog(&log.log);
        link.SetConsole(&console);
        link.SetHotplugInterval(1h);  // tests drive CheckDevices themselves
    }

    // The known list is reset to the slot count before the settings text is loaded into it.
    void Configure(const QByteArray& ini)
    {
        link.InitKnownDevices(MAX_HID_SLOTS);
        ASSERT_TRUE(LoadSettingsText(dir.path(), ini, known));
    }

    // An empty slot gives an empty path, so comparing it with an expected path fails readably.
    QString SlotPath(int slot) const
    {
        const HidDevice* d = link.HidDevices(slot);
        return d != nullptr ? d->Info().path : QString();
    }

    // Marks the known device with these identifiers as having finished its start-up; the tests
    // treat that as the board being in service.
    void SetInService(std::uint16_t vid, std::uint16_t pid) { known.SetInitDone(vid, pid, true); }

    QTemporaryDir dir;
    KnownDevices known;
    RxRing ring;
    DeviceStatus status;
    FakeHidBackend backend;
    FakeHidLinkHost host;
    FakeConsole console;
    TempLog log;
    // Declared last because members are built in order and the link holds references to all the
    // objects above.
    HidLink link{backend, known, ring, status, host};
};

TEST_F(HidLinkTest, EnumerationFillsSlotsAndBootloaderAndSkipsUnknownDevices)
{
    Configure(FULL_SETTINGS);
    for (const HidDeviceInfo& d : {MOUSE, QUARN1, QUARN2, BOOT})
        backend.Plug(d);

    link.Start();

    EXPECT_EQ(SlotPath(1), QUARN1.path);
    EXPECT_EQ(SlotPath(2), QUARN2.path);
    EXPECT_EQ(link.HidDevices(3), nullptr);
    ASSERT_NE(link.BootDevice(), nullptr);
    EXPECT_EQ(link.BootDevice()->Info().path, BOOT.path);
    // Three opens: both models and the bootloader.
    EXPECT_EQ(backend.opens, 3);  // the mouse is never opened
    EXPECT_TRUE(link.AnyModelDevicePresent());
    // Two present devices not in service, then the bootloader: poll and two panels each.
    EXPECT_EQ(host.calls.count(QStringLiteral("poll")), 3);
    EXPECT_EQ(host.calls.count(QStringLiteral("twoPanels:1")), 3);
}

// A board already in service arriving gets only the two-panel call, and no new poll.
TEST_F(HidLinkTest, DeviceInServiceDoesNotRestartThePoll)
{
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN2);
    SetInService(VID, 200);

    link.OnDeviceChange();

    EXPECT_EQ(SlotPath(2), QUARN2.path);
    EXPECT_THAT(host.calls, ElementsAre(QStringLiteral("twoPanels:1")));
}

// settings is the INI text loaded before the device is plugged in.
struct RecognitionCase {
    const char* name;
    QByteArray settings;
    HidDeviceInfo device;
    bool bootloader;  // expected to become BootDevice
    int slot;         // expected slot, 0 for none
};

// Prints only the case name in test output, rather than the raw bytes of the struct.
void PrintTo(const RecognitionCase& c, std::ostream* os)
{
    *os << c.name;
}

class HidRecognitionTest : public HidLinkTest, public ::testing::WithParamInterface<RecognitionCase> {};

TEST_P(HidRecognitionTest, RecognisesOnlyConfiguredDevicesAndTheBootloader)
{
    const RecognitionCase& c = GetParam();
    Configure(c.settings);
    // Started with nothing plugged in, so the check below sees only this one device arrive.
    link.Start();
    host.calls.clear();

    backend.Plug(c.device);
    // CheckDevices returns true because the device list changed.
    ASSERT_TRUE(link.CheckDevices());

    EXPECT_EQ(link.BootDevice() != nullptr, c.bootloader);
    for (int slot = 1; slot <= MAX_HID_SLOTS; ++slot)
        EXPECT_EQ(link.HidDevices(slot) != nullptr, slot == c.slot) << "slot " << slot;
    const bool recognised = c.bootloader || c.slot > 0;
    // An unrecognised device is never opened and gets no arrival message.
    EXPECT_EQ(backend.opens, recognised ? 1 : 0);
    EXPECT_EQ(host.statusTexts.size(), recognised ? 1 : 0) << "arrival message only for a known device";
}

// Empty settings still recognise the bootloader, but no model. HID Count=1 keeps only slot 1, so a
// second model is ignored even though its product ID is configured.
INSTANTIATE_TEST_SUITE_P(
    Cases, HidRecognitionTest,
    ::testing::Values(
        RecognitionCase{"BootloaderWithEmptySettings", "", BOOT, true, 0},
        RecognitionCase{"ModelWithEmptySettings", "", QUARN1, false, 0},
        RecognitionCase{
            "SecondModelBeyondHidCount",
            "[Setup]\nHID Count=1\nVendor ID=1234\nQuarn Controller 1 PID=100\nQuarn Controller 2 PID=200\n", QUARN2,
            false, 0},
        RecognitionCase{
            "FirstModelWithinHidCount",
            "[Setup]\nHID Count=1\nVendor ID=1234\nQuarn Controller 1 PID=100\nQuarn Controller 2 PID=200\n", QUARN1,
            false, 1},
        RecognitionCase{"ThirdSlot", FULL_SETTINGS, HidInfo(QStringLiteral("/dev/hidraw3"), VID, 300), false, 3}),
    [](const ::testing::TestParamInfo<RecognitionCase>& info) { return std::string(info.param.name); });

TEST_F(HidLinkTest, TwoBoardsWithTheSameIdentifiersLeaveTheLastOneInTheSlot)
{
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN2);
    backend.Plug(HidInfo(QStringLiteral("/dev/hidraw7"), VID, 200));

    link.Start();

    EXPECT_EQ(SlotPath(2), QStringLiteral("/dev/hidraw7"));
    // OpenCount of 1 shows the earlier board of the pair was closed when the later one took the
    // slot.
    EXPECT_EQ(backend.OpenCount(), 1) << "the first board is closed again, not leaked";
}

// Another device coming or going (a mouse, a second board of the same
// identifiers) leaves the boards the link holds open: the same handles, no
// report lost in a gap, nothing to shake hands with again.
TEST_F(HidLinkTest, OnlyDevicesThatCameOrWentAreOpenedOrClosed)
{
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN1);
    backend.Plug(BOOT);
    link.Start();
    SetInService(VID, 100);
    const HidDevice* board = link.HidDevices(1);
    const HidDevice* boot = link.BootDevice();
    ASSERT_NE(board, nullptr);
    // Opens before the changes, so the final count shows that neither the mouse nor the twin was
    // opened.
    const int opens = backend.opens;
    const HidDeviceInfo twin = HidInfo(QStringLiteral("/dev/hidraw8"), VID, 100);

    for (const HidDeviceInfo& other : {MOUSE, twin}) {
        SCOPED_TRACE(other.path.toStdString());
        host.calls.clear();
        backend.Plug(other);
        ASSERT_TRUE(link.CheckDevices());
        backend.Unplug(other.path);
        ASSERT_TRUE(link.CheckDevices());
        EXPECT_EQ(link.HidDevices(1), board);
        EXPECT_EQ(link.BootDevice(), boot);
        // No slot left and no flags cleared, so the board in slot 1 was never treated as gone.
        EXPECT_TRUE(host.calls.filter(QStringLiteral("slotLeft")).isEmpty());
        EXPECT_FALSE(host.calls.contains(QStringLiteral("clearFlags")));
    }
    // The twin beside the board in service is not taken instead of it (the
    // mouse is never opened at all).
    EXPECT_EQ(backend.opens, opens);
    // The board keeps its in-service mark through the changes, so no new start-up is needed.
    EXPECT_TRUE(known.At(1).InitDone);

    backend.Plug(QUARN2);
    ASSERT_TRUE(link.CheckDevices());
    EXPECT_EQ(link.HidDevices(1), board);
    EXPECT_EQ(SlotPath(2), QUARN2.path);
    // A new model still gets exactly one open and its own slot.
    EXPECT_EQ(backend.opens, opens + 1);
}

// One device coming or going beside a board in service (Quarn Controller 1,
// the connected slot, a write pending): the board's own device object lives
// on, so a report it sends right after the change still reaches the ring,
// and only the device that came is opened, only the one that went closed.
struct IncrementalCase {
    // before and after list the devices present beside the board, not counting the board itself.
    const char* name;
    QList<HidDeviceInfo> before;  // present beside the board at the start
    QList<HidDeviceInfo> after;   // present beside it after the change
    // opened and closed are counted against backend.opens and OpenCount.
    int opened;                   // devices opened by the change
    int closed;                   // devices closed by it
};

void PrintTo(const IncrementalCase& c, std::ostream* os)
{
    *os << c.name;
}

// Same identifiers as Quarn Controller 1, at another path.
const HidDeviceInfo QUARN1_TWIN = HidInfo(QStringLiteral("/dev/hidraw8"), VID, 100);

class HidIncrementalTest : public HidLinkTest, public ::testing::WithParamInterface<IncrementalCase> {};

TEST_P(HidIncrementalTest, TheBoardInServiceKeepsItsDeviceAndOnlyTheChangedOneIsTouched)
{
    const IncrementalCase& c = GetParam();
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN1);
    link.Start();
    for (const HidDeviceInfo& other : c.before)
        backend.Plug(other);
    // Takes the `before` devices first, so only the change below is measured.
    link.CheckDevices();
    // In service, connected, fixture type and write target: all the state a real unplug of the
    // board resets, as the unplug test below shows.
    SetInService(VID, 100);
    status.SetFixtureType(FixtureType::Quarn1);
    link.SetConnectedSlot(1);
    link.SetHidWriteTarget(link.HidDevices(1));
    // The QPointer turns null if the board's fake device object is destroyed, which tells whether
    // the board was closed.
    const QPointer<FakeHidDevice> board = backend.Device(QUARN1.path);
    ASSERT_FALSE(board.isNull());
    const int opens = backend.opens;
    const int open = backend.OpenCount();
    host.calls.clear();

    for (const HidDeviceInfo& other : c.before)
        backend.Unplug(other.path);
    for (const HidDeviceInfo& other : c.after)
        backend.Plug(other);
    ASSERT_TRUE(link.CheckDevices());

    ASSERT_FALSE(board.isNull()) << "the board's device was closed";
    EXPECT_EQ(link.HidDevices(1), board.data());
    EXPECT_EQ(link.HidWriteTarget(), board.data());
    EXPECT_EQ(link.ConnectedSlot(), 1);
    EXPECT_EQ(status.Fixture(), FixtureType::Quarn1);
    EXPECT_TRUE(known.FindKnownDevice(VID, 100)->InitDone);
    EXPECT_FALSE(host.calls.contains(QStringLiteral("slotLeft:1:Quarn Controller 1")));
    EXPECT_EQ(backend.opens - opens, c.opened);
    // Closed = opens before + new opens - opens now. OtherModelGoes: 2 open before, 0 opened, 1
    // left open, so 1 closed.
    EXPECT_EQ(open + c.opened - backend.OpenCount(), c.closed);

    // The board's device object was not replaced, so a report it delivers now reaches the ring and
    // raises one packet signal.
    QSignalSpy packets(&link, &HidLink::packetReceived);
    board->Deliver(QByteArray(64, '\x5A'));
    EXPECT_EQ(ring.Unread(), 64);
    EXPECT_EQ(packets.count(), 1);
}

// The twin and the mouse are never opened and nothing is closed for them; only another model or
// the bootloader costs an open or a close.
const IncrementalCase INCREMENTAL_CASES[] = {
    {"MouseComes", {}, {MOUSE}, 0, 0},
    {"MouseGoes", {MOUSE}, {}, 0, 0},
    {"TwinComes", {}, {QUARN1_TWIN}, 0, 0},
    {"TwinGoes", {QUARN1_TWIN}, {}, 0, 0},
    {"OtherModelComes", {}, {QUARN2}, 1, 0},
    {"OtherModelGoes", {QUARN2}, {}, 0, 1},
    {"BootloaderComes", {}, {BOOT}, 1, 0},
    {"BootloaderGoes", {BOOT}, {}, 0, 1},
    {"OtherModelReplacedByTheMouse", {QUARN2}, {MOUSE}, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Changes, HidIncrementalTest, ::testing::ValuesIn(INCREMENTAL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A change announced with nothing changed touches nothing.
TEST_F(HidLinkTest, AnAnnouncedChangeWithTheSameDevicesTouchesNothing)
{
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN1);
    backend.Plug(MOUSE);
    link.Start();
    SetInService(VID, 100);
    const HidDevice* board = link.HidDevices(1);
    const int opens = backend.opens;
    host.calls.clear();

    // The signal already makes the link check, so the explicit check below finds nothing new and
    // returns false.
    emit backend.devicesChanged();

    EXPECT_FALSE(link.CheckDevices());
    EXPECT_EQ(link.HidDevices(1), board);
    EXPECT_EQ(backend.opens, opens);
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(HidLinkTest, ArrivalIsAnnouncedBeforeTheDeviceIsAcquired)
{
    Configure(FULL_SETTINGS);
    link.Start();

    backend.Plug(QUARN1);
    link.CheckDevices();

    // The arrival status line comes before the poll and the two-panel call; the device is in its
    // slot afterwards.
    EXPECT_THAT(host.calls, ElementsAre(QStringLiteral("status:-1:Quarn Controller 1 plugged in"),
                                        QStringLiteral("poll"), QStringLiteral("twoPanels:1")));
    EXPECT_EQ(SlotPath(1), QUARN1.path);
}

TEST_F(HidLinkTest, UnplugClosesTheSlotAndForgetsTheBoard)
{
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN2);
    link.Start();
    SetInService(VID, 200);
    status.SetFixtureType(FixtureType::Quarn2);
    link.SetConnectedSlot(2);
    link.SetHidWriteTarget(link.HidDevices(2));
    host.calls.clear();

    backend.Unplug(QUARN2.path);
    ASSERT_TRUE(link.CheckDevices());

    // The order of the host calls is part of the contract, and the unplugged message comes last.
    EXPECT_THAT(host.calls, ElementsAre(QStringLiteral("clearFlags"), QStringLiteral("slotLeft:2:Quarn Controller 2"),
                                        QStringLiteral("twoPanels:0"), QStringLiteral("poll"),
                                        QStringLiteral("status:-1:Quarn Controller 2 unplugged")));
    EXPECT_EQ(link.HidDevices(2), nullptr);
    // Unplugging resets the in-service mark, the connected slot, the write target and the fixture
    // type.
    EXPECT_FALSE(known.FindKnownDevice(VID, 200)->InitDone);
    EXPECT_EQ(link.ConnectedSlot(), 0);
    EXPECT_EQ(link.HidWriteTarget(), nullptr);
    EXPECT_EQ(status.Fixture(), FixtureType::None);
}

TEST_F(HidLinkTest, UnplugKeepsTheFixtureTypeWhileAnotherModelIsPresent)
{
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN1);
    backend.Plug(QUARN2);
    link.Start();
    status.SetFixtureType(FixtureType::Quarn1);

    backend.Unplug(QUARN2.path);
    link.CheckDevices();

    // Another model is still present, so the fixture type is not reset to None.
    EXPECT_EQ(status.Fixture(), FixtureType::Quarn1);
    EXPECT_EQ(SlotPath(1), QUARN1.path);
}

TEST_F(HidLinkTest, BootloaderUnplugEndsBootloaderModeAndClosesTheUpgradeWindow)
{
    Configure("");
    backend.Plug(BOOT);
    link.Start();
    SetInService(BOOTLOADER_VID, BOOTLOADER_PID);
    link.SetBootloaderMode(true);
    host.calls.clear();

    backend.Unplug(BOOT.path);
    link.CheckDevices();

    EXPECT_EQ(link.BootDevice(), nullptr);
    EXPECT_FALSE(link.BootloaderMode());
    // Entry 0 of the known list is the bootloader: SetInService was called with the bootloader
    // identifiers above.
    EXPECT_FALSE(known.At(0).InitDone);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("bootLeft")));
    // A bootloader leaving does not clear the flags the way a model board leaving does.
    EXPECT_FALSE(host.calls.contains(QStringLiteral("clearFlags")));
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("BOOT unplugged"));
}

TEST_F(HidLinkTest, InitKnownDevicesClearsBootDeviceWriteTargetAndConnectedSlot)
{
    Configure(FULL_SETTINGS);
    backend.Plug(BOOT);
    link.Start();
    link.SetHidWriteTarget(link.BootDevice());
    link.SetConnectedSlot(1);

    // Reinitialising forgets the boot device, the write target and the connected slot.
    link.InitKnownDevices(2);

    EXPECT_EQ(link.BootDevice(), nullptr);
    EXPECT_EQ(link.HidWriteTarget(), nullptr);
    EXPECT_EQ(link.ConnectedSlot(), 0);
    // The known list is reset to a single entry, with the given number of HID slots.
    EXPECT_EQ(known.Count(), 1);
    EXPECT_EQ(known.HidSlotCount, 2);
}

// ---- writing -----------------------------------------------------------------

struct WriteCase {
    const char* name;
    int length;
    // reportLength is the backend's output report size, including the report ID in byte 0.
    int reportLength;
    // expectedFrameBytes is how many frame bytes fit after the ID byte.
    int expectedFrameBytes;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class HidWriteTest : public HidLinkTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(HidWriteTest, PadsOrTruncatesToTheOutputReport)
{
    const WriteCase& c = GetParam();
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN1);
    backend.outputReportLength = c.reportLength;
    link.Start();
    std::array<std::uint8_t, 80> buffer{};
    // Byte i of the buffer holds i + 1, so report byte i (after the ID byte) must equal i while
    // frame bytes last, and 0 after them.
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<std::uint8_t>(i + 1);

    link.SetHidWriteTarget(link.HidDevices(1));
    ASSERT_TRUE(link.WriteHidReport(buffer, c.length, 0));

    ASSERT_EQ(backend.writes.size(), 1);
    const QByteArray report = backend.writes[0].report;
    ASSERT_EQ(report.size(), c.reportLength);
    EXPECT_EQ(report[0], '\0');
    for (int i = 1; i < c.reportLength; ++i) {
        const int expected = i <= c.expectedFrameBytes ? i : 0;
        EXPECT_EQ(static_cast<std::uint8_t>(report[i]), expected) << "report byte " << i;
    }
    // The write target is cleared after a write, so every write needs its own SetHidWriteTarget.
    EXPECT_EQ(link.HidWriteTarget(), nullptr);
}

// 6 bytes padded into a 65-byte report; 70 bytes cut to the 64 after the ID; a 9-byte report takes
// only 8.
INSTANTIATE_TEST_SUITE_P(Cases, HidWriteTest,
                         ::testing::Values(WriteCase{"SixBytePadded", 6, 65, 6},
                                           WriteCase{"SeventyCutTo64", 70, 65, 64},
                                           WriteCase{"ShortReportCutsTheFrame", 20, 9, 8}),
                         [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST_F(HidLinkTest, SixByteFrameGoesOutAsReportIdFrameAndZeros)
{
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN1);
    link.Start();
    const PacketBuffer frame{0xFF, 0xFF, 0xF7, 0x01, 0x00, 0xFE};

    link.SetHidWriteTarget(link.HidDevices(1));
    ASSERT_TRUE(link.WriteHidReport(frame, 6, 0));

    // Report ID 0, the six frame bytes, then 58 zeros: 65 bytes in all.
    QByteArray expected = QByteArray::fromHex("00FFFFF70100FE");
    expected.append(58, '\0');
    EXPECT_EQ(backend.writes.at(0).report, expected);
}

TEST_F(HidLinkTest, WriteWithoutTargetSendsNothingAndFailedWriteClearsTheTarget)
{
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN1);
    link.Start();
    const PacketBuffer frame{0xFF, 0xFF, 0xF7, 0x01, 0x00, 0xFE};

    // With no target set, the write fails before anything reaches the backend.
    EXPECT_FALSE(link.WriteHidReport(frame, 6, 0));
    EXPECT_TRUE(backend.writes.isEmpty());

    // A failing backend write also clears the target.
    backend.writeResult = false;
    link.SetHidWriteTarget(link.HidDevices(1));
    EXPECT_FALSE(link.WriteHidReport(frame, 6, 0));
    EXPECT_EQ(link.HidWriteTarget(), nullptr);
}

TEST_F(HidLinkTest, WriteTargetDoesNotOutliveARemovedDevice)
{
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN1);
    link.Start();
    link.SetHidWriteTarget(link.HidDevices(1));

    // Unplugging the device the target points to clears the target, and the later write fails.
    backend.Unplug(QUARN1.path);
    link.CheckDevices();

    EXPECT_EQ(link.HidWriteTarget(), nullptr);
    const PacketBuffer frame{};
    EXPECT_FALSE(link.WriteHidReport(frame, 6, 0));
}

// ---- receiving ---------------------------------------------------------------

class HidDataTest : public HidLinkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HidDataTest, ReportFillsTheRingAndIsAnnouncedOnce)
{
    // The mode decides only which signal announces the report; the ring is filled either way.
    const bool bootloaderMode = GetParam();
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN2);
    link.Start();
    link.SetBootloaderMode(bootloaderMode);
    QSignalSpy packets(&link, &HidLink::packetReceived);
    QSignalSpy bootPackets(&link, &HidLink::bootPacketReceived);
    QByteArray report(64, '\0');
    for (int i = 0; i < report.size(); ++i)
        report[i] = static_cast<char>(i * 3);

    backend.Device(QUARN2.path)->Deliver(report);

    ASSERT_EQ(ring.Unread(), 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(ring.RxRead(), static_cast<std::uint8_t>(i * 3));
    QSignalSpy& announced = bootloaderMode ? bootPackets : packets;
    QSignalSpy& silent = bootloaderMode ? packets : bootPackets;
    ASSERT_EQ(announced.count(), 1);
    // The signal carries the number of bytes added to the ring.
    EXPECT_EQ(announced.at(0).at(0).toInt(), 64);
    EXPECT_EQ(silent.count(), 0);
    EXPECT_THAT(log.Contents().toStdString(), HasSubstr("DQ==>HID Device Data"));
}

INSTANTIATE_TEST_SUITE_P(Modes, HidDataTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Bootloader") : std::string("Packet");
                         });

TEST_F(HidLinkTest, ReadErrorIsLoggedAndChangesNothing)
{
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN2);
    link.Start();
    host.calls.clear();

    // The link only logs the failure; the slot and the host stay as they were.
    backend.Device(QUARN2.path)->FailRead(QStringLiteral("device gone"));

    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(SlotPath(2), QUARN2.path);
    EXPECT_THAT(log.Contents().toStdString(), HasSubstr("HID read error on /dev/hidraw2"));
}

// ---- devices that cannot be opened --------------------------------------------

TEST_F(HidLinkTest, AccessDeniedIsToldOncePerDeviceWithWhatToDo)
{
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN2);
    backend.openErrors.insert(QUARN2.path, HidOpenError::AccessDenied);

    link.Start();
    backend.Plug(QUARN1);
    // The second check tries the denied device again, but the message below is still given only
    // once.
    link.CheckDevices();  // a second device change tries the denied device again

    EXPECT_EQ(link.HidDevices(2), nullptr);
    // Vendor 1234 and product 200 are shown in hex as 04D2 and 00C8.
    EXPECT_EQ(host.statusTexts.filter(QStringLiteral("Access denied")),
              QStringList{QStringLiteral("Access denied to Quarn Controller 2 (vendor 04D2, product 00C8) at "
                                         "/dev/hidraw2: grant access with a udev rule (zorvel udev-rules)")});
    ASSERT_EQ(console.lines.size(), 1);
    const std::string line = console.lines[0].text.toStdString();
    EXPECT_THAT(line, HasSubstr("Quarn Controller 2 \"Quarn II\""));
    EXPECT_THAT(line, HasSubstr("vendor 04D2, product 00C8"));
    EXPECT_THAT(line, HasSubstr("/dev/hidraw2"));
    // What to do: the packaged rule, the command for other identifiers, and
    // this device's own rule, granting the desktop user (never everyone).
    EXPECT_THAT(line, HasSubstr("/usr/lib/udev/rules.d/70-zorvel.rules"));
    EXPECT_THAT(line, HasSubstr("zorvel udev-rules"));
    EXPECT_THAT(line, HasSubstr(R"(ATTRS{idVendor}=="04d2", ATTRS{idProduct}=="00c8", TAG+="uaccess")"));
    EXPECT_THAT(line, ::testing::Not(HasSubstr("MODE")));
    // The console line is the long form, in red; the status text is the short form.
    EXPECT_EQ(console.lines[0].colour, ConsoleColour::Red);

    // Plugged in again, it is told again: the user may have fixed access meanwhile.
    backend.Unplug(QUARN2.path);
    link.CheckDevices();
    backend.Plug(QUARN2);
    link.CheckDevices();
    // Unplugging and plugging the device in again gives the full message a second time.
    EXPECT_EQ(console.lines.size(), 2);
}

TEST_F(HidLinkTest, ProductStringThatComesAndGoesIsNoReplug)
{
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN2);
    link.Start();
    host.calls.clear();

    // Only the product string changes; the device is still taken as the same one.
    backend.devices[0].product.clear();

    EXPECT_FALSE(link.CheckDevices());
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(HidLinkTest, OtherOpenFailuresAreSkippedAndLogged)
{
    Configure(FULL_SETTINGS);
    backend.Plug(QUARN2);
    backend.openErrors.insert(QUARN2.path, HidOpenError::Other);

    link.Start();

    EXPECT_EQ(link.HidDevices(2), nullptr);
    // Other open errors reach neither the console nor the host; only the log records them.
    EXPECT_TRUE(console.lines.isEmpty());
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_THAT(log.Contents().toStdString(), HasSubstr("cannot be opened"));
}

// ---- hot-plug sources ----------------------------------------------------------

// A backend that announces every change (udev's events) is not polled; one
// that cannot is.
TEST_F(HidLinkTest, OnlyABackendThatCannotAnnounceChangesIsPolled)
{
    // A fake backend that claims to announce every change.
    class Announcing : public FakeHidBackend {
    public:
        bool AnnouncesChanges() const override { return true; }
    } announcing;
    // A second link, built over the announcing backend with the fixture's other objects.
    HidLink watched{announcing, known, ring, status, host};
    Configure(FULL_SETTINGS);
    watched.Start();
    EXPECT_FALSE(watched.Polling());
    announcing.Plug(QUARN1);
    // The signal alone makes the link take the new device, since this link does not poll.
    emit announcing.devicesChanged();
    EXPECT_NE(watched.HidDevices(1), nullptr);

    // The fixture's plain fake backend does not announce changes, so its link polls.
    link.Start();
    EXPECT_TRUE(link.Polling());
}

TEST_F(HidLinkTest, BackendChangeSignalAndTimerBothFindNewDevices)
{
    Configure(FULL_SETTINGS);
    link.Start();

    backend.Plug(QUARN1);
    emit backend.devicesChanged();
    EXPECT_EQ(SlotPath(1), QUARN1.path);

    // Start is called again after the interval is shortened; from then on the poll timer finds
    // QUARN2 with no explicit check.
    link.SetHotplugInterval(5ms);
    link.Start();
    backend.Plug(QUARN2);
    EXPECT_EQ(WaitUntil([this]() { return link.HidDevices(2) != nullptr; }, 2s), WaitResult::Done);
}

}  // namespace

// A board another program of ours has open: said once, nothing opened,
// tried again on a timer and taken once that program lets it go.
TEST_F(HidLinkTest, ABoardAnotherProgramHoldsIsToldOnceAndTakenWhenLetGo)
{
    // A short interval, so the repeated tries happen within the wait below.
    Configure(FULL_SETTINGS);
    link.SetHotplugInterval(std::chrono::milliseconds(10));
    backend.Plug(QUARN2);
    backend.openErrors.insert(QUARN2.path, HidOpenError::InUse);

    link.Start();
    // Tried again a few times meanwhile.
    ASSERT_EQ(WaitUntil([this] { return backend.enumerations >= 6; }, std::chrono::seconds(5)), WaitResult::Done);

    EXPECT_EQ(link.HidDevices(2), nullptr);
    const QString told = QStringLiteral("Quarn Controller 2 at /dev/hidraw2 is in use by zorvel (process 4321); it is "
                                        "taken when that program lets it go");
    // The in-use message is kept in HeldElsewhere and sent to the status text only once, however
    // many tries are made.
    EXPECT_EQ(link.HeldElsewhere(), QStringList{told});
    EXPECT_EQ(host.statusTexts.filter(QStringLiteral("in use by")), QStringList{told});
    // No poll while the board is held elsewhere, since it was never taken.
    EXPECT_EQ(host.calls.count(QStringLiteral("poll")), 0);

    // With the in-use error removed, the next timed try opens the board, clears HeldElsewhere and
    // polls once.
    backend.openErrors.remove(QUARN2.path);
    ASSERT_EQ(WaitUntil([this] { return SlotPath(2) == QUARN2.path; }, std::chrono::seconds(5)), WaitResult::Done);
    EXPECT_TRUE(link.HeldElsewhere().isEmpty());
    EXPECT_EQ(host.calls.count(QStringLiteral("poll")), 1);
}
