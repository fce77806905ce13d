// Script words, LEDs, clock, memory dumps and the LED driver registers of a
// simulated board, straight through its model.

#include "SimTestSupport.h"
#include "core/link/CommandCodes.h"
#include "sim/BoardModel.h"

#include <gmock/gmock.h>

namespace qz::test {
namespace {

using ::testing::ElementsAre;

// Checks that every frame carries the expected code and returns each payload. The length byte is
// cast unsigned for the same reason as in the handshake helper.
std::vector<QByteArray> Payloads(const BoardResponse& response, std::uint8_t code)
{
    std::vector<QByteArray> out;
    for (const QByteArray& f : response.replies) {
        EXPECT_EQ(static_cast<std::uint8_t>(f.at(2)), code);
        out.push_back(f.mid(4, static_cast<std::uint8_t>(f.at(3))));
    }
    return out;
}

struct WordCase {
    FixtureType model;
    QByteArray stored;     // two words as the PC stores them
    QByteArray retrieved;  // the same words as the board hands them back
};

class BoardScriptWords : public ::testing::TestWithParam<WordCase> {};

// Stores two words of the model's word size, each acknowledged by one ACK, then retrieves them.
// The two script-word payloads joined must match the expected bytes.
TEST_P(BoardScriptWords, AreAckedThenRetrievedInTheRetrieveByteOrder)
{
    BoardModel board(DefaultSimConfig(GetParam().model));
    const int size = ScriptWordBytes(GetParam().model);
    for (int i = 0; i < 2; ++i) {
        const BoardResponse ack = board.Handle(Received(CMD_STORE_SCRIPT_WORD, GetParam().stored.mid(i * size, size)));
        EXPECT_EQ(Payloads(ack, REPLY_ACK).size(), 1u);
    }
    const auto words = Payloads(board.Handle(Received(CMD_RETRIEVE_SCRIPT)), REPLY_SCRIPT_WORD);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0] + words[1], GetParam().retrieved);
}

// The expected bytes trace the reordering per model. For Quarn3, the stored word E1 FF 01 A3 00
// keeps its first byte and reverses the next four, giving E1 00 A3 01 FF.
INSTANTIATE_TEST_SUITE_P(
    WordForms, BoardScriptWords,
    ::testing::Values(
        // 32-bit: most significant byte first both ways.
        WordCase{FixtureType::Quarn1, Bytes({0x90, 0x01, 0x00, 0x11, 0x70, 0x02, 0x00, 0x00}),
                 Bytes({0x90, 0x01, 0x00, 0x11, 0x70, 0x02, 0x00, 0x00})},
        // 40-bit: CMD then Data least significant first in, most significant first out.
        WordCase{FixtureType::Quarn3, Bytes({0xE1, 0xFF, 0x01, 0xA3, 0x00, 0x70, 0x00, 0x00, 0x20, 0x00}),
                 Bytes({0xE1, 0x00, 0xA3, 0x01, 0xFF, 0x70, 0x00, 0x20, 0x00, 0x00})},
        WordCase{FixtureType::Glenk2, Bytes({0xE1, 0x11, 0x22, 0x33, 0x44, 0x80, 0x01, 0x02, 0x03, 0x04}),
                 Bytes({0xE1, 0x44, 0x33, 0x22, 0x11, 0x80, 0x04, 0x03, 0x02, 0x01})},
        // 64-bit: least significant first in, most significant first out.
        WordCase{FixtureType::Quarn2,
                 Bytes({0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0x00, 0x70}),
                 Bytes({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x70, 0x00, 0, 0, 0, 0, 0, 0})},
        WordCase{FixtureType::Glenk1,
                 Bytes({0x01, 0x00, 0x00, 0x00, 0x03, 0x01, 0x19, 0xE1, 0, 0, 0, 0, 0, 0, 0x00, 0xFF}),
                 Bytes({0xE1, 0x19, 0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0xFF, 0x00, 0, 0, 0, 0, 0, 0})}));

