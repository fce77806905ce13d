/*
 * Runs the board commands in-process through CliRun, against boards named with --simulate or added
 * to the fixture's bus, and checks exit codes, JSON fields, error texts and the state the
 * simulated board keeps. Some cases look only at what the tool prints; others read the board's
 * model after the run to see the command arrived as intended. Fault options on a board's config
 * make it ignore codes or refuse every request, to reach the failure paths.
 */
#include "BoardCommandFixture.h"

#include "sim/BoardModel.h"
#include "sim/SimBoard.h"

#include <QFile>
#include <QJsonArray>
#include <QTimer>

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::cli;
using qz::test::BoardCommandFixture;
using qz::test::CliRun;
using ::testing::HasSubstr;

namespace {

// Lets the case tables be written as lists of literals; each word is read as UTF-8.
QStringList Words(std::initializer_list<const char*> words)
{
    QStringList list;
    for (const char* w : words)
        list << QString::fromUtf8(w);
    return list;
}

}  // namespace

using BoardCommands = BoardCommandFixture;

// Every command's main path on each model it applies to, --json checked.
TEST_F(BoardCommands, MainPathsAgainstSimulatedBoards)
{
    struct Case {
        std::vector<const char*> args;
        const char* model;
        const char* key;    // a field the JSON result holds
        const char* value;  // its text, or empty: just present
    };
    // Each case runs alone against the model named in it, with --simulate and --json added after
    // its own words.
    const std::vector<Case> cases = {
        {{"info"}, "quarn2", "serial_number", "SIM00001"},
        {{"info"}, "glenk2", "model_name", "Glenk Controller II"},
        {{"info"}, "glenk2", "model", "glenk2"},
        {{"led", "3", "--style=Cycle1", "--brightness", "40", "--features", "Repeat ON,sawtooth"},
         "quarn2",
         "style",
         "Cycle1"},
        {{"led", "1", "--style", "burst"}, "quarn1", "style", "Burst"},
        {{"motor", "2", "--reverse", "--speed=30"}, "quarn3", "state", "reverse"},
        {{"motor", "1", "--on"}, "quarn1", "state", "forward"},
        {{"settings", "store", "--leds"}, "glenk1", "action", "store"},
        {{"settings", "retrieve", "--leds"}, "quarn2", "reports", ""},
        {{"settings", "reset", "--motors"}, "quarn2", "action", "reset"},
        {{"autostart", "--script", "on"}, "glenk2", "autostart", "script"},
        {{"autostart", "--motors", "off"}, "quarn3", "autostart", "motors"},
        {{"status-led", "on"}, "quarn1", "status_led", ""},
        {{"time", "get"}, "quarn2", "time", ""},
        {{"time", "set"}, "glenk1", "message", ""},
        {{"script", "start"}, "quarn3", "script", "start"},
        {{"script", "halt"}, "glenk1", "script", "halt"},
        {{"serial-number", "set", "QZ200042"}, "quarn2", "serial_number", "QZ200042"},
        {{"dump", "--source", "EEPROM", "--count", "32"}, "quarn2", "bytes", ""},
    };
    for (const Case& c : cases) {
        QStringList args;
        for (const char* a : c.args)
            args << QString::fromUtf8(a);
        SCOPED_TRACE(args.join(' ').toStdString() + " on " + c.model);
        // The command's own words come first, then the board and output options.
        const CliRun run(args + QStringList{"--simulate", QString::fromUtf8(c.model), "--json"});
        EXPECT_EQ(run.code, EXIT_OK) << run.errText.toStdString();
        const QJsonObject json = Json(run);
        ASSERT_TRUE(json.contains(QLatin1String(c.key))) << run.outText.toStdString();
        // An empty value means the key need only be present, as for fields whose text changes from
        // run to run, such as the board time.
        if (*c.value != 0) {
            // Read through a variant so a field held as a number or a boolean is still compared by
            // its text.
            EXPECT_EQ(json.value(QLatin1String(c.key)).toVariant().toString(), QString::fromUtf8(c.value));
        }
    }
}

