// One desktop program per user session: a second start brings the first
// one's main window to the front and ends without touching its log.
#include "AppFixture.h"
#include "support/FileBytes.h"

#include "support/Wait.h"
#include "ui/app/SingleInstance.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

using namespace qz;
using namespace qz::test;
using ::testing::HasSubstr;

namespace {

}  // namespace

TEST(SingleInstance, ASecondClaimRaisesTheFirstWindow)
{
    AppFixture f;
    f.Start();
    QTemporaryDir runtime;
    ui::SingleInstance first(runtime.path());
    ASSERT_EQ(first.ClaimSession(), ui::SingleInstance::Claim::First);
    QObject::connect(&first, &ui::SingleInstance::raiseRequested, f.app.get(), &ui::AppController::BringToFront);
    f.Main()->showMinimized();
    ASSERT_TRUE(f.Main()->isMinimized());

    ui::SingleInstance second(runtime.path());
    EXPECT_EQ(second.ClaimSession(), ui::SingleInstance::Claim::Raised);
    EXPECT_THAT(second.Holder().toStdString(),
                HasSubstr(QStringLiteral("(process %1)").arg(QCoreApplication::applicationPid()).toStdString()));

    ASSERT_TRUE(f.WaitFor([&f] { return !f.Main()->isMinimized(); }));
    EXPECT_TRUE(f.Main()->isVisible());
}

// The shipped program, started twice in one session (the same runtime
// folder): the second says so and ends at once; the first keeps running
// and keeps its log.
TEST(SingleInstance, TheProgramStartedTwiceKeepsOneCopyAndItsLog)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("run"));
    // A runtime folder others can read is refused by Qt (it falls back to another).
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(home.path()).mkpath(QStringLiteral("work"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    const QString program = QStringLiteral(QZ_BIN_DIR "/quarnzorvel");
    const QStringList args{QStringLiteral("--simulate"), QStringLiteral("glenk1")};
    const QString log = home.filePath(QStringLiteral("work/LogFile-MAIN.TXT"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(home.filePath(QStringLiteral("work")));
    first.start(program, args);
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_EQ(WaitUntil(
                  [&] {
                      return first.state() != QProcess::Running ||
                             (QFile::exists(home.filePath(QStringLiteral("run/quarnzorvel.socket"))) &&
                              FileBytes(log).contains("File started on"));
                  },
                  std::chrono::milliseconds(30000)),
              WaitResult::Done);
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
    const QByteArray before = FileBytes(log);
    ASSERT_THAT(before.toStdString(), HasSubstr("File started on"));

    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(home.filePath(QStringLiteral("work")));
    second.start(program, args);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const std::string said = second.readAllStandardError().toStdString();
    EXPECT_THAT(said, HasSubstr("QuarnZorvel is already running"));
    EXPECT_THAT(said, HasSubstr(QStringLiteral("(process %1)").arg(first.processId()).toStdString()));
    EXPECT_THAT(said, HasSubstr("brought to the front"));

    EXPECT_EQ(first.state(), QProcess::Running);
    // Not started anew: everything the first one wrote is still there.
    EXPECT_TRUE(FileBytes(log).startsWith(before)) << FileBytes(log).size() << " bytes, " << before.size() << " before";
    first.terminate();
    if (!first.waitForFinished(10000))
        first.kill();
}
