/*
 * Checks how DeviceStatus decodes configuration bytes into feature flags, and how the model rules
 * passed to SetFixtureType decide its check-mark and API-level signals. It also checks API levels
 * kept per USB slot and for the serial board, the label and version texts, and the mapping from
 * fixture type to connection kind. The last test covers the stored startup record being applied
 * when a fixture connects. Each test builds its own DeviceStatus, and QSignalSpy counts the
 * signals it emits.
 */
#include "core/common/DeviceStatus.h"
#include "core/models/ModelTraits.h"

#include <gmock/gmock.h>

#include <QSignalSpy>

using namespace qz;

namespace {

// One ConfigONE byte and the six flags expected from it.
struct ConfigCase {
    std::uint8_t value;
    bool script, scriptAuto, statusLed, ledsAuto, btle, motorAuto;
};

}  // namespace

TEST(DeviceStatus, ConfigOneBits)
{
    // 0x2D sets bits 0, 2, 3 and 5, and 0x52 sets bits 1, 4 and 6 to give script auto start and
    // BTLE. Together they place script at bit 0, script auto start at bit 1 and BTLE at bit 4.
    // 0xBF is 0x3F with bit 7 set, and every flag then reads false.
    const ConfigCase cases[] = {
        {0x2D, true, false, true, true, false, true},
        {0xBF, false, false, false, false, false, false},
        {0x3F, true, true, true, true, true, true},
        {0x52, false, true, false, false, true, false},  // bit 6 unused
    };
    for (const ConfigCase& c : cases) {
        DeviceStatus s;
        s.SetConfigONE(c.value);
        EXPECT_EQ(s.ScriptPresent(), c.script) << int(c.value);
        EXPECT_EQ(s.ScriptAutoStart(), c.scriptAuto) << int(c.value);
        EXPECT_EQ(s.StatusLED(), c.statusLed) << int(c.value);
        EXPECT_EQ(s.LEDsAutoStart(), c.ledsAuto) << int(c.value);
        EXPECT_EQ(s.BTLEPresent(), c.btle) << int(c.value);
        EXPECT_EQ(s.MotorAutoStart(), c.motorAuto) << int(c.value);
    }
}

TEST(DeviceStatus, ConfigTwoBits)
{
    DeviceStatus s;
    // 0x02 leaves only MP3, so flash drive is bit 0 and MP3 is bit 1. 0x83 shows that bit 7 clears
    // both.
    s.SetConfigTWO(0x03);
    EXPECT_TRUE(s.FlashDrivePresent());
    EXPECT_TRUE(s.MP3Present());
    s.SetConfigTWO(0x83);
    EXPECT_FALSE(s.FlashDrivePresent());
    EXPECT_FALSE(s.MP3Present());
    s.SetConfigTWO(0x02);
    EXPECT_FALSE(s.FlashDrivePresent());
    EXPECT_TRUE(s.MP3Present());
}

TEST(DeviceStatus, CheckMarksFollowTheBoardOnlyForSomeModels)
{
    DeviceStatus s;
    QSignalSpy marks(&s, &DeviceStatus::checkMarkChanged);
    // Quarn2's rules emit no marks. With Glenk2's rules, 0x2D emits three, and the second of them
    // turns the status LED mark on.
    s.SetFixtureType(FixtureType::Quarn2, ModelTraits::Of(FixtureType::Quarn2).statusRules);
    s.SetConfigONE(0x2D);
    EXPECT_EQ(marks.count(), 0);
    s.SetFixtureType(FixtureType::Glenk2, ModelTraits::Of(FixtureType::Glenk2).statusRules);
    s.SetConfigONE(0x2D);
    // Script auto start, status LED, LEDs auto start; no motor auto start for an LED-only board.
    ASSERT_EQ(marks.count(), 3);
    EXPECT_EQ(marks.at(1).at(0).value<MenuMark>(), MenuMark::StatusLED);
    EXPECT_TRUE(marks.at(1).at(1).toBool());
    s.SetFixtureType(FixtureType::Quarn1, ModelTraits::Of(FixtureType::Quarn1).statusRules);
    marks.clear();
    // Under Quarn1's rules, 0x20 emits four marks, the last one turning on.
    s.SetConfigONE(0x20);
    EXPECT_EQ(marks.count(), 4);
    EXPECT_TRUE(marks.last().at(1).toBool());
}

