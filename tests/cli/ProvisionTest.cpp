// zorvel provision against simulated boards: the whole station run, the
// serial-number list's refusals, a number that never reached the board, and
// --repeat board after board until interrupted.
#include "BoardCommandFixture.h"

#include "support/HexRecords.h"

#include <QFile>
#include <QJsonArray>
#include <QLockFile>
#include <QTimer>

#include <gmock/gmock.h>

#include <csignal>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

// Fixture for provision runs: SetUp shortens the waits and leaves an empty serial-number list, and
// the helpers read back the list and the JSON-lines record each run appends to.
class Provision : public BoardCommandFixture {
public:
    void SetUp() override
    {
        BoardCommandFixture::SetUp();
        cli::BoardHostOptions& o = cli::HostOptions();
        // A held list lock is waited on for 150 ms, which bounds how long the Locked refusal case
        // takes.
        o.serialListLockWait = 150ms;
        // The upgrade timeouts apply to the flash step, which only the --hex runs below reach.
        o.upgrade.reply = 300ms;
        o.upgrade.erase = 1000ms;
        o.upgrade.bootloaderAppears = 2000ms;
        o.upgrade.boardReturns = 3000ms;
        // The list exists but is empty; from it the first board gets VN090001 and the list then
        // holds Next=90002, as the first test checks.
        WriteList("");
    }

    // Truncate makes the given text the whole file. ASSERT_TRUE here ends only this helper, not
    // the calling test, so a failed open lets the test go on with the old list.
    void WriteList(const QByteArray& text)
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray ListText() const
    {
        // A list that cannot be opened reads as empty bytes, so it compares equal to the empty
        // list SetUp writes.
        QFile f(list);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The record file's lines, each a JSON object.
    std::vector<QJsonObject> Records() const
    {
        // No record file gives no lines, which the corrupt-hex test relies on when it expects
        // nothing recorded.
        std::vector<QJsonObject> lines;
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly))
            return lines;
        // The text ends with a newline, so split leaves an empty last piece; skipping empty pieces
        // keeps it from counting as a record. A line that is not valid JSON becomes an empty
        // object.
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (!line.isEmpty())
                lines.push_back(QJsonDocument::fromJson(line).object());
        }
        return lines;
    }
    // Returns the result of the first entry in "steps" whose "step" matches; "absent" means the
    // run never recorded that step, which tests use to show a step was skipped.
    static QString StepResult(const QJsonObject& rec, const QString& step)
    {
        for (const QJsonValue& s : rec.value("steps").toArray()) {
            if (s.toObject().value("step").toString() == step)
                return s.toObject().value("result").toString();
        }
        return QStringLiteral("absent");
    }
    // A two-line script for the Quarn Controller II, built as the editor saves it.
    QString Script()
    {
        QFile json(Path("in.json"));
        EXPECT_TRUE(json.open(QIODevice::WriteOnly));
        json.write(R"({"model":"quarn2","lines":[{"instruction":"EB","time_tenths":5,)"
                   R"("motors":[{"motor":1,"state":1,"speed":10}]},{"instruction":"80","time_tenths":30}]})");
        json.close();
        const CliRun build({"script", "build", "--model", "quarn2", "--json", Path("in.json"), "--out", Path("s.spt")});
        EXPECT_EQ(build.code, cli::EXIT_OK) << build.errText.toStdString();
        return Path("s.spt");
    }
    // Every provision run here names the list and the record file; tests append their own options
    // with <<.
    QStringList Base() const { return {"provision", "--serial-list", list, "--record", record}; }

    QString list = Path("SerialNumberList.INI");
    QString record = Path("provision.jsonl");
};

// Writes 128 HEX data records of 16 bytes each, from 0x1000 up to 0x17FF, then the end-of-file
// record, each line ending in CRLF. Byte i of the record at address a is the low byte of a + 3i:
// at a = 0x1000, i = 5 gives 0x100F, written as 0x0F.
QString WriteHex(const QString& path)
{
    QByteArray text;
    for (std::uint16_t a = 0x1000; a < 0x1000 + 2048; a += 16) {
        std::vector<std::uint8_t> bytes(16);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(a + i * 3);
        text += DataRecord(a, bytes) + "\r\n";
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text + EndOfFileRecord() + "\r\n");
    return path;
}

