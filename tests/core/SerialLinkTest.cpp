/*
 * Tests for SerialLink, which moves packets between the program and whichever serial backend owns
 * the selected port. The fixture registers two fake backends in order: `ports` owns COM3 and
 * `simulated` owns /dev/pts/7. A test calls SelectPort and then ConfigurePort before it sends or
 * receives. The link opens the port only on the backend that lists that name, and only that
 * backend's received bytes reach the shared RxRing. SetSerialDeviceActive decides whether
 * SendSerialPacket writes, but the send is logged either way.
 */
#include "core/link/SerialLink.h"
#include "core/link/PacketFrame.h"
#include "core/link/RxRing.h"
#include "core/link/SerialPortBackend.h"

#include "support/FakeSerialPortBackend.h"
#include "support/TempLog.h"

#include <gmock/gmock.h>

#include <QSignalSpy>

using namespace qz;
using namespace qz::test;
using ::testing::HasSubstr;

namespace {

// Six-byte packet used by every send test; the length 6 passed with it, the expected hex write and
// the logged byte line all come from these same bytes.
const PacketBuffer CONNECTION_REQUEST{0xFF, 0xFF, 0xF7, 0x01, 0x00, 0xFE};

// Each test gets a fresh log, ring and pair of fake backends, so no port stays open or selected
// from one test to the next.
class SerialLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        link.SetLog(&log.log);
        // Each fake lists exactly one port, and the tests rely on which backend owns which name.
        ports.ports = {{QStringLiteral("COM3"), QStringLiteral("USB Serial")}};
        simulated.ports = {{QStringLiteral("/dev/pts/7"), QStringLiteral("Simulated Quarn Controller III")}};
        // Registration order is listing order: AvailablePortsComeFromEveryBackend expects COM3
        // before /dev/pts/7.
        link.AddBackend(&ports);
        link.AddBackend(&simulated);
    }

    TempLog log;
    RxRing ring;
    FakeSerialPortBackend ports;
    FakeSerialPortBackend simulated;
    // Declared after ring because it is built from it; members are constructed in declaration
    // order, so the ring exists first and is destroyed after the link.
    SerialLink link{ring};
};

// One row per active state: activeText is the word the log prints after "Serial Device Active =",
// and blocksWritten is how many writes the fake backend should record.
struct SendCase {
    const char* name;
    bool active;
    const char* activeText;
    int blocksWritten;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const SendCase& c, std::ostream* os)
{
    *os << c.name;
}

class SerialSendTest : public SerialLinkTest, public ::testing::WithParamInterface<SendCase> {};

// The port is open in both rows, so the only difference between them is the active flag.
TEST_P(SerialSendTest, LogsFourLinesAndWritesOnlyWhileActive)
{
    const SendCase& c = GetParam();
    link.SelectPort(QStringLiteral("COM3"));
    ASSERT_TRUE(link.ConfigurePort());
    link.SetSerialDeviceActive(c.active);

    // The 6 is the buffer size and the 0 the report id, as the expected "BufferSize = 6" and
    // "Report ID = 0" log lines show.
    EXPECT_EQ(link.SendSerialPacket(CONNECTION_REQUEST, 6, 0), c.active);

    ASSERT_EQ(ports.written.size(), c.blocksWritten);
    if (c.blocksWritten > 0) {
        EXPECT_EQ(ports.written[0], QByteArray::fromHex("FFFFF70100FE"));
    }
    // For the Inactive row this is "Serial Device Active =False" followed by the same three lines;
    // each packet byte is followed by a space, so the line ends in " \n".
    const std::string expected = std::string("Serial Device Active =") + c.activeText +
                                 "\nReport ID = 0\nBufferSize = 6\nPacket = FF FF F7 01 00 FE \n";
    EXPECT_THAT(log.Contents().toStdString(), HasSubstr(expected));
}

