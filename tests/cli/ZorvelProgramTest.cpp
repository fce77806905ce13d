// The shipped `zorvel` started as a process, as a user runs it: every
// command's main path against a simulated board (in-process --simulate,
// and zorvel-sim on a pseudo-terminal), a board that does not answer, and
// bad command lines.
#include "ZorvelProcess.h"

#include "support/HexRecords.h"
#include "support/SimProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gmock/gmock.h>

#include <csignal>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qz;
using namespace qz::test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class ZorvelProgram : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ZorvelResult Run(const QStringList& args, const QByteArray& input = {})
    {
        ZorvelProcess zorvel;
        return zorvel.Run(args, input);
    }
    // A two-line script for `model` (a motor line on the Quarn Controller
    // III, an LED line on the Glenk Controller I), built by the program.
    QString Script(const QString& model, const QString& name)
    {
        const QByteArray lines =
            model == QLatin1String("quarn3")
                ? R"({"lines":[{"instruction":"EB","time_tenths":5,"motors":[{"motor":1,"state":1,"speed":10}]},)"
                  R"({"instruction":"80","time_tenths":30}]})"
                : R"({"lines":[{"instruction":"E1","time_tenths":7,"leds":[{"led":1,"style":1,"brightness":9}]},)"
                  R"({"instruction":"70","time_tenths":9}]})";
        const QString json = Write(name + ".json", lines);
        const ZorvelResult built =
            Run({"script", "build", "--model", model, "--json", json, "--out", Path(name + ".spt")});
        EXPECT_EQ(built.code, 0) << built.Shown();
        return Path(name + ".spt");
    }
    // Firmware for the simulated bootloader's program memory.
    QString Firmware()
    {
        QByteArray text;
        for (std::uint16_t a = 0x1000; a < 0x1000 + 1024; a += 16) {
            std::vector<std::uint8_t> bytes(16);
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<std::uint8_t>(a + i * 5);
            text += DataRecord(a, bytes) + "\r\n";
        }
        return Write("fw.hex", text + EndOfFileRecord() + "\r\n");
    }

    QTemporaryDir dir;
};

}  // namespace

// The README's board commands, provision and flash, each as its own process
// against an in-process simulated board, answering with its JSON document.
TEST_F(ZorvelProgram, EveryBoardCommandSucceedsAsAProcess)
{
    const QString script = Script("quarn3", "q3");
    const QString glenkScript = Script("glenk1", "g1");
    const QString hex = Firmware();
    Write("SerialNumberList.INI", "");
    struct Case {
        QStringList args;
        const char* key;    // a field of the JSON result
        const char* value;  // its text, or empty: just present
    };
    const std::vector<Case> cases = {
        {{"list"}, "usb", ""},
        {{"info", "--simulate", "quarn2"}, "serial_number", "SIM00001"},
        {{"led", "3", "--style", "Steady", "--brightness", "50", "--simulate", "quarn3"}, "style", "Steady"},
        {{"motor", "2", "--reverse", "--speed=30", "--simulate", "quarn1"}, "state", "reverse"},
        {{"settings", "store", "--leds", "--simulate", "glenk2"}, "action", "store"},
        {{"settings", "reset", "--motors", "--simulate", "quarn2"}, "action", "reset"},
        {{"autostart", "--script", "on", "--simulate", "glenk1"}, "autostart", "script"},
        {{"status-led", "off", "--simulate", "quarn1"}, "status_led", ""},
        {{"script", "store", script, "--simulate", "quarn3"}, "stored", "2"},
        {{"script", "store", glenkScript, "--simulate", "glenk1"}, "stored", "2"},
        {{"script", "start", "--simulate", "quarn3"}, "script", "start"},
        {{"script", "halt", "--simulate", "glenk1"}, "script", "halt"},
        {{"script", "reset", "--simulate", "quarn1"}, "script", "reset"},
        {{"time", "get", "--simulate", "quarn2"}, "time", ""},
        {{"serial-number", "set", "QZ200042", "--simulate", "quarn3"}, "serial_number", "QZ200042"},
        {{"serial-number", "draw", "--list", Path("SerialNumberList.INI"), "--simulate", "glenk2"},
         "serial_number",
         ""},
        {{"dump", "--source", "EEPROM", "--count", "32", "--simulate", "quarn2"}, "bytes", ""},
        {{"flash", hex, "--simulate", "quarn2"}, "result", ""},
        // Its own list: the draw above took VN090001 from the default header,
        // which another model's section must not hand out again.
        {{"provision", "--serial-list", Path("ProvisionList.INI"), "--record", Path("record.jsonl"), "--simulate",
          "quarn1"},
         "boards",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ZorvelResult r = Run(c.args + QStringList{"--json"});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.code, 0) << r.Shown();
        EXPECT_THAT(r.errText.toStdString(), Not(HasSubstr("QApplication"))) << "Qt's start-up noise";
        EXPECT_THAT(r.errText.toStdString(), Not(HasSubstr("QStandardPaths")));
        const QJsonObject json = r.Json();
        ASSERT_TRUE(json.contains(QLatin1String(c.key))) << r.Shown();
        if (*c.value != 0)
            EXPECT_EQ(json.value(QLatin1String(c.key)).toVariant().toString(), QString::fromUtf8(c.value));
    }
}

