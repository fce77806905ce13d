/*
 * Runs FirmwareUpgrade end to end against the device, bootloader link and console that
 * BootloaderRig provides, and checks the OperationResult each run ends with. The fixture builds
 * one Intel HEX text. Make wraps that text in an upgrade with short time bounds and records every
 * phase name and the last Program-phase progress, and Upgrade hands the upgrade to RunOp. Each
 * test then reads back the result's phase and message, the console lines and the requests the
 * device saw. Two parameterised suites repeat a run: one has the device leave the bus at a chosen
 * request, the other sets the device up to fail early.
 */
#include "core/firmware/FirmwareUpgrade.h"
#include "core/firmware/Bootloader.h"
#include "core/firmware/UpgradeData.h"
#include "core/link/CommandCodes.h"
#include "core/link/RxRing.h"

#include "support/BootloaderRig.h"
#include "support/HexRecords.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Results and phase signals carry display names, so expected phases are compared through this
// conversion.
QString Name(UpgradePhase phase)
{
    return UpgradePhaseName(phase);
}

// A running board whose bootloader holds program memory 0x1000..0x12000,
// and a HEX file with 0x1000..0x1400 and 0x8000..0x8100.
class FirmwareUpgradeTest : public ::testing::Test, protected BootloaderRig {
protected:
    FirmwareUpgradeTest() : BootloaderRig(false, 100ms)
    {
        data.UpgradeTraceLevel = 2;
        // Two runs of 32-byte records: the 0x400 bytes from 0x1000 give 32 records, and the 0x100
        // bytes from 0x8000 give 8.
        for (std::uint32_t a : {0x1000u, 0x8000u})
            for (std::uint32_t at = a; at < a + (a == 0x1000 ? 0x400u : 0x100u); at += 32) {
                std::vector<std::uint8_t> bytes(32);
                for (std::size_t i = 0; i < bytes.size(); ++i)
                    bytes[i] = static_cast<std::uint8_t>((at + i) * 3);
                // Both runs lie below 0x10000, so the 16-bit record address reaches them without
                // an extended-address record.
                hex += DataRecord(static_cast<std::uint16_t>(at), bytes) + "\n";
            }
        // The end-of-file record closes the text; a file of only this record is the empty case
        // tested below.
        hex += EndOfFileRecord() + "\n";
    }

    // A fresh upgrade of `text` with short bounds, observed.
    std::unique_ptr<FirmwareUpgrade> Make(const QByteArray& text)
    {
        // The timeouts set below replace the upgrade's own before it runs.
        auto upgrade = std::make_unique<FirmwareUpgrade>(device, boot, text);
        UpgradeTimeouts t;
        // The failure messages below quote these 200 ms bounds for the bootloader appearing and
        // the board returning.
        t.bootloaderAppears = 200ms;
        t.reply = replyBound;
        // Reply and erase waits share replyBound, which a test may raise before calling Make.
        t.erase = replyBound;
        t.boardReturns = 200ms;
        upgrade->SetTimeouts(t);
        QObject::connect(upgrade.get(), &Operation::phaseChanged, [this](const QString& phase) { phases << phase; });
        // Only progress reported during Program is kept, and each report overwrites the last, so
        // programProgress ends as the final Program report.
        QObject::connect(upgrade.get(), &Operation::progress, [this, u = upgrade.get()](qint64 done, qint64 total) {
            if (u->CurrentPhase() == UpgradePhase::Program)
                programProgress = {done, total};
        });
        return upgrade;
    }
    // A fresh upgrade is made on each call, so a test may run several in turn; RunOp takes
    // ownership and returns the result the upgrade ended with.
    OperationResult Upgrade(const QByteArray& text, bool verifyOnly = false)
    {
        auto upgrade = Make(text);
        upgrade->SetVerifyOnly(verifyOnly);
        return RunOp(std::move(upgrade));
    }

    // Short where a silent device is awaited; a case where the device always
    // answers (or leaves) may wait longer on a busy machine.
    std::chrono::milliseconds replyBound = 100ms;
    QByteArray hex;
    QStringList phases;
    // Stays {-1, -1} until a Program progress report arrives.
    std::pair<qint64, qint64> programProgress{-1, -1};
};

