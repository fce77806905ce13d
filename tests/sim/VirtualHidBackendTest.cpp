// The simulated USB bus: enumeration, asynchronous replies in padded
// reports, unplugging, and the faults that show through the reports.

#include "sim/VirtualHidBackend.h"
#include "SimTestSupport.h"
#include "core/link/CommandCodes.h"
#include "support/Wait.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace qz::test {
namespace {

using namespace std::chrono_literals;

// Builds an output report: one leading zero byte, then the frame padded with zeros to 64 bytes. A
// short frame therefore gives 65 bytes, the length OutputReportLength reports. leftJustified does
// not cut, so a frame longer than 64 bytes gives a longer report.
QByteArray Report(const QByteArray& frame)
{
    return QByteArray(1, '\0') + frame.leftJustified(64, '\0');
}

// One simulated USB board, opened, with every input report fed to the PC's
// receive path.
class HidBoard : public ::testing::Test {
protected:
    // AddBoard takes the config here, so tests that need fault settings change them before calling
    // Start.
    void Start(SimConfig config)
    {
        board = backend.AddBoard(config);
        device = OpenBoard();
    }

    // Expects exactly one board on the bus and returns nullptr when there is none. Each input
    // report is kept raw in reports and also parsed by pc, so tests can check both the padding and
    // the decoded packets.
    std::unique_ptr<HidDevice> OpenBoard()
    {
        const QList<HidDeviceInfo> infos = backend.Enumerate();
        EXPECT_EQ(infos.size(), 1);
        if (infos.isEmpty())
            return nullptr;
        auto opened = backend.Open(infos.front(), nullptr, nullptr);
        // The lambda's context object is the device itself, so the connection ends with that
        // handle, and a fresh OpenBoard adds its own.
        if (opened)
            QObject::connect(opened.get(), &HidDevice::inputReport, opened.get(), [this](const QByteArray& data) {
                reports.append(data);
                pc.Feed(data);
            });
        return opened;
    }

    VirtualHidBackend backend;
    SimBoard* board = nullptr;
    std::unique_ptr<HidDevice> device;
    QList<QByteArray> reports;
    ReplyCollector pc;
};

TEST_F(HidBoard, EnumeratesWithTheModelsIdsAndAnnouncesItself)
{
    // The spy is created before Start so it catches the devicesChanged that comes from adding the
    // board, which may arrive later through the event loop.
    QSignalSpy changed(&backend, &HidBackend::devicesChanged);
    Start(DefaultSimConfig(FixtureType::Quarn2));
    const HidDeviceInfo info = device->Info();
    EXPECT_EQ(info.vendorId, DefaultUsbIds(FixtureType::Quarn2).vendorId);
    EXPECT_EQ(info.productId, DefaultUsbIds(FixtureType::Quarn2).productId);
    EXPECT_EQ(info.product, QStringLiteral("Simulated Quarn Controller II"));
    EXPECT_EQ(device->OutputReportLength(), 65);
    EXPECT_EQ(WaitUntil([&changed] { return changed.count() > 0; }, 2000ms), WaitResult::Done);
}

TEST_F(HidBoard, RepliesComeLaterAsPaddedReports)
{
    Start(DefaultSimConfig(FixtureType::Quarn1));
    ASSERT_TRUE(device->WriteReport(Report(Request(CMD_CONNECTION_REQUEST))));
    // Replies are queued on the event loop, so nothing has arrived right after WriteReport
    // returns.
    EXPECT_TRUE(reports.isEmpty());  // never from inside the write
    ASSERT_EQ(WaitUntil([this] { return pc.Count() == 1; }, 2000ms), WaitResult::Done);
    ASSERT_EQ(reports.size(), 1);
    // Input reports carry no leading report byte: 64 bytes, with the 18-byte reply frame at the
    // start and zeros after it.
    EXPECT_EQ(reports[0].size(), 64);
    EXPECT_EQ(reports[0].mid(18), QByteArray(46, '\0'));
    EXPECT_EQ(pc.Packets()[0].command, REPLY_BOARD_TYPE);
    // The first payload byte is skipped; the model name follows it.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(pc.Packets()[0].payload.data()) + 1, 12),
              QByteArray("Quarn Ctrl 1"));
}

