// The serial link end to end: the real SerialLink and BoardLink and the PC's
// receive path against simulated serial boards, in-process and through a
// pseudo-terminal served by the zorvel-sim program and opened with
// QSerialPort.

#include "SimPcSide.h"
#include "SimTestSupport.h"
#include "core/link/PacketFrame.h"
#include "core/link/QtSerialPortBackend.h"
#include "sim/VirtualSerialBackend.h"
#include "support/SimProcess.h"

#include <gmock/gmock.h>

#include <QCoreApplication>

#include <QSignalSpy>

namespace qz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The serial link with the PC's receive path behind it; the USB bus stays
// empty.
class SimSerialLink : public ::testing::Test, protected PcSide {
protected:
    // Selects and opens a listed port; false (with the reason in the test's
    // output) when it cannot be opened.
    bool OpenPort(const QString& name)
    {
        // Port names come from the backends added to the link, either the simulated ports or the
        // platform ports.
        serial.SelectPort(name);
        QString error;
        const bool opened = serial.ConfigurePort(&error);
        // EXPECT rather than ASSERT, so the helper can still return the outcome and callers decide
        // whether to stop.
        EXPECT_TRUE(opened) << error.toStdString();
        // The link is marked active only when the port opened, so a failed open leaves sending
        // switched off.
        serial.SetSerialDeviceActive(opened);
        return opened;
    }

    bool Handshake()
    {
        // Each handshake step sends its request code with a single zero payload byte over the
        // serial link.
        return PcSide::Handshake([this](std::uint8_t code) { return board.SendSerial(code, {0}); });
    }

    static int Sum(const QSignalSpy& spy)
    {
        // Adds the first argument of each packetReceived emission, so chunked and whole deliveries
        // of the same replies give the same total.
        int sum = 0;
        for (const QList<QVariant>& call : spy)
            sum += call.at(0).toInt();
        return sum;
    }
};

// ---- in-process ports -----------------------------------------------------

class SimSerialPorts : public SimSerialLink {
protected:
    SimSerialPorts()
    {
        // The built-in models are added to the virtual backend before it is registered, so they
        // appear in the first listing.
        ports.AddSerialModels();
        serial.AddBackend(&ports);
    }

    VirtualSerialBackend ports;
};

TEST_F(SimSerialPorts, SimulatedPortOpensAndTheBoardIsTakenThroughTheHandshake)
{
    const QList<SerialPortInfo> listed = serial.AvailablePorts();
    // Two ports listed; glenk2 is the second entry.
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[1].name, QStringLiteral("SIM:glenk2"));
    EXPECT_EQ(listed[1].description, QStringLiteral("Simulated Glenk Controller II"));
    QSignalSpy announced(&serial, &SerialLink::packetReceived);

    ASSERT_TRUE(OpenPort(QStringLiteral("SIM:glenk2")));
    EXPECT_EQ(ports.OpenPortName(), QStringLiteral("SIM:glenk2"));
    EXPECT_EQ(ports.Baud(), 230400);
    EXPECT_EQ(serial.PortText, QStringLiteral("SIM:glenk2"));
    EXPECT_EQ(serial.StatusText, QStringLiteral("N 8 1 230400"));
    ASSERT_TRUE(Handshake());

    EXPECT_EQ(status.Fixture(), FixtureType::Glenk2);
    EXPECT_EQ(status.SerialNumberStr(), QStringLiteral("S/N: SIM00001"));
    // The handshake gets five replies, and without split faults each one arrives in a single
    // burst.
    EXPECT_EQ(announced.count(), 5) << "one burst per reply";
    // Nothing left in the receive ring: every announced byte was consumed.
    EXPECT_EQ(ring.Unread(), 0);
    EXPECT_THAT(log.Contents().toStdString(), HasSubstr("DQ==>RS232 Rx"));
}

TEST_F(SimSerialPorts, RepliesInChunksWithTextBetweenAreAnnouncedChunkByChunkAndDecoded)
{
    // An immediately invoked lambda builds the config, splitting each reply after 4 bytes and
    // putting the text "ready\r" before it.
    SimBoard* quarn3 = ports.AddPort([] {
        SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
        config.faults.splitAt = 4;
        config.faults.garbage = QByteArray("ready\r");
        return config;
    }());
    ASSERT_TRUE(OpenPort(ports.PortName(quarn3)));
    QSignalSpy announced(&serial, &SerialLink::packetReceived);

    ASSERT_TRUE(Handshake());

    EXPECT_EQ(status.Fixture(), FixtureType::Quarn3);
    // One "ready" per reply, five in all, reported without its carriage return.
    EXPECT_EQ(console.Texts(), QStringList(5, QStringLiteral("ready")));
    EXPECT_GT(announced.count(), 15) << "text and at least two chunks per reply";
    for (const QList<QVariant>& call : announced)
        EXPECT_LE(call.at(0).toInt(), 6);
    EXPECT_EQ(ring.Unread(), 0);
    // The parser is not left halfway through a packet after the last chunk.
    EXPECT_FALSE(parser.PacketActive);
}

