// Traffic over the USB link with simulated boards: what a write puts on the
// bus, how replies reach the ring and are announced, the bootloader
// hand-over, and the receive loop decoding a handshake that arrives in
// awkward pieces.

#include "SimHidLinkFixture.h"
#include "SimTestSupport.h"
#include "core/link/CommandCodes.h"
#include "sim/VirtualHidDevice.h"

#include <QSignalSpy>

namespace qz::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Built once for the file; its bytes form the start of the write buffer in the write test.
const QByteArray CONNECTION_REQUEST = Request(CMD_CONNECTION_REQUEST);

// length is what is handed to WriteHidReport, frameBytesSent how many buffer bytes the report
// should carry.
struct WriteCase {
    const char* name;
    int length;
    int frameBytesSent;
};

// Lets gtest print a case by its name.
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimHidWrite : public SimHidLink, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(SimHidWrite, ReportCarriesAtMost64FrameBytesPaddedWithZerosAndTheBoardAnswers)
{
    const WriteCase& c = GetParam();
    Configure(SimUsbSettings());
    SimBoard* simBoard = AddBoard(FixtureType::Quarn1);
    QStringList trace;
    simBoard->SetTraceSink([&trace](const QString& line) { trace << line; });
    hid.Start();
    // The connection request, then bytes that are not part of it.
    std::array<std::uint8_t, 80> buffer{};
    // Filling with 0xAA makes bytes past the frame differ from the zero padding, so the expected
    // report shows which bytes were carried and which were cut.
    buffer.fill(0xAA);
    std::copy(CONNECTION_REQUEST.begin(), CONNECTION_REQUEST.end(), buffer.begin());

    hid.SetHidWriteTarget(hid.HidDevices(1));
    // Slot 1's device was set as the target just above, so the write goes to the Quarn1.
    ASSERT_TRUE(hid.WriteHidReport(buffer, c.length, 0));

    // The write clears the target after use.
    EXPECT_EQ(hid.HidWriteTarget(), nullptr);
    ASSERT_EQ(bus.writes.size(), 1);
    // A leading zero byte, then the carried bytes, then zeros up to SIM_HID_OUTPUT_REPORT_LENGTH;
    // for length 70 that is 1 + 64 bytes, the last six 0xAA bytes dropped.
    QByteArray expected =
        QByteArray(1, '\0') + QByteArray(reinterpret_cast<const char*>(buffer.data()), c.frameBytesSent);
    expected.append(SIM_HID_OUTPUT_REPORT_LENGTH - expected.size(), '\0');
    EXPECT_EQ(bus.writes[0], expected);
    // Exactly one matching RX F7 line: the 0xAA bytes after the frame were not taken as a second
    // request.
    EXPECT_EQ(trace.filter(QStringLiteral("RX F7")).filter(QStringLiteral(": FF FF F7 01 00 FE")).size(), 1)
        << trace.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(Waited([this]() { return flags.BoardTypeReceived; }));
    EXPECT_EQ(status.Fixture(), FixtureType::Quarn1);
}

