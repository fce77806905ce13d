/*
 * Drives ReplyInterpreter through the real receive path: a Board pushes each frame into an RxRing
 * as a 64-byte report, and a PacketParser hands every complete frame to the interpreter. The tests
 * then check what the interpreter wrote into the shared DeviceStatus, ReplyFlags, ProgramData,
 * memory-dump and LED-driver state, and what the RecordingReplySink recorded. That includes status
 * and console lines, the next handshake request posted, and display refreshes. The handshake chain
 * shown runs from board type to serial number, then firmware version, API level and device status.
 */
#include "core/link/ReplyInterpreter.h"

#include "core/common/KnownDevices.h"
#include "core/common/ProgramData.h"
#include "core/link/LedDriverStatus.h"
#include "core/link/MemoryDump.h"
#include "core/link/PacketParser.h"
#include "core/link/ReplyFlags.h"
#include "core/link/RxRing.h"

#include "support/RecordingReplySink.h"

#include <gmock/gmock.h>

#include <QStringList>

#include <vector>

using namespace qz;
using namespace qz::test;
using ::testing::ElementsAre;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The receive path with the real interpreter behind it.
struct Board {
    // Two known devices fill HID slots 1 and 2. The C locale and a clock fixed at 09:08:07 make
    // every formatted label and "Current Time->" line predictable. The parser only reaches the
    // interpreter through SetInterpreter.
    Board()
    {
        devices.InitKnownDevices(3);
        devices.HidListIndex[1] =
            devices.AddKnownDevice(QStringLiteral("4617"), QStringLiteral("1"), QStringLiteral("Quarn Controller 1"));
        devices.HidListIndex[2] =
            devices.AddKnownDevice(QStringLiteral("4617"), QStringLiteral("2"), QStringLiteral("Quarn Controller 2"));
        interpreter.SetLocale(QLocale::c());
        interpreter.SetClock([] { return QTime(9, 8, 7); });
        status.SetLocale(QLocale::c());
        parser.SetInterpreter(&interpreter);
    }
    // One USB report: the frame padded with zeros to 64 bytes.
    void Report(Bytes frame)
    {
        // ProcessQ(64) is told a whole report arrived. Several tests check that Unread() is zero
        // afterwards, so the zero padding is consumed along with the frame.
        frame.resize(64, 0);
        ring.RxAppend(frame);
        parser.ProcessQ(64);
    }
    static Bytes Frame(std::uint8_t code, const Bytes& payload)
    {
        // A frame is FF FF, code, payload length, payload, FE. For example, Frame(0xF1, {0}) gives
        // FF FF F1 01 00 FE.
        Bytes f{0xFF, 0xFF, code, static_cast<std::uint8_t>(payload.size())};
        for (const std::uint8_t byte : payload)
            f.push_back(byte);
        f.push_back(0xFE);
        return f;
    }
    static Bytes Text(std::uint8_t code, const char* text, bool leadingByte)
    {
        Bytes payload;
        // The board-type tests send their text after a zero byte, so the extra byte counts toward
        // the length.
        if (leadingByte)
            payload.push_back(0);
        for (const char* p = text; *p; ++p)
            payload.push_back(static_cast<std::uint8_t>(*p));
        return Frame(code, payload);
    }

    DeviceStatus status;
    ReplyFlags flags;
    ProgramData data;
    KnownDevices devices;
    MemoryDumpState dump;
    LedDriverStatus ledDriver;
    RecordingReplySink sink;
    // The context and the sink are members declared above. Members initialise in declaration
    // order, so they already exist when the interpreter is built; the parser after the ring relies
    // on the same order.
    ReplyInterpreter interpreter{ReplyContext{status, flags, data, devices, dump, ledDriver, nullptr}, sink};
    RxRing ring;
    PacketParser parser{ring};
};

}  // namespace