// The name lambda gives test names ending in /Active and /Inactive.
INSTANTIATE_TEST_SUITE_P(Cases, SerialSendTest,
                         ::testing::Values(SendCase{"Active", true, "True", 1},
                                           SendCase{"Inactive", false, "False", 0}),
                         [](const ::testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

// No port was selected or configured, so being active is not enough: the send reports failure, and
// the state line is logged all the same.
TEST_F(SerialLinkTest, ActiveLinkWithoutAnOpenPortReportsFailure)
{
    link.SetSerialDeviceActive(true);

    EXPECT_FALSE(link.SendSerialPacket(CONNECTION_REQUEST, 6, 0));
    EXPECT_THAT(log.Contents().toStdString(), HasSubstr("Serial Device Active =True"));
}

TEST_F(SerialLinkTest, BurstIsStoredInOrderAndAnnouncedOnce)
{
    link.SelectPort(QStringLiteral("COM3"));
    ASSERT_TRUE(link.ConfigurePort());
    // The spy counts packetReceived emissions, so one chunk arriving at once must be announced
    // once, not once per byte.
    QSignalSpy announced(&link, &SerialLink::packetReceived);
    QByteArray burst(70, '\0');
    // Bytes 0xB0 to 0xF5 (0xB0 + 69) are all distinct, so any reordering or loss in the ring shows
    // in the read-back below.
    for (int i = 0; i < burst.size(); ++i)
        burst[i] = static_cast<char>(0xB0 + i);

    ports.Receive(burst);

    ASSERT_EQ(announced.count(), 1);
    // The signal's first argument is the byte count of the chunk.
    EXPECT_EQ(announced.at(0).at(0).toInt(), 70);
    ASSERT_EQ(ring.Unread(), 70);
    for (int i = 0; i < 70; ++i)
        EXPECT_EQ(ring.RxRead(), static_cast<std::uint8_t>(0xB0 + i));
    // The receive is also logged under this marker.
    EXPECT_THAT(log.Contents().toStdString(), HasSubstr("DQ==>RS232 Rx"));
}

// Both fakes receive bytes, but only the 2 from the backend owning the opened port reach the ring;
// the 3 sent to `ports` are dropped.
TEST_F(SerialLinkTest, OnlyTheBackendWithTheOpenPortFeedsTheRing)
{
    link.SelectPort(QStringLiteral("/dev/pts/7"));
    ASSERT_TRUE(link.ConfigurePort());

    ports.Receive(QByteArray("xyz"));
    simulated.Receive(QByteArray("ab"));

    EXPECT_EQ(simulated.openName, QStringLiteral("/dev/pts/7"));
    // The COM3 backend was never asked to open anything, so a backend is chosen by the port name,
    // not by trying each one in turn.
    EXPECT_TRUE(ports.openAttempts.isEmpty());
    EXPECT_EQ(ring.Unread(), 2);
}

TEST_F(SerialLinkTest, AvailablePortsComeFromEveryBackend)
{
    const QList<SerialPortInfo> listed = link.AvailablePorts();

    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].name, QStringLiteral("COM3"));
    EXPECT_EQ(listed[1].name, QStringLiteral("/dev/pts/7"));
}

// entry is the text given to SelectPort, and comPort is the number COMPort should then hold.
struct PortCase {
    const char* entry;
    int comPort;
    const char* opened;    // name the backend is asked to open
    const char* portText;  // PortText once configured
};

void PrintTo(const PortCase& c, std::ostream* os)
{
    *os << c.entry;
}

class SerialPortChoiceTest : public SerialLinkTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(SerialPortChoiceTest, EntryGivesPortNumberPortAndTexts)
{
    const PortCase& c = GetParam();
    // Set before configuring because StatusText is built during ConfigurePort: "N 8 1 " followed
    // by this rate.
    link.BaudRate = 115200;

    link.SelectPort(QString::fromLatin1(c.entry));
    ASSERT_TRUE(link.ConfigurePort());

