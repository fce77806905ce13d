/*
 * Runs `zorvel hex` in process through CliRun and checks both the image file it writes and the
 * exact messages on the error stream. The fixture gives each test its own temporary folder and an
 * output path inside it, and the tests check that a failed import or a bad command line leaves no
 * image behind. The last test checks that an existing image is replaced as a whole: it keeps the
 * file's permissions and symbolic link, and a later failed import leaves it as it was.
 */
#include "CliRun.h"

#include "support/HexRecords.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace qz::cli;
using namespace qz::test;
using ::testing::HasSubstr;

namespace {

class HexCommandTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString out = dir.filePath("image.bin");
};

TEST_F(HexCommandTest, WritesTheImageFromTheLowestStartToTheHighestEnd)
{
    // The records at 0x1000 and 0x2008 each fall inside one of the two ranges; the record at
    // 0x3000 is inside neither, so it is reported as skipped rather than treated as an error.
    const QString hex = Write("fw.hex", HexFile({DataRecord(0x1000, {1, 2, 3}), DataRecord(0x2008, {9}),
                                                 DataRecord(0x3000, {7}),  // in no range
                                                 EndOfFileRecord()},
                                                "\r\n"));
    const CliRun run({"hex", hex, "--range", "1000:1100", "--range", "0x2000:0x2010", "--out", out});
    EXPECT_EQ(run.code, EXIT_OK) << run.errText.toStdString();
    EXPECT_EQ(run.errText, "Memory address outside range of PIC addresses: 1 bytes passed over, the first at 00003000\n"
                           "Hex File imported successfully.\n");
    // The image runs from the lowest start, 0x1000, to the highest end, 0x2010, which is 0x1010
    // bytes filled with FF. The byte at 0x2008 lands at offset 0x2008 - 0x1000 = 0x1008. The end
    // is exclusive: 0x1000 plus 0x1010 is 0x2010.
    QByteArray expected(0x1010, '\xFF');
    expected[0] = 1;
    expected[1] = 2;
    expected[2] = 3;
    expected[0x1008] = 9;
    EXPECT_EQ(Read(out), expected);

    // The same command line spelled with --opt=value and a file after --.
    const QString other = dir.filePath("other.bin");
    const CliRun spelled({"hex", "--range=1000:1100", "--out=" + other, "--range=0x2000:0x2010", "--", hex});
    EXPECT_EQ(spelled.code, EXIT_OK) << spelled.errText.toStdString();
    EXPECT_EQ(Read(other), expected);
}

TEST_F(HexCommandTest, NoImageWhenTheImportFails)
{
    // The second record is expected to fail its checksum, so the import fails before any image is
    // written.
    const QString bad = Write("bad.hex", DataRecord(0x1000, {1}) + "\n:0110000001FF\n");
    const CliRun run({"hex", bad, "--range", "1000:1100", "--out", out});
    EXPECT_EQ(run.code, EXIT_FAILED);
    EXPECT_EQ(run.errText, "Error: Line checksum is bad\n");
    EXPECT_FALSE(QFile::exists(out));

    // The only data record lies at 0x0100, outside the range, so the import ends with nothing to
    // write.
    const QString outside = Write("outside.hex", HexFile({DataRecord(0x0100, {1})}));
    const CliRun nothing({"hex", outside, "--range", "1000:1100", "--out", out});
    EXPECT_EQ(nothing.code, EXIT_FAILED);
    EXPECT_THAT(nothing.errText.toStdString(), HasSubstr("Nothing was imported!"));

    const CliRun missing({"hex", dir.filePath("none.hex"), "--range", "1000:1100", "--out", out});
    EXPECT_EQ(missing.code, EXIT_FAILED);
    EXPECT_THAT(missing.errText.toStdString(), HasSubstr("cannot open"));
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(HexCommandTest, RefusesWrongCommandLines)
{
    const QString hex = Write("fw.hex", HexFile({DataRecord(0x1000, {1})}));
    // In order: no range, no --out, no file, a start after its end, a start that is not hex, a
    // range without a colon, an end the command refuses, six ranges, and an unknown option. Each
    // must fail with the command's prefix.
    const std::vector<QStringList> wrong = {
        {"hex", hex, "--out", out},
        {"hex", hex, "--range", "1000:1100"},
        {"hex", "--range", "1000:1100", "--out", out},
        {"hex", hex, "--range", "1100:1000", "--out", out},
        {"hex", hex, "--range", "zz:1000", "--out", out},
        {"hex", hex, "--range", "1000", "--out", out},
        {"hex", hex, "--range", "1000:FFFFFFFF", "--out", out},
        {"hex", hex, "--range", "1:2", "--range", "3:4", "--range", "5:6", "--range", "7:8", "--range", "9:A",
         "--range", "B:C", "--out", out},
        {"hex", hex, "--range", "1000:1100", "--out", out, "--frobnicate"},
    };
    for (const QStringList& args : wrong) {
        const CliRun run(args);
        EXPECT_EQ(run.code, EXIT_USAGE) << args.join(' ').toStdString();
        EXPECT_THAT(run.errText.toStdString(), HasSubstr("zorvel hex: "));
    }
    EXPECT_FALSE(QFile::exists(out));
}

}  // namespace

