// Saving and loading script files, and words retrieved from the board.
#include "support/FileBytes.h"
#include "support/ScriptBench.h"

#include "core/scripts/ScriptWord.h"
#include "core/scripts/ScriptWord40.h"
#include "core/scripts/TestScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace qz;
using qz::test::ScriptBench;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class ScriptFileTest : public ::testing::Test {
protected:
    QString PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Writes each 40-bit word as its five file bytes, then any tail bytes, and returns the path.
    QString WriteWords40(const char* name, const std::vector<Uint40>& words, const QByteArray& tail = {})
    {
        QByteArray bytes;
        for (const Uint40& w : words) {
            const auto b = WordBytes40(w, WordPlace::File);
            bytes.append(reinterpret_cast<const char*>(b.data()), 5);
        }
        return WriteBytes(name, bytes + tail);
    }

    QString WriteBytes(const char* name, const QByteArray& bytes)
    {
        QFile file(PathOf(name));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Adds the LED number from bit 16, the style from bit 8 and the brightness in the low byte to
    // MakeWord40's command and time.
    static Uint40 Led(int n, int tenths, int style = 1, int brightness = 255)
    {
        Uint40 w = MakeWord40(SCRIPT_CMD_LED, tenths);
        w.Data |= (static_cast<std::uint32_t>(n) << 16) | (static_cast<std::uint32_t>(style) << 8) |
                  static_cast<std::uint32_t>(brightness);
        return w;
    }

    static QStringList Starting(const QStringList& lines, const char* prefix)
    {
        QStringList out;
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String(prefix)))
                out << line;
        }
        return out;
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(ScriptFileTest, The40BitExampleFile)
{
    ScriptBench bench("quarn3");
    bench.doc->SetLEDStyle(3, LedStyle::Steady, 255);
    bench.Insert(SCRIPT_CMD_LED, QStringLiteral("0.0"));
    bench.Insert(SCRIPT_CMD_STOP, QStringLiteral("2.0"));
    ASSERT_TRUE(bench.doc->SaveFile(PathOf("example.spt")));
    // The file order differs from the console's CMD/Data order: command E1 with data 000301FF is
    // stored as E1 FF 01 03 00.
    EXPECT_EQ(qz::test::FileBytes(PathOf("example.spt")), QByteArray::fromHex("E1FF010300"
                                                                              "7000004001"));
    EXPECT_EQ(bench.doc->Caption(), QStringLiteral("Script - example.spt"));
    EXPECT_THAT(Starting(bench.console.Texts(), "SAVE"),
                ElementsAre("SAVE CMD:E1 Data:000301FF ", "SAVE CMD:70 Data:01400000 "));
}

TEST_F(ScriptFileTest, WordsAtOneTimeLoadAsOneLine)
{
    // Two LED words at time 0, one at 10 and a stop at 20 make three lines, since words sharing a
    // time join one line.
    const QString path = WriteWords40("four.spt", {Led(2, 0), Led(5, 0), Led(2, 10), MakeWord40(SCRIPT_CMD_STOP, 20)});
    ScriptBench bench("quarn3");
    const ScriptEditOutcome loaded = bench.doc->LoadFile(path);
    ASSERT_TRUE(loaded.done);
    const auto lines = bench.doc->Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0].words, ElementsAre("E1000201FF", "E1000501FF"));
    EXPECT_THAT(lines[1].words, ElementsAre("E100A201FF"));
    EXPECT_EQ(lines[2].instruction, SCRIPT_CMD_STOP);
    // CommandCount counts words, 4, not lines, 3.
    EXPECT_EQ(bench.data.ScriptState.CommandCount, 4);
    EXPECT_EQ(bench.doc->LineIndex(), 1);
    ASSERT_TRUE(loaded.shown);
    EXPECT_EQ(loaded.shown->ledsShown, 0x12);
    EXPECT_EQ(bench.doc->Caption(), QStringLiteral("Script - four.spt"));
    // Four words used leave 60 of the 64.
    EXPECT_EQ(bench.doc->MemoryAvailable(), 60);
}

TEST_F(ScriptFileTest, AFileWithoutEndCodeGetsAStopWord)
{
    std::vector<Uint40> words;
    for (int k = 0; k < 12; ++k)
        words.push_back(Led(1 + k % 10, k));
    ScriptBench bench("quarn3");
    ASSERT_TRUE(bench.doc->LoadFile(WriteWords40("twelve.spt", words)).done);
    const QStringList processed = Starting(bench.console.Texts(), "Process:");
    ASSERT_EQ(processed.size(), 13);
    EXPECT_EQ(processed.last(), QStringLiteral("Process: CMD:70 Data:00C00000 Line:13"));
    EXPECT_EQ(bench.doc->TotalLines(), 13);

    ScriptBench five("quarn3");
    ASSERT_TRUE(five.doc->LoadFile(WriteWords40("five.spt", {Led(4, 50)})).done);
    const auto lines = five.doc->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].instruction, SCRIPT_CMD_STOP);
    // The added stop goes one tenth after the last word: 50 gives 51.
    EXPECT_EQ(lines[1].timeTenths, 51);
    ASSERT_TRUE(five.doc->SaveFile(PathOf("five-again.spt")));
    // Saving writes the added stop after the 5-byte LED word.
    EXPECT_EQ(qz::test::FileBytes(PathOf("five-again.spt")).mid(5), QByteArray::fromHex("7000003003"));
}

