#include "FlashCommand.h"
#include "CliRun.h"

#include "link/CommandCodes.h"
#include "link/RxRing.h"
#include "support/FakeBootDevice.h"
#include "support/HexRecords.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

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
    FakeBootDevice device{ring};
};

class FakeTarget : public FlashTarget {
public:
    explicit FakeTarget(FakeBoard& board) : board_(board) {}
    UpgradeLink& Link() override { return board_.device; }
    RxRing& Ring() override { return board_.ring; }

private:
    FakeBoard& board_;
};

class FlashCommandTest : public ::testing::Test {
protected:
    FlashCommandTest()
    {
        QByteArray text;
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
        const int code = RunFlash(args, io, [this](const FlashRequest& request, QString*) {
            made = true;
            simulated = request.simulate;
            setUp(board.device);
            return std::make_unique<FakeTarget>(board);
        });
        errStream.flush();
        *err = errText;
        return code;
    }

    QTemporaryDir dir;
    QString hex = dir.filePath("fw.hex");
    bool made = false;
    QString simulated;
    FakeBoard board;
    std::function<void(FakeBootDevice&)> setUp = [](FakeBootDevice&) {};
};

TEST_F(FlashCommandTest, UpgradesAndPrintsPhasesAndProgress)
{
    QString err;
    EXPECT_EQ(Flash({hex, "--simulate", "quarn2"}, &err), EXIT_OK) << err.toStdString();
    EXPECT_EQ(simulated, "quarn2");
    const std::string text = err.toStdString();
    for (const char* line : {"== enter bootloader\n", "== erase\n", "Erase Complete!\n", "== program\n",
                             "   program 100% (69632 of 69632 bytes)\n", "Program Complete!\n", "== verify\n",
                             "Verify passed!\n", "== wait for the board\n"})
        EXPECT_THAT(text, HasSubstr(line));
    EXPECT_THAT(text, Not(HasSubstr("Sending Get Data Command...")));
    EXPECT_THAT(text, HasSubstr("zorvel flash: Verify passed; the board runs its new firmware.\n"));
}

TEST_F(FlashCommandTest, VerifyOnlyComparesWithoutWriting)
{
    QString err;
    EXPECT_EQ(Flash({"--verify-only", hex}, &err), EXIT_FAILED);
    EXPECT_THAT(err.toStdString(), HasSubstr("Failed at address:1000 RD=FF WR=5A\n"));
    EXPECT_THAT(err.toStdString(), HasSubstr("Verify failed!\n"));
    EXPECT_EQ(board.device.CountOf(BOOT_PROGRAM) + board.device.CountOf(BOOT_ERASE), 0);
}

TEST_F(FlashCommandTest, CommandLineAndFileAreCheckedBeforeTheBoard)
{
    QString err;
    EXPECT_EQ(Flash({}, &err), EXIT_USAGE);
    EXPECT_EQ(Flash({hex, "--simulate"}, &err), EXIT_USAGE);
    EXPECT_EQ(Flash({hex, "--simulate", "quarn9"}, &err), EXIT_USAGE);
    EXPECT_EQ(Flash({dir.filePath("missing.hex")}, &err), EXIT_FAILED);
    EXPECT_THAT(err.toStdString(), HasSubstr("cannot open"));
    EXPECT_FALSE(made);

    setUp = [](FakeBootDevice& d) { d.boardAttached = false; };
    EXPECT_EQ(Flash({hex}, &err), EXIT_FAILED);
    EXPECT_THAT(err.toStdString(), HasSubstr("zorvel flash: No board is connected by USB.\n"));
}

}  // namespace