// The image replaces the file whole: a leftover of a killed run is removed,
// the user's own backup stays, the file keeps its permissions and a link
// keeps pointing at it; a failed import leaves the old image and no copy.
TEST_F(HexCommandTest, TheImageReplacesTheFileWholeOrNotAtAll)
{
    const QString hex = Write("fw.hex", HexFile({DataRecord(0x1000, {1, 2}), EndOfFileRecord()}));
    Write("image.bin", "old");
    // A file named like a leftover temporary copy of the image; the run is expected to remove it.
    Write("image.bin.AbCdEf", "leftover");
    Write("image.bin.backup", "mine");
    ASSERT_TRUE(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(QFile::link(out, dir.filePath("link.bin")));

    // Writes through the symbolic link, so the replacement must land on image.bin and leave
    // link.bin a link.
    const CliRun run({"hex", hex, "--range", "1000:1004", "--out", dir.filePath("link.bin")});
    ASSERT_EQ(run.code, EXIT_OK) << run.errText.toStdString();
    // Range 1000:1004 gives 4 bytes: the two data bytes, then FF for the two addresses with no
    // data.
    EXPECT_EQ(Read(out), QByteArray::fromHex("0102FFFF"));
    EXPECT_TRUE(QFileInfo(dir.filePath("link.bin")).isSymLink());
    // Keeps only the Owner, Group and Other bits of Qt's permission flags and leaves out the User
    // bits.
    const auto ownerGroupOther = QFileDevice::Permissions(0x7077);
    EXPECT_EQ(QFile::permissions(out) & ownerGroupOther,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    // QDir::System is added to Files so a broken symbolic link would be listed too. The list shows
    // the leftover gone and no new temporary file.
    EXPECT_THAT(QDir(dir.path()).entryList(QDir::Files | QDir::System),
                ::testing::UnorderedElementsAre("fw.hex", "image.bin", "image.bin.backup", "link.bin"));

    // The end-of-file line is malformed, so this import fails after a valid data record has been
    // read.
    const QString bad = Write("bad.hex", DataRecord(0x1000, {9}) + "\n:00000001FE x\n");
    const CliRun failed({"hex", bad, "--range", "1000:1004", "--out", out});
    EXPECT_EQ(failed.code, EXIT_FAILED);
    // This second run targets image.bin directly; its failure must leave the bytes from the first
    // run in place.
    EXPECT_EQ(Read(out), QByteArray::fromHex("0102FFFF"));
    EXPECT_THAT(QDir(dir.path()).entryList(QDir::Files | QDir::System),
                ::testing::UnorderedElementsAre("bad.hex", "fw.hex", "image.bin", "image.bin.backup", "link.bin"));
}
