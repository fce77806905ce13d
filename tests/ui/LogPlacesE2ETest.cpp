// Where the desktop program logs: never through a link planted in the
// working folder (the per-user folder takes the log instead), and when no
// log can be written at all, the status bar and the console say so once.
#include "AppFixture.h"
#include "support/FileBytes.h"

#include <gmock/gmock.h>

#include <QFile>

using namespace qz;
using namespace qz::test;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

}  // namespace

TEST(LogPlaces, ALinkedLogIsRefusedAndThePerUserFolderTakesTheLog)
{
    AppFixture f;
    const QString precious = f.dir.filePath(QStringLiteral("precious.txt"));
    QFile target(precious);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("kept\n");
    target.close();
    ASSERT_TRUE(QFile::link(precious, f.dir.filePath(QStringLiteral("LogFile-MAIN.TXT"))));
    f.options.userDataDir = f.dir.filePath(QStringLiteral("data"));

    f.Start();

    EXPECT_EQ(FileBytes(precious), "kept\n");
    const QString log = f.dir.filePath(QStringLiteral("data/LogFile-MAIN.TXT"));
    EXPECT_EQ(f.app->LogPath(), log);
    EXPECT_THAT(FileBytes(log).toStdString(), StartsWith("File started on "));
    // The data file has no reason to move.
    EXPECT_TRUE(QFile::exists(f.dir.filePath(QStringLiteral("DataFile-MAIN.csv"))));
    const QStringList said = f.Console().filter(QStringLiteral("symbolic link"));
    ASSERT_EQ(said.size(), 1) << f.Console().join(QLatin1Char('\n')).toStdString();
    EXPECT_THAT(said[0].toStdString(), HasSubstr("the log is written to " + log.toStdString()));
    EXPECT_THAT(FileBytes(log).toStdString(), HasSubstr("symbolic link"));
}

TEST(LogPlaces, WithNoPlaceForALogTheWindowSaysSoOnce)
{
    AppFixture f;
    QFile blocker(f.dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Folders below a plain file: nothing can be made there, not even as root.
    f.options.workDir = f.dir.filePath(QStringLiteral("blocker/work"));
    f.options.userDataDir = f.dir.filePath(QStringLiteral("blocker/data"));

    f.Start();

    EXPECT_FALSE(f.app->session().Log()->IsOpen());
    const QStringList said = f.Console().filter(QStringLiteral("No log file can be written"));
    EXPECT_EQ(said.size(), 1) << f.Console().join(QLatin1Char('\n')).toStdString();
    EXPECT_THAT(f.Main()->StatusText(StatusPanel::Main).toStdString(), HasSubstr("No log file can be written"));
}