TEST(ReplyInterpreter, BoardTypeRecognisesTheExactModelNames)
{
    // The first three names are expected to be USB boards and the last two serial boards. The kind
    // is carried into the serial-number request that follows.
    const struct {
        const char* text;
        FixtureType type;
        ConnectionKind kind;
    } cases[] = {
        {"Quarn Ctrl 1", FixtureType::Quarn1, ConnectionKind::USB},
        {"Quarn Ctrl 2", FixtureType::Quarn2, ConnectionKind::USB},
        {"Glenk Ctrl 1", FixtureType::Glenk1, ConnectionKind::USB},
        {"Quarn Ctrl 3", FixtureType::Quarn3, ConnectionKind::Serial},
        {"Glenk Ctrl 2", FixtureType::Glenk2, ConnectionKind::Serial},
    };
    for (const auto& c : cases) {
        Board b;
        b.Report(Board::Text(0xF7, c.text, true));
        // Status entries are recorded as a number, a bar and the text, and a recognised board type
        // yields exactly one of them.
        EXPECT_EQ(b.sink.status, QStringList{QStringLiteral("-1|Board Type: ") + QLatin1String(c.text)});
        EXPECT_EQ(b.status.Fixture(), c.type) << c.text;
        EXPECT_TRUE(b.flags.BoardTypeReceived);
        EXPECT_EQ(b.sink.pollStops, 1);
        ASSERT_EQ(b.sink.posts.size(), 1u);
        EXPECT_EQ(b.sink.posts[0].request, HandshakeRequest::GetSerialNumber);
        EXPECT_EQ(b.sink.posts[0].type, c.type);
        EXPECT_EQ(b.sink.posts[0].kind, c.kind);
    }
}

TEST(ReplyInterpreter, BoardTypeWithATrailingBlankIsNotRecognised)
{
    Board b;
    // The name must match exactly. One trailing blank leaves the fixture at None, posts nothing,
    // and leaves BoardTypeReceived false.
    b.Report(Board::Text(0xF7, "Quarn Ctrl 1 ", true));
    EXPECT_EQ(b.status.Fixture(), FixtureType::None);
    EXPECT_EQ(b.sink.status.last(), QStringLiteral("1|Unrecognized  system"));
    EXPECT_FALSE(b.flags.BoardTypeReceived);
    EXPECT_TRUE(b.sink.posts.empty());
}

TEST(ReplyInterpreter, BoardTypeAloneTakesNoBoardIntoService)
{
    // Only a completed handshake marks a board's known-device entry: a board
    // that answers its type and nothing more must not look in service.
    Board b;
    b.Report(Board::Text(0xF7, "Quarn Ctrl 1", true));
    // Handshake completion is the only thing that may set InitDone, so every known-device entry
    // must still be false here.
    for (const HidSlotInfo& entry : b.devices.Entries())
        EXPECT_FALSE(entry.InitDone) << entry.Info.toStdString();
}

TEST(ReplyInterpreter, BoardTypeTheConnectionRefusesIsShownButChangesNothing)
{
    Board b;
    // The sink refuses the offered type. The text is still shown and the offered type is still
    // Glenk1, but the earlier Quarn2 fixture is kept and no request follows.
    b.status.SetFixtureType(FixtureType::Quarn2);
    b.sink.acceptBoardType = false;
    b.Report(Board::Text(0xF7, "Glenk Ctrl 1", true));
    EXPECT_THAT(b.sink.offeredTypes, ElementsAre(FixtureType::Glenk1));
    EXPECT_EQ(b.sink.status.last(), QStringLiteral("-1|Board Type: Glenk Ctrl 1"));
    EXPECT_EQ(b.status.Fixture(), FixtureType::Quarn2);
    EXPECT_FALSE(b.flags.BoardTypeReceived);
    EXPECT_TRUE(b.sink.posts.empty());
}

