#include "firmware/FirmwareUpgrade.h"
#include "firmware/Bootloader.h"
#include "firmware/UpgradeData.h"
#include "link/CommandCodes.h"
#include "link/RxRing.h"

#include "support/BootloaderRig.h"
#include "support/HexRecords.h"

#include <QBuffer>

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// A running board whose bootloader holds program memory 0x1000..0x12000,
// and a HEX file with 0x1000..0x1400 and 0x8000..0x8100.
class FirmwareUpgradeTest : public ::testing::Test, protected BootloaderRig {
protected:
    FirmwareUpgradeTest() : BootloaderRig(false, 100ms)
    {
        UpgradeTimeouts t;
        t.bootloaderAppears = 200ms;
        t.reply = 100ms;
        t.erase = 100ms;
        t.boardReturns = 200ms;
        upgrade.SetTimeouts(t);
        data.UpgradeTraceLevel = 2;
        QObject::connect(&upgrade, &FirmwareUpgrade::phaseChanged, &upgrade,
                         [this](UpgradePhase p) { phases.push_back(p); });
        QObject::connect(&upgrade, &FirmwareUpgrade::progress, &upgrade,
                         [this](UpgradePhase p, qint64 done, qint64 total) {
                             if (p == UpgradePhase::Program)
                                 programProgress = {done, total};
                         });
        for (std::uint32_t a : {0x1000u, 0x8000u})
            for (std::uint32_t at = a; at < a + (a == 0x1000 ? 0x400u : 0x100u); at += 32) {
                std::vector<std::uint8_t> bytes(32);
                for (std::size_t i = 0; i < bytes.size(); ++i)
                    bytes[i] = static_cast<std::uint8_t>((at + i) * 3);
                hex += DataRecord(static_cast<std::uint16_t>(at), bytes) + "\n";
            }
        hex += EndOfFileRecord() + "\n";
    }

    UpgradeResult Run(const QByteArray& text)
    {
        QBuffer file;
        file.setData(text);
        file.open(QIODevice::ReadOnly);
        return upgrade.Run(file);
    }

    FirmwareUpgrade upgrade{device, boot};
    QByteArray hex;
    std::vector<UpgradePhase> phases;
    std::pair<qint64, qint64> programProgress{-1, -1};
};

TEST_F(FirmwareUpgradeTest, UpgradesARunningBoardAndWaitsForItToComeBack)
{
    const UpgradeResult result = Run(hex);
    EXPECT_TRUE(result.ok) << result.message.toStdString() << "\n" << console.all.join('\n').toStdString();
    EXPECT_EQ(result.phase, UpgradePhase::WaitForBoard);
    using enum UpgradePhase;
    EXPECT_THAT(phases, ElementsAre(EnterBootloader, WaitForBootloader, Query, ExtendedQuery, Import, Erase, Program,
                                    Verify, Reset, WaitForBoard));
    EXPECT_THAT(console.normal, Contains("Verify passed!"));
    EXPECT_EQ(console.normal.last(), "Firmware upgrade complete.");
    EXPECT_TRUE(device.boardAttached);
    EXPECT_FALSE(device.bootloaderAttached);
    EXPECT_EQ(programProgress, (std::pair<qint64, qint64>{0x11000, 0x11000}));
    // Blank packets were skipped: two runs of data, two Program completes.
    // 18 packets of 58 bytes cover 0x1000..0x1400; 5 more, from 0x7FEC, cover 0x8000..0x8100.
    EXPECT_EQ(device.CountOf(BOOT_PROGRAM), 18 + 5);
    EXPECT_EQ(device.CountOf(BOOT_PROGRAM_COMPLETE), 2);
    EXPECT_TRUE(std::equal(device.flash.begin() + 0x1000, device.flash.end(), data.WriteImage.begin() + 0x1000));
}

TEST_F(FirmwareUpgradeTest, VerifyOnlyLeavesTheFlashAlone)
{
    upgrade.SetVerifyOnly(true);
    const UpgradeResult result = Run(hex);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.phase, UpgradePhase::Verify);
    EXPECT_EQ(device.CountOf(BOOT_ERASE) + device.CountOf(BOOT_PROGRAM), 0);
    // Nothing was written, so the board goes back to its firmware.
    EXPECT_THAT(console.normal, Contains("Leaving the bootloader; the board restarts with its present firmware."));
    EXPECT_EQ(device.CountOf(BOOT_RESET), 1);
}