TEST(BoardScript, RefusesWrongSizesAndAFullMemoryWithNak)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
    // Memory for one word only, so the second good store hits a full memory.
    config.identity.scriptMemoryWords = 1;
    BoardModel board(config);
    // A 4-byte word on this 40-bit model is refused and not stored. Only the 5-byte word counts.
    EXPECT_EQ(Payloads(board.Handle(Received(CMD_STORE_SCRIPT_WORD, Bytes({1, 2, 3, 4}))), REPLY_NAK).size(), 1u);
    EXPECT_EQ(Payloads(board.Handle(Received(CMD_STORE_SCRIPT_WORD, Bytes({0x70, 0, 0, 0, 0}))), REPLY_ACK).size(), 1u);
    EXPECT_EQ(Payloads(board.Handle(Received(CMD_STORE_SCRIPT_WORD, Bytes({0x70, 0, 0, 0, 0}))), REPLY_NAK).size(), 1u);
    EXPECT_EQ(board.Script().Count(), 1);
}

// A full-size script (65,535 words, the most a board can report) is stored,
// kept in the flash's script area word after word, and retrieved: the store
// costs the same for every word, so the largest script is testable.
TEST(BoardScript, FullSizeScriptIsStoredInFlashAndRetrieved)
{
    // 65,535 is the largest count a 16-bit word count can carry.
    constexpr int kWords = 65535;
    SimConfig config = DefaultSimConfig(FixtureType::Glenk2);
    config.identity.scriptMemoryWords = kWords;
    BoardModel board(config);
    // Word i is code E1, then its data: i's low byte, i's high byte, 01, 02.
    const auto word = [](int i) {
        return Bytes({0xE1, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 0x01, 0x02});
    };
    for (int i = 0; i < kWords; ++i)
        ASSERT_EQ(Payloads(board.Handle(Received(CMD_STORE_SCRIPT_WORD, word(i))), REPLY_ACK).size(), 1u) << i;
    // One word past capacity is refused.
    EXPECT_EQ(Payloads(board.Handle(Received(CMD_STORE_SCRIPT_WORD, word(0))), REPLY_NAK).size(), 1u);

    const SimScriptStore& script = board.Script();
    ASSERT_EQ(script.Count(), kWords);
    // The flash image holds five bytes per word.
    EXPECT_EQ(script.FlashImage().size(), kWords * 5);
    // The script area shows the last word where it belongs: Data least
    // significant byte first, then the code.
    const int last = kWords - 1;
    const auto at = static_cast<std::uint16_t>(ScriptAreaBase(FixtureType::Glenk2) + last * 5);
    EXPECT_EQ(board.Memories().Read(SimMemory::Flash, at, 5), script.FlashWord(last));
    // The last index is 65534 = 0xFFFE, stored as data FE FF 01 02 followed by the code E1.
    EXPECT_EQ(script.FlashWord(last), Bytes({0xFE, 0xFF, 0x01, 0x02, 0xE1}));

    const auto retrieved = Payloads(board.Handle(Received(CMD_RETRIEVE_SCRIPT)), REPLY_SCRIPT_WORD);
    ASSERT_EQ(retrieved.size(), static_cast<std::size_t>(kWords));
    // A retrieved word matches the store's own retrieve payload for the same index.
    EXPECT_EQ(retrieved[1234], script.RetrievePayload(1234));

    board.Handle(Received(CMD_RESET_SCRIPT));
    // Resetting the script leaves the area at its erased value FF.
    EXPECT_EQ(board.Memories().Read(SimMemory::Flash, at, 5), QByteArray(5, '\xFF'));
}

TEST(BoardScript, ConfiguredNakRefusesTheNthWordOnly)
{
    SimConfig config = DefaultSimConfig(FixtureType::Glenk2);
    // A fault setting that refuses only the second store.
    config.faults.nakStore = 2;
    BoardModel board(config);
    std::vector<std::uint8_t> codes;
    for (int i = 0; i < 3; ++i)
        codes.push_back(static_cast<std::uint8_t>(
            board.Handle(Received(CMD_STORE_SCRIPT_WORD, Bytes({0xE1, 0, 0, 0, 0}))).replies.at(0).at(2)));
    EXPECT_THAT(codes, ElementsAre(REPLY_ACK, REPLY_NAK, REPLY_ACK));
    // The refused word is not counted.
    EXPECT_EQ(board.Script().Count(), 2);
}

