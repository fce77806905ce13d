// The board commands over a real serial line: zorvel-sim on a pseudo-terminal.
#include "BoardCommandFixture.h"
#include "support/FileBytes.h"
#include "support/SimProcess.h"

#include "core/link/CommandCodes.h"
#include "core/link/QtSerialPortBackend.h"
#include "core/scripts/ScriptWord.h"
#include "core/scripts/ScriptWord40.h"

#include <QFile>
#include <QTimer>

#include <gmock/gmock.h>

#include <algorithm>

using namespace qz;
using namespace qz::cli;
using qz::test::CliRun;
using ::testing::HasSubstr;

using BoardCommandsOnPty = qz::test::BoardCommandFixture;

namespace {

// What a PC that stalled for a moment reads from a fast line: the port's
// bytes handed on 64 KiB at a time (the rest once the line is quiet).
class BurstSerialBackend : public SerialPortBackend {
public:
    static constexpr qsizetype BURST = 64 * 1024;

    BurstSerialBackend()
    {
        quiet_.setSingleShot(true);
        quiet_.setInterval(100);
        connect(&quiet_, &QTimer::timeout, this, &BurstSerialBackend::HandOn);
        connect(&port_, &SerialPortBackend::portError, this, &SerialPortBackend::portError);
        connect(&port_, &SerialPortBackend::bytesReceived, this, [this](const QByteArray& bytes) {
            pending_ += bytes;
            if (pending_.size() >= BURST)
                HandOn();
            else
                quiet_.start();
        });
    }
    QList<SerialPortInfo> AvailablePorts() override { return port_.AvailablePorts(); }
    bool Open(const QString& name, qint32 baud, QString* error) override { return port_.Open(name, baud, error); }
    void Close() override { port_.Close(); }
    bool IsOpen() const override { return port_.IsOpen(); }
    QString OpenPortName() const override { return port_.OpenPortName(); }
    qint64 Write(const QByteArray& bytes) override { return port_.Write(bytes); }

    static inline qsizetype largest = 0;

private:
    void HandOn()
    {
        quiet_.stop();
        largest = std::max(largest, pending_.size());
        emit bytesReceived(std::exchange(pending_, {}));
    }

    QtSerialPortBackend port_;
    QByteArray pending_;
    QTimer quiet_;
};

// The largest script a Quarn Controller III holds: LED words one tenth
// apart, the last a stop.
QByteArray LargestScript()
{
    QByteArray bytes;
    for (int i = 0; i < 0xFFFF; ++i) {
        const int tenths = i % 4096;
        const Uint40 word = i + 1 == 0xFFFF
                                ? MakeWord40(SCRIPT_CMD_STOP, tenths)
                                : Uint40{SCRIPT_CMD_LED, static_cast<std::uint32_t>(tenths) << 20 |
                                                             static_cast<std::uint32_t>(1 + i % 9) << 16 | 0x01FF};
        const auto b = WordBytes40(word, WordPlace::File);
        bytes.append(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    }
    return bytes;
}

}  // namespace

TEST_F(BoardCommandsOnPty, InfoLedAndTimeThroughPort)
{
    test::SimProcess sim;
    const QString port = sim.StartPty({QStringLiteral("--model"), QStringLiteral("quarn3")});
    ASSERT_FALSE(port.isEmpty());
    HostOptions().serialBackend = [] { return std::make_unique<QtSerialPortBackend>(); };
    HostOptions().timings.serialAttempt = std::chrono::milliseconds(1000);

    const CliRun info({"info", "--port", port, "--json"});
    ASSERT_EQ(info.code, EXIT_OK) << info.errText.toStdString();
    EXPECT_EQ(Json(info).value("model").toString(), QStringLiteral("quarn3"));
    EXPECT_EQ(Json(info).value("model_name").toString(), QStringLiteral("Quarn Controller III"));
    EXPECT_EQ(Json(info).value("connection").toString(), QStringLiteral("serial"));

    const CliRun led({"led", "2", "--style=Steady", "--port=" + port, "--baud", "230400"});
    EXPECT_EQ(led.code, EXIT_OK) << led.errText.toStdString();
    EXPECT_THAT(led.outText.toStdString(), HasSubstr("LED 2: Steady"));

    const CliRun time({"time", "get", "--port", port});
    EXPECT_EQ(time.code, EXIT_OK) << time.errText.toStdString();
    EXPECT_THAT(time.outText.toStdString(), HasSubstr("Board time:"));
}

// Reads far larger than the receive ring (64 KiB at once) lose nothing:
// every one of the 65,535 words arrives and the file saved is the script.
TEST_F(BoardCommandsOnPty, TheLargestScriptArrivesWholeInReadsLargerThanTheRing)
{
    const QByteArray script = LargestScript();
    QFile file(Path(QStringLiteral("largest.spt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(script), script.size());
    file.close();
    test::SimProcess sim;
    const QString port =
        sim.StartPty({QStringLiteral("--model"), QStringLiteral("quarn3"), QStringLiteral("--script-memory"),
                      QStringLiteral("65535"), QStringLiteral("--script"), file.fileName()});
    ASSERT_FALSE(port.isEmpty()) << sim.process.readAllStandardError().toStdString();
    BurstSerialBackend::largest = 0;
    HostOptions().serialBackend = [] { return std::make_unique<BurstSerialBackend>(); };
    HostOptions().timings.serialAttempt = std::chrono::milliseconds(1000);
    // Bounds a loaded machine cannot reach: a frame cut by a burst's end
    // waits for the next burst, however late.
    HostOptions().quietTimeout = std::chrono::milliseconds(60000);
    HostOptions().staleFrameBound = std::chrono::milliseconds(60000);

    const QString out = Path(QStringLiteral("retrieved.spt"));
    const CliRun retrieve({"script", "retrieve", "--out", out, "--port", port, "--json"});
    ASSERT_EQ(retrieve.code, EXIT_OK) << retrieve.errText.toStdString() << retrieve.outText.toStdString();
    EXPECT_EQ(Json(retrieve).value("words").toInt(), 0xFFFF);
    EXPECT_GE(BurstSerialBackend::largest, BurstSerialBackend::BURST);
    EXPECT_TRUE(qz::test::FileBytes(out) == script)
        << qz::test::FileBytes(out).size() << " bytes saved of " << script.size();
}
