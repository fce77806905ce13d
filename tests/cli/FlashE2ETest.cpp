// `zorvel flash` end to end: the real USB link, the connection and the
// upgrade operation against simulated boards on the virtual USB bus,
// restarting into the PIC bootloader and back, with the bootloader's faults.

#include "cli/CliCommand.h"
#include "cli/FlashCommand.h"
#include "cli/UsbFlashTarget.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "sim/SimBoard.h"
#include "sim/SimConfig.h"
#include "sim/SimKnownDevices.h"
#include "sim/VirtualHidBackend.h"
#include "support/HexRecords.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::cli;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr std::uint32_t kStart = 0x1000;
constexpr std::uint32_t kLength = 72 * 1024;  // a HEX file of more than 64 KiB

class FlashE2ETest : public ::testing::Test {
protected:
    FlashE2ETest()
    {
        config = DefaultSimConfig(FixtureType::Quarn2);
        config.faults.reattachDelayMs = 5;
        QByteArray text;
        for (std::uint32_t a = kStart; a < kStart + kLength; a += 16) {
            std::vector<std::uint8_t> bytes(16);
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<std::uint8_t>((a + i) * 7 + (a >> 9));
            if (a % 0x10000 == 0)
                text += LinearAddressRecord(static_cast<std::uint16_t>(a >> 16)) + "\r\n";
            text += DataRecord(static_cast<std::uint16_t>(a), bytes) + "\r\n";
            image.append(reinterpret_cast<const char*>(bytes.data()), 16);
        }
        QFile f(hex);
        f.open(QIODevice::WriteOnly);
        f.write(text + EndOfFileRecord() + "\r\n");
    }

    // Runs `zorvel flash` against the simulated boards (made from `config`,
    // and `second` when set).
    int Flash(const QStringList& args)
    {
        if (bus == nullptr) {
            bus = std::make_shared<VirtualHidBackend>();
            board = bus->AddBoard(config);
            if (second)
                bus->AddBoard(*second);
        }
        QString outText;
        QTextStream out(&outText);
        QTextStream errStream(&err);
        CliStreams io{out, errStream};
        const int code = RunFlash(args, io, [this](const FlashRequest& request, FlashProblem* problem) {
            UsbFlashOptions options;
            options.programDir = dir.path();
            options.userConfigDir = dir.path();
            options.afterSettings = [this](KnownDevices& known) {
                AddSimulatedModel(known, FixtureType::Quarn2);
                if (second)
                    AddSimulatedModel(known, second->model);
            };
            options.hotplugInterval = 20ms;
            options.timings.pollInterval = 20ms;
            options.timings.usbAttempt = 150ms;
            options.readyTimeout = 3000ms;
            options.statusLines = request.verbose;
            options.usbSlot = request.usbSlot;
            options.upgradeTimeouts.reply = replyBound;
            options.upgradeTimeouts.erase = 500ms;
            options.upgradeTimeouts.boardReturns = boardReturns;
            options.upgradeTimeouts.bootloaderAppears = 1000ms;
            auto target = std::make_unique<UsbFlashTarget>(bus, request.err, options);
            return target->Start(problem) ? std::move(target) : nullptr;
        });
        errStream.flush();
        return code;
    }
    QString LastLine() const { return err.trimmed().section(QLatin1Char('\n'), -1); }

    QTemporaryDir dir;
    QString hex = dir.filePath("firmware.hex");
    QByteArray image;  // what the file holds from kStart on
    SimConfig config;
    std::optional<SimConfig> second;
    std::chrono::milliseconds boardReturns = 1000ms;
    // Short for the faults that wait out a silent or slow bootloader; a
    // case whose bootloader always answers sets a generous one, so a busy
    // machine cannot fail it.
    std::chrono::milliseconds replyBound = 150ms;
    std::shared_ptr<VirtualHidBackend> bus;
    SimBoard* board = nullptr;
    QString err;
};

TEST_F(FlashE2ETest, ProgramsVerifiesAndTheBoardComesBack)
{
    replyBound = 2000ms;
    EXPECT_EQ(Flash({hex}), EXIT_OK) << err.toStdString();
    EXPECT_THAT(err.toStdString(), HasSubstr("Device bootloader connected...\n"));
    EXPECT_THAT(err.toStdString(), HasSubstr("Verify passed!\n"));
    EXPECT_EQ(LastLine(), "zorvel flash: Verify passed; the board runs its new firmware.");
    EXPECT_TRUE(board->IsAttached());
    EXPECT_FALSE(board->InBootloader());
    EXPECT_EQ(board->Bootloader().Read(kStart, static_cast<int>(kLength)), image);
    EXPECT_EQ(board->Bootloader().Read(kStart + kLength, 16), QByteArray(16, '\xFF')) << "erased, not written";

    // The board now holds the file: a verify alone passes, nothing is erased.
    err.clear();
    EXPECT_EQ(Flash({hex, "--verify-only"}), EXIT_OK) << err.toStdString();
    EXPECT_THAT(err.toStdString(), Not(HasSubstr("== erase")));
    EXPECT_EQ(board->Bootloader().Read(kStart, static_cast<int>(kLength)), image);
}

TEST_F(FlashE2ETest, StatusLinesAppearWhereTheyHappen)
{
    replyBound = 2000ms;
    EXPECT_EQ(Flash({hex, "--verbose"}), EXIT_OK) << err.toStdString();
    const qsizetype waiting = err.indexOf("== wait for the bootloader\n");
    const qsizetype started = err.indexOf("   status: Bootloader Started\n");
    const qsizetype query = err.indexOf("== query\n");
    ASSERT_GE(waiting, 0);
    EXPECT_GT(started, waiting);
    EXPECT_LT(started, query) << err.toStdString();
    EXPECT_EQ(err.count("Bootloader Started"), 1);
}

