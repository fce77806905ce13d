// The one save path: a failure at any step leaves the file as it was and
// no copy behind, with the system's reason; links are followed, streams are
// written into, and a really full disk is one of those failures.
#include "core/common/SaveFile.h"

#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <cerrno>
#include <system_error>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

using namespace qz;
using qz::test::FullDisk;
using ::testing::ElementsAre;

namespace {

// Turns an errno value into the generic category's message, the form SaveResult::error is expected
// to carry.
QString Reason(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

// Each test gets its own temporary directory; Names lists every entry in it, hidden and system
// ones included, so any copy a save leaves behind shows up.
class SaveFileTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }
    void Put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray Contents(const QString& name) const
    {
        QFile file(PathOf(name));
        // A file that cannot be opened reads as the marker <missing>, so a vanished file is not
        // mistaken for the empty file the permissions test expects.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList Names() const
    {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

// One injected failure: the save step at which SaveFault makes SaveFile or AppendToFile fail, and
// the errno it reports there.
struct FaultCase {
    SaveStep step;
    int error;
};

class SaveFileFaultTest : public SaveFileTest, public ::testing::WithParamInterface<FaultCase> {};

}  // namespace

TEST_P(SaveFileFaultTest, AFailedStepKeepsTheOldFileAndLeavesNoCopy)
{
    const FaultCase fault = GetParam();
    const QByteArray old("[Setup]\r\nHID Count=2\r\n");
    Put(QStringLiteral("list.INI"), old);

    // 5000 bytes differ from the old content in both size and bytes, so any part of them reaching
    // the file would show in Contents.
    const SaveResult result =
        SaveFile(PathOf(QStringLiteral("list.INI")), QByteArray(5000, 'n'), SaveFault{fault.step, fault.error});

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedAt, fault.step);
    // The reported reason is the system's message for the injected errno, not a text of the save
    // code's own.
    EXPECT_EQ(result.error, Reason(fault.error));
    EXPECT_EQ(Contents(QStringLiteral("list.INI")), old);
    // Only the original file remains: no temporary copy survives the failed step.
    EXPECT_THAT(Names(), ElementsAre("list.INI"));
}

TEST_P(SaveFileFaultTest, AFailedFirstSaveLeavesNothing)
{
    const FaultCase fault = GetParam();
    const SaveResult result =
        SaveFile(PathOf(QStringLiteral("new.spt")), QByteArray(64, 's'), SaveFault{fault.step, fault.error});
    EXPECT_FALSE(result.ok);
    // With no earlier file, a failure at any step must leave the directory empty, with no
    // half-written file or copy.
    EXPECT_TRUE(Names().isEmpty()) << Names().join(QLatin1Char(' ')).toStdString();
}

TEST_P(SaveFileFaultTest, AFailedAppendKeepsEveryEarlierLine)
{
    const FaultCase fault = GetParam();
    Put(QStringLiteral("record.jsonl"), "{\"board\":1}\n");
    const SaveResult result =
        AppendToFile(PathOf(QStringLiteral("record.jsonl")), "{\"board\":2}\n", SaveFault{fault.step, fault.error});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(Contents(QStringLiteral("record.jsonl")), "{\"board\":1}\n");
    EXPECT_THAT(Names(), ElementsAre("record.jsonl"));
}

// Six cases cover Create, Write, Sync, Close and Rename, Write with both ENOSPC and EIO; each case
// runs all three fault tests above.
INSTANTIATE_TEST_SUITE_P(EachStep, SaveFileFaultTest,
                         ::testing::Values(FaultCase{SaveStep::Create, EACCES}, FaultCase{SaveStep::Write, ENOSPC},
                                           FaultCase{SaveStep::Write, EIO}, FaultCase{SaveStep::Sync, EIO},
                                           FaultCase{SaveStep::Close, EDQUOT}, FaultCase{SaveStep::Rename, EXDEV}));

TEST_F(SaveFileTest, ASaveReplacesTheWholeFileAndKeepsItsPermissions)
{
    Put(QStringLiteral("a.spt"), QByteArray(300, 'o'));
    // Owner read and write plus group read is mode 0640, which the replaced file must keep.
    ASSERT_TRUE(QFile::setPermissions(PathOf(QStringLiteral("a.spt")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // A copy an interrupted save left, and a file of the user's.
    Put(QStringLiteral("a.spt.qWeRtY"), "left over");
    Put(QStringLiteral("a.spt.backup"), "mine");

    const SaveResult result = SaveFile(PathOf(QStringLiteral("a.spt")), "short");
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(Contents(QStringLiteral("a.spt")), "short");
#if defined(Q_OS_UNIX)
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(PathOf(QStringLiteral("a.spt"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif
    // The save removed the leftover a.spt.qWeRtY, its name plus a dot and six letters, but kept
    // the user's a.spt.backup.
    EXPECT_THAT(Names(), ElementsAre("a.spt", "a.spt.backup"));
    // Saving zero bytes still succeeds and makes an empty file, not a missing one.
    EXPECT_TRUE(SaveFile(PathOf(QStringLiteral("empty")), QByteArrayView()).ok);
    EXPECT_EQ(Contents(QStringLiteral("empty")), QByteArray());
}

TEST_F(SaveFileTest, AFolderIsRefused)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("rules")));
    // Saving over a directory fails with EISDIR's message and leaves the directory in place.
    const SaveResult result = SaveFile(PathOf(QStringLiteral("rules")), "x");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, Reason(EISDIR));
    EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("rules"))).isDir());
}