TEST(BoardScript, ResetLeavesNothingToRetrieveAndStartNeedsAScript)
{
    BoardModel board(DefaultSimConfig(FixtureType::Quarn1));
    // Start does nothing while no script is stored.
    board.Handle(Received(CMD_START_SCRIPT));
    EXPECT_FALSE(board.ScriptRunning());
    // Four bytes is a whole word for this 32-bit model, so the store is accepted and the start
    // then runs.
    board.Handle(Received(CMD_STORE_SCRIPT_WORD, Bytes({0x70, 0, 0, 0})));
    board.Handle(Received(CMD_START_SCRIPT));
    EXPECT_TRUE(board.ScriptRunning());
    board.Handle(Received(CMD_HALT_SCRIPT));
    EXPECT_FALSE(board.ScriptRunning());
    board.Handle(Received(CMD_RESET_SCRIPT));
    // After a reset, retrieve sends no frames.
    EXPECT_TRUE(board.Handle(Received(CMD_RETRIEVE_SCRIPT)).replies.empty());
}

TEST(BoardLeds, ReportsShowTheLedCommandsOnePerLed)
{
    BoardModel board(DefaultSimConfig(FixtureType::Glenk2));
    // An LED command is the LED index followed by three values, which the report echoes.
    board.Handle(Received(CMD_LED, Bytes({2, 204, 5, 0x03})));
    // Index 6 is past the last LED, so it changes nothing and LED 5 reports zeros.
    board.Handle(Received(CMD_LED, Bytes({6, 255, 1, 0})));  // the board has LEDs 0 to 5
    const auto reports = Payloads(board.Handle(Received(CMD_RETRIEVE_LEDS)), REPLY_LED_REPORT);
    ASSERT_EQ(reports.size(), 6u);
    EXPECT_THAT(Vec(reports[2]), ElementsAre(2, 204, 5, 0x03));
    EXPECT_THAT(Vec(reports[5]), ElementsAre(5, 0, 0, 0));
    // An LED-only board has no motors to report.
    EXPECT_TRUE(board.Handle(Received(CMD_RETRIEVE_MOTORS)).replies.empty());
}

// A motor retrieval brings one report per motor, its record as the motor
// command set it: fewer reports than the panel has LEDs.
TEST(BoardMotors, ReportsAreOnePerMotor)
{
    BoardModel board(DefaultSimConfig(FixtureType::Quarn3));
    board.Handle(Received(CMD_MOTOR, Bytes({1, 2, 127, 1})));
    const auto reports = Payloads(board.Handle(Received(CMD_RETRIEVE_MOTORS)), REPLY_MOTOR_REPORT);
    ASSERT_EQ(reports.size(), 2u);
    // Motor 0 was never commanded and reports zeros.
    EXPECT_THAT(Vec(reports[0]), ElementsAre(0, 0, 0, 0));
    EXPECT_THAT(Vec(reports[1]), ElementsAre(1, 2, 127, 1));
}

TEST(BoardLeds, SystemResetBringsBackStoredSettingsOnlyWithAutoStart)
{
    BoardModel board(DefaultSimConfig(FixtureType::Quarn3));
    board.Handle(Received(CMD_LED, Bytes({0, 100, 1, 0})));
    board.Handle(Received(CMD_MOTOR, Bytes({1, 2, 127, 0})));
    board.Handle(Received(CMD_STORE_LEDS));
    board.Handle(Received(CMD_STORE_MOTORS));
    // Without auto-start, a system reset brings back defaults even though settings were stored.
    board.Handle(Received(CMD_SYSTEM_RESET));
    EXPECT_EQ(board.Leds()[0], SimLed{});
    EXPECT_EQ(board.Motors()[1], SimMotor{});

    board.Handle(Received(CMD_LEDS_AUTO_START, Bytes({1})));
    board.Handle(Received(CMD_MOTOR_AUTO_START, Bytes({1})));
    board.Handle(Received(CMD_SYSTEM_RESET));
    // With auto-start on, the reset restores the stored LED and motor settings.
    EXPECT_EQ(board.Leds()[0], (SimLed{100, 1, 0}));
    EXPECT_EQ(board.Motors()[1], (SimMotor{2, 127, 0}));
}

