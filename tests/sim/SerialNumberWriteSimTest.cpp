// "Set S/N" as an operation against simulated boards: the typed number, a
// number drawn from the list, a list another station holds (waited for on
// timers, never by blocking), and no board.

#include "ScriptOpsSimFixture.h"
#include "SimTestSupport.h"
#include "core/diagnostics/SerialNumberText.h"
#include "core/diagnostics/SerialNumberWriteOperation.h"

#include <QLockFile>
#include <QTemporaryDir>
#include <QTimer>

namespace qz::test {
namespace {

using ::testing::HasSubstr;

class SerialNumberWrite : public ScriptOpsSim {
protected:
    // Builds the list on a file in the test's own temporary folder; lockWait bounds how long the
    // operation waits for the list's lock, 5000 ms unless a test shortens it.
    std::unique_ptr<SerialNumberList> List(std::chrono::milliseconds lockWait = std::chrono::milliseconds(5000))
    {
        auto list = std::make_unique<SerialNumberList>(folder.filePath(SERIAL_NUMBER_LIST_FILE));
        list->SetLockWait(lockWait);
        return list;
    }
    // Path of the lock file beside the list; a QLockFile taken on it here plays the other station
    // holding the list.
    QString LockPath() const { return folder.filePath(SERIAL_NUMBER_LIST_FILE) + QStringLiteral(".lock"); }

    QTemporaryDir folder;
};

TEST_F(SerialNumberWrite, TypedNumberReachesTheBoard)
{
    SimBoard* sim = Connect(FixtureType::Quarn3);
    SerialNumberWriteOperation op(Context(), QStringLiteral("QC300042"));

    const auto result = RunToEnd(op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Succeeded()) << result->message.toStdString();
    ASSERT_TRUE(Waited([sim] { return sim->Model().SerialNumber() == "QC300042"; }));
    // Exactly one request with command 0xF6 goes out, carrying the eight characters of the number
    // with nothing added.
    EXPECT_EQ(Frames(0xF6), QList<QByteArray>{Request(0xF6, QByteArray("QC300042"))});
}

TEST_F(SerialNumberWrite, ListHeldByAnotherStationIsWaitedForWithoutBlocking)
{
    SimBoard* sim = Connect(FixtureType::Glenk1);
    QLockFile other(LockPath());
    ASSERT_TRUE(other.tryLock(0));
    SerialNumberWriteOperation op(Context(), List());
    QString drawn;
    // The operation must report the number it drew through serialNumberDrawn, and the same number
    // must reach the board.
    QObject::connect(&op, &SerialNumberWriteOperation::serialNumberDrawn, [&drawn](const QString& n) { drawn = n; });
    // The event loop runs while the operation waits: the other station lets go.
    int turns = 0;
    QTimer ticks;
    // Ticks every 10 ms and lets the lock go on the fifth tick, about 50 ms in and well inside the
    // 5000 ms wait; turns reaching 5 shows the timer kept firing while RunToEnd waited.
    QObject::connect(&ticks, &QTimer::timeout, [&turns, &other] {
        if (++turns == 5)
            other.unlock();
    });
    ticks.start(10);

    const auto result = RunToEnd(op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Succeeded()) << result->message.toStdString();
    EXPECT_GE(turns, 5);
    EXPECT_EQ(drawn, QStringLiteral("VN090001"));
    ASSERT_TRUE(Waited([sim] { return sim->Model().SerialNumber() == "VN090001"; }));
}

TEST_F(SerialNumberWrite, ListHeldPastTheLockWaitFailsWithoutUsingANumber)
{
    Connect(FixtureType::Glenk1);
    QLockFile other(LockPath());
    ASSERT_TRUE(other.tryLock(0));
    // A 60 ms wait with the lock never released: the operation must fail with the in-use message
    // and send no 0xF6 request.
    SerialNumberWriteOperation op(Context(), List(std::chrono::milliseconds(60)));

    const auto result = RunToEnd(op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Failed());
    EXPECT_THAT(result->message.toStdString(), HasSubstr("in use by another station"));
    EXPECT_TRUE(Frames(0xF6).isEmpty());
}

TEST_F(SerialNumberWrite, WithoutABoardNoNumberIsUsedUp)
{
    // No Connect call, so no board: the operation must stop without the list file ever being
    // created.
    SerialNumberWriteOperation op(Context(), List());

    const auto result = RunToEnd(op);

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->message, QStringLiteral("No Device is connected"));
    EXPECT_FALSE(QFile::exists(folder.filePath(SERIAL_NUMBER_LIST_FILE)));
}

}  // namespace
}  // namespace qz::test