TEST_F(FirmwareUpgradeTest, UpgradesARunningBoardAndWaitsForItToComeBack)
{
    const OperationResult result = Upgrade(hex);
    EXPECT_TRUE(result.Succeeded()) << result.message.toStdString() << "\n" << console.all.join('\n').toStdString();
    EXPECT_EQ(result.message, "Verify passed; the board runs its new firmware.");
    EXPECT_EQ(result.phase, Name(UpgradePhase::WaitForBoard));
    EXPECT_THAT(phases,
                ElementsAre("check the HEX file", "enter bootloader", "wait for the bootloader", "query",
                            "extended query", "import", "erase", "program", "verify", "reset", "wait for the board"));
    EXPECT_THAT(console.normal, Contains("Verify passed!"));
    EXPECT_EQ(console.normal.last(), "Firmware upgrade complete.");
    EXPECT_TRUE(device.boardAttached);
    EXPECT_FALSE(device.bootloaderAttached);
    // The total is the bootloader's whole program range, 0x12000 - 0x1000 = 0x11000, not just the
    // bytes the file holds, and the last report has all of it done.
    EXPECT_EQ(programProgress, (std::pair<qint64, qint64>{0x11000, 0x11000}));
    // Blank packets were skipped: two runs of data, two Program completes.
    // 18 packets of 58 bytes cover 0x1000..0x1400; 5 more, from 0x7FEC, cover 0x8000..0x8100.
    EXPECT_EQ(device.CountOf(BOOT_PROGRAM), 18 + 5);
    EXPECT_EQ(device.CountOf(BOOT_PROGRAM_COMPLETE), 2);
    // The comparison starts at 0x1000 because, per the fixture, program memory begins there.
    EXPECT_TRUE(std::equal(device.flash.begin() + 0x1000, device.flash.end(), data.WriteImage.begin() + 0x1000));
}

TEST_F(FirmwareUpgradeTest, ACorruptFileNeverRestartsTheBoard)
{
    QByteArray corrupt = hex;
    // The byte just before a line's newline is the last digit of that line's checksum; flipping
    // its low bit breaks the line's sum.
    corrupt[corrupt.indexOf('\n', 200) - 1] ^= 1;  // a checksum digit of a line in the middle
    const OperationResult rejected = Upgrade(corrupt);
    EXPECT_TRUE(rejected.Failed());
    EXPECT_THAT(rejected.message.toStdString(), HasSubstr("The HEX file was rejected at line"));
    EXPECT_THAT(rejected.message.toStdString(), HasSubstr("the board was not touched"));
    EXPECT_THAT(console.normal, ElementsAre("Error: Line checksum is bad"));
    // A file of only an end-of-file record passes the line checks but holds nothing to write, so
    // it too is refused before the board is touched.
    EXPECT_EQ(Upgrade(EndOfFileRecord() + "\n").message, "The HEX file holds no data; the board was not touched.");
    EXPECT_TRUE(device.boardAttached);
    EXPECT_FALSE(device.bootloaderAttached);
    // No write at all reached the device in either run.
    EXPECT_TRUE(device.writes.empty());
}

TEST_F(FirmwareUpgradeTest, VerifyOnlyLeavesTheFlashAloneAndSaysTheBoardCameBack)
{
    const OperationResult result = Upgrade(hex, true);
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(result.phase, Name(UpgradePhase::Verify));
    // Verify-only sends neither erase nor program requests, and the device's flash does not hold
    // this file, so the verify fails.
    EXPECT_EQ(device.CountOf(BOOT_ERASE) + device.CountOf(BOOT_PROGRAM), 0);
    // Nothing was written, so the board goes back to its firmware.
    EXPECT_EQ(result.message, "Verify failed: the board does not hold this file. The board restarted with its "
                              "present firmware.");
    // Because nothing was written, exactly one reset is sent, and it returns the board to its
    // firmware.
    EXPECT_EQ(device.CountOf(BOOT_RESET), 1);
    EXPECT_TRUE(device.boardAttached);
}

TEST_F(FirmwareUpgradeTest, AFlippedByteFailsTheVerifyAndKeepsTheBootloader)
{
    // The device corrupts address 0x1005 as it programs it; the console line below shows the
    // written 0x0F read back as 0xF0.
    device.flipOnProgram = 0x1005;
    const OperationResult result = Upgrade(hex);
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(result.phase, Name(UpgradePhase::Verify));
    EXPECT_EQ(result.message, "Verify failed; the board stays in its bootloader. Run the upgrade again.");
    EXPECT_THAT(console.normal, Contains("Failed at address:1005 RD=F0 WR=0F"));
    EXPECT_EQ(console.normal.last(), "Verify failed!");
    // With the flash unverified, the upgrade sends no reset and leaves the board in its bootloader
    // for another run.
    EXPECT_EQ(device.CountOf(BOOT_RESET), 0);
}