// A clock source the test moves by hand.
struct FakeTime {
    QDateTime now{QDate(2024, 5, 6), QTime(10, 0, 0)};
    std::function<QDateTime()> Source()
    {
        return [this] { return now; };
    }
};

TEST(BoardClock, TimeOnlyModelsRunOnFromTheSetTime)
{
    FakeTime time;
    SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
    config.clock = time.Source();
    BoardModel board(config);
    // Seconds, minutes, hours: 12:34:56.
    board.Handle(Received(CMD_SET_TIME, Bytes({56, 34, 12})));
    time.now = time.now.addSecs(65);
    const auto reply = Payloads(board.Handle(Received(CMD_GET_TIME)), REPLY_TIME);
    // 12:34:56 plus 65 s is 12:36:01, sent after the time-only tag as seconds 1, minutes 36, hours
    // 12.
    EXPECT_THAT(Vec(reply.at(0)), ElementsAre(TIME_TAG_TIME_ONLY, 1, 36, 12));
}

TEST(BoardClock, DateModelsKeepTheDate)
{
    FakeTime time;
    SimConfig config = DefaultSimConfig(FixtureType::Glenk1);
    config.clock = time.Source();
    BoardModel board(config);
    // Seconds, minutes, hours, weekday, day, month, year - 2000: 31 Dec 2025, 23:59:50.
    board.Handle(Received(CMD_SET_TIME, Bytes({50, 59, 23, 3, 31, 12, 25})));
    // 23:59:50 plus 15 s rolls over the day, the month and the year.
    time.now = time.now.addSecs(15);
    const auto reply = Payloads(board.Handle(Received(CMD_GET_TIME)), REPLY_TIME);
    // 1 Jan 2026, 00:00:05, a Thursday.
    EXPECT_THAT(Vec(reply.at(0)), ElementsAre(TIME_TAG_WITH_DATE, 5, 0, 0, 4, 1, 1, 26));
}

TEST(BoardClock, InvalidTimesLeaveTheClockAlone)
{
    FakeTime time;
    SimConfig config = DefaultSimConfig(FixtureType::Quarn2);
    config.clock = time.Source();
    BoardModel board(config);
    // 61 minutes is invalid: the time is refused with a note.
    const BoardResponse r = board.Handle(Received(CMD_SET_TIME, Bytes({0, 61, 12, 1, 30, 2, 24})));
    EXPECT_FALSE(r.notes.isEmpty());
    board.Handle(Received(CMD_SET_TIME, Bytes({0, 0, 12, 1, 30, 2, 24})));  // 30 February
    // The clock still reads the source's own time, so neither request changed it.
    EXPECT_EQ(board.Clock().Now(), time.now);
}

struct DumpCase {
    FixtureType model;
    std::uint8_t addressHigh;
    std::uint8_t addressLow;
};

class BoardScriptArea : public ::testing::TestWithParam<DumpCase> {};

// Stores two 40-bit words, then dumps flash from the start of the model's script area.
TEST_P(BoardScriptArea, DumpShowsTheStoredWordsDataFirstThenCode)
{
    BoardModel board(DefaultSimConfig(GetParam().model));
    board.Handle(Received(CMD_STORE_SCRIPT_WORD, Bytes({0xE1, 0xFF, 0x01, 0xA3, 0x00})));
    board.Handle(Received(CMD_STORE_SCRIPT_WORD, Bytes({0x70, 0x00, 0x00, 0x20, 0x00})));
    const auto lines =
        Payloads(board.Handle(Received(CMD_MEMORY_DUMP,
                                       Bytes({DUMP_SOURCE_FLASH, GetParam().addressHigh, GetParam().addressLow, 4}))),
                 REPLY_MEMORY_DUMP);
    // Count 4 gives 8 lines of 16 bytes, 128 bytes in all, so each unit of count is 32 bytes.
    ASSERT_EQ(lines.size(), 8u);
    QByteArray all;
    for (const QByteArray& line : lines) {
        EXPECT_EQ(line.size(), 16);
        all += line;
    }
    // Each word appears as its four data bytes followed by its code: FF 01 A3 00 E1, then 00 00 20
    // 00 70.
    EXPECT_EQ(all.left(10), Bytes({0xFF, 0x01, 0xA3, 0x00, 0xE1, 0x00, 0x00, 0x20, 0x00, 0x70}));
    // The rest of the area is erased flash, FF.
    EXPECT_EQ(all.mid(10), QByteArray(118, static_cast<char>(0xFF)));

    board.Handle(Received(CMD_RESET_SCRIPT));
    EXPECT_EQ(board.Memories().Read(SimMemory::Flash, ScriptAreaBase(GetParam().model), 10),
              QByteArray(10, static_cast<char>(0xFF)));
}