TEST_F(HidBoard, RefusesReportsTheBoardsDoNotTake)
{
    Start(DefaultSimConfig(FixtureType::Quarn1));
    // Three rejects: an empty report; one whose first byte is not zero and which is shorter than
    // 65 bytes; and a well-formed report with one extra byte, 66 in all.
    EXPECT_FALSE(device->WriteReport(QByteArray()));
    EXPECT_FALSE(device->WriteReport(QByteArray(1, '\x01') + Request(CMD_CONNECTION_REQUEST)));
    EXPECT_FALSE(device->WriteReport(Report(Request(CMD_CONNECTION_REQUEST)) + QByteArray(1, '\0')));
}

TEST_F(HidBoard, UnplugEndsWritesAndEnumerationAndPlugBringsANewPath)
{
    Start(DefaultSimConfig(FixtureType::Glenk1));
    QSignalSpy errors(device.get(), &HidDevice::readError);
    const QString firstPath = device->Info().path;
    // Unplug makes writes fail and empties Enumerate at once, while readError comes later through
    // the event loop, exactly once.
    board->Unplug();
    EXPECT_FALSE(device->WriteReport(Report(Request(CMD_CONNECTION_REQUEST))));
    EXPECT_TRUE(backend.Enumerate().isEmpty());
    EXPECT_EQ(WaitUntil([&errors] { return errors.count() == 1; }, 2000ms), WaitResult::Done);

    // Plug brings the board back after a delay and under a different path, so the old handle keeps
    // failing and only a fresh OpenBoard can write.
    board->Plug();
    ASSERT_EQ(WaitUntil([this] { return !backend.Enumerate().isEmpty(); }, 2000ms), WaitResult::Done);
    EXPECT_NE(backend.Enumerate().front().path, firstPath);
    EXPECT_FALSE(device->WriteReport(Report(Request(CMD_CONNECTION_REQUEST))));  // the old handle stays dead
    EXPECT_TRUE(OpenBoard()->WriteReport(Report(Request(CMD_CONNECTION_REQUEST))));
}

TEST_F(HidBoard, OpenFailuresSayWhy)
{
    Start(DefaultSimConfig(FixtureType::Quarn1));
    HidOpenError error = HidOpenError::None;
    QString message;
    backend.DenyAccess(board, true);
    EXPECT_EQ(backend.Open(backend.Enumerate().front(), &error, &message), nullptr);
    EXPECT_EQ(error, HidOpenError::AccessDenied);
    EXPECT_THAT(message.toStdString(), ::testing::HasSubstr("access denied"));
    EXPECT_EQ(backend.Open({QStringLiteral("sim-hid/none/1"), 1, 2, {}}, &error, &message), nullptr);
    EXPECT_EQ(error, HidOpenError::NotFound);
}

TEST_F(HidBoard, SplitFramesStraddleTwoReportsAndStillParse)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn2);
    // With splitAt = 3, the first report ends with the first three bytes of the reply frame and
    // the second starts with the rest; pc still decodes one packet.
    config.faults.splitAt = 3;
    Start(config);
    ASSERT_TRUE(device->WriteReport(Report(Request(CMD_GET_API_LEVELS))));
    ASSERT_EQ(WaitUntil([this] { return pc.Count() == 1; }, 2000ms), WaitResult::Done);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].right(3), Bytes({0xFF, 0xFF, REPLY_API_LEVELS}));
    EXPECT_EQ(reports[1].left(4), Bytes({0x02, 3, 0, 0xFE}));
    EXPECT_EQ(pc.Packets()[0].command, REPLY_API_LEVELS);
}

TEST_F(HidBoard, UnplugAtTheNthPacketFailsThatWrite)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn1);
    // With unplugAtPacket = 2, the first request is answered, and the second write fails as the
    // board leaves the bus.
    config.faults.unplugAtPacket = 2;
    Start(config);
    EXPECT_TRUE(device->WriteReport(Report(Request(CMD_CONNECTION_REQUEST))));
    ASSERT_EQ(WaitUntil([this] { return pc.Count() == 1; }, 2000ms), WaitResult::Done);
    EXPECT_FALSE(device->WriteReport(Report(Request(CMD_GET_SERIAL_NUMBER))));
    EXPECT_TRUE(backend.Enumerate().isEmpty());
    EXPECT_EQ(pc.Packets()[0].command, REPLY_BOARD_TYPE);
}

TEST_F(HidBoard, SerialModelsStayOnTheBusOnFirmwareUpdate)
{
    // For this serial model the firmware-update command leaves the board attached and not in its
    // bootloader.
    SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
    Start(config);
    ASSERT_TRUE(device->WriteReport(Report(Request(CMD_ENTER_FIRMWARE_UPDATE))));
    EXPECT_TRUE(board->IsAttached());
    EXPECT_FALSE(board->InBootloader());
}

}  // namespace
}  // namespace qz::test
