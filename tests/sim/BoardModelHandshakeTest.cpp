// The handshake replies of each model, and the configuration bytes that
// follow the commands the board receives.

#include "SimTestSupport.h"
#include "core/link/CommandCodes.h"
#include "sim/BoardModel.h"

#include <gmock/gmock.h>

namespace qz::test {
namespace {

using ::testing::ElementsAre;

// The code byte and the payload bytes of one reply frame.
struct Reply {
    std::uint8_t code;
    QByteArray payload;
};

// Splits a response into its frames and checks the framing of each one. A frame is FF FF, a code
// byte, a length byte, the payload and FE, so its size is the length plus 5; an 8-byte serial
// makes a 13-byte frame.
std::vector<Reply> Replies(const BoardResponse& response)
{
    std::vector<Reply> out;
    for (const QByteArray& f : response.replies) {
        // Casts to uint8 because QByteArray::at returns char, which can be signed, so lengths of
        // 128 or more would otherwise go negative.
        const int length = static_cast<std::uint8_t>(f.at(3));
        EXPECT_EQ(f.size(), length + 5);
        EXPECT_EQ(f.left(2), Bytes({0xFF, 0xFF}));
        EXPECT_EQ(static_cast<std::uint8_t>(f.back()), 0xFE);
        out.push_back({static_cast<std::uint8_t>(f.at(2)), f.mid(4, length)});
    }
    return out;
}

// Expects exactly one reply. With none it returns an empty Reply, so the caller's checks fail
// instead of reading past the end.
Reply Only(const BoardResponse& response)
{
    const auto replies = Replies(response);
    EXPECT_EQ(replies.size(), 1u);
    return replies.empty() ? Reply{} : replies.front();
}

struct HandshakeCase {
    FixtureType model;
    const char* boardText;
};

class BoardHandshake : public ::testing::TestWithParam<HandshakeCase> {};

// One board per model, each handling the five handshake requests in turn, with a fixed identity.
TEST_P(BoardHandshake, AnswersTheFiveRequestsWithItsIdentity)
{
    SimConfig config = DefaultSimConfig(GetParam().model);
    config.identity.serialNumber = QStringLiteral("QC312345");
    config.identity.firmwareMajor = 2;
    config.identity.firmwareMinor = 7;
    config.identity.firmwareDate = QDate(2017, 1, 11);  // day 10 after the epoch
    config.identity.build = 0x010203;
    config.identity.apiLevelFw = 4;
    config.identity.apiLevelBtle = 1;
    config.identity.configOne = 0x15;  // script present, status LED, Bluetooth
    config.identity.configTwo = 0x02;  // MP3 player
    config.identity.scriptMemoryWords = 300;
    BoardModel board(config);

    const Reply type = Only(board.Handle(Received(CMD_CONNECTION_REQUEST)));
    EXPECT_EQ(type.code, REPLY_BOARD_TYPE);
    // The board-type payload is a zero byte followed by the model's text.
    EXPECT_EQ(type.payload.at(0), '\0');
    EXPECT_EQ(type.payload.mid(1), QByteArray(GetParam().boardText));

    const Reply serial = Only(board.Handle(Received(CMD_GET_SERIAL_NUMBER)));
    EXPECT_EQ(serial.code, REPLY_SERIAL_NUMBER);
    EXPECT_EQ(serial.payload, QByteArray("QC312345"));

    const Reply version = Only(board.Handle(Received(CMD_GET_FIRMWARE_VERSION)));
    EXPECT_EQ(version.code, REPLY_FIRMWARE_VERSION);
    // Major, minor, the day count as high then low byte (10 → 00 0A), then the build most
    // significant byte first (0x010203 → 01 02 03).
    EXPECT_THAT(Vec(version.payload), ElementsAre(2, 7, 0x00, 0x0A, 0x01, 0x02, 0x03));

    const Reply api = Only(board.Handle(Received(CMD_GET_API_LEVELS)));
    EXPECT_EQ(api.code, REPLY_API_LEVELS);
    EXPECT_THAT(Vec(api.payload), ElementsAre(4, 1));

    const Reply status = Only(board.Handle(Received(CMD_GET_DEVICE_STATUS)));
    EXPECT_EQ(status.code, REPLY_DEVICE_STATUS);
    // configOne, configTwo, then the script memory size as high then low byte: 300 = 0x012C → 01
    // 2C.
    EXPECT_THAT(Vec(status.payload), ElementsAre(0x15, 0x02, 0x01, 0x2C));
}

INSTANTIATE_TEST_SUITE_P(Models, BoardHandshake,
                         ::testing::Values(HandshakeCase{FixtureType::Quarn1, "Quarn Ctrl 1"},
                                           HandshakeCase{FixtureType::Quarn2, "Quarn Ctrl 2"},
                                           HandshakeCase{FixtureType::Quarn3, "Quarn Ctrl 3"},
                                           HandshakeCase{FixtureType::Glenk1, "Glenk Ctrl 1"},
                                           HandshakeCase{FixtureType::Glenk2, "Glenk Ctrl 2"}));

TEST(BoardIdentity, ShortFirmwareReplyAndOwnBoardText)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
    // With date and build turned off, the firmware reply carries only major and minor.
    config.identity.firmwareDateAndBuild = false;
    config.identity.boardTypeText = QStringLiteral("Quarn Ctrl 3 ");
    BoardModel board(config);
    EXPECT_THAT(Vec(Only(board.Handle(Received(CMD_GET_FIRMWARE_VERSION))).payload), ElementsAre(2, 1));
    // A configured board text is sent exactly as set, trailing space included.
    EXPECT_EQ(Only(board.Handle(Received(CMD_CONNECTION_REQUEST))).payload.mid(1), QByteArray("Quarn Ctrl 3 "));
}

TEST(BoardIdentity, SetSerialNumberIsTheNextReplyAndLandsInEeprom)
{
    BoardModel board(DefaultSimConfig(FixtureType::Quarn2));
    // Setting the serial number gets no reply.
    EXPECT_TRUE(board.Handle(Received(CMD_SET_SERIAL_NUMBER, QByteArray("VN090001"))).replies.empty());
    EXPECT_EQ(Only(board.Handle(Received(CMD_GET_SERIAL_NUMBER))).payload, QByteArray("VN090001"));
    // The serial number lands in the first eight EEPROM bytes.
    EXPECT_EQ(board.Memories().Read(SimMemory::Eeprom, 0, 8), QByteArray("VN090001"));
    // Nothing to set from an empty payload.
    board.Handle(Received(CMD_SET_SERIAL_NUMBER, QByteArray()));
    // An empty payload leaves the stored serial number as it was.
    EXPECT_EQ(board.SerialNumber(), QByteArray("VN090001"));
}

struct FlagCase {
    const char* name;
    std::uint8_t command;
    std::uint8_t bit;
};

class BoardConfigBits : public ::testing::TestWithParam<FlagCase> {};

// configOne starts at 0. Each command's payload byte 1 sets the case's bit and 0 clears it, and
// the first byte of the status reply shows the result.
TEST_P(BoardConfigBits, FollowTheCommandsInTheNextStatusReply)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
    config.identity.configOne = 0x00;
    BoardModel board(config);
    const auto configOne = [&board] {
        return static_cast<std::uint8_t>(Only(board.Handle(Received(CMD_GET_DEVICE_STATUS))).payload.at(0));
    };
    EXPECT_EQ(configOne(), 0x00);
    board.Handle(Received(GetParam().command, Bytes({1})));
    EXPECT_EQ(configOne(), GetParam().bit);
    board.Handle(Received(GetParam().command, Bytes({0})));
    EXPECT_EQ(configOne(), 0x00);
}