// Start addresses split into high and low bytes: 0x0040 for Quarn3, 0x3400 for Glenk2.
INSTANTIATE_TEST_SUITE_P(FortyBitModels, BoardScriptArea,
                         ::testing::Values(DumpCase{FixtureType::Quarn3, 0x00, 0x40},
                                           DumpCase{FixtureType::Glenk2, 0x34, 0x00}));

TEST(BoardMemoryDump, OtherSourcesAndBadRequests)
{
    BoardModel board(DefaultSimConfig(FixtureType::Quarn1));
    const auto eeprom =
        Payloads(board.Handle(Received(CMD_MEMORY_DUMP, Bytes({DUMP_SOURCE_EEPROM, 0, 0, 1}))), REPLY_MEMORY_DUMP);
    // Count 1 gives two 16-byte lines.
    ASSERT_EQ(eeprom.size(), 2u);
    // The default serial number opens the EEPROM.
    EXPECT_EQ(eeprom[0].left(8), QByteArray("SIM00001"));
    EXPECT_EQ(Payloads(board.Handle(Received(CMD_MEMORY_DUMP, Bytes({DUMP_SOURCE_EXTERNAL, 0xFF, 0xF0, 1}))),
                       REPLY_MEMORY_DUMP)
                  .size(),
              2u);  // wraps at the end of the range
    // An unknown source, and a request shorter than four bytes, get no reply.
    EXPECT_TRUE(board.Handle(Received(CMD_MEMORY_DUMP, Bytes({0x43, 0, 0, 1}))).replies.empty());
    EXPECT_TRUE(board.Handle(Received(CMD_MEMORY_DUMP, Bytes({DUMP_SOURCE_FLASH, 0}))).replies.empty());
}

struct ChipCase {
    LedDriverChip chip;
    int currentRegister;
};

class BoardLedDriver : public ::testing::TestWithParam<ChipCase> {};

// Sets LED 3 to 0x80, then reads the driver's registers as six blocks.
TEST_P(BoardLedDriver, SendsSixBlocksOfItsRegisters)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn2);
    config.identity.ledDriver = GetParam().chip;
    BoardModel board(config);
    board.Handle(Received(CMD_LED, Bytes({3, 0x80, 1, 0})));
    const auto blocks = Payloads(board.Handle(Received(CMD_LED_DRIVER_STATUS)), REPLY_LED_DRIVER_BLOCK);
    ASSERT_EQ(blocks.size(), 6u);
    QByteArray registers;
    for (int b = 0; b < 6; ++b) {
        // Each block is 26 bytes: chip id, block index, then 24 registers, 144 registers in all.
        ASSERT_EQ(blocks[b].size(), 26);
        EXPECT_EQ(blocks[b].at(0), static_cast<char>(GetParam().chip));
        EXPECT_EQ(blocks[b].at(1), static_cast<char>(b));
        registers += blocks[b].mid(2);
    }
    EXPECT_EQ(static_cast<std::uint8_t>(registers.at(0x00)), 0x40);      // chip enabled
    EXPECT_EQ(static_cast<std::uint8_t>(registers.at(0x16 + 3)), 0x80);  // PWM of LED 4
    // The register that reads 0xAF is at a different address on each chip: 0x22 or 0x26.
    EXPECT_EQ(static_cast<std::uint8_t>(registers.at(GetParam().currentRegister)), 0xAF);
}

INSTANTIATE_TEST_SUITE_P(Chips, BoardLedDriver,
                         ::testing::Values(ChipCase{LedDriverChip::LP5569, 0x22},
                                           ChipCase{LedDriverChip::LP55231, 0x26}));

}  // namespace
}  // namespace qz::test
