/*
 * Tests LogFile's opening, rotation and refusal rules, and the text form of ProgramVersion.
 * OpenLogFile recreates the log on each start and writes a "File started on" header, while
 * OpenDataFile appends a "Program Start on" header carrying the version it is given. A LogFile
 * built with a byte cap rotates into a single ".1" file and starts the fresh file with a note
 * naming it. Opening must fail, with a reason in ErrorString, when a link, folder or FIFO sits at
 * the path. After such a failure, writes reach nothing.
 */
#include "core/common/LogFile.h"
#include "core/common/Version.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

using namespace qz;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// The result of open is not checked, so a file that cannot be opened reads as an empty array
// rather than failing the test here.
QByteArray Read(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace

TEST(LogFile, EachStartRecreatesTheLogButAppendsToTheDataFile)
{
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("LogFile-MAIN.TXT"));
    const QString dataPath = dir.filePath(QStringLiteral("DataFile-MAIN.csv"));
    const QDateTime first(QDate(2026, 1, 2), QTime(3, 4));
    const QDateTime second(QDate(2026, 5, 6), QTime(7, 8));
    // Each pass builds its LogFile objects inside the loop body, so both files close before the
    // next start opens them again.
    for (const QDateTime& start : {first, second}) {
        LogFile log;
        LogFile data;
        ASSERT_TRUE(OpenLogFile(log, logPath, start));
        ASSERT_TRUE(OpenDataFile(data, dataPath, QStringLiteral("1.2.3.4"), start));
        log.WriteLine(QStringLiteral("run at %1").arg(start.toString(Qt::ISODate)));
    }
    const QString log = QString::fromUtf8(Read(logPath));
    // Only the second run survives in the log: its header, a blank line, then the one written
    // line, with nothing from the first run.
    EXPECT_EQ(log, QStringLiteral("File started on ") + ShortDateTimeText(second) + QStringLiteral("\n\nrun at ") +
                       second.toString(Qt::ISODate) + QStringLiteral("\n"));
    const QString data = QString::fromUtf8(Read(dataPath));
    // Both starts' headers remain in the data file, and the first one is still intact with its
    // version and trailing blank line.
    EXPECT_EQ(data.count(QStringLiteral("Program Start on ")), 2);
    EXPECT_THAT(data.toStdString(), HasSubstr((QStringLiteral("Program Start on ") + ShortDateTimeText(first) +
                                               QStringLiteral(" App Version: 1.2.3.4\n\n"))
                                                  .toStdString()));
}

TEST(LogFile, PassingTheCapRotatesToOnePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LogFile-MAIN.TXT"));
    // The cap is 100 bytes. Thirty lines of "line NN\n" are 240 bytes, more than the current file
    // and one rotated file can hold, so the earliest lines must be dropped.
    LogFile log(100);
    ASSERT_TRUE(log.Open(path, LogFile::Mode::Truncate));
    for (int i = 0; i < 30; ++i)
        log.WriteLine(QStringLiteral("line %1").arg(i, 2, 10, QLatin1Char('0')));
    log.Close();
    const QByteArray current = Read(path);
    const QByteArray previous = Read(LogFile::RotatedPath(path));
    EXPECT_LE(current.size(), 100);
    EXPECT_LE(previous.size(), 100);
    EXPECT_THAT(current.toStdString(), HasSubstr("line 29"));
    // The continuation note counts toward the 100-byte cap and names the rotated file by its bare
    // file name, not its full path.
    EXPECT_THAT(current.toStdString(), StartsWith("Log continued; earlier lines are in LogFile-MAIN.TXT.1\n"))
        << "the note names the file beside it, whatever the folder's path";
    EXPECT_THAT(previous.toStdString(), Not(HasSubstr("line 00")));  // older rotations are gone
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".2")));
}

TEST(LogFile, WritingToAClosedLogIsHarmless)
{
    // The log is never opened, so each call must do nothing and leave IsOpen false.
    LogFile log;
    log.WriteLine(QStringLiteral("nobody listens"));
    log.Flush();
    log.Close();
    EXPECT_FALSE(log.IsOpen());
}

TEST(Version, FourPartText)
{
    // Requires exactly four dot-separated groups of digits, with nothing before or after.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(ProgramVersion()).hasMatch());
}

// A link planted where the log or data file goes is not followed: the file
// it points to keeps every byte, and the reason is given.
TEST(LogFile, ALinkInPlaceOfTheFileIsRefusedAndWhatItPointsToIsKept)
{
    QTemporaryDir dir;
    const QString precious = dir.filePath(QStringLiteral("precious.txt"));
    QFile target(precious);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("the user's own text\n");
    target.close();
    // Each mode is tried on the file name its helper uses: Truncate with the log name and Append
    // with the data name.
    for (const LogFile::Mode mode : {LogFile::Mode::Truncate, LogFile::Mode::Append}) {
        const QString link = dir.filePath(mode == LogFile::Mode::Truncate ? QStringLiteral("LogFile-MAIN.TXT")
                                                                          : QStringLiteral("DataFile-MAIN.csv"));
        ASSERT_TRUE(QFile::link(precious, link));
        LogFile log;
        EXPECT_FALSE(log.Open(link, mode));
        EXPECT_THAT(log.ErrorString().toStdString(), HasSubstr("symbolic link"));
        // A write after the refused Open must not reach the linked-to file.
        log.WriteLine(QStringLiteral("nothing"));
        EXPECT_EQ(Read(precious), "the user's own text\n");
    }
    LogFile again;
    // The link left by the Truncate pass is still in place, so the start-up helper must refuse it
    // as well.
    EXPECT_FALSE(OpenLogFile(again, dir.filePath(QStringLiteral("LogFile-MAIN.TXT")), QDateTime::currentDateTime()));
    EXPECT_EQ(Read(precious), "the user's own text\n");
}

TEST(LogFile, AFolderOrAFifoInPlaceOfTheFileIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("LogFile-MAIN.TXT")));
    LogFile log;
    EXPECT_FALSE(log.Open(dir.filePath(QStringLiteral("LogFile-MAIN.TXT")), LogFile::Mode::Truncate));
    EXPECT_FALSE(log.ErrorString().isEmpty());
#if defined(Q_OS_UNIX)
    const QString fifo = dir.filePath(QStringLiteral("DataFile-MAIN.csv"));
    // Opening a FIFO for writing normally blocks until a reader appears, so this Open has to
    // refuse without opening it or the test would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(log.Open(fifo, LogFile::Mode::Append));
#endif
}