TEST_F(FlashE2ETest, AFlippedFlashByteFailsTheVerify)
{
    replyBound = 2000ms;
    config.faults.flipFlashAddress = 0x2345;
    EXPECT_EQ(Flash({hex}), EXIT_FAILED);
    const auto written = static_cast<std::uint8_t>(image[0x2345 - kStart]);
    const QString expected = "Failed at address:2345 RD=" + HexText(static_cast<std::uint8_t>(~written), 2) +
                             " WR=" + HexText(written, 2) + "\n";
    EXPECT_THAT(err.toStdString(), HasSubstr(expected.toStdString()));
    EXPECT_THAT(err.toStdString(), HasSubstr("Verify failed!\n"));
    EXPECT_EQ(LastLine(), "zorvel flash: Verify failed; the board stays in its bootloader. Run the upgrade again.");
    EXPECT_TRUE(board->InBootloader()) << "left in the bootloader for another try";
}

// The bootloader's faults: each run ends with a last line that tells where
// the board stands, and never claims what was not seen.
struct FlashFault {
    const char* name;
    std::function<void(SimFaults&)> set;
    int code;
    const char* lastLine;
    bool boardInBootloader;  // attached, and still running its bootloader
    // How long the board may take to come back after its reset; a board
    // that never leaves its bootloader waits all of it.
    std::chrono::milliseconds boardReturns = 1000ms;
};

class FlashFaults : public FlashE2ETest, public ::testing::WithParamInterface<FlashFault> {};

TEST_P(FlashFaults, EndWithTheTruth)
{
    GetParam().set(config.faults);
    boardReturns = GetParam().boardReturns;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Flash({hex}), GetParam().code) << err.toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_EQ(LastLine().toStdString(), std::string("zorvel flash: ") + GetParam().lastLine);
    EXPECT_EQ(board->IsAttached() && board->InBootloader(), GetParam().boardInBootloader);
}

INSTANTIATE_TEST_SUITE_P(
    Bootloader, FlashFaults,
    ::testing::Values(
        FlashFault{"UnplugDuringProgram",
                   [](SimFaults& f) {
                       f.bootUnplugCommand = BOOT_PROGRAM;
                       f.bootUnplugAt = 300;
                   },
                   EXIT_FAILED,
                   "The bootloader left the USB bus during program; the board's firmware is incomplete. Plug the "
                   "board in again (it should start in its bootloader) and run the upgrade again.",
                   false},
        FlashFault{"UnplugDuringVerify",
                   [](SimFaults& f) {
                       f.bootUnplugCommand = BOOT_GET_DATA;
                       f.bootUnplugAt = 200;
                   },
                   EXIT_FAILED,
                   "The bootloader left the USB bus during verify; the new firmware was written but not verified. "
                   "Plug the board in again and verify it.",
                   false},
        // Silent from its first request: the reset is not obeyed either, and
        // the last line does not claim the board restarted.
        FlashFault{"NoReply", [](SimFaults& f) { f.bootSilentFrom = 1; }, EXIT_FAILED,
                   "The bootloader did not answer its query. The board was told to restart but did not come back "
                   "within 400 ms; unplug it and plug it in again.",
                   true, 400ms},
        FlashFault{"NoReplyAfterTheErase", [](SimFaults& f) { f.bootSilentFrom = 4; }, EXIT_FAILED,
                   "Erase failed; the board stays in its bootloader. Run the upgrade again.", true},
        // Replies later than the bound: the query times out; the late reply
        // is dropped, the board is sent back to its firmware and seen there.
        FlashFault{"LateReply",
                   [](SimFaults& f) {
                       f.bootSlowFrom = 1;
                       f.bootSlowMs = 300;
                   },
                   EXIT_FAILED,
                   "The bootloader did not answer its query. The board restarted with its present firmware.", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlashE2ETest, SeveralBoardsAreListedUnlessOneIsChosen)
{
    SimConfig glenk = DefaultSimConfig(FixtureType::Glenk1);
    glenk.faults.reattachDelayMs = 5;
    second = glenk;
    EXPECT_EQ(Flash({hex}), EXIT_USAGE);
    EXPECT_EQ(LastLine(), "zorvel flash: Several boards are attached: slot 2 (Quarn Controller 2), slot 3 (Glenk "
                          "Controller 1). Choose one with --usb SLOT.");
    EXPECT_EQ(board->Bootloader().Requests(), 0) << "nothing touched";

    err.clear();
    EXPECT_EQ(Flash({hex, "--usb", "1"}), EXIT_NO_BOARD);
    EXPECT_THAT(LastLine().toStdString(), HasSubstr("No board in USB slot 1; attached: slot 2"));

    err.clear();
    EXPECT_EQ(Flash({hex, "--usb", "2"}), EXIT_OK) << err.toStdString();
    EXPECT_EQ(board->Bootloader().Read(kStart, static_cast<int>(kLength)), image);
    EXPECT_EQ(bus->Boards().at(1)->Bootloader().Requests(), 0) << "the other board was left alone";
}

TEST_F(FlashE2ETest, SerialModelsAreRefused)
{
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream errStream(&errText);
    CliStreams io{out, errStream};
    EXPECT_EQ(RunCli({"flash", hex, "--simulate", "quarn3"}, io), EXIT_FAILED);
    errStream.flush();
    EXPECT_THAT(errText.toStdString(), HasSubstr("firmware upgrade of RS232 devices is not allowed!"));
}

}  // namespace