TEST_F(FirmwareUpgradeTest, AFlippedByteFailsTheVerifyAndKeepsTheBootloader)
{
    device.flipOnProgram = 0x1005;
    const UpgradeResult result = Run(hex);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.phase, UpgradePhase::Verify);
    EXPECT_EQ(result.message, "Verify failed.");
    EXPECT_THAT(console.normal, Contains("Failed at address:1005 RD=F0 WR=0F"));
    EXPECT_THAT(console.normal, Contains("The board stays in its bootloader; run the upgrade again."));
    EXPECT_EQ(device.CountOf(BOOT_RESET), 0);
}

TEST_F(FirmwareUpgradeTest, UnpluggingTheBootloaderMidProgramFails)
{
    device.unplugAtWrite = 8;  // query, extended query, erase, query, then a few packets
    const UpgradeResult result = Run(hex);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.phase, UpgradePhase::Program);
    EXPECT_EQ(result.message, "Program failed.");
    EXPECT_THAT(console.normal, Contains("The bootloader device is gone."));
    EXPECT_LT(device.writes.size(), 10u);
}

struct EarlyFailure {
    const char* name;
    std::function<void(FakeBootDevice&)> setUp;
    QByteArray file;  // empty: the good file
    UpgradePhase phase;
    QString lastLine;
};

class FirmwareUpgradeFailures : public FirmwareUpgradeTest, public ::testing::WithParamInterface<EarlyFailure> {};

TEST_P(FirmwareUpgradeFailures, EndWithOneClearResult)
{
    GetParam().setUp(device);
    const UpgradeResult result = Run(GetParam().file.isEmpty() ? hex : GetParam().file);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.phase, GetParam().phase);
    EXPECT_FALSE(result.message.isEmpty());
    if (GetParam().lastLine.isEmpty())
        EXPECT_TRUE(console.normal.isEmpty()) << console.normal.join('|').toStdString();
    else
        EXPECT_EQ(console.normal.last(), GetParam().lastLine);
}

INSTANTIATE_TEST_SUITE_P(Phases, FirmwareUpgradeFailures,
                         ::testing::Values(EarlyFailure{"NoBoard",
                                                        [](FakeBootDevice& d) { d.boardAttached = false; },
                                                        {},
                                                        UpgradePhase::EnterBootloader,
                                                        ""},
                                           EarlyFailure{"BootloaderNeverAppears",
                                                        [](FakeBootDevice& d) { d.enterWorks = false; },
                                                        {},
                                                        UpgradePhase::WaitForBootloader,
                                                        "Time-out: the bootloader did not appear within 200 ms."},
                                           // Nothing was written: the bootloader is left and the old firmware runs.
                                           EarlyFailure{"BootloaderSilent",
                                                        [](FakeBootDevice& d) { d.answer = false; },
                                                        {},
                                                        UpgradePhase::Query,
                                                        "Reset Device..."},
                                           EarlyFailure{"BadHexFile", [](FakeBootDevice&) {}, ":10100000\n",
                                                        UpgradePhase::Import, "Reset Device..."},
                                           EarlyFailure{"BoardStaysAway",
                                                        [](FakeBootDevice& d) { d.comesBack = false; },
                                                        {},
                                                        UpgradePhase::WaitForBoard,
                                                        "Time-out: the board did not come back within 200 ms."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareUpgradeTest, ABoardAlreadyInItsBootloaderIsUpgradedToo)
{
    device.boardAttached = false;
    device.bootloaderAttached = true;
    EXPECT_TRUE(Run(hex).ok);
    EXPECT_EQ(console.normal.first(), "The board is already running its bootloader.");
}

TEST_F(FirmwareUpgradeTest, CancellingEndsTheRunningPhase)
{
    QObject::connect(&upgrade, &FirmwareUpgrade::progress, &upgrade, [this](UpgradePhase p, qint64 done, qint64) {
        if (p == UpgradePhase::Verify && done > 0)
            upgrade.Cancel();
    });
    const UpgradeResult result = Run(hex);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.phase, UpgradePhase::Verify);
    EXPECT_EQ(result.message, "Cancelled during verify.");
    EXPECT_EQ(device.CountOf(BOOT_RESET), 0);
}

}  // namespace
