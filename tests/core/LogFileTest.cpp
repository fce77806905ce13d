#include "core/common/LogFile.h"
#include "core/common/Version.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace qz;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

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
    for (const QDateTime& start : {first, second}) {
        LogFile log;
        LogFile data;
        ASSERT_TRUE(OpenLogFile(log, logPath, start));
        ASSERT_TRUE(OpenDataFile(data, dataPath, QStringLiteral("1.2.3.4"), start));
        log.WriteLine(QStringLiteral("run at %1").arg(start.toString(Qt::ISODate)));
    }
    const QString log = QString::fromUtf8(Read(logPath));
    EXPECT_EQ(log, QStringLiteral("File started on ") + ShortDateTimeText(second) + QStringLiteral("\n\nrun at ") +
                       second.toString(Qt::ISODate) + QStringLiteral("\n"));
    const QString data = QString::fromUtf8(Read(dataPath));
    EXPECT_EQ(data.count(QStringLiteral("Program Start on ")), 2);
    EXPECT_THAT(data.toStdString(), HasSubstr((QStringLiteral("Program Start on ") + ShortDateTimeText(first) +
                                               QStringLiteral(" App Version: 1.2.3.4\n\n"))
                                                  .toStdString()));
}

TEST(LogFile, PassingTheCapRotatesToOnePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LogFile-MAIN.TXT"));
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
    EXPECT_THAT(current.toStdString(), StartsWith("Log continued; earlier lines are in LogFile-MAIN.TXT.1\n"))
        << "the note names the file beside it, whatever the folder's path";
    EXPECT_THAT(previous.toStdString(), Not(HasSubstr("line 00")));  // older rotations are gone
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".2")));
}

TEST(LogFile, WritingToAClosedLogIsHarmless)
{
    LogFile log;
    log.WriteLine(QStringLiteral("nobody listens"));
    log.Flush();
    log.Close();
    EXPECT_FALSE(log.IsOpen());
}

TEST(Version, FourPartText)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(ProgramVersion()).hasMatch());
}