// --simulate quarn2 supplies the board, so no AddUsb is needed; with --hex the record has connect,
// flash, serial-number and verify all ok, and --json prints one entry in the boards array.
TEST_F(Provision, FlashesWritesTheNextNumberAndRecordsEveryStep)
{
    const QString hex = WriteHex(Path("firmware.hex"));
    const CliRun run(Base() << "--simulate"
                            << "quarn2"
                            << "--hex" << hex << "--json");
    ASSERT_EQ(run.code, cli::EXIT_OK) << run.errText.toStdString();
    const std::vector<QJsonObject> lines = Records();
    ASSERT_EQ(lines.size(), 1U);
    const QJsonObject& rec = lines.front();
    EXPECT_EQ(rec.value("serial_number").toString(), "VN090001");
    EXPECT_EQ(rec.value("serial_number_state").toString(), "written");
    EXPECT_EQ(rec.value("result").toString(), "ok");
    EXPECT_EQ(rec.value("model").toString(), "quarn2");
    EXPECT_EQ(rec.value("model_name").toString(), "Quarn Controller II");
    EXPECT_FALSE(rec.value("firmware").toString().isEmpty());
    EXPECT_TRUE(QDateTime::fromString(rec.value("time").toString(), Qt::ISODate).isValid());
    for (const char* step : {"connect", "flash", "serial-number", "verify"})
        EXPECT_EQ(StepResult(rec, step), "ok") << step;
    // The list holds the next number to draw: after VN090001 it reads Next=90002.
    EXPECT_THAT(ListText().toStdString(), HasSubstr("Next=90002"));
    EXPECT_EQ(Json(run).value("boards").toArray().size(), 1);
}

// A board on the bus and no --hex: the flash step is absent, while --set-time, --store-leds and
// --store-motors each add their own step, time, leds and motors.
TEST_F(Provision, ClockSettingsAndScriptStepsOnABoardOfTheBus)
{
    SimBoard* board = AddUsb(FixtureType::Quarn2);
    const CliRun run(Base() << "--set-time"
                            << "--store-leds"
                            << "--store-motors");
    ASSERT_EQ(run.code, cli::EXIT_OK) << run.errText.toStdString();
    EXPECT_EQ(board->Model().SerialNumber(), QByteArray("VN090001"));
    const std::vector<QJsonObject> lines = Records();
    ASSERT_EQ(lines.size(), 1U);
    for (const char* step : {"connect", "serial-number", "time", "leds", "motors", "verify"})
        EXPECT_EQ(StepResult(lines.front(), step), "ok") << step;
    EXPECT_EQ(StepResult(lines.front(), "flash"), "absent");
    EXPECT_THAT(run.outText.toStdString(), HasSubstr("VN090001 provisioned (Quarn Controller II"));
}

// The list refuses: nothing is drawn, nothing is written to it, and the
// board keeps the number it had.
struct Refusal {
    // name labels the test instance, list is the list file's whole text, lockHeld says whether
    // another holder owns the list's lock file, and message is a piece of the expected error.
    const char* name;
    QByteArray list;
    bool lockHeld;
    const char* message;
};

class ProvisionRefused : public Provision, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ProvisionRefused, FailsCleanlyAndConsumesNothing)
{
    SimBoard* board = AddUsb(FixtureType::Quarn2);
    const QByteArray before = board->Model().SerialNumber();
    WriteList(GetParam().list);
    // This QLockFile on list + ".lock" acts as the other station; its destructor releases the lock
    // when the test ends.
    QLockFile other(list + ".lock");
    if (GetParam().lockHeld) {
        ASSERT_TRUE(other.tryLock(0));
    }
    const CliRun run(Base());
    EXPECT_EQ(run.code, cli::EXIT_FAILED);
    EXPECT_THAT(run.errText.toStdString(), HasSubstr("step \"serial-number\" failed"));
    EXPECT_THAT(run.errText.toStdString(), HasSubstr(GetParam().message));
    // The list's bytes are unchanged and the board keeps its number, so nothing was drawn or
    // written; one record still notes the failed run with state none and no verify step.
    EXPECT_EQ(ListText(), GetParam().list);
    EXPECT_EQ(board->Model().SerialNumber(), before);
    const std::vector<QJsonObject> lines = Records();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines.front().value("result").toString(), "failed");
    EXPECT_EQ(lines.front().value("serial_number_state").toString(), "none");
    EXPECT_EQ(StepResult(lines.front(), "verify"), "absent");
}

