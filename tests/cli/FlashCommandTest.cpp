/*
 * Tests the `zorvel flash` command's handling of the command line, the HEX file, output text and
 * exit codes against a fake bootloader device, without USB. Each test calls Flash, which runs
 * RunFlash with a factory lambda; that lambda records what the request asked for, lets the test's
 * setUp adjust the fake device, and hands back a FakeTarget that only borrows the fixture's
 * FakeBoard. The fixture's constructor writes a small HEX file first, so every test has a valid
 * file unless it writes its own.
 */
#include "cli/FlashCommand.h"
#include "CliRun.h"

#include "core/link/CommandCodes.h"
#include "core/link/RxRing.h"
#include "support/FakeBootDevice.h"
#include "support/HexRecords.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <csignal>

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::cli;
using namespace qz::test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The fake board stays with the test; flash gets a view of it.
struct FakeBoard {
    RxRing ring;
    // Declared after ring so that ring is already built when the device is given a reference to
    // it.
    FakeBootDevice device{ring};
};

// Routes the upgrade's link and receive ring to the test's FakeBoard, so a test can inspect the
// device after the run ends.
class FakeTarget : public FlashTarget {
public:
    explicit FakeTarget(FakeBoard& board) : board_(board) {}
    UpgradeLink& Link() override { return board_.device; }
    RxRing& Ring() override { return board_.ring; }
    // The waits are kept to a few hundred milliseconds, so a run that waits for a reply, an erase
    // or the board's return fails quickly instead of stalling the test.
    UpgradeTimeouts Timeouts() const override
    {
        UpgradeTimeouts t;
        t.bootloaderAppears = std::chrono::milliseconds(200);
        t.reply = std::chrono::milliseconds(100);
        t.erase = std::chrono::milliseconds(100);
        t.boardReturns = std::chrono::milliseconds(200);
        return t;
    }

private:
    FakeBoard& board_;
};

class FlashCommandTest : public ::testing::Test {
protected:
    FlashCommandTest()
    {
        QByteArray text;
        // Writes 32 data records of 16 bytes each, every byte 0x5A, covering 0x1000 up to but not
        // including 0x1200: 512 bytes in all, which is the count the verify-only test expects to
        // differ.
        for (std::uint32_t a = 0x1000; a < 0x1200; a += 16)
            text += DataRecord(static_cast<std::uint16_t>(a), std::vector<std::uint8_t>(16, 0x5A)) + "\n";
        QFile f(hex);
        f.open(QIODevice::WriteOnly);
        f.write(text + EndOfFileRecord() + "\n");
    }

    // Runs flash against the fake board; `made` says whether a target was asked for.
    int Flash(QStringList args, QString* err)
    {
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream errStream(&errText);
        CliStreams io{out, errStream};
        // The factory runs only once the command line and file have been accepted, so `made`
        // staying false shows that no target was requested. setUp runs before the FakeTarget is
        // built, so its changes to the device apply to the whole run.
        const int code = RunFlash(args, io, [this](const FlashRequest& request, FlashProblem*) {
            made = true;
            simulated = request.simulate;
            slot = request.usbSlot;
            setUp(board.device);
            return std::make_unique<FakeTarget>(board);
        });
        // QTextStream buffers its writes, so without this flush errText could be missing the last
        // lines.
        errStream.flush();
        *err = errText;
        return code;
    }

    QTemporaryDir dir;
    // Valid because dir is declared before hex and members are initialised in declaration order.
    QString hex = dir.filePath("fw.hex");
    bool made = false;
    QString simulated;
    int slot = FlashRequest::ANY_SLOT;
    FakeBoard board;
    // Defaults to doing nothing, so tests that do not set it run against the fake device as it is
    // built.
    std::function<void(FakeBootDevice&)> setUp = [](FakeBootDevice&) {};
};

TEST_F(FlashCommandTest, UpgradesAndPrintsPhasesAndProgress)
{
    QString err;
    EXPECT_EQ(Flash({hex, "--simulate", "quarn2"}, &err), EXIT_OK) << err.toStdString();
    EXPECT_EQ(simulated, "quarn2");
    const std::string text = err.toStdString();
    for (const char* line : {"== check the HEX file\n", "== enter bootloader\n", "== erase\n", "Erase Complete!\n",
                             "== program\n", "   program 100% (69632 of 69632 bytes)\n", "Program Complete!\n",
                             "== verify\n", "Verify passed!\n", "== wait for the board\n"})
        EXPECT_THAT(text, HasSubstr(line));
    // Without --verbose, the bootloader's per-command chatter is expected to stay out of the
    // output.
    EXPECT_THAT(text, Not(HasSubstr("Sending Get Data Command...")));
    EXPECT_TRUE(err.endsWith("zorvel flash: Verify passed; the board runs its new firmware.\n"));
}