// Six bytes go out whole; seventy are cut to the 64 a report can carry.
INSTANTIATE_TEST_SUITE_P(Cases, SimHidWrite,
                         ::testing::Values(WriteCase{"SixByteFrame", 6, 6}, WriteCase{"SeventyBytesCutTo64", 70, 64}),
                         [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST_F(SimHidLink, ReplyReportFillsTheRingAndIsAnnouncedAsAPacket)
{
    Configure(SimUsbSettings());
    AddBoard(FixtureType::Quarn1);
    hid.Start();
    QObject::disconnect(&hid, &HidLink::packetReceived, nullptr, nullptr);  // keep the ring as it came
    // The spy is connected after the disconnect, so it still counts packets while nothing else
    // reads the ring.
    QSignalSpy packets(&hid, &HidLink::packetReceived);
    QSignalSpy bootPackets(&hid, &HidLink::bootPacketReceived);

    ASSERT_TRUE(board.SendToSlot(1, CMD_CONNECTION_REQUEST, {0}));
    EXPECT_EQ(packets.count(), 0) << "never from inside the write";
    ASSERT_TRUE(Waited([&packets]() { return packets.count() == 1; }));

    // The size announced is the report's full data length, not just the frame's.
    EXPECT_EQ(packets.at(0).at(0).toInt(), HID_REPORT_DATA_BYTES);
    EXPECT_EQ(bootPackets.count(), 0);
    QByteArray inRing;
    while (ring.Unread() > 0)
        inRing.append(static_cast<char>(ring.RxRead()));
    // The expected ring content is the board-type reply frame with a zero byte before "Quarn Ctrl
    // 1", padded with zeros to HID_REPORT_DATA_BYTES.
    QByteArray reply = Request(REPLY_BOARD_TYPE, QByteArray(1, '\0') + "Quarn Ctrl 1");
    reply.append(HID_REPORT_DATA_BYTES - reply.size(), '\0');
    EXPECT_EQ(inRing, reply);
    EXPECT_THAT(log.Contents().toStdString(), HasSubstr("DQ==>HID Device Data"));
}

TEST_F(SimHidLink, BoardRestartsInItsBootloaderWhoseRepliesAreBootPacketsAndComesBack)
{
    Configure(SimUsbSettings());
    SimBoard* simBoard = AddBoard(FixtureType::Quarn1);
    hid.Start();
    QSignalSpy packets(&hid, &HidLink::packetReceived);
    QSignalSpy bootPackets(&hid, &HidLink::bootPacketReceived);

    // This request makes the board restart in its bootloader, so slot 1 empties and a boot device
    // appears.
    ASSERT_TRUE(board.SendToSlot(1, CMD_ENTER_FIRMWARE_UPDATE, {0}));
    ASSERT_TRUE(Waited([this]() { return hid.BootDevice() != nullptr; }));

    EXPECT_THAT(host.statusTexts,
                ElementsAre(QStringLiteral("Quarn Controller 1 unplugged"), QStringLiteral("BOOT plugged in")));
    EXPECT_EQ(hid.HidDevices(1), nullptr);
    EXPECT_EQ(hid.BootDevice()->Info().vendorId, BOOTLOADER_VID);

    // Bootloader mode is set before the query so its reply is announced as a boot packet, not a
    // normal one.
    hid.SetBootloaderMode(true);
    ASSERT_TRUE(board.SendBootReport(std::array<std::uint8_t, 1>{BOOT_QUERY}));
    ASSERT_TRUE(Waited([this]() { return bootReplies.size() == 1; }));

    EXPECT_EQ(packets.count(), 0);
    ASSERT_EQ(bootPackets.count(), 1);
    EXPECT_EQ(bootPackets.at(0).at(0).toInt(), BOOT_REPORT_BYTES);
    const QByteArray& query = bootReplies[0];
    EXPECT_EQ(static_cast<std::uint8_t>(query[0]), BOOT_QUERY);
    // The query reply carries the bootloader's packet and address sizes in bytes 1 and 2.
    EXPECT_EQ(static_cast<std::uint8_t>(query[1]), 58) << "data bytes per packet";
    EXPECT_EQ(static_cast<std::uint8_t>(query[2]), 1) << "bytes per address";
    // Boot replies do not pass through the ring.
    EXPECT_EQ(ring.Unread(), 0);

    // BOOT_RESET makes the board leave the bootloader and come back as the Quarn1.
    ASSERT_TRUE(board.SendBootReport(std::array<std::uint8_t, 1>{BOOT_RESET}));
    ASSERT_TRUE(Waited([this, simBoard]() { return SlotHolds(1, simBoard); }));

    EXPECT_EQ(hid.BootDevice(), nullptr);
    EXPECT_FALSE(hid.BootloaderMode()) << "the bootloader's departure ends bootloader mode";
    EXPECT_TRUE(host.calls.contains(QStringLiteral("bootLeft")));
    // mid(2) skips the two texts already checked after the restart.
    EXPECT_THAT(host.statusTexts.mid(2),
                ElementsAre(QStringLiteral("BOOT unplugged"), QStringLiteral("Quarn Controller 1 plugged in")));
}

TEST_F(SimHidLink, HandshakeInSplitReportsWithTextBetweenFramesIsDecoded)
{
    Configure(SimUsbSettings());
    AddBoard(FixtureType::Quarn2, [](SimConfig& config) {
        config.identity.serialNumber = QStringLiteral("QZ200042");
        config.faults.splitAt = 3;  // every reply frame straddles two reports
        config.faults.garbage = QByteArray("boot ok\r");
    });
    hid.Start();
    QSignalSpy packets(&hid, &HidLink::packetReceived);

    ASSERT_TRUE(Handshake(2));

    // Five replies, each giving a text line and two split halves, make 15 packets.
    EXPECT_EQ(packets.count(), 15) << "five replies, each as text and two halves";
    EXPECT_EQ(status.Fixture(), FixtureType::Quarn2);
    EXPECT_EQ(status.SerialNumberStr(), QStringLiteral("S/N: QZ200042"));
    EXPECT_EQ(status.FirmwareVer()[0], 2);
    EXPECT_EQ(status.FirmwareVer()[1], 1);
    EXPECT_EQ(status.FirmwareApiLevel(), 3);
    EXPECT_EQ(status.StartupRecord.ConfigONE, 0x04);
    EXPECT_EQ(status.ScriptMemory(), 64);
    EXPECT_FALSE(known.At(known.HidListIndex[2]).InitDone) << "only the connection's handshake takes it into service";
    EXPECT_THAT(sink.status, Contains(QStringLiteral("-1|Board Type: Quarn Ctrl 2")));
    // Five lines, one per reply, and the carriage return at the end of the garbage does not reach
    // the console text.
    EXPECT_EQ(console.Texts(), QStringList(5, QStringLiteral("boot ok")));
    EXPECT_EQ(console.lines[0].colour, ConsoleColour::Blue);
    EXPECT_EQ(ring.Unread(), 0);
    // No frame is left half-parsed once the last split report is read.
    EXPECT_FALSE(parser.PacketActive);
}

}  // namespace
}  // namespace qz::test