// One case of the device leaving. command and occurrence pick the request at which it leaves;
// phase and says give the expected end.
struct BootloaderGone {
    const char* name;
    std::uint8_t command;  // the request whose write finds the device gone
    // Counted from 1, among the writes whose first byte is command.
    int occurrence;
    UpgradePhase phase;
    const char* says;
};

class FirmwareUpgradeGone : public FirmwareUpgradeTest, public ::testing::WithParamInterface<BootloaderGone> {};

TEST_P(FirmwareUpgradeGone, EndsSayingWhereTheBoardStands)
{
    const BootloaderGone& c = GetParam();
    // Every request is answered until the device leaves: nothing here waits
    // out a bound, so a generous one only keeps a busy machine from failing it.
    replyBound = 5000ms;
    // The bootloader link takes the same bound, so its replies are awaited as long as the
    // upgrade's.
    boot.SetReplyTimeout(replyBound);
    // A dry run records the order of requests; the device then leaves at
    // the wanted one's write.
    int seen = 0;
    int at = 0;
    // The dry run must succeed, or the order of requests it records would not be the one a full
    // upgrade sends.
    ASSERT_TRUE(Upgrade(hex).Succeeded());
    for (std::size_t i = 0; i < device.writes.size(); ++i) {
        if (device.writes[i][0] == c.command && ++seen == c.occurrence) {
            // at is the write's index plus one, the 1-based form that unplugAtWrite takes.
            at = static_cast<int>(i) + 1;
            break;
        }
    }
    // A zero here means the run sent fewer such requests than the case asks for.
    ASSERT_GT(at, 0);
    // The dry run's writes, console lines and phases are cleared, so the checks below see only the
    // second run.
    device.writes.clear();
    console.Clear();
    phases.clear();
    device.unplugAtWrite = at;
    const OperationResult result = Upgrade(hex);
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(result.phase, Name(c.phase));
    EXPECT_THAT(
        result.message.toStdString(),
        HasSubstr(QStringLiteral("The bootloader left the USB bus during %1").arg(Name(c.phase)).toStdString()));
    EXPECT_THAT(result.message.toStdString(), HasSubstr(c.says));
    EXPECT_THAT(result.message.toStdString(), Not(HasSubstr("restarted with its present firmware")));
    // The write at which the device left is still recorded, so a count of exactly at writes means
    // nothing followed it.
    EXPECT_EQ(static_cast<int>(device.writes.size()), at) << "nothing sent after the device left";
}