// The command reaches the board as the panel sends it.
TEST_F(BoardCommands, LedAndMotorChangeTheBoard)
{
    // The run below reaches this board with --usb 2 and succeeds, so that is the slot it takes on
    // the bus.
    SimBoard* board = AddUsb(FixtureType::Quarn2);
    const CliRun led({"led", "3", "--style", "Steady", "--brightness", "50", "--usb", "2"});
    ASSERT_EQ(led.code, EXIT_OK) << led.errText.toStdString();
    EXPECT_THAT(led.outText.toStdString(), HasSubstr("LED 3: Steady, 50%"));
    // LED 3 on the command line is index 2 here: the tool counts from 1. Steady is stored as style
    // 1.
    EXPECT_EQ(board->Model().Leds().at(2).style, 1);
    // The board keeps the PWM value, not the percent given.
    EXPECT_EQ(board->Model().Leds().at(2).brightness, PercentToPWM(50));

    // No selector here: with one board on the bus it is picked without one, while two boards give
    // a usage error in SelectionErrors.
    const CliRun motor({"motor", "1", "--forward", "--speed", "60"});
    ASSERT_EQ(motor.code, EXIT_OK) << motor.errText.toStdString();
    // --forward sets state 1, and --off below sets 0.
    EXPECT_EQ(board->Model().Motors().at(0).state, 1);
    EXPECT_EQ(board->Model().Motors().at(0).speed, PercentToPWM(60));
    const CliRun off({"motor", "1", "--off"});
    ASSERT_EQ(off.code, EXIT_OK);
    EXPECT_EQ(board->Model().Motors().at(0).state, 0);
}

