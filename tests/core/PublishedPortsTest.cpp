/*
 * Checks that PublishPort writes an entry file into a folder, that PublishedPorts lists only the
 * entries that still stand for a live terminal, and that UnpublishPort removes an entry again. An
 * entry file holds the terminal path on its first line and the model name on its second.
 */
#include "core/link/PublishedPorts.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#if defined(Q_OS_UNIX)
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace qz;

TEST(PublishedPorts, ListsLiveTerminalsAndSkipsDeadOnes)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ports"));
    const QString live = dir.filePath(QStringLiteral("pts-live"));
    QFile(live).open(QIODevice::WriteOnly);

    const QString entry = PublishPort({live, QStringLiteral("quarn3")}, folder);
    ASSERT_FALSE(entry.isEmpty());
    // Written by hand in the entry format, but its terminal path does not exist, so PublishedPorts
    // must leave it out and report only the one live entry.
    QFile dead(QDir(folder).filePath(QStringLiteral("port-999999.txt")));
    ASSERT_TRUE(dead.open(QIODevice::WriteOnly));
    dead.write("/dev/pts/does-not-exist\nglenk2\n");
    dead.close();

    const QList<PublishedPort> ports = PublishedPorts(folder);
    ASSERT_EQ(ports.size(), 1);
    EXPECT_EQ(ports[0].path, live);
    EXPECT_EQ(ports[0].model, QStringLiteral("quarn3"));

    UnpublishPort(entry);
    EXPECT_TRUE(PublishedPorts(folder).isEmpty());
}

TEST(PublishedPorts, SkipsTheTerminalOfASimulatorThatIsGone)
{
#if defined(Q_OS_UNIX)
    // A process that has ended, and a terminal path that exists again: what a
    // killed simulator leaves once its terminal number went to someone else.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    // Reaping the child means the pid in the entry file names a process that has ended, while the
    // terminal path below does exist.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    QTemporaryDir dir;
    const QString reused = dir.filePath(QStringLiteral("pts-reused"));
    QFile(reused).open(QIODevice::WriteOnly);
    // The entry is named after the reaped pid, so only the ended process can be the reason
    // PublishedPorts drops it.
    QFile stale(dir.filePath(QStringLiteral("port-%1.txt").arg(gone)));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(reused.toUtf8() + "\nquarn3\n");
    stale.close();

    EXPECT_TRUE(PublishedPorts(dir.path()).isEmpty());
#else
    GTEST_SKIP() << "simulators publish pseudo-terminals only on Unix";
#endif
}