    EXPECT_EQ(link.COMPort, c.comPort);
    // Only one fake is asked to open a port, so whichever one recorded a name is the one that was
    // used.
    const QString opened = ports.openName.isEmpty() ? simulated.openName : ports.openName;
    EXPECT_EQ(opened, QString::fromLatin1(c.opened));
    EXPECT_EQ(link.PortText, QString::fromLatin1(c.portText));
    EXPECT_EQ(link.StatusText, QStringLiteral("N 8 1 115200"));
}

// An empty entry falls back to COM1, and "COM1" is what gets opened; a device path leaves COMPort
// at 1 and uses the path itself as PortText.
INSTANTIATE_TEST_SUITE_P(Cases, SerialPortChoiceTest,
                         ::testing::Values(PortCase{"COM3", 3, "COM3", "COM 3"},
                                           PortCase{"COM12", 12, "COM12", "COM 12"}, PortCase{"", 1, "COM1", "COM 1"},
                                           PortCase{"/dev/pts/7", 1, "/dev/pts/7", "/dev/pts/7"}),
                         [](const ::testing::TestParamInfo<PortCase>& info) {
                             // gtest test names allow only letters, digits and underscores, so the
                             // empty entry and the device path get fixed names.
                             const std::string entry = info.param.entry;
                             return entry.empty()              ? std::string("NothingSelected")
                                    : entry.starts_with("COM") ? entry
                                                               : std::string("DevicePath");
                         });

// The digits after "COM" give the number, up to at least 200; a non-numeric suffix, a device path
// or an empty string all give 1.
TEST(SerialComPortTest, NumberFromEntry)
{
    EXPECT_EQ(SerialLink::COMPortFromEntry(QStringLiteral("COM7")), 7);
    EXPECT_EQ(SerialLink::COMPortFromEntry(QStringLiteral("COM64")), 64);
    EXPECT_EQ(SerialLink::COMPortFromEntry(QStringLiteral("COM200")), 200);
    EXPECT_EQ(SerialLink::COMPortFromEntry(QStringLiteral("COMX")), 1);
    EXPECT_EQ(SerialLink::COMPortFromEntry(QStringLiteral("/dev/ttyUSB0")), 1);
    EXPECT_EQ(SerialLink::COMPortFromEntry(QString()), 1);
}

TEST_F(SerialLinkTest, PortThatCannotBeOpenedLeavesTheLinkInactiveWithTheReason)
{
    link.SelectPort(QStringLiteral("COM3"));
    ASSERT_TRUE(link.ConfigurePort());
    link.SetSerialDeviceActive(true);
    // The failure is registered after the first successful open, so it is the second ConfigurePort
    // that meets it.
    ports.openFailures.insert(QStringLiteral("COM3"), QStringLiteral("Cannot open serial port COM3: busy"));

    QString error;
    // The error text reaches the caller verbatim, and the active flag set earlier is cleared.
    EXPECT_FALSE(link.ConfigurePort(&error));

    EXPECT_EQ(error, QStringLiteral("Cannot open serial port COM3: busy"));
    EXPECT_FALSE(link.SerialDeviceActive());
    EXPECT_FALSE(link.IsPortOpen());
}

TEST_F(SerialLinkTest, PortErrorOfTheOpenPortIsPassedOnAndLogged)
{
    link.SelectPort(QStringLiteral("COM3"));
    ASSERT_TRUE(link.ConfigurePort());
    QSignalSpy errors(&link, &SerialLink::portError);

    // An error from a backend whose port is not open is ignored, so the spy below counts exactly
    // 1.
    simulated.Fail(QStringLiteral("not ours"));
    ports.Fail(QStringLiteral("Serial port COM3 failed: removed"));

    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Serial port COM3 failed: removed"));
    EXPECT_THAT(log.Contents().toStdString(), HasSubstr("COM3 failed"));
}

}  // namespace