TEST(DeviceStatus, ApiLevelBelowTheModelMinimumWarns)
{
    DeviceStatus s;
    QSignalSpy warn(&s, &DeviceStatus::apiLevelBelowMinimum);
    // Quarn1 needs level 3, so level 2 warns once, with the message as the second argument. Quarn2
    // takes level 2 without a warning, so the minimum depends on the model.
    s.SetFixtureType(FixtureType::Quarn1, ModelTraits::Of(FixtureType::Quarn1).statusRules);
    s.SetCurrentHIDIndex(1);
    s.SetFirmwareApiLevel(2);
    ASSERT_EQ(warn.count(), 1);
    EXPECT_EQ(warn.at(0).at(1).toString(), QStringLiteral("The Firmware API Level must be at least 3"));
    EXPECT_EQ(s.Labels().APILevel, QStringLiteral("API Level: 2"));
    EXPECT_EQ(s.FirmwareApiText(), QStringLiteral("PC API Level=2"));
    s.SetFixtureType(FixtureType::Quarn2, ModelTraits::Of(FixtureType::Quarn2).statusRules);
    s.SetFirmwareApiLevel(2);
    EXPECT_EQ(warn.count(), 1);
}

TEST(DeviceStatus, ApiLevelsAreKeptPerUsbSlotAndForTheSerialBoard)
{
    // Level 5 is kept for slot 2, while slot 1 still reads its start value of 1. Quarn3, the
    // serial board, keeps its own level 9 without touching slot 2.
    DeviceStatus s;
    s.SetFixtureType(FixtureType::Quarn2);
    s.SetCurrentHIDIndex(2);
    s.SetFirmwareApiLevel(5);
    s.SetCurrentHIDIndex(1);
    EXPECT_EQ(s.FirmwareApiLevel(), 1);  // start value
    s.SetCurrentHIDIndex(2);
    EXPECT_EQ(s.FirmwareApiLevel(), 5);
    s.SetFixtureType(FixtureType::Quarn3);
    s.SetFirmwareApiLevel(9);
    EXPECT_EQ(s.FirmwareApiLevel(), 9);
    s.SetFixtureType(FixtureType::Quarn2);
    EXPECT_EQ(s.FirmwareApiLevel(), 5);
}

TEST(DeviceStatus, BluetoothLevelText)
{
    DeviceStatus s;
    // 0 reads as "No Bluetooth" only in the label; the plain text keeps 0.
    s.SetBtleApiLevel(0);
    EXPECT_EQ(s.Labels().BTLELevel, QStringLiteral("BTLE Level: No Bluetooth"));
    EXPECT_EQ(s.BtleApiText(), QStringLiteral("BTLE API Level=0"));
    s.SetBtleApiLevel(4);
    EXPECT_EQ(s.Labels().BTLELevel, QStringLiteral("BTLE Level: 4"));
}

