// The upgrade window around its edges: coming back after it was closed with
// the bootloader still there, a console that follows its newest line, a
// failed verify that ends with its verdict, and the bytes a HEX file holds
// that Program does not write.

#include "UpgradeWindowFixture.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using UpgradeWindowRecoveryE2E = UpgradeWindowFixture;

TEST_F(UpgradeWindowRecoveryE2E, AClosedUpgradeWindowComesBackFromTheMainMenuWhileTheBootloaderStays)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    ASSERT_NO_FATAL_FAILURE(Use("menuGetdeviceInfo"));
    Window()->close();
    ASSERT_FALSE(Window()->isVisible());
    ASSERT_TRUE(board->InBootloader());

    f.Main()->ActionFirmwareUpgrade()->trigger();
    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.value(0).text.toStdString();
    ASSERT_TRUE(Window()->isVisible());
    // Shown anew: a fresh console and a fresh connection.
    ASSERT_TRUE(f.WaitFor([this] {
        return Lines() == QStringList({"Sending Bootloader Query Command...", "Sending Extended Query Command...",
                                       "Device bootloader connected..."}) &&
               !Controller().Busy();
    }));
    // And it works as before: a file is programmed and verified.
    ASSERT_NO_FATAL_FAILURE(OpenFirmware());
    ASSERT_NO_FATAL_FAILURE(Use("tbtnProgram"));
    EXPECT_THAT(Lines(), Contains("Verify passed!"));
}

TEST_F(UpgradeWindowRecoveryE2E, TheConsoleFollowsItsNewestLineUnlessTheUserScrolledUp)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    auto* console = Window()->findChild<QPlainTextEdit*>(QStringLiteral("memoUpgradeConsole"));
    ASSERT_NE(console, nullptr);
    QScrollBar* bar = console->verticalScrollBar();
    const auto shown = [console](const QString& line) { return console->toPlainText().endsWith(line); };

    ASSERT_NO_FATAL_FAILURE(Use("menuGetdeviceInfo"));
    ASSERT_NO_FATAL_FAILURE(Use("menuExtDeviceInfo"));
    ASSERT_TRUE(f.WaitFor([&shown] { return shown(QStringLiteral("Config7H Mask:         00")); }));
    ASSERT_GT(bar->maximum(), 0) << "more lines than the console shows";
    EXPECT_EQ(bar->value(), bar->maximum());
    ASSERT_NO_FATAL_FAILURE(Use("menuGetdeviceInfo"));
    ASSERT_TRUE(f.WaitFor([&shown] { return shown(QStringLiteral(" ")); }));
    EXPECT_EQ(bar->value(), bar->maximum()) << "still following after the device information";

    // Scrolled up to read: new lines do not pull the view away.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    ASSERT_NO_FATAL_FAILURE(Use("menuExtDeviceInfo"));
    ASSERT_TRUE(f.WaitFor([&shown] { return shown(QStringLiteral("Config7H Mask:         00")); }));
    EXPECT_EQ(bar->value(), 0);

    // Back at the end: following again.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_NO_FATAL_FAILURE(Use("menuGetdeviceInfo"));
    ASSERT_TRUE(f.WaitFor([&shown] { return shown(QStringLiteral(" ")); }));
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(UpgradeWindowRecoveryE2E, AFailedVerifyEndsWithItsVerdictAndSummaryAndLogsEveryDifference)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    ASSERT_NO_FATAL_FAILURE(OpenFirmware());
    // The board is erased: every byte of the file that is not 0xFF differs.
    int differences = 0;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    for (std::uint32_t a = kStart; a < kStart + kLength; ++a) {
        if (ImageByte(a) == 0xFF)
            continue;
        first = differences++ == 0 ? a : first;
        last = a;
    }
    ASSERT_NO_FATAL_FAILURE(Use("tbtnVerify"));
    const QStringList lines = Lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.last(), "Verify failed!");
    EXPECT_EQ(lines[lines.size() - 2].toStdString(),
              QStringLiteral("%1 bytes differ, from %2 to %3. The first 8 are listed above; the log file %4 lists "
                             "them all.")
                  .arg(differences)
                  .arg(HexText(first, 8), HexText(last, 8), f.app->LogPath())
                  .toStdString());
    EXPECT_EQ(lines.filter(QStringLiteral("Failed at address:")).size(), 8);

    QFile log(f.app->LogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_EQ(logged.count(QStringLiteral("Upgrade: Failed at address:")), differences);
    EXPECT_TRUE(logged.contains(QStringLiteral("Upgrade: Failed at address:%1 RD=FF WR=%2")
                                    .arg(HexText(last, 4), HexText(ImageByte(last), 2))));
}

TEST_F(UpgradeWindowRecoveryE2E, BytesForEepromAndConfigurationAreSaidToBeLeftUnprogrammed)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    // The simulated PIC has EEPROM at 0xF00000 and configuration at 0x300000.
    const QByteArray more =
        LinearAddressRecord(0x00F0) + "\r\n" + DataRecord(0x0000, std::vector<std::uint8_t>(16, 0x42)) + "\r\n" +
        LinearAddressRecord(0x0030) + "\r\n" + DataRecord(0x0000, std::vector<std::uint8_t>(14, 0x0F)) + "\r\n";
    ASSERT_NO_FATAL_FAILURE(Open(WriteHexFile(f.dir.filePath(QStringLiteral("hex")), more)));
    ASSERT_NO_FATAL_FAILURE(Use("tbtnProgram"));
    const QStringList lines = Lines();
    const qsizetype complete = lines.indexOf(QStringLiteral("Program Complete!"));
    ASSERT_GE(complete, 0);
    EXPECT_EQ(lines.value(complete + 1), "Not programmed: 16 bytes of EEPROM, 14 bytes of Configuration from the "
                                         "HEX file. Only program memory is written and verified.");
    EXPECT_THAT(lines, Contains("Verify passed!"));
    EXPECT_EQ(board->Bootloader().Read(0xF00000, 16), QByteArray(16, '\xFF')) << "indeed not written";
}

}  // namespace
