/*
 * Checks how BoardLink picks a transport. The fixture type in DeviceStatus chooses a HID slot or
 * the serial link, while the slot and serial variants bypass that choice. Boot reports go unframed
 * to the bootloader, and payloads that are too long are refused. Real HidLink and SerialLink
 * objects run over fake backends and share one RxRing and DeviceStatus with the BoardLink. Each
 * test reads back what the fakes recorded as written.
 */
#include "core/link/BoardLink.h"
#include "core/common/DeviceStatus.h"
#include "core/common/KnownDevices.h"
#include "core/link/CommandCodes.h"
#include "core/link/HidLink.h"
#include "core/link/PacketFrame.h"
#include "core/link/RxRing.h"
#include "core/link/SerialLink.h"

#include "support/FakeHidBackend.h"
#include "support/FakeHidLinkHost.h"
#include "support/FakeSerialPortBackend.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;

namespace {

constexpr std::uint16_t VID = 1234;
// The framed bytes expected on the wire for CMD_CONNECTION_REQUEST with payload {0}. Over HID they
// sit in the report after its first byte.
const QByteArray CONNECTION_REQUEST = QByteArray::fromHex("FFFFF70100FE");

// Slots 1 and 3 hold a board, slot 2 is configured but empty, a bootloader
// is attached and the serial link is open and active.
class BoardLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each slot N is registered with VID 1234 and product ID 100*N. The plugged usb1 and usb3
        // therefore match slots 1 and 3, while slot 2 (product 200) stays configured but has no
        // device.
        known.HidSlotCount = MAX_HID_SLOTS;
        for (int slot = 1; slot <= MAX_HID_SLOTS; ++slot) {
            known.HidListIndex[static_cast<std::size_t>(slot)] =
                known.AddKnownDevice(QString::number(VID), QString::number(100 * slot),
                                     QLatin1String(THIDStrArray[static_cast<std::size_t>(slot)]));
        }
        hid.Plug(HidInfo(QStringLiteral("usb1"), VID, 100));
        hid.Plug(HidInfo(QStringLiteral("usb3"), VID, 300));
        hid.Plug(HidInfo(QStringLiteral("boot"), BOOTLOADER_VID, BOOTLOADER_PID));
        hidLink.Start();
        serialPorts.ports = {{QStringLiteral("COM4"), QString()}};
        serialLink.AddBackend(&serialPorts);
        serialLink.SelectPort(QStringLiteral("COM4"));
        // The port must configure and be marked active, or serial sends never reach the fake's
        // written list.
        ASSERT_TRUE(serialLink.ConfigurePort());
        serialLink.SetSerialDeviceActive(true);
    }

    // Where the last send went: "usb1", "serial", … or "" for nowhere.
    QString Destinations() const
    {
        QStringList out;
        // HID writes are listed before serial ones, so the string groups sends by transport rather
        // than by time. The slot test's sends go usb3, serial, usb3 but read back as
        // "usb3,usb3,serial".
        for (const FakeHidBackend::Write& w : hid.writes)
            out << w.path;
        for (int i = 0; i < serialPorts.written.size(); ++i)
            out << QStringLiteral("serial");
        return out.join(QLatin1Char(','));
    }

    KnownDevices known;
    RxRing ring;
    DeviceStatus status;
    FakeHidBackend hid;
    FakeHidLinkHost host;
    // Members are built in declaration order. hidLink, serialLink and board take references to
    // members above them, so these lines must stay below what they use.
    HidLink hidLink{hid, known, ring, status, host};
    FakeSerialPortBackend serialPorts;
    SerialLink serialLink{ring};
    BoardLink board{hidLink, serialLink, status};
};

struct TransportCase {
    FixtureType type;
    bool sent;
    const char* destination;
};

void PrintTo(const TransportCase& c, std::ostream* os)
{
    *os << "fixture type " << Ord(c.type);
}

class BoardTransportTest : public BoardLinkTest, public ::testing::WithParamInterface<TransportCase> {};