TEST(DeviceStatus, BuildNumberAndVersionTexts)
{
    // Each of the three bytes is printed in decimal with at least two digits. 0x010203 gives 01 02
    // 03, and -1 gives 255 for every byte.
    EXPECT_EQ(BuildNumberText(0x010203), QStringLiteral("010203"));
    EXPECT_EQ(BuildNumberText((10 << 16) | (11 << 8) | 12), QStringLiteral("101112"));
    EXPECT_EQ(BuildNumberText(-1), QStringLiteral("255255255"));
    EXPECT_EQ(BuildNumberText(0), QStringLiteral("000000"));

    DeviceStatus s;
    s.SetBuildNumber((10 << 16) | (11 << 8) | 12);
    EXPECT_EQ(s.Labels().BuildNumber, QStringLiteral("Build Number: 101112"));
    EXPECT_EQ(s.BN_Str(), QStringLiteral("Build#=101112"));
    // 66051 is 0x010203, so the full text ends in .010203 while the label shows only 2.7. With the
    // last field -1, the third field is shown instead.
    s.SetFirmwareVer({2, 7, -1, 66051});
    EXPECT_EQ(s.Labels().FirmwareVer, QStringLiteral("Firmware Ver: 2.7"));
    EXPECT_EQ(s.FirmwareVerStr(), QStringLiteral("Firmware Ver=2.7.010203"));
    s.SetFirmwareVer({1, 5, 3, -1});
    EXPECT_EQ(s.FirmwareVerStr(), QStringLiteral("Firmware Ver=1.5.3"));
    // The C locale keeps the expected date text the same on every machine.
    s.SetLocale(QLocale::c());
    s.SetFirmwareDate(QDate(2017, 1, 11));
    EXPECT_EQ(s.Labels().FirmwareDate,
              QStringLiteral("Firmware Date: ") + QLocale::c().toString(QDate(2017, 1, 11), QLocale::ShortFormat));
}

TEST(DeviceStatus, FixtureTypeSelectsConnectionKind)
{
    const struct {
        FixtureType type;
        ConnectionKind kind;
    } cases[] = {
        {FixtureType::None, ConnectionKind::None},      {FixtureType::Quarn1, ConnectionKind::USB},
        {FixtureType::Quarn2, ConnectionKind::USB},     {FixtureType::Glenk1, ConnectionKind::USB},
        {FixtureType::Quarn3, ConnectionKind::Serial},  {FixtureType::Glenk2, ConnectionKind::Serial},
        {FixtureType::Wendle1, ConnectionKind::Serial},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectionKindOf(c.type), c.kind) << Ord(c.type);
    EXPECT_EQ(FixtureTypeFromBoardText(QStringLiteral("Quarn Ctrl 3")), FixtureType::Quarn3);
    // The board text must match exactly; a trailing space gives None.
    EXPECT_EQ(FixtureTypeFromBoardText(QStringLiteral("Quarn Ctrl 3 ")), FixtureType::None);
}

TEST(DeviceStatus, FixtureConnectedAppliesTheReceivedConfiguration)
{
    DeviceStatus s;
    QSignalSpy serialReady(&s, &DeviceStatus::serialConnectionReady);
    // The test expects the record to be applied on connect: 0x04 turns on the status LED and 0x01
    // the flash drive.
    s.StartupRecord = {0x04, 0x01};

    // With no fixture type, the connection is only stored: the text stays "no device" and the
    // record is not applied.
    s.SetFixtureConnected(true);  // no fixture type: stored, nothing else
    EXPECT_TRUE(s.FixtureConnected());
    EXPECT_EQ(s.MainText(), MainTextNoDevice());
    EXPECT_FALSE(s.StatusLED());

    s.SetFixtureType(FixtureType::Quarn2);
    s.SetFixtureConnected(true);
    EXPECT_EQ(s.MainText(), MainTextConnected());
    EXPECT_TRUE(s.StatusLED());
    EXPECT_TRUE(s.FlashDrivePresent());
    EXPECT_EQ(serialReady.count(), 0);

    s.SetFixtureType(FixtureType::Glenk2);
    // The serial board Glenk2 emits serialConnectionReady once, where the USB board Quarn2 emitted
    // none.
    s.SetFixtureConnected(true);
    EXPECT_EQ(serialReady.count(), 1);

    s.SetFixtureConnected(false);
    EXPECT_EQ(s.MainText(), MainTextNoDevice());
}