TEST(ReplyInterpreter, FirmwareVersionWithAndWithoutDateAndBuild)
{
    Board b;
    // A two-byte payload gives version 1.5 only. With no build, BuildNumber is -1 and its label
    // shows 255255255; with no date, the firmware date is invalid.
    b.Report({0xFF, 0xFF, 0xF4, 0x02, 0x01, 0x05, 0xFE});
    EXPECT_EQ(b.status.FirmwareVerStr(), QStringLiteral("Firmware Ver=1.5"));
    EXPECT_EQ(b.status.BuildNumber(), -1);
    EXPECT_EQ(b.status.Labels().BuildNumber, QStringLiteral("Build Number: 255255255"));
    EXPECT_FALSE(b.status.FirmwareDate().isValid());
    EXPECT_TRUE(b.flags.FirmwareVerReceived);
    ASSERT_EQ(b.sink.posts.size(), 1u);
    EXPECT_EQ(b.sink.posts[0].request, HandshakeRequest::GetAPILevel);

    // A seven-byte payload adds a date and three build bytes. The bytes 01 02 03 read big-endian
    // give 0x010203, shown as "010203" in both the label and the version string.
    b.Report({0xFF, 0xFF, 0xF4, 0x07, 0x01, 0x05, 0x00, 0x0A, 0x01, 0x02, 0x03, 0xFE});
    EXPECT_EQ(b.status.FirmwareDate(), QDate(2017, 1, 11));
    EXPECT_EQ(b.status.BuildNumber(), 0x010203);
    EXPECT_EQ(b.status.Labels().BuildNumber, QStringLiteral("Build Number: 010203"));
    EXPECT_EQ(b.status.Labels().FirmwareVer, QStringLiteral("Firmware Ver: 1.5"));
    EXPECT_EQ(b.status.FirmwareVerStr(), QStringLiteral("Firmware Ver=1.5.010203"));
}

TEST(ReplyInterpreter, SerialNumberSkipsBytesOutsideTheTextRange)
{
    Board b;
    // The length byte 06 covers 41 42 31 32 FE 78, so the FE inside the payload does not end the
    // frame. As a text byte it is dropped, giving "AB12x", and the final FE closes the frame.
    b.Report({0xFF, 0xFF, 0xF5, 0x06, 0x41, 0x42, 0x31, 0x32, 0xFE, 0x78, 0xFE});
    EXPECT_EQ(b.status.SerialNumberStr(), QStringLiteral("S/N: AB12x"));
    EXPECT_EQ(b.status.Labels().SerialNumber, QStringLiteral("S/N: AB12x"));
    EXPECT_EQ(b.sink.status, QStringList{QStringLiteral("1|S/N: AB12x")});
    EXPECT_TRUE(b.flags.SerialNumberReceived);
    ASSERT_EQ(b.sink.posts.size(), 1u);
    EXPECT_EQ(b.sink.posts[0].request, HandshakeRequest::GetFirmwareVer);
    EXPECT_EQ(b.ring.Unread(), 0);
}

TEST(ReplyInterpreter, ApiLevelsAskForTheDeviceStatusExceptOnTheFirstModel)
{
    Board quarn1;
    quarn1.status.SetFixtureType(FixtureType::Quarn1);
    quarn1.status.SetCurrentHIDIndex(1);
    // For the first model an API-level reply also marks the device status as received, and nothing
    // more is requested.
    quarn1.Report(Board::Frame(0xF3, {3, 0}));
    EXPECT_TRUE(quarn1.flags.APILevelReceived);
    EXPECT_TRUE(quarn1.flags.DeviceStatusReceived);
    EXPECT_TRUE(quarn1.sink.posts.empty());
    EXPECT_EQ(quarn1.status.Labels().APILevel, QStringLiteral("API Level: 3"));

    Board quarn2;
    quarn2.status.SetFixtureType(FixtureType::Quarn2);
    // Here the second payload byte, 4, becomes the BTLE level, and the device status is requested
    // rather than assumed.
    quarn2.Report(Board::Frame(0xF3, {2, 4}));
    EXPECT_FALSE(quarn2.flags.DeviceStatusReceived);
    ASSERT_EQ(quarn2.sink.posts.size(), 1u);
    EXPECT_EQ(quarn2.sink.posts[0].request, HandshakeRequest::GetDeviceStatus);
    EXPECT_EQ(quarn2.status.Labels().BTLELevel, QStringLiteral("BTLE Level: 4"));
}