TEST_F(FlashCommandTest, InterruptDuringProgramCancelsAndSaysTheBoardWaitsInItsBootloader)
{
    setUp = [](FakeBootDevice& d) {
        // The mutable capture `raised` makes the signal fire only on the first program report, not
        // on every later one.
        d.onWrite = [raised = false](const BootReport& report) mutable {
            if (report[0] == BOOT_PROGRAM && !raised) {
                raised = true;
                std::raise(SIGINT);
            }
        };
    };
    QString err;
    // The run is expected to exit with 128 plus the signal number.
    EXPECT_EQ(Flash({hex, "--simulate", "quarn2"}, &err), 128 + SIGINT) << "what a shell expects after Ctrl-C";
    const std::string text = err.toStdString();
    EXPECT_THAT(text, HasSubstr("The board stays in its bootloader; run the upgrade again."));
    EXPECT_THAT(text, Not(HasSubstr("Program Complete!")));
    EXPECT_THAT(text, Not(HasSubstr("Verify")));
    EXPECT_TRUE(err.endsWith("cancelled during program.\n")) << text;
}

TEST_F(FlashCommandTest, VerifyOnlyComparesWithoutWriting)
{
    QString err;
    // Passes no --simulate and puts the file after the option. The fake device's memory is
    // expected to read back FF where the file holds 5A, so all 512 bytes differ.
    EXPECT_EQ(Flash({"--verify-only", hex}, &err), EXIT_FAILED);
    EXPECT_THAT(err.toStdString(), HasSubstr("Failed at address:1000 RD=FF WR=5A\n"));
    EXPECT_THAT(err.toStdString(), HasSubstr("512 bytes differ, from 00001000 to 000011FF. The first 8 are listed "
                                             "above; --verbose lists them all.\nVerify failed!\n"));
    EXPECT_TRUE(err.endsWith("zorvel flash: Verify failed: the board does not hold this file. The board restarted "
                             "with its present firmware.\n"));
    // A verify-only run must send no program or erase command at all.
    EXPECT_EQ(board.device.CountOf(BOOT_PROGRAM) + board.device.CountOf(BOOT_ERASE), 0);
}

TEST_F(FlashCommandTest, CommandLineAndFileAreCheckedBeforeTheBoard)
{
    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    QFile corrupt(dir.filePath("corrupt.hex"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write(DataRecord(0x1000, {1, 2, 3}) + "\n" + ":0310100001020300\n" + EndOfFileRecord() + "\n");
    corrupt.close();
    QFile empty(dir.filePath("empty.hex"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    // A file holding only the end-of-file record parses but carries no data, so it has its own
    // message.
    empty.write(EndOfFileRecord() + "\n");
    empty.close();
    for (const Case& c :
         {Case{{}, EXIT_USAGE, "a HEX file is needed"},
          Case{{hex, "--simulate"}, EXIT_USAGE, "--simulate needs a value"},
          Case{{hex, "--usb"}, EXIT_USAGE, "--usb needs a value"},
          Case{{hex, "--usb", "4"}, EXIT_USAGE, "--usb takes a slot from 0"},
          Case{{hex, "--usb", "two"}, EXIT_USAGE, "--usb takes a slot from 0"},
          Case{{hex, "--usb=4"}, EXIT_USAGE, "--usb takes a slot from 0"},
          Case{{"--simulate=quarn9", "--", hex}, EXIT_USAGE, "unknown model"},
          Case{{hex, hex}, EXIT_USAGE, "unexpected"},
          Case{{hex, "--frobnicate"}, EXIT_USAGE, "unknown option --frobnicate"},
          Case{{hex, "--simulate", "quarn9"}, EXIT_USAGE, "unknown model"},
          Case{{dir.filePath("missing.hex")}, EXIT_FAILED, "cannot open"},
          Case{{corrupt.fileName()},
               EXIT_FAILED,
               "Error: Line checksum is bad\nzorvel flash: the HEX file was rejected at line 2; no board was "
               "touched.\n"},
          Case{{empty.fileName()}, EXIT_FAILED, "zorvel flash: the HEX file holds no data; no board was touched."}}) {
        QString err;
        EXPECT_EQ(Flash(c.args, &err), c.code) << c.args.join(' ').toStdString();
        EXPECT_THAT(err.toStdString(), HasSubstr(c.says));
    }
    // This checks every case above together: none of them, not even a failing file, may reach the
    // target factory.
    EXPECT_FALSE(made) << "no board is looked for with a bad command line or file";

    QString err;
    // Here the command line and file are valid, so the factory runs and receives slot 2, but the
    // fake device reports that no board is attached.
    setUp = [](FakeBootDevice& d) { d.boardAttached = false; };
    EXPECT_EQ(Flash({hex, "--usb", "2"}, &err), EXIT_FAILED);
    EXPECT_EQ(slot, 2);
    EXPECT_THAT(err.toStdString(), HasSubstr("zorvel flash: No board is connected by USB.\n"));
}

}  // namespace