TEST_F(ScriptFileTest, LinesEndWhereTheWordsStartANewOne)
{
    // A stop alone at 0.0 is a line too.
    ScriptBench stop("quarn3");
    ASSERT_TRUE(stop.doc->LoadFile(WriteWords40("stop.spt", {MakeWord40(SCRIPT_CMD_STOP, 0)})).done);
    ASSERT_EQ(stop.doc->Lines().size(), 1u);
    EXPECT_EQ(stop.doc->Lines()[0].instruction, SCRIPT_CMD_STOP);
    EXPECT_EQ(stop.data.ScriptState.CommandCount, 1);

    // A motor line and an LED line at the same time stay two lines.
    Uint40 motor = MakeWord40(SCRIPT_CMD_MOTOR, 10);
    motor.Data |= 0x100FF;
    ScriptBench mixed("quarn3");
    ASSERT_TRUE(
        mixed.doc->LoadFile(WriteWords40("mixed.spt", {motor, Led(3, 10), MakeWord40(SCRIPT_CMD_STOP, 10)})).done);
    const auto lines = mixed.doc->Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0].words, ElementsAre("EB00A100FF"));
    EXPECT_THAT(lines[1].words, ElementsAre("E100A301FF"));
}

TEST_F(ScriptFileTest, AWaitLineKeepsItsEventThroughAFile)
{
    Uint40 wait = MakeWord40(SCRIPT_CMD_WAIT, 10);
    // Event 2 in the wait word's low bits comes back as the line's waitEvent.
    wait.Data |= 2;
    ScriptBench bench("quarn3");
    ASSERT_TRUE(bench.doc->LoadFile(WriteWords40("wait.spt", {wait})).done);
    EXPECT_EQ(bench.doc->Lines().at(0).waitEvent, 2);
    EXPECT_THAT(bench.doc->Lines().at(0).words, ElementsAre("EC00A00002"));
}

TEST_F(ScriptFileTest, FilesThatCannotBeLoadedLeaveAClearedScript)
{
    std::vector<Uint40> nine, eightLines;
    for (int k = 0; k < 9; ++k)
        nine.push_back(Led(1, 0));
    for (int k = 0; k < 8; ++k)
        eightLines.push_back(Led(1, k));
    QDir(dir.path()).mkdir(QStringLiteral("folder.spt"));
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {WriteWords40("nine.spt", nine), "holds 9 words; this editor holds at most 8"},
        {WriteWords40("eight.spt", eightLines), "has more lines than this editor can take (5)"},
        {PathOf("missing.spt"), "does not exist"},
        {PathOf("folder.spt"), "is a folder"},
    };
    // Each bad file is tried on a fresh bench, and every failure leaves a cleared script with the
    // plain caption.
    for (const auto& c : cases) {
        ScriptBench bench("quarn3", 1);  // 8 words, 6 line records
        bench.messages.errors.clear();
        EXPECT_FALSE(bench.doc->LoadFile(c.path).done) << c.message;
        ASSERT_FALSE(bench.messages.errors.isEmpty());
        EXPECT_THAT(bench.messages.errors.last().toStdString(), HasSubstr(c.message));
        EXPECT_EQ(bench.doc->TotalLines(), 1) << c.message;
        EXPECT_EQ(bench.data.ScriptState.CommandCount, 0) << c.message;
        EXPECT_EQ(bench.doc->Caption(), QStringLiteral("Script")) << c.message;
    }
}

// A tail shorter than a word holds no word; it is not read, and it is told
// (a file of another word form leaves one).
TEST_F(ScriptFileTest, EmptyFilesAndShortTails)
{
    // An empty file and a 3-byte file both load as an empty script; only the three bytes, too few
    // for a 5-byte word, give an error and count as trailing bytes.
    for (const QByteArray& bytes : {QByteArray(), QByteArray::fromHex("E1FF01")}) {
        ScriptBench bench("quarn3");
        ASSERT_TRUE(bench.doc->LoadFile(WriteBytes("empty.spt", bytes)).done);
        EXPECT_EQ(bench.doc->TotalLines(), 1);
        EXPECT_EQ(bench.data.ScriptState.CommandCount, 0);
        EXPECT_EQ(bench.messages.errors.size(), bytes.isEmpty() ? 0 : 1);
        EXPECT_EQ(bench.doc->LastLoad().trailingBytes, bytes.size());
        EXPECT_EQ(bench.doc->Caption(), QStringLiteral("Script - empty.spt"));
    }
    ScriptBench tail("quarn3");
    ASSERT_TRUE(tail.doc
                    ->LoadFile(WriteBytes("tail.spt", QByteArray::fromHex("E1FF010300"
                                                                          "7000004001"
                                                                          "AABB")))
                    .done);
    // Two whole words give two lines, and the two bytes after them give one error.
    EXPECT_EQ(tail.doc->Lines().size(), 2u);
    ASSERT_EQ(tail.messages.errors.size(), 1);
    EXPECT_THAT(tail.messages.errors[0].toStdString(), HasSubstr("2 bytes are left after the last whole 5-byte word"));
}