#if defined(Q_OS_UNIX)

TEST_F(SaveFileTest, ALinkIsFollowedAndStaysALink)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shared/lists")));
    Put(QStringLiteral("shared/lists/SerialNumberList.INI"), "old");
    // The link target is relative to the temporary directory, where the link itself sits.
    ASSERT_EQ(symlink("shared/lists/SerialNumberList.INI", QFile::encodeName(PathOf(QStringLiteral("list"))).data()),
              0);
    // A relative link inside a folder, and a link to a link.
    ASSERT_EQ(symlink("../list", QFile::encodeName(PathOf(QStringLiteral("shared/again"))).data()), 0);

    // shared/again resolves through ../list to list and on to the real file, so two links are
    // followed before writing.
    ASSERT_TRUE(SaveFile(PathOf(QStringLiteral("shared/again")), "new").ok);
    EXPECT_EQ(Contents(QStringLiteral("shared/lists/SerialNumberList.INI")), "new");
    EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("list"))).isSymLink());
    EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("shared/again"))).isSymLink());
    // The real file was replaced in its own folder and no copy was left there.
    EXPECT_THAT(QDir(PathOf(QStringLiteral("shared/lists"))).entryList(QDir::Files | QDir::Hidden),
                ElementsAre("SerialNumberList.INI"));

    // A link to a file not made yet makes it where the link points.
    ASSERT_EQ(symlink("shared/lists/next.INI", QFile::encodeName(PathOf(QStringLiteral("dangling"))).data()), 0);
    // The dangling link's target does not exist yet; the save creates it and the link stays a
    // link.
    ASSERT_TRUE(SaveFile(PathOf(QStringLiteral("dangling")), "made").ok);
    EXPECT_EQ(Contents(QStringLiteral("shared/lists/next.INI")), "made");
    EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("dangling"))).isSymLink());
}

