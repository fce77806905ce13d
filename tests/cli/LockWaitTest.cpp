// `--lock-wait SECONDS` for `serial-number draw` and `provision`: a station
// waits for the shared list as long as it is told, not the built-in wait.
#include "BoardCommandFixture.h"

#include <QFile>
#include <QLockFile>
#include <QTimer>

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

class LockWait : public BoardCommandFixture {
public:
    void SetUp() override
    {
        BoardCommandFixture::SetUp();
        // Without the option a held list is refused at once.
        cli::HostOptions().serialListLockWait = 0ms;
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QString list = Path("SerialNumberList.INI");
    QString record = Path("provision.jsonl");
};

// Another station holds the list for a moment: told to wait, the draw waits
// it out; told nothing, it is refused without a number.
TEST_F(LockWait, AStationWaitsForTheListAsLongAsItIsTold)
{
    const std::vector<QStringList> commands = {
        {"serial-number", "draw", "--list", list},
        {"provision", "--serial-list", list, "--record", record},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.first().toStdString());
        SimBoard* board = AddUsb(FixtureType::Quarn2);
        const QByteArray before = board->Model().SerialNumber();
        QLockFile other(list + QStringLiteral(".lock"));
        ASSERT_TRUE(other.tryLock(0));
        const CliRun refused(command);
        EXPECT_EQ(refused.code, cli::EXIT_FAILED);
        EXPECT_THAT(refused.errText.toStdString(), HasSubstr("in use by another station"));
        EXPECT_EQ(board->Model().SerialNumber(), before);

        // The other station is done a moment after this one started waiting.
        QTimer::singleShot(100ms, [&other] { other.unlock(); });
        const CliRun waited(QStringList(command) << "--lock-wait"
                                                 << "30");
        EXPECT_EQ(waited.code, cli::EXIT_OK) << waited.errText.toStdString();
        EXPECT_NE(board->Model().SerialNumber(), before);
        board->Unplug();
    }
}

TEST_F(LockWait, OnlySecondsWithinBoundsAreTaken)
{
    for (const char* value : {"-1", "soon", "3601", "nan"}) {
        SCOPED_TRACE(value);
        const CliRun run({"serial-number", "draw", "--list", list, "--lock-wait", value});
        EXPECT_EQ(run.code, cli::EXIT_USAGE);
        EXPECT_THAT(run.errText.toStdString(), HasSubstr("--lock-wait takes seconds from 0 to 3600"));
        const CliRun provision({"provision", "--serial-list", list, "--record", record, "--lock-wait", value});
        EXPECT_EQ(provision.code, cli::EXIT_USAGE);
    }
}

}  // namespace