TEST_F(ScriptFileTest, ASaveThatFailsWritesNothing)
{
    ScriptBench bench("quarn3");
    bench.Insert(SCRIPT_CMD_STOP, 0);
    // The folder does not exist, so the save fails, leaves no file and keeps the caption without a
    // file name.
    const QString path = PathOf("no-such-folder/x.spt");
    EXPECT_FALSE(bench.doc->SaveFile(path));
    ASSERT_EQ(bench.messages.errors.size(), 1);
    EXPECT_THAT(bench.messages.errors[0].toStdString(), HasSubstr("cannot be"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(bench.doc->Caption(), QStringLiteral("Script"));
}

TEST_F(ScriptFileTest, The32BitSensorWordStaysWithItsLineBeyond25Seconds)
{
    ScriptBench bench("quarn1");
    bench.controls.motors[1] = {MotorDirection::Reverse, 255, true, 1};
    // At 30.0 seconds the motor-and-LED line takes two words, and both must load back into the
    // same line.
    bench.Insert(SCRIPT_CMD_MOTOR_LED, QStringLiteral("30.0"));
    bench.Insert(SCRIPT_CMD_STOP, QStringLiteral("31.0"));
    ASSERT_TRUE(bench.doc->SaveFile(PathOf("q1.spt")));
    ScriptBench loaded("quarn1");
    ASSERT_TRUE(loaded.doc->LoadFile(PathOf("q1.spt")).done);
    EXPECT_EQ(loaded.doc->Lines(), bench.doc->Lines());
    EXPECT_EQ(loaded.doc->Lines().at(0).words.size(), 2);
}

TEST_F(ScriptFileTest, RetrievedWordsBecomeLinesAtTheEndWord)
{
    ScriptBench bench("quarn3");
    // Words from the board are collected after BeginRetrieve; AddReceivedWord returns false until
    // the stop word.
    bench.doc->BeginRetrieve();
    const auto led = WordBytes40(Led(3, 10), WordPlace::Retrieve);
    EXPECT_FALSE(bench.doc->AddReceivedWord(led));
    // A single byte is no whole word: it is ignored with an error and adds nothing.
    const std::uint8_t stray[] = {0x70};
    EXPECT_FALSE(bench.doc->AddReceivedWord(stray));
    EXPECT_THAT(bench.messages.errors.last().toStdString(), HasSubstr("of 1 bytes was ignored"));
    EXPECT_FALSE(bench.doc->AddReceivedWord(WordBytes40(MakeWord40(SCRIPT_CMD_NULL, 15), WordPlace::Retrieve)));
    EXPECT_TRUE(bench.doc->AddReceivedWord(WordBytes40(MakeWord40(SCRIPT_CMD_STOP, 20), WordPlace::Retrieve)));
    EXPECT_THAT(Starting(bench.console.Texts(), "Add ScriptCMD->"),
                ElementsAre("Add ScriptCMD-> CMD:E1 Data:00A301FF ", "Add ScriptCMD-> CMD:00 Data:00F00000 ",
                            "Add ScriptCMD-> CMD:70 Data:01400000 "));
    // 0x00 ends nothing on the board's side, but a script line ends there.
    const auto lines = bench.doc->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0].words, ElementsAre("E100A301FF"));
    EXPECT_EQ(bench.doc->LineIndex(), 1);
    // The store form orders the bytes E1 FF 01 A3 00, the same order as the file form.
    EXPECT_EQ(bench.doc->WordRecords(WordPlace::Store).at(0), QByteArray::fromHex("E1FF01A300"));
}

TEST_F(ScriptFileTest, TheTestScriptOfTheQuarnControllerIIIEditor)
{
    ProgramData data;
    test::FakeConsole console;
    test::FakeScriptMessages messages;
    // GenerateScript writes a fixed three-word script and logs each word as it saves.
    ASSERT_TRUE(GenerateScript(PathOf("test.spt"), data, console, messages));
    EXPECT_EQ(qz::test::FileBytes(PathOf("test.spt")), QByteArray::fromHex("EBFF000100"
                                                                           "E201001000"
                                                                           "8000008025"));
    EXPECT_THAT(console.Texts(),
                ElementsAre("SAVE CMD:EB Data:000100FF ", "SAVE CMD:E2 Data:00100001 ", "SAVE CMD:80 Data:25800000 "));
    // A missing folder makes GenerateScript fail and report one error.
    EXPECT_FALSE(GenerateScript(PathOf("missing/test.spt"), data, console, messages));
    EXPECT_EQ(messages.errors.size(), 1);
}