TEST(ReplyInterpreter, DeviceStatusStoresConfigurationAndScriptMemory)
{
    Board b;
    // The last two bytes, 01 40, read big-endian give 0x0140 = 320 bytes of script memory.
    b.Report(Board::Frame(0xF2, {0x2D, 0x03, 0x01, 0x40}));
    EXPECT_EQ(b.status.StartupRecord.ConfigONE, 0x2D);
    EXPECT_EQ(b.status.StartupRecord.ConfigTWO, 0x03);
    EXPECT_EQ(b.status.ScriptMemory(), 320);
    EXPECT_TRUE(b.flags.DeviceStatusReceived);
    EXPECT_FALSE(b.status.StatusLED());  // applied only when the connection completes
}

TEST(ReplyInterpreter, AckAndNakEndTheWaitAlike)
{
    Board b;
    // F1 counts as a NAK and F0 as an ACK. Both set AckReceived, which is why the test clears it
    // between the two reports.
    b.Report(Board::Frame(0xF1, {0}));
    EXPECT_TRUE(b.flags.AckReceived);
    EXPECT_TRUE(b.flags.LastReplyWasNak);
    b.flags.AckReceived = false;
    b.Report(Board::Frame(0xF0, {0}));
    EXPECT_TRUE(b.flags.AckReceived);
    EXPECT_FALSE(b.flags.LastReplyWasNak);
    EXPECT_THAT(b.sink.status, ElementsAre(QStringLiteral("0|NAK Received"), QStringLiteral("0|ACK Received")));
}

