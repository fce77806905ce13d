// The board commands over a real serial line: zorvel-sim on a pseudo-terminal.
#include "BoardCommandFixture.h"
#include "support/SimProcess.h"

#include "core/link/QtSerialPortBackend.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::cli;
using qz::test::CliRun;
using ::testing::HasSubstr;

using BoardCommandsOnPty = qz::test::BoardCommandFixture;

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