TEST_F(SimSerialPorts, BoardPulledOffTheLineIsReportedAndNothingMoreIsWritten)
{
    ASSERT_TRUE(OpenPort(QStringLiteral("SIM:quarn3")));
    QSignalSpy errors(&serial, &SerialLink::portError);

    // The first simulated board is the open quarn3 port; unplugging it must raise exactly one port
    // error.
    ports.Boards().front()->Unplug();
    ASSERT_TRUE(Waited([&errors]() { return errors.count() == 1; }));

    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("SIM:quarn3: the device was unplugged"));
    EXPECT_FALSE(serial.IsPortOpen());
    // With the port closed, a send fails instead of writing anything.
    EXPECT_FALSE(board.SendSerial(CMD_CONNECTION_REQUEST, {0}));
    EXPECT_THAT(log.Contents().toStdString(), HasSubstr("SIM:quarn3: the device was unplugged"));
}

// ---- zorvel-sim on a pseudo-terminal ---------------------------------------------

class SimPtyLink : public SimSerialLink {
protected:
    // Only the platform backend is registered, so the listing shows real terminals, among them the
    // one that zorvel-sim publishes.
    void SetUp() override { serial.AddBackend(&platformPorts); }

    // Starts zorvel-sim for the model and opens its terminal through the
    // platform's serial ports, where it must be listed.
    void Serve(const char* model)
    {
        // Returns the terminal's path, which must lie under /dev/.
        path = sim.StartPty({QStringLiteral("--model"), QLatin1String(model)});
        ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/"))) << path.toStdString();
        const QList<SerialPortInfo> listed = serial.AvailablePorts();
        const auto entry = std::find_if(listed.begin(), listed.end(),
                                        [this](const SerialPortInfo& port) { return port.name == path; });
        ASSERT_NE(entry, listed.end()) << "the published terminal is listed";
        EXPECT_THAT(entry->description.toStdString(), HasSubstr("(zorvel-sim)"));
        // The ASSERTs here only return from Serve, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test.
        ASSERT_TRUE(OpenPort(path));
    }

    // The log file's lines from the first one that starts with `first` on.
    QStringList LogLinesFrom(const QString& first, int count)
    {
        const QStringList lines = QString::fromUtf8(log.Contents()).split(QLatin1Char('\n'));
        const auto at =
            std::find_if(lines.begin(), lines.end(), [&first](const QString& line) { return line.startsWith(first); });
        // Returns an empty list when no line matches, so an ElementsAre check on it then fails.
        return at == lines.end() ? QStringList() : lines.mid(static_cast<qsizetype>(at - lines.begin()), count);
    }

    SimProcess sim;
    // Declared after sim, so sim is built first and its published folder exists when the backend
    // is constructed.
    QtSerialPortBackend platformPorts{sim.PublishedFolder()};
    QString path;
};

TEST_F(SimPtyLink, ConnectionRequestIsAnsweredAndLoggedAndNotSentWhileInactive)
{
    ASSERT_NO_FATAL_FAILURE(Serve("quarn3"));
    EXPECT_EQ(serial.PortText, path);
    QSignalSpy announced(&serial, &SerialLink::packetReceived);
    // The same frame that the log shows as FF FF F7 01 00 FE.
    const Frame request = MakeFrame(CMD_CONNECTION_REQUEST, {0});

    ASSERT_TRUE(serial.SendSerialPacket(request.bytes, request.length, 0));
    ASSERT_TRUE(Waited([this]() { return flags.BoardTypeReceived; }));

    EXPECT_THAT(BoardTypeTexts(), ElementsAre(QStringLiteral("-1|Board Type: Quarn Ctrl 3")));
    EXPECT_EQ(status.Fixture(), FixtureType::Quarn3);
    EXPECT_EQ(Sum(announced), 18) << "the whole 247 reply came through the ring";
    EXPECT_THAT(LogLinesFrom(QStringLiteral("Serial Device Active ="), 4),
                ElementsAre(QStringLiteral("Serial Device Active =True"), QStringLiteral("Report ID = 0"),
                            QStringLiteral("BufferSize = 6"), QStringLiteral("Packet = FF FF F7 01 00 FE ")));
    EXPECT_THAT(log.Contents().toStdString(), HasSubstr("DQ==>RS232 Rx"));

    serial.SetSerialDeviceActive(false);
    // While inactive the send returns false, but the attempt is still logged with the frame's
    // bytes.
    EXPECT_FALSE(serial.SendSerialPacket(request.bytes, request.length, 0));
    EXPECT_THAT(LogLinesFrom(QStringLiteral("Serial Device Active =False"), 4),
                ElementsAre(QStringLiteral("Serial Device Active =False"), QStringLiteral("Report ID = 0"),
                            QStringLiteral("BufferSize = 6"), QStringLiteral("Packet = FF FF F7 01 00 FE ")));

    // The board answers in order: had the inactive request gone out, a
    // second board type would come before this serial number.
    serial.SetSerialDeviceActive(true);
    ASSERT_TRUE(board.SendSerial(CMD_GET_SERIAL_NUMBER, {0}));
    ASSERT_TRUE(Waited([this]() { return flags.SerialNumberReceived; }));
    EXPECT_EQ(BoardTypeTexts().size(), 1);
}

