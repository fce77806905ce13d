// Every command that saves a file, run as the shipped program on a really
// full file system: it fails (exit 1) saying the system's reason, and the
// file it would have replaced is byte for byte what it was. A serial number
// drawn from a list that cannot be saved is neither handed out nor written.
#include "support/FullDisk.h"

#include "cli/ExitCodes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gmock/gmock.h>

using namespace qz;
using qz::cli::EXIT_FAILED;
using qz::test::FullDisk;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

struct Zorvel {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

Zorvel RunZorvel(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(QZ_BIN_DIR "/zorvel"), args);
    Zorvel run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

const QByteArray kList = "[QuarnController2]\r\nHeader=VN0\r\nNext=90007\r\n\r\n[VN0-Assigned]\r\n"
                         "VN090006=Quarn Controller II 2024-05-02\r\n";

struct SavingCommand {
    const char* name;
    const char* file;  // on the full disk, there before the command
    QByteArray before;
    QStringList args;   // "%D" is the full disk's folder, "%T" a roomy one
    int pagesLeft = 0;  // room for a lock file, so the save itself fails
};

class FullDiskCommandsTest : public ::testing::TestWithParam<SavingCommand> {};

}  // namespace

TEST_P(FullDiskCommandsTest, FailsWithTheReasonAndLeavesTheFileAsItWas)
{
    const SavingCommand command = GetParam();
    FullDisk disk;
    QZ_REQUIRE_FULL_DISK(disk);
    QTemporaryDir roomy;
    ASSERT_TRUE(disk.Put(QString::fromLatin1(command.file), command.before));
    QFile json(roomy.filePath(QStringLiteral("lines.json")));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(R"({"model":"quarn2","lines":[{"index":1,"instruction":"E1","time_tenths":12,"wait_event":0,
               "motors":[],"leds":[{"led":5,"style":0,"brightness":1,"features":0}]},
               {"index":2,"instruction":"80","time_tenths":30,"wait_event":0,"leds":[],"motors":[]}]})");
    json.close();
    QFile hex(roomy.filePath(QStringLiteral("fw.hex")));
    ASSERT_TRUE(hex.open(QIODevice::WriteOnly));
    hex.write(":0410000001020304E2\n:00000001FF\n");
    hex.close();
    ASSERT_TRUE(disk.Fill(command.pagesLeft));

    QStringList args;
    for (QString arg : command.args)
        args << arg.replace(QLatin1String("%D"), disk.Path()).replace(QLatin1String("%T"), roomy.path());
    const Zorvel run = RunZorvel(args);

    EXPECT_EQ(run.code, EXIT_FAILED) << run.err.toStdString();
    EXPECT_THAT((run.out + run.err).toStdString(), HasSubstr("No space left on device"));
    EXPECT_EQ(disk.Contents(QString::fromLatin1(command.file)), command.before);
    EXPECT_THAT(disk.Names(), ElementsAre(QString::fromLatin1(command.file)));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FullDiskCommandsTest,
    ::testing::Values(
        SavingCommand{"SerialNumberDraw",
                      "SerialNumberList.INI",
                      kList,
                      {"serial-number", "draw", "--list", "%D/SerialNumberList.INI", "--simulate", "quarn2", "--json"},
                      1},
        SavingCommand{"UdevRules", "r.rules", "# the rules of yesterday\n", {"udev-rules", "--out", "%D/r.rules"}},
        SavingCommand{"ScriptBuild",
                      "p.spt",
                      QByteArray("\xE1\x00\x0C\x00\x00\x00\x00\x00", 8),
                      {"script", "build", "--model", "quarn2", "--json", "%T/lines.json", "--out", "%D/p.spt"}},
        SavingCommand{
            "HexImage", "fw.bin", "old image", {"hex", "%T/fw.hex", "--range", "1000:1004", "--out", "%D/fw.bin"}},
        SavingCommand{"ProvisionRecord",
                      "record.jsonl",
                      "{\"serial_number\":\"VN090006\"}\n",
                      {"provision", "--serial-list", "%T/SerialNumberList.INI", "--record", "%D/record.jsonl",
                       "--simulate", "quarn2", "--json"}}),
    [](const auto& info) { return std::string(info.param.name); });

// On a production line: the list cannot be saved, so the board keeps the
// number it had and the record says no number was handed out.
TEST(FullDiskProvision, ANumberFromAListThatCannotBeSavedIsNotWrittenToTheBoard)
{
    FullDisk disk;
    QZ_REQUIRE_FULL_DISK(disk);
    QTemporaryDir roomy;
    ASSERT_TRUE(disk.Put(QStringLiteral("SerialNumberList.INI"), kList));
    // Room for the list's lock, none for its new content.
    ASSERT_TRUE(disk.Fill(1));
    const QString record = roomy.filePath(QStringLiteral("record.jsonl"));

    const Zorvel run = RunZorvel({"provision", "--serial-list", disk.FilePath(QStringLiteral("SerialNumberList.INI")),
                                  "--record", record, "--simulate", "quarn2", "--json"});

    EXPECT_EQ(run.code, EXIT_FAILED) << run.err.toStdString();
    EXPECT_EQ(disk.Contents(QStringLiteral("SerialNumberList.INI")), kList);
    QFile lines(record);
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    const QJsonObject board = QJsonDocument::fromJson(lines.readLine()).object();
    EXPECT_EQ(board.value(QStringLiteral("result")).toString(), QStringLiteral("failed"));
    EXPECT_EQ(board.value(QStringLiteral("serial_number_state")).toString(), QStringLiteral("none"));
    EXPECT_EQ(board.value(QStringLiteral("serial_number")).toString(), QString());
    EXPECT_THAT(QString::fromUtf8(QJsonDocument(board).toJson()).toStdString(), HasSubstr("No space left on device"));
}