// Each case sets up its own boards, so the message for no board, several boards, an empty slot or
// a board that never answers can be checked with the exit code.
TEST_F(BoardCommands, SelectionErrors)
{
    struct Case {
        std::function<void(BoardCommandFixture&)> boards;
        QStringList args;
        int code;
        const char* says;
    };
    const auto none = [](BoardCommandFixture&) {};
    // Two boards that the expected message puts in slots 1 and 3, leaving slot 2 empty for the
    // --usb 2 case.
    const auto two = [](BoardCommandFixture& f) {
        f.bus_->AddBoard(DefaultSimConfig(FixtureType::Quarn1));
        f.bus_->AddBoard(DefaultSimConfig(FixtureType::Glenk1));
    };
    // A board that ignores requests with this one code; the case using it expects "did not
    // connect" and EXIT_NO_BOARD.
    const auto silent = [](BoardCommandFixture& f) {
        SimConfig c = DefaultSimConfig(FixtureType::Quarn2);
        c.faults.ignoredCodes << 0xF7;
        f.bus_->AddBoard(c);
    };
    const std::vector<Case> cases = {
        {none, {"info"}, EXIT_NO_BOARD, "No board found"},
        {two, {"info"}, EXIT_USAGE, "Several boards are attached: USB slot 1 (Quarn Controller 1), USB slot 3"},
        {two, {"info", "--usb", "2"}, EXIT_NO_BOARD, "No board in USB slot 2"},
        {silent, {"info"}, EXIT_NO_BOARD, "did not connect"},
        {none, {"info", "--port", "/nonexistent/tty"}, EXIT_NO_BOARD, "/nonexistent/tty"},
        {none, {"info", "--usb", "2", "--simulate", "quarn2"}, EXIT_USAGE, "choose one board"},
        {none, {"info", "--usb", "7"}, EXIT_USAGE, "--usb takes a number from 1 to 3"},
        {none, {"info", "--baud", "9600"}, EXIT_USAGE, "--baud goes with --port"},
        {none, {"info", "--simulate", "quarn9"}, EXIT_USAGE, "unknown model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // A new bus for each case, since the hidBackend lambda reads bus_ at run time and boards
        // from the previous case would still be attached.
        bus_ = std::make_shared<VirtualHidBackend>();
        c.boards(*this);
        const CliRun run(c.args);
        EXPECT_EQ(run.code, c.code);
        // The message goes to the error text; the exit code alone would not tell the several-board
        // case from the other usage errors.
        EXPECT_THAT(run.errText.toStdString(), HasSubstr(c.says));
    }
}

// Usage problems are found before a board is touched, the same for
// `--opt value` and `--opt=value`; values the board lacks are refused too.
TEST_F(BoardCommands, BadValuesAndWrongModels)
{
    // No board is attached for any case, so a case that got as far as looking for one would end
    // with EXIT_NO_BOARD; each expecting EXIT_USAGE shows its check comes first.
    const std::vector<std::pair<QStringList, const char*>> cases = {
        {Words({"led", "1", "--brightness", "150", "--simulate", "quarn2"}),
         "--brightness takes a number from 0 to 100"},
        {Words({"led", "1", "--brightness=150", "--simulate", "quarn2"}), "--brightness takes a number from 0 to 100"},
        {Words({"led", "1", "--style"}), "--style needs a value"},
        {Words({"led", "16", "--simulate", "quarn2"}), "has no LED \"16\""},
        {Words({"led", "1", "--style", "RGBW", "--simulate", "quarn1"}), "has no style \"RGBW\""},
        {Words({"led", "10", "--style", "Burst1", "--simulate", "quarn3"}),
         "has no style \"Burst1\" (it offers OFF, Steady)"},
        {Words({"led", "10", "--features", "always", "--simulate", "glenk1"}),
         "LED 10 of the Glenk Controller I takes no features"},
        {Words({"serial-number", "set", "AB12cd345"}), "Serial Number is not correct format"},
        {Words({"led", "1", "--style", "OFF", "--features", "sawtooth", "--simulate", "quarn2"}), "does not allow"},
        {Words({"led", "1", "--features", "sparkle", "--simulate", "quarn2"}), "unknown feature \"sparkle\""},
        {Words({"motor", "1", "--on", "--simulate", "glenk1"}),
         "The Glenk Controller I has no motors; see zorvel motor --help"},
        {Words({"motor", "5", "--on", "--simulate", "quarn2"}), "has no motor \"5\""},
        {Words({"motor", "1", "--on", "--off"}), "say one of --on, --off"},
        {Words({"settings", "store", "--motors", "--simulate", "glenk2"}), "has no motors"},
        {Words({"settings", "keep", "--leds"}), "say store, retrieve or reset"},
        {Words({"autostart", "--leds", "maybe"}), "say on or off"},
        {Words({"time", "now"}), "say set or get"},
        {Words({"dump", "--source", "ROM"}), "--source takes PIC"},
        {Words({"dump", "--source", "PIC", "--count", "5000"}), "--count takes a number from 1 to 4096"},
        {Words({"info", "--frobnicate"}), "unknown option --frobnicate"},
        {Words({"serial-number", "draw"}), "say serial-number draw --list FILE"},
    };
    for (const auto& [args, says] : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun run(args);
        // Each case, whatever the command, must end as a usage error.
        EXPECT_EQ(run.code, EXIT_USAGE);
        EXPECT_THAT(run.errText.toStdString(), HasSubstr(says));
    }
}

// A value the panel would not offer is refused before it reaches the board,
// also when the model is only known once the board has answered.
TEST_F(BoardCommands, RefusedValuesNeverReachTheBoard)
{
    // Without --simulate the model is known only after the board answers; LED 10 is index 9, and
    // its state before is kept to compare against.
    SimBoard* board = AddUsb(FixtureType::Quarn2);
    const SimLed before = board->Model().Leds().at(9);
    for (const QStringList& args : {Words({"led", "10", "--style", "Burst1"}),
                                    Words({"led", "10", "--style", "Steady", "--features", "repeat"})}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun run(args);
        // The refusal must be a usage error and leave style and feature as they were.
        EXPECT_EQ(run.code, EXIT_USAGE) << run.errText.toStdString();
        EXPECT_EQ(board->Model().Leds().at(9).style, before.style);
        EXPECT_EQ(board->Model().Leds().at(9).feature, before.feature);
    }
    // What the panel offers passes.
    for (const auto& [style, code] : {std::pair{"OFF", 0}, std::pair{"Steady", 1}}) {
        const CliRun allowed({"led", "10", "--style", style});
        EXPECT_EQ(allowed.code, EXIT_OK) << allowed.errText.toStdString();
        EXPECT_EQ(board->Model().Leds().at(9).style, code) << style;
    }
}

TEST_F(BoardCommands, JsonErrorsCarryTheExitCode)
{
    // With --json an error is printed as a JSON object on the output, holding the message and the
    // exit code.
    const CliRun noBoard({"info", "--json"});
    EXPECT_EQ(noBoard.code, EXIT_NO_BOARD);
    EXPECT_THAT(Json(noBoard).value("error").toString().toStdString(), HasSubstr("No board found"));
    EXPECT_EQ(Json(noBoard).value("exit").toInt(), EXIT_NO_BOARD);

    // led without an LED number is a usage error.
    const CliRun usage({"led", "--json"});
    EXPECT_EQ(usage.code, EXIT_USAGE);
    EXPECT_EQ(Json(usage).value("exit").toInt(), EXIT_USAGE);
    // Exactly one document.
    EXPECT_EQ(usage.outText.trimmed().count('\n'), 0);
}

TEST_F(BoardCommands, BoardNotAnsweringFailsTheRequest)
{
    // The board connects but ignores these three codes, so the commands below fail at their
    // request, not at selection.
    AddUsb(FixtureType::Quarn2, [](SimConfig& c) { c.faults.ignoredCodes << 0xEA << 0xF9 << 0x29; });
    HostOptions().replyTimeout = std::chrono::milliseconds(100);  // each request waits out its bound
    for (const QStringList& args : {Words({"time", "get", "--json"}), Words({"dump", "--source", "PIC", "--json"}),
                                    Words({"settings", "retrieve", "--leds", "--json"})}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun run(args);
        // A request left unanswered is EXIT_FAILED, not EXIT_NO_BOARD: the board was found.
        EXPECT_EQ(run.code, EXIT_FAILED);
        EXPECT_FALSE(Json(run).value("error").toString().isEmpty());
    }
}

// A script is built from JSON for the model, stored to the board over USB, read back, and the two
// files compared byte for byte.
TEST_F(BoardCommands, ScriptStoreAndRetrieveThroughTheModelsEditor)
{
    SimBoard* board = AddUsb(FixtureType::Quarn2);
    const QString file = Path("in.spt");
    QFile json(Path("in.json"));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(
        R"({"model":"quarn2","lines":[{"instruction":"EB","time_tenths":5,"motors":[{"motor":1,"state":1,"speed":10}]},{"instruction":"80","time_tenths":30}]})");
    json.close();
    const CliRun build({"script", "build", "--model", "quarn2", "--json", Path("in.json"), "--out", file});
    ASSERT_EQ(build.code, EXIT_OK) << build.errText.toStdString();

    const CliRun store({"script", "store", file, "--json"});
    ASSERT_EQ(store.code, EXIT_OK) << store.errText.toStdString();
    // The word count the store reports must equal what the simulated board now holds.
    const int words = Json(store).value("words").toInt();
    EXPECT_GT(words, 0);
    EXPECT_EQ(board->Model().Script().Count(), words);

    const CliRun retrieve({"script", "retrieve", "--out", Path("back.spt"), "--json"});
    ASSERT_EQ(retrieve.code, EXIT_OK) << retrieve.errText.toStdString();
    EXPECT_EQ(Json(retrieve).value("words").toInt(), words);
    QFile a(file), b(Path("back.spt"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // The file read back must equal the file stored.
    EXPECT_EQ(a.readAll(), b.readAll());

    // A script file that cannot be read fails the run, not a usage error.
    const CliRun missing({"script", "store", Path("none.spt"), "--simulate", "quarn2"});
    EXPECT_EQ(missing.code, EXIT_FAILED);
}

TEST_F(BoardCommands, ScriptStoreRefusedByTheBoardIsAFailure)
{
    // Every request is refused, so the store must fail and print no success text.
    AddUsb(FixtureType::Quarn2, [](SimConfig& c) { c.faults.nakAll = true; });
    QFile json(Path("in.json"));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(
        R"({"model":"quarn2","lines":[{"instruction":"EB","time_tenths":5,"motors":[{"motor":1,"state":1,"speed":10}]},{"instruction":"80","time_tenths":30}]})");
    json.close();
    ASSERT_EQ(CliRun({"script", "build", "--model", "quarn2", "--json", Path("in.json"), "--out", Path("s.spt")}).code,
              EXIT_OK);
    const CliRun store({"script", "store", Path("s.spt")});
    EXPECT_EQ(store.code, EXIT_FAILED);
    EXPECT_THAT(store.outText.toStdString(), ::testing::Not(HasSubstr("Script stored")));
}

// An empty list file gives the list's defaults; a second draw from the same file gives the next
// number, so each draw is remembered between runs.
TEST_F(BoardCommands, SerialNumberDrawnFromTheList)
{
    SimBoard* board = AddUsb(FixtureType::Quarn2);
    const QString list = Path("SerialNumberList.INI");
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();  // empty: the list's defaults
    const CliRun first({"serial-number", "draw", "--list", list, "--json"});
    ASSERT_EQ(first.code, EXIT_OK) << first.errText.toStdString();
    const QString drawn = Json(first).value("serial_number").toString();
    EXPECT_EQ(drawn, QStringLiteral("VN090001"));
    // The drawn number is written to the board as Latin-1 bytes.
    EXPECT_EQ(board->Model().SerialNumber(), drawn.toLatin1());
    const CliRun second({"serial-number", "draw", "--list", list, "--json"});
    ASSERT_EQ(second.code, EXIT_OK);
    EXPECT_EQ(Json(second).value("serial_number").toString(), QStringLiteral("VN090002"));
}

// Two USB boards and one serial port; the listing reports the USB boards in slot order and counts
// the serial ports the fixture's backend offers.
TEST_F(BoardCommands, ListIdentifiesEveryUsbBoard)
{
    AddUsb(FixtureType::Quarn1);
    AddUsb(FixtureType::Glenk1, [](SimConfig& c) { c.identity.serialNumber = QStringLiteral("GLK00007"); });
    AddSerial(FixtureType::Quarn3);
    const CliRun run({"list", "--json"});
    ASSERT_EQ(run.code, EXIT_OK) << run.errText.toStdString();
    const QJsonArray usb = Json(run).value("usb").toArray();
    ASSERT_EQ(usb.size(), 2);
    EXPECT_EQ(usb[0].toObject().value("model").toString(), QStringLiteral("quarn1"));
    EXPECT_EQ(usb[0].toObject().value("model_name").toString(), QStringLiteral("Quarn Controller I"));
    // SIM00001 is the default serial number of a simulated board.
    EXPECT_EQ(usb[0].toObject().value("serial_number").toString(), QStringLiteral("SIM00001"));
    EXPECT_EQ(usb[1].toObject().value("slot").toInt(), 3);
    EXPECT_EQ(usb[1].toObject().value("serial_number").toString(), QStringLiteral("GLK00007"));
    EXPECT_EQ(Json(run).value("serial_ports").toArray().size(), 1);

    const CliRun text({"list"});
    EXPECT_THAT(text.outText.toStdString(), HasSubstr("usb 3: Glenk Controller I, S/N GLK00007"));
}

TEST_F(BoardCommands, MonitorEndsWithTheBoard)
{
    SimBoard* board = AddUsb(FixtureType::Quarn2);
    // Pulled out once in service, whenever that is: before or after the
    // monitor began to watch, it ends with the board.
    HostOptions().afterConnect = [board] { QTimer::singleShot(0, board, [board] { board->Unplug(); }); };
    const CliRun gone({"monitor", "--json"});
    // Cleared so later runs in this test do not unplug the board.
    HostOptions().afterConnect = {};
    EXPECT_EQ(gone.code, EXIT_NO_BOARD) << gone.errText.toStdString() << gone.outText.toStdString();
    // JSON lines: the board's lines as they came, the error last.
    const QStringList lines = gone.outText.trimmed().split('\n');
    const QJsonObject last = QJsonDocument::fromJson(lines.last().toUtf8()).object();
    EXPECT_THAT(last.value("error").toString().toStdString(), HasSubstr("The board went away"));
    // Every line before the last must be a board line carrying a "line" field.
    for (const QString& line : lines.mid(0, lines.size() - 1))
        EXPECT_TRUE(QJsonDocument::fromJson(line.toUtf8()).object().contains("line")) << line.toStdString();

    // With a time limit the monitor ends on its own and exits OK.
    HostOptions().monitorFor = std::chrono::milliseconds(100);
    const CliRun quiet({"monitor", "--simulate", "quarn2"});
    EXPECT_EQ(quiet.code, EXIT_OK) << quiet.errText.toStdString();
}
