#include "link/PublishedPorts.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qz;

TEST(PublishedPorts, ListsLiveTerminalsAndSkipsDeadOnes)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ports"));
    const QString live = dir.filePath(QStringLiteral("pts-live"));
    QFile(live).open(QIODevice::WriteOnly);

    const QString entry = PublishPort({live, QStringLiteral("quarn3")}, folder);
    ASSERT_FALSE(entry.isEmpty());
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