// A script stored over a real serial line comes back byte for byte.
TEST_F(ZorvelProgram, ScriptStoredThenRetrievedOverAPtyIsTheSameFile)
{
    SimProcess sim;
    const QString port = sim.StartPty({QStringLiteral("--model"), QStringLiteral("quarn3")});
    ASSERT_FALSE(port.isEmpty());
    const QString script = Script("quarn3", "stored");

    const ZorvelResult store = Run({"script", "store", script, "--port", port});
    ASSERT_EQ(store.code, 0) << store.Shown();
    EXPECT_THAT(store.outText.toStdString(), HasSubstr("Script stored"));

    const ZorvelResult retrieve = Run({"script", "retrieve", "--out", Path("back.spt"), "--port", port});
    ASSERT_EQ(retrieve.code, 0) << retrieve.Shown();
    EXPECT_EQ(Read(Path("back.spt")), Read(script));
    EXPECT_FALSE(Read(script).isEmpty());

    for (const char* verb : {"start", "halt", "reset"}) {
        const ZorvelResult r = Run({"script", verb, "--port", port, "--json"});
        EXPECT_EQ(r.code, 0) << verb << ": " << r.Shown();
        EXPECT_EQ(r.Json().value("script").toString(), QString::fromUtf8(verb));
    }
}

// Under sudo or cron there is no runtime folder: the program holds the
// board in a private folder of its own and says nothing about it.
TEST_F(ZorvelProgram, WithoutARuntimeFolderNothingIsSaidAboutIt)
{
    SimProcess sim;
    const QString port = sim.StartPty({QStringLiteral("--model"), QStringLiteral("glenk2")});
    ASSERT_FALSE(port.isEmpty());
    ZorvelProcess zorvel;
    zorvel.env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const QString tmp = zorvel.home.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    zorvel.env.insert(QStringLiteral("TMPDIR"), tmp);

    const ZorvelResult r = zorvel.Run({"info", "--port", port});

    EXPECT_EQ(r.code, 0) << r.Shown();
    EXPECT_THAT(r.errText.toStdString(), Not(HasSubstr("XDG_RUNTIME_DIR"))) << r.Shown();
    EXPECT_THAT(r.errText.toStdString(), Not(HasSubstr("QStandardPaths"))) << r.Shown();
    EXPECT_TRUE(QFileInfo(QDir(tmp).filePath(QStringLiteral("runtime-%1/quarnzorvel-holds").arg(::geteuid()))).isDir())
        << "the board was held there";
}

// A board that takes the handshake but never answers the request: exit 1
// with the reason, and the JSON error document.
TEST_F(ZorvelProgram, ABoardThatDoesNotAnswerFailsWithTheReason)
{
    // It takes the handshake, then never answers the clock, a retrieval or a
    // memory dump.
    SimProcess sim;
    const QString port = sim.StartPty({"--model", "glenk2", "--ignore", "EA", "--ignore", "22", "--ignore", "F9"});
    ASSERT_FALSE(port.isEmpty());
    const std::vector<QStringList> cases = {
        {"time", "get"},
        {"script", "retrieve", "--out", Path("none.spt")},
        {"dump", "--source", "EEPROM", "--count", "16"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ZorvelResult r = Run(args + QStringList{"--port", port, "--json"});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.code, 1) << r.Shown();
        EXPECT_EQ(r.Json().value("exit").toInt(), 1);
        EXPECT_FALSE(r.Json().value("error").toString().isEmpty()) << r.Shown();
        EXPECT_THAT(r.errText.toStdString(), HasSubstr("zorvel " + args.first().toStdString() + ": "));
    }
    EXPECT_FALSE(QFile::exists(Path("none.spt"))) << "nothing retrieved, nothing written";

    const ZorvelResult gone = Run({"info", "--port", Path("no-such-port"), "--json"});
    EXPECT_EQ(gone.code, 3) << gone.Shown();
    EXPECT_EQ(gone.Json().value("exit").toInt(), 3);
}

