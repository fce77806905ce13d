// A board the desktop program has open is not zorvel's to talk to: the
// command fails (exit 3) naming the program that holds it, and gets the
// board once the window lets it go.
#include "AppFixture.h"

#include "support/SimProcess.h"

#include "core/link/QtSerialPortBackend.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace qz;
using namespace qz::test;
using ::testing::HasSubstr;

namespace {

// Result of one zorvel run: the exit code, or -1 when it timed out or did not exit normally; its
// JSON output object; its standard error.
struct HeldRun {
    int code = -1;
    QJsonObject answer;
    QByteArray said;  // standard error
};

HeldRun RunZorvelOn(const QString& port)
{
    QProcess zorvel;
    zorvel.start(QStringLiteral(QZ_BIN_DIR "/zorvel"),
                 {QStringLiteral("info"), QStringLiteral("--port"), port, QStringLiteral("--json")});
    HeldRun run;
    // A run still going after 30 seconds is returned with code -1 and nothing read.
    if (!zorvel.waitForFinished(30000))
        return run;
    run.code = zorvel.exitStatus() == QProcess::NormalExit ? zorvel.exitCode() : -1;
    // Output that is not a JSON object gives an empty object, so the lookups below yield empty
    // strings.
    run.answer = QJsonDocument::fromJson(zorvel.readAllStandardOutput()).object();
    run.said = zorvel.readAllStandardError();
    return run;
}

}  // namespace

TEST(HeldBoard, ZorvelRefusesABoardTheWindowHoldsAndSaysWhichProgram)
{
    SimProcess sim;
    // The simulator serves a quarn3 board on a pseudo-terminal; its /dev/ path is the port that
    // both programs open.
    const QString port = sim.StartPty({QStringLiteral("--model"), QStringLiteral("quarn3")});
    ASSERT_TRUE(port.startsWith(QStringLiteral("/dev/"))) << port.toStdString();
    AppFixture f;
    QtSerialPortBackend ports(sim.PublishedFolder());
    f.options.serialBackends = {&ports};
    f.Start();
    f.ChoosePort(port);
    ASSERT_TRUE(f.WaitConnected(8000));

    const HeldRun refused = RunZorvelOn(port);
    EXPECT_EQ(refused.code, 3) << refused.said.toStdString();
    const std::string error = refused.answer.value(QStringLiteral("error")).toString().toStdString();
    // The app runs inside this test process, so the expected message names this process's
    // application name and pid.
    EXPECT_THAT(error, HasSubstr(QStringLiteral("in use by %1 (process %2)")
                                     .arg(QCoreApplication::applicationName())
                                     .arg(QCoreApplication::applicationPid())
                                     .toStdString()))
        << refused.said.toStdString();
    EXPECT_TRUE(f.Status().FixtureConnected());

    // The window lets the board go: zorvel gets it.
    f.app.reset();
    // Resetting the app and then closing the backend let the port go before zorvel tries again; it
    // must then exit 0 with the model and its full name.
    ports.Close();
    const HeldRun taken = RunZorvelOn(port);
    EXPECT_EQ(taken.code, 0) << taken.answer.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(taken.answer.value(QStringLiteral("model")).toString(), QStringLiteral("quarn3"));
    EXPECT_EQ(taken.answer.value(QStringLiteral("model_name")).toString(), QStringLiteral("Quarn Controller III"));
}
