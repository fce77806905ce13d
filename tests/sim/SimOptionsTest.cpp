/*
 * Checks how the simulator's command-line options become a SimConfig. One test passes every kind
 * of option and checks each field it fills, and another checks the defaults a bare model gives. A
 * table of bad values checks that each one is refused with an error naming its option. Every test
 * goes through the Parse helper, which runs the real option set in QCommandLineParser and then
 * SimConfigFromOptions.
 */
#include "sim/SimOptions.h"

#include <gmock/gmock.h>

namespace qz::test {
namespace {

// Parser errors, such as an unknown option, come from QCommandLineParser; bad values are reported
// by SimConfigFromOptions through the same error out-parameter, so either kind reaches the test.
std::optional<SimConfig> Parse(QStringList args, QString* error)
{
    QCommandLineParser parser;
    AddSimOptions(parser);
    // QCommandLineParser takes the first argument as the program name, so one is put in front of
    // the options.
    args.prepend(QStringLiteral("zorvel-sim"));
    if (!parser.parse(args)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    return SimConfigFromOptions(parser, error);
}

TEST(SimOptions, IdentityBootloaderAndFaultsReachTheConfiguration)
{
    QString error;
    // Numbers are taken in either base: --vid 0x04D8 is hex and --pid 4660 decimal, and
    // --garbage's hex text 41420d becomes the three bytes checked below.
    const auto config = Parse({"--model",
                               "GLENK2",
                               "--serial",
                               "AB12",
                               "--firmware",
                               "3.14",
                               "--firmware-date",
                               "2020-02-29",
                               "--build",
                               "0x0A0B0C",
                               "--api-level",
                               "5",
                               "--config-one",
                               "0x2D",
                               "--script-memory",
                               "128",
                               "--led-driver",
                               "LP55231",
                               "--vid",
                               "0x04D8",
                               "--pid",
                               "4660",
                               "--boot-region",
                               "1:0x800:0x7800",
                               "--boot-region",
                               "2:0xF00000:256",
                               "--boot-packet-size",
                               "56",
                               "--delay-reply",
                               "3:40",
                               "--garbage",
                               "41420d",
                               "--ignore",
                               "F2",
                               "--ignore",
                               "0xf3",
                               "--repeat-reply",
                               "F7:500",
                               "--flip-flash",
                               "0x1005",
                               "--drop-ack",
                               "2",
                               "--late-ack",
                               "3:2500",
                               "--lose-at-store",
                               "4:1000",
                               "--nak-all"},
                              &error);
    ASSERT_TRUE(config) << error.toStdString();
    EXPECT_EQ(config->model, FixtureType::Glenk2);
    EXPECT_EQ(config->identity.serialNumber, QStringLiteral("AB12"));
    // --firmware 3.14 splits at the point into major 3 and minor 14.
    EXPECT_EQ(config->identity.firmwareMajor, 3);
    EXPECT_EQ(config->identity.firmwareMinor, 14);
    EXPECT_EQ(config->identity.firmwareDate, QDate(2020, 2, 29));
    EXPECT_EQ(config->identity.build, 0x0A0B0Cu);
    EXPECT_EQ(config->identity.apiLevelFw, 5);
    EXPECT_EQ(config->identity.configOne, 0x2D);
    EXPECT_EQ(config->identity.scriptMemoryWords, 128);
    EXPECT_EQ(config->identity.ledDriver, LedDriverChip::LP55231);
    EXPECT_EQ(config->identity.usbIds, (UsbIds{0x04D8, 4660}));
    ASSERT_EQ(config->boot.regions.size(), 2);
    // Each --boot-region adds one region in order; the first gives 0x800 as its start from the
    // second field, and the second gives 256 as its length from the third field.
    EXPECT_EQ(config->boot.regions[0].start, 0x800u);
    EXPECT_EQ(config->boot.regions[1].length, 256u);
    EXPECT_EQ(config->boot.packetDataSize, 56);
    // Paired values split at the colon: --delay-reply 3:40 gives the count 3 and 40 ms, and
    // --late-ack and --lose-at-store fill their pairs the same way.
    EXPECT_EQ(config->faults.delayReply, 3);
    EXPECT_EQ(config->faults.delayReplyMs, 40);
    EXPECT_EQ(config->faults.garbage, QByteArray("AB\r"));
    // --ignore can be given more than once and takes hex with or without 0x, in either case.
    EXPECT_EQ(config->faults.ignoredCodes, (QList<std::uint8_t>{0xF2, 0xF3}));
    EXPECT_EQ(config->faults.repeatedReplies, (QList<RepeatedReply>{{0xF7, 500}}));
    EXPECT_EQ(config->faults.flipFlashAddress, 0x1005u);
    EXPECT_TRUE(config->faults.nakAll);
    EXPECT_EQ(config->faults.dropAck, 2);
    EXPECT_EQ(config->faults.lateAck, 3);
    EXPECT_EQ(config->faults.lateAckMs, 2500);
    EXPECT_EQ(config->faults.loseAtStore, 4);
    EXPECT_EQ(config->faults.loseAfterMs, 1000);
}

TEST(SimOptions, DefaultsWithOnlyAModel)
{
    QString error;
    // Lower-case quarn1 is accepted just as GLENK2 was above, and the identity and boot layout
    // fall back to the model's defaults.
    const auto config = Parse({"--model", "quarn1"}, &error);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->identity.usbIds, DefaultUsbIds(FixtureType::Quarn1));
    EXPECT_EQ(config->identity.scriptMemoryWords, 64);
    EXPECT_EQ(config->boot.regions.size(), 3);
}

struct BadCase {
    QStringList args;
    const char* mentions;
};

class SimOptionsRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(SimOptionsRejects, BadValuesNameTheOption)
{
    QString error;
    QStringList args = GetParam().args;
    // Cases without --model get a valid one, so the error checked comes from the option under
    // test.
    if (!args.contains(QStringLiteral("--model")))
        args << "--model"
             << "quarn3";
    EXPECT_FALSE(Parse(args, &error));
    EXPECT_THAT(error.toStdString(), ::testing::HasSubstr(GetParam().mentions));
}

// Several cases sit just past a value the first test accepts: --api-level 256 against 5, a
// 17-character --serial against AB12, --boot-packet-size 59 against 56, and pairs such as
// --delay-reply or --late-ack missing the part after the colon.
INSTANTIATE_TEST_SUITE_P(
    Values, SimOptionsRejects,
    ::testing::Values(
        BadCase{{"--model", "quarn4"}, "--model"}, BadCase{{"--firmware", "3"}, "--firmware"},
        BadCase{{"--firmware-date", "2016-12-31"}, "--firmware-date"}, BadCase{{"--build", "0x1000000"}, "--build"},
        BadCase{{"--api-level", "256"}, "--api-level"}, BadCase{{"--serial", "12345678901234567"}, "--serial"},
        BadCase{{"--led-driver", "lp5562"}, "--led-driver"}, BadCase{{"--boot-region", "1:0x1000"}, "--boot-region"},
        BadCase{{"--boot-bytes-per-address", "0"}, "--boot-bytes-per-address"},
        BadCase{{"--boot-packet-size", "59"}, "--boot-packet-size"}, BadCase{{"--delay-reply", "2"}, "--delay-reply"},
        BadCase{{"--garbage", "4G"}, "--garbage"}, BadCase{{"--ignore", "1FF"}, "--ignore"},
        BadCase{{"--repeat-reply", "F7"}, "--repeat-reply"}, BadCase{{"--split", "64"}, "--split"},
        BadCase{{"--vid", "010x"}, "--vid"}, BadCase{{"--late-ack", "3"}, "--late-ack"},
        BadCase{{"--lose-at-store", "x:5"}, "--lose-at-store"}));

}  // namespace
}  // namespace qz::test