// Wrong command lines are exit 2 with the reason, before any board is
// looked for (there is none here).
TEST_F(ZorvelProgram, BadCommandLinesAreUsageErrors)
{
    const std::vector<QStringList> cases = {
        {"frobnicate"},
        {"info", "--simulate", "quarn9"},
        {"led", "16", "--style", "Steady", "--simulate", "quarn2"},
        {"motor", "1", "--on", "--simulate", "glenk1"},
        {"script", "store", "--simulate", "quarn3"},
        {"script", "fly", "--simulate", "quarn3"},
        {"time", "--simulate", "quarn2"},
        {"hex", Path("fw.hex"), "--range", "zz", "--out", Path("o.bin")},
        {"udev-rules", "extra"},
        // Stray words.
        {"info", "--simulate", "quarn2", "extra"},
        {"monitor", "--simulate", "quarn2", "extra"},
        {"dump", "--source", "PIC", "--simulate", "quarn2", "extra"},
        {"list", "extra"},
        // Values as the windows check them: "Set S/N" takes exactly eight
        // characters; LED 10 offers only OFF and Steady, and no features.
        {"serial-number", "set", "AB12cd345", "--simulate", "quarn2"},
        {"serial-number", "set", "AB12cd3", "--simulate", "quarn2"},
        {"serial-number", "set", QString::fromUtf8("AB12cd3\u00e9"), "--simulate", "quarn2"},
        {"led", "10", "--style", "Burst1", "--simulate", "quarn3"},
        {"led", "10", "--style", "Pulse2", "--simulate", "quarn2"},
        {"led", "10", "--style", "Cycle1", "--usb", "3"},
        {"led", "10", "--features", "repeat", "--simulate", "glenk1"},
        {"led", "2", "--style", "RGBW", "--simulate", "quarn1"},
        {"autostart", "--motors", "on", "--simulate", "glenk2"},
        {"settings", "store", "--motors", "--usb", "3"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ZorvelResult r = Run(args);
        EXPECT_EQ(r.code, 2) << r.Shown();
        EXPECT_THAT(r.errText.toStdString(), HasSubstr("zorvel "));
        EXPECT_TRUE(r.outText.isEmpty()) << r.Shown();
    }
}

TEST_F(ZorvelProgram, HelpAndVersion)
{
    for (const char* flag : {"--version", "-V", "-v"}) {
        const ZorvelResult r = Run({flag});
        EXPECT_EQ(r.code, 0) << flag;
        EXPECT_THAT(r.outText.toStdString(), ::testing::StartsWith("zorvel ")) << flag;
    }
    const ZorvelResult help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.outText.toStdString(), HasSubstr("Usage: zorvel COMMAND"));
    EXPECT_TRUE(help.errText.isEmpty()) << help.Shown();
}

// `zorvel hex` as a process: the image, and its file or standard output.
TEST_F(ZorvelProgram, HexWritesItsImage)
{
    const QString hex = Write("small.hex", HexFile({DataRecord(0x1000, {1, 2, 3}), EndOfFileRecord()}, "\n"));
    const ZorvelResult file = Run({"hex", hex, "--range", "1000:1004", "--out", Path("image.bin")});
    EXPECT_EQ(file.code, 0) << file.Shown();
    EXPECT_EQ(Read(Path("image.bin")), QByteArray::fromHex("010203FF"));
}

// LED 10 takes what its panel offers: OFF and Steady.
TEST_F(ZorvelProgram, LedTenTakesOffAndSteady)
{
    for (const char* style : {"OFF", "steady"}) {
        const ZorvelResult r = Run({"led", "10", "--style", style, "--simulate", "quarn3", "--json"});
        EXPECT_EQ(r.code, 0) << r.Shown();
        EXPECT_EQ(r.Json().value("style").toString().toLower(), QString::fromUtf8(style).toLower());
    }
}