// The name generator turns each Refusal's name into the instance suffix, Exhausted or Locked.
INSTANTIATE_TEST_SUITE_P(Lists, ProvisionRefused,
                         ::testing::Values(Refusal{"Exhausted", "[QuarnController2]\nHeader=VN0\nNext=100000\n", false,
                                                   "No number was drawn"},
                                           Refusal{"Locked", "[QuarnController2]\nNext=90017\n", true,
                                                   "SerialNumberList"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Provision, ANumberThatNeverReachedTheBoardIsRecordedSpoiledAndNotReused)
{
    // The board takes the write in and keeps its old number.
    AddUsb(FixtureType::Quarn2, [](SimConfig& c) { c.faults.ignoredCodes.append(0xF6); });
    // The number is drawn and sent, but verify reads back the old one: the run fails at verify,
    // the record keeps VN090001 as spoiled, and the list has already moved on to Next=90002, so
    // that number is not handed out again.
    const CliRun run(Base() << "--json");
    EXPECT_EQ(run.code, cli::EXIT_FAILED);
    EXPECT_THAT(Json(run).value("error").toString().toStdString(), HasSubstr("step \"verify\" failed"));
    const std::vector<QJsonObject> lines = Records();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines.front().value("serial_number").toString(), "VN090001");
    EXPECT_EQ(lines.front().value("serial_number_state").toString(), "spoiled");
    EXPECT_EQ(StepResult(lines.front(), "verify"), "failed");
    EXPECT_THAT(ListText().toStdString(), HasSubstr("Next=90002"));
}

TEST_F(Provision, StopsAtTheFirstFailedStepAndSaysWhichOne)
{
    // With the nakAll fault set the script step fails and the run stops there: the later leds and
    // verify steps are absent from the record.
    AddUsb(FixtureType::Quarn2, [](SimConfig& c) { c.faults.nakAll = true; });
    const CliRun run(Base() << "--script" << Script() << "--store-leds");
    EXPECT_EQ(run.code, cli::EXIT_FAILED);
    EXPECT_THAT(run.errText.toStdString(), HasSubstr("zorvel provision: step \"script\" failed: "));
    const std::vector<QJsonObject> lines = Records();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(StepResult(lines.front(), "script"), "failed");
    EXPECT_EQ(StepResult(lines.front(), "leds"), "absent");
    EXPECT_EQ(StepResult(lines.front(), "verify"), "absent");
    // The number went out before the failure: it is on record, not reused.
    EXPECT_EQ(lines.front().value("serial_number").toString(), "VN090001");
    EXPECT_EQ(lines.front().value("serial_number_state").toString(), "sent");
}

TEST_F(Provision, RepeatTakesBoardAfterBoardUntilInterrupted)
{
    SimBoard* first = AddUsb(FixtureType::Quarn2);
    SimBoard* second = nullptr;
    int recorded = 0;
    // afterRecord runs after each record is written. The first call unplugs the first board and
    // adds a second one 200 ms later from a timer, which fires only while an event loop runs, here
    // the one inside the repeat run; the second call raises SIGINT, which ends --repeat with
    // EXIT_OK.
    cli::HostOptions().afterRecord = [&] {
        if (++recorded == 1) {
            // The next board is plugged in a moment after the first is taken out.
            first->Unplug();
            QTimer::singleShot(200ms, [&] { second = AddUsb(FixtureType::Quarn2); });
        } else {
            std::raise(SIGINT);
        }
    };
    const CliRun run(Base() << "--repeat");
    ASSERT_EQ(run.code, cli::EXIT_OK) << run.errText.toStdString();
    const std::vector<QJsonObject> lines = Records();
    ASSERT_EQ(lines.size(), 2U);
    // Each board gets the next number in turn: VN090001, then VN090002.
    EXPECT_EQ(lines[0].value("serial_number").toString(), "VN090001");
    EXPECT_EQ(lines[1].value("serial_number").toString(), "VN090002");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Model().SerialNumber(), QByteArray("VN090002"));
}

TEST_F(Provision, UsageProblemsTouchNoBoard)
{
    struct Case {
        QStringList args;
        const char* problem;
    };
    // Each case is refused as a usage error: a missing --serial-list or --record, --hex on a
    // simulated quarn3, and --hex with no value. None may create the record file.
    const Case cases[] = {
        {{"provision", "--record", "r"}, "--serial-list FILE is needed"},
        {{"provision", "--serial-list", "l"}, "--record FILE is needed"},
        {{"provision", "--serial-list", "l", "--record", "r", "--hex", "f", "--simulate", "quarn3"},
         "firmware upgrade of RS232 devices is not allowed!"},
        {{"provision", "--serial-list", "l", "--record", "r", "--hex"}, "--hex needs a value"},
    };
    for (const Case& c : cases) {
        const CliRun run(c.args);
        EXPECT_EQ(run.code, cli::EXIT_USAGE) << c.problem;
        EXPECT_THAT(run.errText.toStdString(), HasSubstr(c.problem));
    }
    EXPECT_FALSE(QFile::exists(record));
}

TEST_F(Provision, ACorruptHexFileIsRefusedBeforeAnyBoardOrNumber)
{
    SimBoard* board = AddUsb(FixtureType::Quarn2);
    const QByteArray before = board->Model().SerialNumber();
    QFile f(Path("bad.hex"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(":10100000000102030405060708090A0B0C0D0E0F00\r\n:00000001FF\r\n");  // wrong checksum
    f.close();
    const CliRun run(Base() << "--hex" << Path("bad.hex"));
    EXPECT_EQ(run.code, cli::EXIT_FAILED);
    EXPECT_THAT(run.errText.toStdString(), HasSubstr("rejected at line 1"));
    EXPECT_EQ(ListText(), QByteArray());
    EXPECT_EQ(board->Model().SerialNumber(), before);
    EXPECT_TRUE(Records().empty());
}

}  // namespace