TEST_P(BoardTransportTest, FixtureTypeChoosesTheTransport)
{
    const TransportCase& c = GetParam();
    status.SetFixtureType(c.type);

    EXPECT_EQ(board.SendToBoard(CMD_CONNECTION_REQUEST, {0}), c.sent);

    EXPECT_EQ(Destinations(), QString::fromLatin1(c.destination));
    if (!hid.writes.isEmpty()) {
        EXPECT_EQ(hid.writes[0].report.mid(1, 6), CONNECTION_REQUEST);
    }
    if (!serialPorts.written.isEmpty()) {
        EXPECT_EQ(serialPorts.written[0], CONNECTION_REQUEST);
    }
    // After a send the HID link is expected to be left with no write target.
    EXPECT_EQ(hidLink.HidWriteTarget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Types, BoardTransportTest,
                         ::testing::Values(TransportCase{FixtureType::None, false, ""},
                                           TransportCase{FixtureType::Quarn1, true, "usb1"},
                                           TransportCase{FixtureType::Quarn2, false, ""},  // slot 2 empty
                                           TransportCase{FixtureType::Glenk1, true, "usb3"},
                                           TransportCase{FixtureType::Quarn3, true, "serial"},
                                           TransportCase{FixtureType::Glenk2, true, "serial"}),
                         [](const ::testing::TestParamInfo<TransportCase>& info) {
                             // gtest names allow only letters, digits and underscores, so spaces
                             // are removed from the board text. The type with empty text is named
                             // NoBoard.
                             return BoardTypeText(info.param.type).isEmpty()
                                        ? std::string("NoBoard")
                                        : BoardTypeText(info.param.type).remove(QLatin1Char(' ')).toStdString();
                         });

TEST_F(BoardLinkTest, SlotAndSerialVariantsIgnoreTheConnectedModel)
{
    status.SetFixtureType(FixtureType::Quarn3);

    // Slot sends go by slot number even though the fixture type says serial. Slot 2 has no device,
    // so that send fails and writes nothing.
    EXPECT_TRUE(board.SendToSlot(3, CMD_FACTORY_RESET, {0}));
    EXPECT_FALSE(board.SendToSlot(2, CMD_FACTORY_RESET, {0}));
    status.SetFixtureType(FixtureType::Quarn1);
    EXPECT_TRUE(board.SendSerial(CMD_CONNECTION_REQUEST, {0}));
    // The transport comes from the type given here, Glenk1 (slot 3), not from the Quarn1 set in
    // the status.
    EXPECT_TRUE(board.SendToFixture(FixtureType::Glenk1, CMD_LED, {0, 1, 2, 3}));

    EXPECT_EQ(Destinations(), QStringLiteral("usb3,usb3,serial"));
}

TEST_F(BoardLinkTest, BootReportGoesBareToTheBootloader)
{
    std::array<std::uint8_t, 3> query{BOOT_QUERY, 0x11, 0x22};

    ASSERT_TRUE(board.SendBootReport(query));

    ASSERT_EQ(hid.writes.size(), 1);
    EXPECT_EQ(hid.writes[0].path, QStringLiteral("boot"));
    // 65 bytes are expected: a leading zero, the three query bytes with no framing, and 61 zeros
    // of padding.
    QByteArray expected = QByteArray::fromHex("00021122");
    expected.append(61, '\0');
    EXPECT_EQ(hid.writes[0].report, expected);
}

TEST_F(BoardLinkTest, NothingIsSentThatCannotGoOutWhole)
{
    status.SetFixtureType(FixtureType::Quarn1);
    // Each payload is one byte over its limit, and each send must fail before anything is written.
    const std::vector<std::uint8_t> tooLong(MAX_PAYLOAD_LENGTH + 1, 0x55);
    const std::vector<std::uint8_t> tooLongBoot(BOOT_REPORT_BYTES + 1, 0x55);

    EXPECT_FALSE(board.SendToBoard(CMD_LED, tooLong));
    EXPECT_FALSE(board.SendSerial(CMD_LED, tooLong));
    EXPECT_FALSE(board.SendBootReport(tooLongBoot));

    EXPECT_EQ(Destinations(), QString());
}

TEST_F(BoardLinkTest, NoBootloaderNoBootReport)
{
    hid.Unplug(QStringLiteral("boot"));
    // CheckDevices makes the link notice the unplug. Without it the bootloader would still look
    // attached.
    hidLink.CheckDevices();
    const std::array<std::uint8_t, 1> query{BOOT_QUERY};

    EXPECT_FALSE(board.SendBootReport(query));
    EXPECT_TRUE(hid.writes.isEmpty());
}

}  // namespace