// monitor shows every line the board prints between frames, escaped, until
// Ctrl-C (exit 130) or SIGTERM (143); --json one object per line.
TEST_F(ZorvelProgram, MonitorShowsTheBoardsLinesUntilInterrupted)
{
    SimProcess sim;
    const QString port = sim.StartPty({"--model", "quarn3", "--chatter", QString::fromUtf8("40:hello \x1b[2J board")});
    ASSERT_FALSE(port.isEmpty());
    struct Case {
        QStringList extra;
        int signal;
    };
    for (const Case& c : {Case{{}, SIGINT}, Case{{"--json"}, SIGTERM}}) {
        ZorvelProcess zorvel;
        zorvel.Start(QStringList{"monitor", "--port", port} + c.extra);
        ASSERT_EQ(WaitUntil(
                      [&zorvel] {
                          return zorvel.process.bytesAvailable() > 0 || zorvel.process.state() == QProcess::NotRunning;
                      },
                      ZorvelProcess::BOUND),
                  WaitResult::Done);
        // A second line, so the first was not a handshake's leftover.
        WaitUntil(
            [&zorvel] {
                return zorvel.process.peek(4096).count('\n') >= 2 || zorvel.process.state() == QProcess::NotRunning;
            },
            ZorvelProcess::BOUND);
        ::kill(static_cast<pid_t>(zorvel.process.processId()), c.signal);
        const ZorvelResult r = zorvel.Finish();
        EXPECT_EQ(r.code, 128 + c.signal) << r.Shown();
        const QStringList lines = r.outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2) << r.Shown();
        if (c.extra.isEmpty()) {
            EXPECT_THAT(lines.first().toStdString(), ::testing::MatchesRegex("hello .*board")) << r.Shown();
            EXPECT_FALSE(r.out.contains('\x1b')) << "no raw escape reaches the terminal";
        } else {
            for (const QString& line : lines) {
                const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
                EXPECT_TRUE(o.contains("line")) << line.toStdString();
                EXPECT_TRUE(o.contains("time")) << line.toStdString();
            }
        }
    }
}

// A result that never reached its reader is a failure.
TEST_F(ZorvelProgram, AFailedWriteToStandardOutputIsExitOne)
{
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"info", "--simulate", "quarn2", "--json"}}) {
        ZorvelProcess zorvel;
        zorvel.process.setStandardOutputFile(QStringLiteral("/dev/full"));
        const ZorvelResult r = zorvel.Run(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString() << ": " << r.Shown();
        EXPECT_THAT(r.errText.toStdString(), HasSubstr("cannot write to standard output"));
    }
}

// "-" is standard output for --out and standard input for a file read.
TEST_F(ZorvelProgram, DashIsStandardInputAndOutput)
{
    const QByteArray hexText = HexFile({DataRecord(0x1000, {1, 2, 3}), EndOfFileRecord()}, "\n");
    const QString hex = Write("dash.hex", hexText);
    const ZorvelResult toStdout = Run({"hex", hex, "--range", "1000:1004", "--out", "-"});
    EXPECT_EQ(toStdout.code, 0) << toStdout.Shown();
    EXPECT_EQ(toStdout.out, QByteArray::fromHex("010203FF"));
    EXPECT_FALSE(QFile::exists(Path("-"))) << "no file named -";

    const ZorvelResult fromStdin = Run({"hex", "-", "--range", "1000:1004", "--out", Path("in.bin")}, hexText);
    EXPECT_EQ(fromStdin.code, 0) << fromStdin.Shown();
    EXPECT_EQ(Read(Path("in.bin")), QByteArray::fromHex("010203FF"));

    const QString script = Script("quarn3", "dash");
    const ZorvelResult built =
        Run({"script", "build", "--model", "quarn3", "--json", "-", "--out", "-"}, Read(Path("dash.json")));
    EXPECT_EQ(built.code, 0) << built.Shown();
    EXPECT_EQ(built.out, Read(script));
    const ZorvelResult shown = Run({"script", "show", "-", "--model", "quarn3", "--json"}, Read(script));
    EXPECT_EQ(shown.code, 0) << shown.Shown();
    EXPECT_EQ(shown.Json().value("lines").toArray().size(), 2) << shown.Shown();
}