TEST(ReplyInterpreter, UnknownCodesAreReported)
{
    // Each unknown code is reported as two uppercase hex digits, so 0x01 becomes "01", and its
    // frame is still fully consumed.
    for (std::uint8_t code : {0xF6, 0xF8, 0x01}) {
        Board b;
        b.Report({0xFF, 0xFF, code, 0x00, 0xFE});
        EXPECT_EQ(b.sink.status, QStringList{QStringLiteral("0|Unknown Packet Processed (UPP) ") +
                                             QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'))});
        EXPECT_EQ(b.ring.Unread(), 0);
    }
}

// Both times in the PC's short time format.
TEST(ReplyInterpreter, BoardTimeWithoutAndWithDate)
{
    // A locale whose short format differs from its long one.
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    // The short format drops seconds, as the assert below confirms, so every expected time is
    // formatted the same way.
    const auto shortTime = [&british](int h, int m, int s) {
        return british.toString(QTime(h, m, s), QLocale::ShortFormat);
    };
    ASSERT_EQ(shortTime(14, 45, 30), QStringLiteral("14:45"));
    Board b;
    b.interpreter.SetLocale(british);
    // In the expected time the last three payload bytes run second, minute, hour: 0x1E is 30, 0x2D
    // is 45 and 0x0E is 14, giving 14:45:30.
    b.Report({0xFF, 0xFF, 0xEA, 0x04, 0x18, 0x1E, 0x2D, 0x0E, 0xFE});
    EXPECT_THAT(b.sink.console, ElementsAre(QStringLiteral("Current Time-> ") + shortTime(9, 8, 7),
                                            QStringLiteral("Device Time-> ") + shortTime(14, 45, 30)));
    b.sink.console.clear();
    // With eight bytes the time comes from 0x00, 0x05 and 0x17, giving 23:05:00. The date comes
    // from 0x1F, 0x0C and 0x1A, giving 31, 12 and 2026.
    b.Report(Board::Frame(0xEA, {0x32, 0x00, 0x05, 0x17, 0x04, 0x1F, 0x0C, 0x1A}));
    EXPECT_THAT(b.sink.console,
                ElementsAre(QStringLiteral("Current Time-> ") + shortTime(9, 8, 7),
                            QStringLiteral("Device Time-> ") + shortTime(23, 5, 0),
                            QStringLiteral("Date-> ") + british.toString(QDate(2026, 12, 31), QLocale::ShortFormat)));
    EXPECT_EQ(b.ring.Unread(), 0);
}

TEST(ReplyInterpreter, BoardTimeOutOfRangeIsReportedAndParsingGoesOn)
{
    Board b;
    // Minute 0x63 (99) makes the time invalid. The ACK frame packed into the same report must
    // still be handled, and the parser must end with no packet open.
    b.Report({0xFF, 0xFF, 0xEA, 0x04, 0x18, 0x63, 0x2D, 0x19, 0xFE, 0xFF, 0xFF, 0xF0, 0x01, 0x00, 0xFE});
    EXPECT_EQ(b.sink.console.size(), 2);
    EXPECT_TRUE(b.sink.console[1].startsWith(QStringLiteral("Device Time-> not a valid time")));
    EXPECT_TRUE(b.flags.AckReceived);
    EXPECT_FALSE(b.parser.PacketActive);
}

TEST(ReplyInterpreter, LedReportsUpdateTheArrayAndRefreshOnlySomePanels)
{
    const struct {
        FixtureType type;
        bool refreshed;
    } cases[] = {{FixtureType::Quarn1, true},
                 {FixtureType::Quarn2, false},
                 {FixtureType::Quarn3, true},
                 {FixtureType::Glenk1, false},
                 {FixtureType::Glenk2, true}};
    for (const auto& c : cases) {
        Board b;
        b.status.SetFixtureType(c.type);
        // The index byte 0x02 lands at LEDDataArray[3] with id 3, and brightness 0x80 becomes 50.
        // The second report's 0xFF gives LED 1 a brightness of 100.
        b.Report(Board::Frame(0x29, {0x02, 0x80, 0x03, 0x0C}));
        b.Report(Board::Frame(0x33, {0x00, 0xFF, 0x01, 0x00}));
        const LedState& led3 = b.data.LEDDataArray[3];
        EXPECT_EQ(led3.id, 3);
        EXPECT_EQ(led3.brightness, 50);
        EXPECT_EQ(led3.style, LedStyle::Cycle1);
        EXPECT_EQ(led3.features, 0x0C);
        EXPECT_EQ(b.data.LEDDataArray[1].brightness, 100);
        // Only Quarn1, Quarn3 and Glenk2 refresh the panel, once per LED report, so these models
        // show two refreshes and the others none.
        EXPECT_EQ(b.sink.shownLeds.size(), c.refreshed ? 2u : 0u) << Ord(c.type);
    }
}

TEST(ReplyInterpreter, LedReportBeyondTheArrayIsIgnored)
{
    Board b;
    b.status.SetFixtureType(FixtureType::Quarn3);
    const ProgramData before = b.data;
    // Index bytes 0x10 and 0xFF fall outside the array. Each report leaves the array untouched and
    // writes one console line, two in all.
    b.Report(Board::Frame(0x29, {0x10, 0x80, 0x03, 0x0C}));  // LED 17
    b.Report(Board::Frame(0x29, {0xFF, 0x80, 0x03, 0x0C}));  // LED 256
    EXPECT_EQ(b.data.LEDDataArray, before.LEDDataArray);
    EXPECT_TRUE(b.sink.shownLeds.empty());
    EXPECT_EQ(b.sink.console.size(), 2);
}

TEST(ReplyInterpreter, LedDriverBlocksFillTheirPlaceAndTheLastOneShowsThem)
{
    Board b;
    // A block payload is the chip, the block number and 24 data bytes. As the checks show, block n
    // fills LP55xxStatusData[n*24 .. n*24+23], so block 2 fills 48 to 71.
    const auto block = [](std::uint8_t chip, std::uint8_t n, std::uint8_t fill) {
        Bytes payload{chip, n};
        payload.resize(26, fill);
        return Board::Frame(0x41, payload);
    };
    b.Report(block(0, 2, 0x22));
    EXPECT_EQ(b.ledDriver.LP55xxStatusData[47], 0);
    EXPECT_EQ(b.ledDriver.LP55xxStatusData[48], 0x22);
    EXPECT_EQ(b.ledDriver.LP55xxStatusData[71], 0x22);
    EXPECT_EQ(b.ledDriver.LP55xxStatusData[72], 0);
    EXPECT_EQ(b.sink.lpDisplays, 0);
    // Block 9 still updates LP55xx_IC, but its data is neither stored nor displayed.
    b.Report(block(1, 9, 0x99));  // beyond the six blocks: read, not stored
    EXPECT_EQ(b.ledDriver.LP55xx_IC, 1);
    // Block 5 fills 120 to 143 and is the last of the six blocks, so only now does the LED-driver
    // view refresh.
    b.Report(block(1, 5, 0x55));
    EXPECT_EQ(b.ledDriver.LP55xxStatusData[143], 0x55);
    EXPECT_EQ(b.sink.lpDisplays, 1);
    EXPECT_EQ(std::count(b.ledDriver.LP55xxStatusData.begin(), b.ledDriver.LP55xxStatusData.end(), 0x99), 0);
}

TEST(ReplyInterpreter, ScriptWordsFollowTheRetrieveByteOrderOfEachModel)
{
    Board q1;
    q1.status.SetFixtureType(FixtureType::Quarn1);
    // On Quarn1 four bytes form one big-endian 32-bit word.
    q1.Report(Board::Frame(0x22, {0x90, 0x01, 0x02, 0x03}));
    EXPECT_THAT(q1.sink.words32, ElementsAre(0x90010203u));

    Board q3;
    q3.status.SetFixtureType(FixtureType::Quarn3);
    // On Quarn3 the first byte becomes the top part of a Uint40 and the next four bytes form
    // 0x00A301FF.
    q3.Report(Board::Frame(0x22, {0xE1, 0x00, 0xA3, 0x01, 0xFF}));
    ASSERT_EQ(q3.sink.words40.size(), 1u);
    EXPECT_EQ(q3.sink.words40[0], (Uint40{0xE1, 0x00A301FF}));

    Board g1;
    g1.status.SetFixtureType(FixtureType::Glenk1);
    // On Glenk1 eight bytes form one big-endian 64-bit word.
    g1.Report(Board::Frame(0x22, {0xE1, 0x00, 0xA0, 0x03, 0x0C, 0x01, 0x02, 0x03}));
    EXPECT_THAT(g1.sink.words64, ElementsAre(0xE100A0030C010203ull));

    Board none;
    // With no fixture type set, a script-word reply yields no word of any width.
    none.Report(Board::Frame(0x22, {0x70, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(none.sink.words32.empty() && none.sink.words40.empty() && none.sink.words64.empty());
}

TEST(ReplyInterpreter, MemoryDumpLinesAndTheScriptView)
{
    Board b;
    b.dump.Start(MemorySource::Script);
    Bytes blank(16, 0xFF);
    Bytes data(16, 0xFF);
    data[3] = 0x12;
    b.Report(Board::Frame(0xF9, blank));
    b.Report(Board::Frame(0xF9, data));
    // A dump line is a four-digit hex address, a colon and sixteen "XX " byte entries.
    EXPECT_EQ(b.sink.console[0], QStringLiteral("0000:") + QStringLiteral("FF ").repeated(16));
    // A line holding any byte other than FF is marked with a trailing arrow.
    EXPECT_EQ(b.sink.console[1], QStringLiteral("0010:FF FF FF 12 ") + QStringLiteral("FF ").repeated(12) +
                                     QStringLiteral(" <----------"));
    for (int i = 0; i < 3; ++i)
        b.Report(Board::Frame(0xF9, blank));
    // Five 16-byte lines make 80 bytes, at which point the script view refreshes for the first
    // time. The sixth line refreshes it again.
    EXPECT_EQ(b.sink.scriptDisplays, 1);  // after 80 bytes
    b.Report(Board::Frame(0xF9, blank));
    EXPECT_EQ(b.sink.scriptDisplays, 2);
    EXPECT_EQ(b.dump.MemoryDumpAddress, 96);
    EXPECT_EQ(b.dump.MemoryDmpBuf_SCRIPT.size(), 96u);
    // The second line starts at 16, so its byte 3, 0x12, sits at offset 19 of the script buffer.
    EXPECT_EQ(b.dump.MemoryDmpBuf_SCRIPT[19], 0x12);
}