TEST_F(SaveFileTest, AFifoIsWrittenIntoNotReplaced)
{
    const QByteArray fifo = QFile::encodeName(PathOf(QStringLiteral("rules.fifo")));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    // Opening the read end first, without blocking, gives the FIFO a reader, so the save and
    // append below can open it for writing.
    const int reader = open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    EXPECT_TRUE(SaveFile(PathOf(QStringLiteral("rules.fifo")), "SUBSYSTEM==\"hidraw\"\n").ok);
    EXPECT_TRUE(AppendToFile(PathOf(QStringLiteral("rules.fifo")), "{\"board\":2}\n").ok);
    char got[64] = {};
    const ssize_t n = read(reader, got, sizeof got);
    close(reader);
    // The save and the append both went into the FIFO in order, so neither replaced it with a
    // regular file.
    EXPECT_EQ(QByteArray(got, static_cast<qsizetype>(std::max<ssize_t>(n, 0))),
              "SUBSYSTEM==\"hidraw\"\n{\"board\":2}\n");
    struct stat st {};
    ASSERT_EQ(stat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_THAT(Names(), ElementsAre("rules.fifo"));
}

TEST_F(SaveFileTest, ATerminalIsWrittenInto)
{
    int master = -1;
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    // Raw: the line discipline would turn LF into CR LF.
    struct termios raw {};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    // cfmakeraw on the slave side lets the exact bytes come out on the master.
    tcsetattr(slave, TCSANOW, &raw);

    EXPECT_TRUE(SaveFile(QFile::decodeName(name), "rules\n").ok);
    char got[16] = {};
    // What the save wrote to the slave device is read back from the master.
    const ssize_t n = read(master, got, sizeof got);
    EXPECT_EQ(QByteArray(got, static_cast<qsizetype>(std::max<ssize_t>(n, 0))), "rules\n");
    struct stat st {};
    EXPECT_EQ(stat(name, &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    close(slave);
    close(master);
}

// /dev/stdout and its kin: the stream the shell set up, whatever it is.
TEST_F(SaveFileTest, AnOpenStreamNamedUnderProcGetsTheBytes)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The write end of a pipe, named through /proc/self/fd, must receive the bytes rather than be
    // replaced by a file.
    EXPECT_TRUE(SaveFile(QStringLiteral("/proc/self/fd/%1").arg(pipeEnds[1]), "piped\n").ok);
    // Closing the write end lets the read below return what was written.
    close(pipeEnds[1]);
    char got[16] = {};
    const ssize_t n = read(pipeEnds[0], got, sizeof got);
    close(pipeEnds[0]);
    EXPECT_EQ(QByteArray(got, static_cast<qsizetype>(std::max<ssize_t>(n, 0))), "piped\n");

    // A file the shell opened for ">>" keeps what it had.
    Put(QStringLiteral("out.txt"), "earlier\n");
    const int appended = open(QFile::encodeName(PathOf(QStringLiteral("out.txt"))).constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(appended, 0);
    // The descriptor was opened with O_APPEND, and the saved line must end up after the earlier
    // one.
    EXPECT_TRUE(SaveFile(QStringLiteral("/dev/fd/%1").arg(appended), "later\n").ok);
    close(appended);
    EXPECT_EQ(Contents(QStringLiteral("out.txt")), "earlier\nlater\n");
}

#endif

TEST_F(SaveFileTest, AppendAddsToTheEndAndMakesAMissingFile)
{
    ASSERT_TRUE(AppendToFile(PathOf(QStringLiteral("record.jsonl")), "one\n").ok);
    // The first call creates the file; the second adds after it.
    ASSERT_TRUE(AppendToFile(PathOf(QStringLiteral("record.jsonl")), "two\n").ok);
    EXPECT_EQ(Contents(QStringLiteral("record.jsonl")), "one\ntwo\n");
    EXPECT_THAT(Names(), ElementsAre("record.jsonl"));
}

TEST(SaveFileOnAFullDisk, TheOldFileStaysByteForByteAndTheReasonIsTheSystems)
{
    FullDisk disk;
    QZ_REQUIRE_FULL_DISK(disk);
    const QByteArray old = "[VN0-Assigned]\r\nVN090001=QZ2 2024-05-01\r\n[Quarn2]\r\nNext=90002\r\n";
    ASSERT_TRUE(disk.Put(QStringLiteral("SerialNumberList.INI"), old));
    ASSERT_TRUE(disk.Fill());

    // The grown content is 8192 bytes longer than the old file and is written after the disk was
    // filled, so neither the save nor the append can find room.
    const QByteArray grown = old + QByteArray(8192, 'x');
    for (const SaveResult& result : {SaveFile(disk.FilePath(QStringLiteral("SerialNumberList.INI")), grown),
                                     AppendToFile(disk.FilePath(QStringLiteral("SerialNumberList.INI")), grown)}) {
        EXPECT_FALSE(result.ok);
        // The reason is the system's ENOSPC message.
        EXPECT_EQ(result.error, QStringLiteral("No space left on device"));
        EXPECT_EQ(disk.Contents(QStringLiteral("SerialNumberList.INI")), old);
        EXPECT_THAT(disk.Names(), ElementsAre("SerialNumberList.INI"));
    }

    // Once space is freed the same save succeeds and the file holds all of grown.
    disk.Free();
    EXPECT_TRUE(SaveFile(disk.FilePath(QStringLiteral("SerialNumberList.INI")), grown).ok);
    EXPECT_EQ(disk.Contents(QStringLiteral("SerialNumberList.INI")), grown);
}