TEST_F(SimPtyLink, BoardLeavingTheLineClosesThePortWithAMessage)
{
    // The simulator is told to leave at the second request, the serial-number request below, and
    // its exit code is checked afterwards.
    path = sim.StartPty(
        {QStringLiteral("--model"), QStringLiteral("glenk2"), QStringLiteral("--unplug-at"), QStringLiteral("2")});
    ASSERT_TRUE(OpenPort(path));
    QSignalSpy errors(&serial, &SerialLink::portError);
    ASSERT_TRUE(board.SendSerial(CMD_CONNECTION_REQUEST, {0}));
    ASSERT_TRUE(Waited([this]() { return flags.BoardTypeReceived; }));

    ASSERT_TRUE(board.SendSerial(CMD_GET_SERIAL_NUMBER, {0}));
    // The program must have exited before the error is awaited, so the error comes from the
    // vanished terminal.
    ASSERT_TRUE(sim.Finished());
    EXPECT_EQ(sim.process.exitCode(), 3);
    ASSERT_TRUE(Waited([&errors]() { return errors.count() > 0; }));

    // Closed at the first error, so no further error can follow.
    EXPECT_FALSE(serial.IsPortOpen());
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(),
              QStringLiteral("Serial port %1 failed: the line cannot be read any more (was the device unplugged?)")
                  .arg(path));
    EXPECT_FALSE(board.SendSerial(CMD_GET_SERIAL_NUMBER, {0}));
}

TEST_F(SimPtyLink, TerminalInUseIsRefusedWithTheReason)
{
    ASSERT_NO_FATAL_FAILURE(Serve("quarn3"));
    // A second link with its own ring and backend, over the same published folder, so it finds the
    // same terminal.
    RxRing otherRing;
    SerialLink other(otherRing);
    QtSerialPortBackend otherPorts(sim.PublishedFolder());
    other.AddBackend(&otherPorts);
    other.SelectPort(path);
    QString error;

    // The terminal is already open through the fixture's link, so this open must fail.
    EXPECT_FALSE(other.ConfigurePort(&error));

    EXPECT_THAT(error.toStdString(), HasSubstr("Cannot open serial port " + path.toStdString()));
    // The program that has it is named (here: this one).
    EXPECT_THAT(error.toStdString(), HasSubstr(QStringLiteral("in use by %1 (process %2)")
                                                   .arg(QCoreApplication::applicationName())
                                                   .arg(QCoreApplication::applicationPid())
                                                   .toStdString()));
    EXPECT_FALSE(other.IsPortOpen());
    // The refused open must not disturb the link that already holds the terminal.
    EXPECT_TRUE(Handshake()) << "the first user keeps the board";
}

class SimPtyModels : public SimPtyLink, public ::testing::WithParamInterface<const char*> {};

TEST_P(SimPtyModels, HandshakeThroughTheTerminalIdentifiesTheBoard)
{
    ASSERT_NO_FATAL_FAILURE(Serve(GetParam()));

    ASSERT_TRUE(Handshake());

    // The identified fixture maps back to the model name that was served, for each of the five
    // models.
    EXPECT_EQ(SimModelName(status.Fixture()), QLatin1String(GetParam()));
    EXPECT_EQ(status.SerialNumberStr(), QStringLiteral("S/N: SIM00001"));
    EXPECT_EQ(status.FirmwareApiLevel(), 3);
    // Replies after the firmware version may still be on their way through
    // the terminal; every byte that comes is read.
    EXPECT_TRUE(Waited([this]() { return ring.Unread() == 0; })) << ring.Unread() << " bytes unread";
}

// Each model's name doubles as the name of its test instance.
INSTANTIATE_TEST_SUITE_P(Models, SimPtyModels, ::testing::Values("quarn1", "quarn2", "quarn3", "glenk1", "glenk2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace qz::test
