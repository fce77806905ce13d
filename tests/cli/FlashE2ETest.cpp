// `zorvel flash` end to end: the real USB link, the connection and the
// upgrade operation against a simulated Quarn Controller II on the virtual
// USB bus, restarting into its PIC bootloader and back.

#include "CliCommand.h"
#include "FlashCommand.h"
#include "UsbFlashTarget.h"

#include "common/HexText.h"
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

namespace {

constexpr std::uint32_t kStart = 0x1000;
constexpr std::uint32_t kLength = 72 * 1024;  // a HEX file of more than 64 KiB

class FlashE2ETest : public ::testing::Test {
protected:
    FlashE2ETest()
    {
        config = DefaultSimConfig(TFixtureType::ftyQuarn2);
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

    // Runs `zorvel flash` against a simulated board made from `config`.
    int Flash(const QStringList& args)
    {
        if (bus == nullptr) {
            bus = std::make_shared<VirtualHidBackend>();
            board = bus->AddBoard(config);
        }
        QString outText;
        QTextStream out(&outText);
        QTextStream errStream(&err);
        CliStreams io{out, errStream};
        const int code = RunFlash(args, io, [this](const FlashRequest& request, QString* error) {
            UsbFlashOptions options;
            options.programDir = dir.path();
            options.userConfigDir = dir.path();
            options.afterSettings = [](KnownDevices& known) { AddSimulatedModel(known, TFixtureType::ftyQuarn2); };
            options.hotplugInterval = 20ms;
            options.timings.pollInterval = 20ms;
            options.timings.usbAttempt = 150ms;
            options.readyTimeout = 3000ms;
            auto target = std::make_unique<UsbFlashTarget>(bus, request.err, options);
            return target->Start(error) ? std::move(target) : nullptr;
        });
        errStream.flush();
        return code;
    }

    QTemporaryDir dir;
    QString hex = dir.filePath("firmware.hex");
    QByteArray image;  // what the file holds from kStart on
    SimConfig config;
    std::shared_ptr<VirtualHidBackend> bus;
    SimBoard* board = nullptr;
    QString err;
};

TEST_F(FlashE2ETest, ProgramsVerifiesAndTheBoardComesBack)
{
    EXPECT_EQ(Flash({hex}), EXIT_OK) << err.toStdString();
    EXPECT_THAT(err.toStdString(), HasSubstr("Device bootloader connected...\n"));
    EXPECT_THAT(err.toStdString(), HasSubstr("Verify passed!\n"));
    EXPECT_THAT(err.toStdString(), HasSubstr("zorvel flash: Verify passed; the board runs its new firmware.\n"));
    EXPECT_TRUE(board->IsAttached());
    EXPECT_FALSE(board->InBootloader());
    EXPECT_EQ(board->Bootloader().Read(kStart, static_cast<int>(kLength)), image);
    EXPECT_EQ(board->Bootloader().Read(kStart + kLength, 16), QByteArray(16, '\xFF')) << "erased, not written";

    // The board now holds the file: a verify alone passes, nothing is erased.
    err.clear();
    EXPECT_EQ(Flash({hex, "--verify-only"}), EXIT_OK) << err.toStdString();
    EXPECT_THAT(err.toStdString(), ::testing::Not(HasSubstr("== erase")));
    EXPECT_EQ(board->Bootloader().Read(kStart, static_cast<int>(kLength)), image);
}

TEST_F(FlashE2ETest, AFlippedFlashByteFailsTheVerify)
{
    config.faults.flipFlashAddress = 0x2345;
    EXPECT_EQ(Flash({hex}), EXIT_FAILED);
    const auto written = static_cast<std::uint8_t>(image[0x2345 - kStart]);
    const QString expected = "Failed at address:2345 RD=" + HexText(static_cast<std::uint8_t>(~written), 2) +
                             " WR=" + HexText(written, 2) + "\n";
    EXPECT_THAT(err.toStdString(), HasSubstr(expected.toStdString()));
    EXPECT_THAT(err.toStdString(), HasSubstr("Verify failed!\n"));
    EXPECT_THAT(err.toStdString(), HasSubstr("zorvel flash: Verify failed.\n"));
    EXPECT_TRUE(board->InBootloader()) << "left in the bootloader for another try";
}

TEST_F(FlashE2ETest, UnpluggingTheBootloaderMidProgramFailsClearly)
{
    config.faults.unplugAtPacket = 300;  // a few hundred packets into Program
    EXPECT_EQ(Flash({hex}), EXIT_FAILED);
    EXPECT_THAT(err.toStdString(), HasSubstr("The bootloader device is gone.\n"));
    EXPECT_THAT(err.toStdString(), HasSubstr("zorvel flash: Program failed.\n"));
    EXPECT_THAT(err.toStdString(), ::testing::Not(HasSubstr("Verify")));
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
