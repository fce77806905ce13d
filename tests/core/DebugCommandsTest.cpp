/*
 * Checks DebugCommands against a recording link: each send is kept in sent as a command code and
 * payload, and the link returns linkUp. Replies go through a ReceivePath whose DeviceStatus and
 * MemoryDumpState are the same objects DebugCommands holds. So a dump request resets state that
 * the following dump replies then fill, and their lines reach the same FakeConsole and log. The
 * cases cover simple commands, the flash test, the motor mask, dump-request encoding by model, the
 * script entry view and serial-number input.
 */
#include "core/diagnostics/DebugCommands.h"

#include "core/diagnostics/MemoryDumpRequest.h"
#include "core/link/CommandCodes.h"

#include "support/FakeConsole.h"
#include "support/ReceivePath.h"
#include "support/TempLog.h"

#include <gmock/gmock.h>

#include <vector>

using namespace qz;
using namespace qz::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Defaulted equality lets ElementsAre compare both the code and the payload.
struct Sent {
    std::uint8_t command;
    Bytes payload;
    bool operator==(const Sent&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a Sent in failure
// messages.
void PrintTo(const Sent& s, std::ostream* os)
{
    *os << "command " << int(s.command) << " with " << s.payload.size() << " bytes";
}

// The command window's core with a recording link, and the receive path with
// the real interpreter, whose dump lines and script view reach the same
// console the way the program routes them.
class DebugCommandsTest : public ::testing::Test, public ReplySink {
protected:
    void AddConsoleLine(const QString& text) override { console.AddConsoleLine(text, ConsoleColour::Black); }
    // The receive path's request to show the script view goes to commands, so the entry lines come
    // from DebugCommands.
    void DisplayScript() override { commands.DisplayScript(); }

    // One memory dump reply with these sixteen bytes.
    void DumpReply(const Bytes& sixteen) { board.Frame(REPLY_MEMORY_DUMP, sixteen); }

    std::vector<Sent> sent;
    bool linkUp = true;
    // Members are built in declaration order. board must come before the status and dump
    // references into it, and those, the console and the log must come before commands, which
    // takes them.
    ReceivePath board{*this};
    DeviceStatus& status = board.status;
    MemoryDumpState& dump = board.dump;
    FakeConsole console;
    TempLog log;
    // The link records the send and then returns linkUp, so setting linkUp to false stands for a
    // board that is not there.
    DebugCommands commands{[this](std::uint8_t command, std::span<const std::uint8_t> payload) {
                               sent.push_back({command, Bytes(payload.begin(), payload.end())});
                               return linkUp;
                           },
                           status, dump, console, &log.log};
};

TEST_F(DebugCommandsTest, SimpleCommandsSendTheirCodeWithPayloadZero)
{
    // Each command sends its code with a single zero payload byte.
    const std::pair<SimpleDebugCommand, std::uint8_t> table[] = {{SimpleDebugCommand::SystemReset, 0xE9},
                                                                 {SimpleDebugCommand::BTModUpdate, 0xEE},
                                                                 {SimpleDebugCommand::Test1, 0xFB},
                                                                 {SimpleDebugCommand::Test2, 0xFC},
                                                                 {SimpleDebugCommand::Test3, 0xFD}};
    for (const auto& [which, code] : table)
        EXPECT_TRUE(commands.SendSimpleCommand(which));
    EXPECT_THAT(sent, ElementsAre(Sent{0xE9, {0}}, Sent{0xEE, {0}}, Sent{0xFB, {0}}, Sent{0xFC, {0}}, Sent{0xFD, {0}}));
    EXPECT_STREQ(SimpleCommandInfo(SimpleDebugCommand::SystemReset).caption, "System RESET");
    EXPECT_STREQ(SimpleCommandInfo(SimpleDebugCommand::BTModUpdate).caption, "BT Mod UPDATE");
}

TEST_F(DebugCommandsTest, FlashTestSendsTheSourceIndex)
{
    commands.FlashTest(MemorySource::Flash);
    commands.FlashTest(MemorySource::Script);
    // Flash sends index 0 and Script sends index 3.
    EXPECT_THAT(sent, ElementsAre(Sent{0xFA, {0}}, Sent{0xFA, {3}}));
}

TEST_F(DebugCommandsTest, MotorMaskGoesOnThenOff)
{
    // The mask starts off. Each toggle sends 0x36 with the new state (1, then 0) and prints a
    // line.
    EXPECT_FALSE(commands.MotorOnMask());
    commands.ToggleMotorMask();
    EXPECT_TRUE(commands.MotorOnMask());
    commands.ToggleMotorMask();
    EXPECT_FALSE(commands.MotorOnMask());
    EXPECT_THAT(sent, ElementsAre(Sent{0x36, {1}}, Sent{0x36, {0}}));
    EXPECT_THAT(console.Texts(), ElementsAre("Motor Mask is ON", "Motor Mask is OFF"));
}

TEST_F(DebugCommandsTest, WithoutABoardNothingGoesOutButTheMaskStillToggles)
{
    linkUp = false;
    // The send fails, yet the mask still flips to on.
    EXPECT_FALSE(commands.ToggleMotorMask());
    EXPECT_TRUE(commands.MotorOnMask());
}

struct DumpCase {
    MemorySource source;
    FixtureType model;
    int start;
    // The payload is a source byte, the start address high byte then low byte, and 4.
    Bytes payload;
    const char* flashIndex;
};

class MemoryDumpRequestTest : public DebugCommandsTest, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(MemoryDumpRequestTest, SourceCodeAndAddressByModel)
{
    const DumpCase& c = GetParam();
    status.SetFixtureType(c.model);
    // Non-default values are planted so the checks below can see the request reset them.
    dump.MemoryDumpCount = 99;
    dump.MemoryDumpAddress = 0x120;
    dump.MemoryDmpBuf_SCRIPT.assign(20, 0);
    commands.RequestMemoryDump(c.source, c.start);
    EXPECT_THAT(sent, ElementsAre(Sent{0xF9, c.payload}));
    EXPECT_THAT(console.Texts(), ElementsAre(QString::fromLatin1(c.flashIndex)));
    EXPECT_EQ(dump.MemoryDump, c.source);
    EXPECT_EQ(dump.MemoryDumpCount, 0);
    EXPECT_EQ(dump.MemoryDumpAddress, 0);
    EXPECT_TRUE(dump.MemoryDmpBuf_SCRIPT.empty());
}

// The source bytes are 0x40 for Eeprom, 0x41 for Flash and Script, and 0x42 for External. A Script
// start moves with the model: Glenk2 0 becomes 0x3400 and Quarn3 0x10 becomes 0x0050, while Quarn2
// and None keep the start. 8192 is 0x2000, sent as 0x20 0x00.
INSTANTIATE_TEST_SUITE_P(
    Sources, MemoryDumpRequestTest,
    ::testing::Values(
        DumpCase{MemorySource::Flash, FixtureType::Glenk2, 0x20, {0x41, 0x00, 0x20, 4}, "FlashIndex = 0020"},
        DumpCase{MemorySource::External, FixtureType::Quarn1, 8192, {0x42, 0x20, 0x00, 4}, "FlashIndex = 2000"},
        DumpCase{MemorySource::Eeprom, FixtureType::Quarn3, 16, {0x40, 0x00, 0x10, 4}, "FlashIndex = 0010"},
        DumpCase{MemorySource::Script, FixtureType::Glenk2, 0, {0x41, 0x34, 0x00, 4}, "FlashIndex = 3400"},
        DumpCase{MemorySource::Script, FixtureType::Quarn3, 0x10, {0x41, 0x00, 0x50, 4}, "FlashIndex = 0050"},
        DumpCase{MemorySource::Script, FixtureType::Quarn2, 5, {0x41, 0x00, 0x05, 4}, "FlashIndex = 0005"},
        DumpCase{MemorySource::Script, FixtureType::None, 0, {0x41, 0x00, 0x00, 4}, "FlashIndex = 0000"}));

TEST_F(DebugCommandsTest, GlenkControllerTwoScriptDumpShowsFiveLinesThenSixteenEntries)
{
    status.SetFixtureType(FixtureType::Glenk2);
    commands.RequestMemoryDump(MemorySource::Script, 0);
    // Five replies of 16 bytes give 80 bytes, shown as five hex lines and then 16 entries of 5
    // bytes.
    ASSERT_THAT(sent, ElementsAre(Sent{0xF9, {0x41, 0x34, 0x00, 0x04}}));

    // Entry 1: an LED word, code E1, Data 0x654321FF (time 0x654).
    Bytes first{0xFF, 0x21, 0x43, 0x65, 0xE1};
    first.resize(16, 0xFF);
    DumpReply(first);
    for (int i = 0; i < 4; ++i)
        DumpReply(Bytes(16, 0xFF));

    const QStringList lines = console.Texts();
    ASSERT_EQ(lines.size(), 1 + 5 + 16) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("FlashIndex = 3400"));
    const QString allFF = QStringLiteral("FF ").repeated(16);
    // Only the first hex line ends with the marker.
    EXPECT_EQ(lines[1], QStringLiteral("0000:FF 21 43 65 E1 ") + QStringLiteral("FF ").repeated(11) +
                            QStringLiteral(" <----------"));
    EXPECT_EQ(lines[2], QStringLiteral("0010:") + allFF);
    EXPECT_EQ(lines[5], QStringLiteral("0040:") + allFF);
    EXPECT_EQ(lines[6], QStringLiteral("Entry 1 E1 654 3 2 1 FF"));
    // An all-0xFF entry shows as FF FFF F F F FF.
    EXPECT_EQ(lines[7], QStringLiteral("Entry 2 FF FFF F F F FF"));
    EXPECT_EQ(lines[21], QStringLiteral("Entry 16 FF FFF F F F FF"));
    EXPECT_TRUE(log.Contents().contains("Entry 1 E1 654 3 2 1 FF"));

    // Every later line shows the entries again.
    DumpReply(Bytes(16, 0x00));
    // A sixth reply adds one hex line and all 16 entries again: 22 + 1 + 16.
    EXPECT_EQ(console.Texts().size(), 22 + 1 + 16);
}

TEST_F(DebugCommandsTest, ScriptViewIsForGlenkControllerTwoOnly)
{
    status.SetFixtureType(FixtureType::Quarn3);
    commands.RequestMemoryDump(MemorySource::Script, 0);
    for (int i = 0; i < 5; ++i)
        DumpReply(Bytes(16, 0x00));
    // Quarn3 shows the header and five hex lines, with no entries.
    EXPECT_EQ(console.Texts().size(), 1 + 5);
    EXPECT_EQ(console.Texts().filter(QStringLiteral("Entry ")).size(), 0);
}

TEST(ScriptEntryLines, OnlyWholeEntriesOfTheFirstEighty)
{
    // 7 bytes hold one whole 5-byte entry, and the last 2 bytes are dropped. Of 96 bytes only the
    // first 80 count, giving 16 entries.
    Bytes bytes(7, 0x00);
    bytes[4] = 0x70;
    EXPECT_THAT(ScriptEntryLines(bytes), ElementsAre("Entry 1 70 000 0 0 0 00"));
    Bytes many(96, 0x12);
    EXPECT_EQ(ScriptEntryLines(many).size(), 16);
}

TEST_F(DebugCommandsTest, TypedSerialNumberOfEightCharactersIsSent)
{
    const SetSerialNumberResult r = commands.SetSerialNumber(QStringLiteral("QC312345"));
    EXPECT_TRUE(r.sent);
    EXPECT_TRUE(r.error.isEmpty());
    // The eight ASCII characters are sent as the payload of 0xF6, one byte each.
    EXPECT_THAT(sent, ElementsAre(Sent{0xF6, {'Q', 'C', '3', '1', '2', '3', '4', '5'}}));
}

TEST_F(DebugCommandsTest, TypedSerialNumberShorterThanEightOrNotAsciiIsRefused)
{
    // Seven characters are too short, and eight with a non-ASCII last character are refused too.
    // Neither sends anything.
    for (const QString& text : {QStringLiteral("QC31234"), QStringLiteral("QC31234\u00e9")}) {
        const SetSerialNumberResult r = commands.SetSerialNumber(text);
        EXPECT_FALSE(r.sent);
        EXPECT_EQ(r.error, QStringLiteral("Serial Number is not correct format"));
    }
    EXPECT_TRUE(sent.empty());
}

}  // namespace