// Each expected text follows what had reached the flash: nothing at the first query, a partial
// image during erase or the fifth program request, and a full but unchecked image at the 40th data
// read of verify.
INSTANTIATE_TEST_SUITE_P(
    Phases, FirmwareUpgradeGone,
    ::testing::Values(BootloaderGone{"Query", BOOT_QUERY, 1, UpgradePhase::Query, "nothing was written"},
                      BootloaderGone{"Erase", BOOT_ERASE, 1, UpgradePhase::Erase, "firmware is incomplete"},
                      BootloaderGone{"Program", BOOT_PROGRAM, 5, UpgradePhase::Program, "firmware is incomplete"},
                      BootloaderGone{"Verify", BOOT_GET_DATA, 40, UpgradePhase::Verify, "written but not verified"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareUpgradeTest, TheLinkSayingTheBootloaderLeftEndsAWaitAtOnce)
{
    // The device stays silent after erasing, so only the 10 s erase bound or the BootloaderLeft
    // notice can end that wait.
    device.answerQueryAfterErase = false;
    auto upgrade = Make(hex);
    UpgradeTimeouts t;
    t.erase = 10s;
    t.reply = 100ms;
    t.bootloaderAppears = 200ms;
    upgrade->SetTimeouts(t);
    FirmwareUpgrade* running = upgrade.get();
    // With running as the context, the connection and its timer go away with the upgrade.
    QObject::connect(running, &Operation::phaseChanged, running, [running, this](const QString& phase) {
        if (phase == Name(UpgradePhase::Erase))
            QTimer::singleShot(20, running, [running, this] {
                device.bootloaderAttached = false;
                running->BootloaderLeft();
            });
    });
    const auto started = std::chrono::steady_clock::now();
    const OperationResult result = RunOp(std::move(upgrade));
    // The run ends well below the 10 s erase bound, so the notice ended the wait, not the bound.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(result.message, "The bootloader left the USB bus during erase; the board's firmware is incomplete. "
                              "Plug the board in again (it should start in its bootloader) and run the upgrade "
                              "again.");
}

// An early failure: setUp prepares the device, and phase and message give the one result the run
// must end with.
struct EarlyFailure {
    const char* name;
    std::function<void(FakeBootDevice&)> setUp;
    UpgradePhase phase;
    QString message;
};

class FirmwareUpgradeFailures : public FirmwareUpgradeTest, public ::testing::WithParamInterface<EarlyFailure> {};

TEST_P(FirmwareUpgradeFailures, EndWithOneClearResult)
{
    GetParam().setUp(device);
    const OperationResult result = Upgrade(hex);
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(result.phase, Name(GetParam().phase));
    EXPECT_EQ(result.message, GetParam().message);
}

// NoBoard ends while entering the bootloader. The two 200 ms messages quote bootloaderAppears and
// boardReturns as set in Make. PacketsTooSmall is refused at import, before anything is erased.
INSTANTIATE_TEST_SUITE_P(
    Phases, FirmwareUpgradeFailures,
    ::testing::Values(
        EarlyFailure{"NoBoard", [](FakeBootDevice& d) { d.boardAttached = false; }, UpgradePhase::EnterBootloader,
                     "No board is connected by USB."},
        EarlyFailure{"BootloaderNeverAppears", [](FakeBootDevice& d) { d.enterWorks = false; },
                     UpgradePhase::WaitForBootloader, "Time-out: the bootloader did not appear within 200 ms."},
        // Nothing was written: the bootloader is left, and the result says
        // the board came back only when it was seen.
        EarlyFailure{"BootloaderSilent", [](FakeBootDevice& d) { d.answer = false; }, UpgradePhase::Query,
                     "The bootloader did not answer its query. The board restarted with its present firmware."},
        EarlyFailure{"SilentAndStaysAway",
                     [](FakeBootDevice& d) {
                         d.answer = false;
                         d.comesBack = false;
                     },
                     UpgradePhase::Query,
                     "The bootloader did not answer its query. The board was told to restart but did not come "
                     "back within 200 ms; unplug it and plug it in again."},
        EarlyFailure{"PacketsTooSmall", [](FakeBootDevice& d) { d.packetSize = 1; }, UpgradePhase::Import,
                     "The bootloader reports packets of 1 bytes, too small for one program word. Nothing was "
                     "erased or written. Reset the board and try again; if this repeats, its bootloader does not "
                     "work with this tool. The board restarted with its present firmware."},
        EarlyFailure{"BoardStaysAway", [](FakeBootDevice& d) { d.comesBack = false; }, UpgradePhase::WaitForBoard,
                     "Time-out: the board did not come back within 200 ms. The new firmware was verified; unplug "
                     "the board and plug it in again."}),
    [](const auto& info) { return std::string(info.param.name); });

// With the bootloader already on the bus, the upgrade starts from it and says so on its first
// console line.
TEST_F(FirmwareUpgradeTest, ABoardAlreadyInItsBootloaderIsUpgradedToo)
{
    device.boardAttached = false;
    device.bootloaderAttached = true;
    EXPECT_TRUE(Upgrade(hex).Succeeded());
    EXPECT_EQ(console.normal.first(), "The board is already running its bootloader.");
}

TEST_F(FirmwareUpgradeTest, CancellingEndsTheRunningPhaseAndSendsNothingMore)
{
    auto upgrade = Make(hex);
    // The cancel comes at the first Verify progress with work done, so some verify requests are
    // already out; the upgrade, as context, ends this connection with it.
    QObject::connect(upgrade.get(), &Operation::progress, upgrade.get(), [u = upgrade.get()](qint64 done, qint64) {
        if (u->CurrentPhase() == UpgradePhase::Verify && done > 0)
            u->Cancel();
    });
    const OperationResult result = RunOp(std::move(upgrade));
    EXPECT_TRUE(result.Cancelled());
    EXPECT_EQ(result.phase, Name(UpgradePhase::Verify));
    EXPECT_EQ(result.message, "Firmware upgrade cancelled during verify.");
    // A cancel during verify sends no reset, as the count below shows, and the console says the
    // board stays in its bootloader.
    EXPECT_EQ(console.normal.last(), "The board stays in its bootloader; run the upgrade again.");
    EXPECT_EQ(device.CountOf(BOOT_RESET), 0);
    const std::size_t sent = device.writes.size();
    // After a short wait no further write has arrived, so no timer or pending reply sent anything
    // after the cancel.
    QTest::qWait(20);
    EXPECT_EQ(device.writes.size(), sent);
}

}  // namespace