// The name generator turns each case's name field into the test name.
INSTANTIATE_TEST_SUITE_P(Flags, BoardConfigBits,
                         ::testing::Values(FlagCase{"ScriptAutoStart", CMD_SCRIPT_AUTO_START, 0x02},
                                           FlagCase{"StatusLed", CMD_STATUS_LED, 0x04},
                                           FlagCase{"LedsAutoStart", CMD_LEDS_AUTO_START, 0x08},
                                           FlagCase{"MotorAutoStart", CMD_MOTOR_AUTO_START, 0x20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardConfigBits, ScriptPresentFollowsStoreAndResetAndFactoryResetClearsFlags)
{
    SimConfig config = DefaultSimConfig(FixtureType::Glenk2);
    config.identity.configOne = 0xC4;  // bits 6 and 7 are sent as configured
    config.identity.configTwo = 0x81;
    BoardModel board(config);
    EXPECT_EQ(board.ConfigONE(), 0xC4);
    EXPECT_EQ(board.ConfigTWO(), 0x81);
    // Storing a script word sets bit 0x01: 0xC4 → 0xC5. Resetting the script clears it again.
    board.Handle(Received(CMD_STORE_SCRIPT_WORD, Bytes({0x70, 0, 0, 0, 0})));
    EXPECT_EQ(board.ConfigONE(), 0xC5);
    board.Handle(Received(CMD_RESET_SCRIPT));
    EXPECT_EQ(board.ConfigONE(), 0xC4);

    // Status LED off clears 0x04 (C4 → C0), LEDs auto-start sets 0x08 (C8), and a stored word sets
    // 0x01 (C9).
    board.Handle(Received(CMD_STATUS_LED, Bytes({0})));
    board.Handle(Received(CMD_LEDS_AUTO_START, Bytes({1})));
    board.Handle(Received(CMD_STORE_SCRIPT_WORD, Bytes({0x70, 0, 0, 0, 0})));
    EXPECT_EQ(board.ConfigONE(), 0xC9);
    // Factory reset gives back 0xC4. It keeps bits 6 and 7, clears the script and LED auto-start
    // bits, sets the status-LED bit again and empties the script.
    board.Handle(Received(CMD_FACTORY_RESET));
    EXPECT_EQ(board.ConfigONE(), 0xC4);
    EXPECT_EQ(board.Script().Count(), 0);
}

TEST(BoardModel, UnknownCodesAndMissingBytesAreIgnoredAndNoted)
{
    BoardModel board(DefaultSimConfig(FixtureType::Quarn1));
    // An unknown code gets no reply, and a note names the code in hex.
    const BoardResponse unknown = board.Handle(Received(0x77));
    EXPECT_TRUE(unknown.replies.empty());
    EXPECT_THAT(unknown.notes.join(u'\n').toStdString(), ::testing::HasSubstr("unknown code 77"));
    // A flag command missing its payload byte is ignored.
    const BoardResponse empty = board.Handle(Received(CMD_STATUS_LED, QByteArray()));
    EXPECT_TRUE(empty.replies.empty());
    EXPECT_EQ(board.ConfigONE(), 0x04);  // the status LED stays on
}

}  // namespace
}  // namespace qz::test