// An output that is a FIFO (or a device) is written into, never replaced;
// a FIFO as input with nobody writing is an empty file, not a wait.
TEST_F(ZorvelProgram, FifosAreStreamsNeverReplacedNorWaitedOn)
{
    const QString hex = Write("f.hex", HexFile({DataRecord(0x1000, {7}), EndOfFileRecord()}, "\n"));
    const QString fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const ZorvelResult r = Run({"hex", hex, "--range", "1000:1002", "--out", fifo, "--json"});
    EXPECT_EQ(r.code, 0) << r.Shown();
    char bytes[8] = {};
    EXPECT_EQ(::read(reader, bytes, sizeof bytes), 2);
    EXPECT_EQ(QByteArray(bytes, 2), QByteArray::fromHex("07FF"));
    ::close(reader);
    EXPECT_EQ(QFileInfo(fifo).isFile(), false) << "the FIFO is still a FIFO";

    const ZorvelResult input = Run({"hex", fifo, "--range", "1000:1002", "--out", Path("o.bin")});
    EXPECT_TRUE(input.finished) << "no wait for a writer";
    EXPECT_EQ(input.code, 1) << input.Shown();
}

// Inputs are bounded by what they can be, and text from them is escaped.
TEST_F(ZorvelProgram, InputsAreBoundedAndTheirTextEscaped)
{
    QFile big(Path("big.hex"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64{2} << 30));  // sparse: no disk is used
    big.close();
    const ZorvelResult huge = Run({"hex", Path("big.hex"), "--range", "0:10", "--out", Path("o.bin"), "--json"});
    EXPECT_EQ(huge.code, 1) << huge.Shown();
    EXPECT_THAT(huge.Json().value("error").toString().toStdString(), HasSubstr("2048.0 MiB"));

    const QString escaped = Write("esc.hex", ":02100000\x1b[2J\n");
    const ZorvelResult bad = Run({"hex", escaped, "--range", "1000:1004", "--out", Path("o.bin")});
    EXPECT_EQ(bad.code, 1) << bad.Shown();
    EXPECT_FALSE(bad.errText.contains(QChar(0x1b))) << bad.Shown();
    EXPECT_THAT(bad.errText.toStdString(), HasSubstr("\\x1B")) << bad.Shown();

    // A file name that could end a line of the rules stays in its comment.
    const QString settings = Write(QStringLiteral("odd\nKERNEL==\"x\".INI"), "[Setup]\nVendor ID=1240\n");
    const ZorvelResult rules = Run({"udev-rules", "--settings", settings});
    EXPECT_EQ(rules.code, 0) << rules.Shown();
    for (const QString& line : rules.outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith(QLatin1Char('#')) || line.contains(QStringLiteral("TAG+=\"uaccess\"")))
            << line.toStdString();
}

// JSON results: the model by its command-line name and by its name, the
// clock as ISO 8601; --json on hex and udev-rules too.
TEST_F(ZorvelProgram, JsonFieldsAreMachineFriendly)
{
    for (const char* model : {"quarn2", "quarn1"}) {
        const ZorvelResult info = Run({"info", "--simulate", model, "--json"});
        ASSERT_EQ(info.code, 0) << info.Shown();
        const QJsonObject o = info.Json();
        EXPECT_EQ(o.value("model").toString(), QString::fromUtf8(model));
        EXPECT_THAT(o.value("model_name").toString().toStdString(), ::testing::StartsWith("Quarn Controller"));
        EXPECT_THAT(o.value("clock").toString().toStdString(),
                    ::testing::MatchesRegex("([0-9]{4}-[0-9]{2}-[0-9]{2}T)?[0-9]{2}:[0-9]{2}:[0-9]{2}"));
    }
    const QString hex = Write("j.hex", HexFile({DataRecord(0x1000, {1}), EndOfFileRecord()}, "\n"));
    const ZorvelResult image = Run({"hex", hex, "--range", "1000:1002", "--out", Path("j.bin"), "--json"});
    EXPECT_EQ(image.code, 0) << image.Shown();
    EXPECT_EQ(image.Json().value("bytes_stored").toInt(), 1);
    const ZorvelResult rules = Run({"udev-rules", "--json"});
    EXPECT_EQ(rules.code, 0) << rules.Shown();
    EXPECT_THAT(rules.Json().value("text").toString().toStdString(), HasSubstr("uaccess"));
}
