/*
 * Checks the `script` command run in this process through CliRun: show lists a .spt file for a
 * given model as text or as JSON, and build turns editor-style JSON into a .spt file. kScripts
 * holds one script per model, and the round-trip test builds each, shows it back and rebuilds from
 * the shown JSON, expecting the same lines and the same bytes. Usage mistakes exit with EXIT_USAGE
 * and print nothing on stdout, while unreadable or refused files exit with EXIT_FAILED and leave
 * no output file. Warnings go to stderr while the exit stays EXIT_OK. The last test runs the built
 * zorvel program as a separate process and expects its file and output to equal the in-process
 * ones.
 */
#include "CliRun.h"
#include "support/FileBytes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace qz::cli;
using qz::test::CliRun;
using ::testing::HasSubstr;

namespace {

// Each test gets a fresh fixture, so its files sit in a new temporary directory that is deleted
// with them after the test.
class ScriptCommandTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }

    // Writes bytes to name in the directory and returns the full path, ready to pass as an
    // argument; a failed open is reported and the path is still returned.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Lets tests pass a braced list of strings straight to CliRun.
    static CliRun Run(std::initializer_list<QString> args) { return CliRun(QStringList(args)); }

    QTemporaryDir dir;
};

// Lines as `script show --json` prints them, without their words.
QJsonArray WithoutWords(const QJsonArray& lines)
{
    QJsonArray out;
    for (const QJsonValue& v : lines) {
        QJsonObject line = v.toObject();
        EXPECT_FALSE(line.value(QLatin1String("words")).toArray().isEmpty());
        line.remove(QLatin1String("words"));
        out.append(line);
    }
    return out;
}

// One script per model, its lines as show prints them, words left out.
const struct {
    const char* model;
    const char* lines;
} kScripts[] = {
    {"quarn1",
     R"([{"index":1,"instruction":"90","time_tenths":300,"wait_event":0,
          "leds":[{"led":1,"style":1,"brightness":255,"features":0},{"led":2,"style":3,"brightness":255,"features":0},
                  {"led":3,"style":2,"brightness":40,"features":0},{"led":4,"style":4,"brightness":255,"features":0}],
          "motors":[{"motor":1,"state":1,"speed":255,"sensor":true,"action":1},
                    {"motor":2,"state":3,"speed":255,"sensor":false,"action":0},
                    {"motor":3,"state":2,"speed":255,"sensor":true,"action":0},
                    {"motor":4,"state":0,"speed":255,"sensor":false,"action":0}]},
         {"index":2,"instruction":"A0","time_tenths":310,"wait_event":5,"leds":[],"motors":[]},
         {"index":3,"instruction":"70","time_tenths":4095,"wait_event":0,"leds":[],"motors":[]}])"},
    {"quarn2",
     R"([{"index":1,"instruction":"EB","time_tenths":0,"wait_event":0,"leds":[],
          "motors":[{"motor":1,"state":1,"speed":10,"sensor":false,"action":0},
                    {"motor":2,"state":2,"speed":20,"sensor":false,"action":0},
                    {"motor":3,"state":3,"speed":30,"sensor":false,"action":0},
                    {"motor":4,"state":0,"speed":40,"sensor":false,"action":0}]},
         {"index":2,"instruction":"E1","time_tenths":12,"wait_event":0,"motors":[],
          "leds":[{"led":5,"style":0,"brightness":1,"features":0},{"led":6,"style":0,"brightness":2,"features":0},
                  {"led":7,"style":0,"brightness":3,"features":0},{"led":8,"style":0,"brightness":4,"features":0}]},
         {"index":3,"instruction":"EC","time_tenths":20,"wait_event":6,"leds":[],"motors":[]},
         {"index":4,"instruction":"80","time_tenths":30,"wait_event":0,"leds":[],"motors":[]}])"},
    {"quarn3",
     R"([{"index":1,"instruction":"EB","time_tenths":0,"wait_event":0,"leds":[],
          "motors":[{"motor":1,"state":1,"speed":200,"sensor":true,"action":2},
                    {"motor":2,"state":2,"speed":10,"sensor":false,"action":0}]},
         {"index":2,"instruction":"E1","time_tenths":5,"wait_event":0,"motors":[],
          "leds":[{"led":2,"style":1,"brightness":128,"features":0},{"led":7,"style":3,"brightness":94,"features":6},
                  {"led":10,"style":1,"brightness":255,"features":0}]},
         {"index":3,"instruction":"EC","time_tenths":10,"wait_event":3,"leds":[],"motors":[]},
         {"index":4,"instruction":"80","time_tenths":600,"wait_event":0,"leds":[],"motors":[]}])"},
    {"glenk1",
     R"([{"index":1,"instruction":"E1","time_tenths":7,"wait_event":0,"motors":[],
          "leds":[{"led":1,"style":5,"brightness":9,"features":1},{"led":11,"style":8,"brightness":10,"features":0},
                  {"led":15,"style":1,"brightness":94,"features":8}]},
         {"index":2,"instruction":"EC","time_tenths":8,"wait_event":4,"leds":[],"motors":[]},
         {"index":3,"instruction":"70","time_tenths":9,"wait_event":0,"leds":[],"motors":[]}])"},
    {"glenk2",
     R"([{"index":1,"instruction":"E1","time_tenths":4095,"wait_event":0,"motors":[],
          "leds":[{"led":1,"style":7,"brightness":1,"features":0},{"led":6,"style":2,"brightness":250,"features":2}]},
         {"index":2,"instruction":"70","time_tenths":4095,"wait_event":0,"leds":[],"motors":[]}])"},
};

}  // namespace

TEST_F(ScriptCommandTest, ShowListsTheLinesAsTheEditorLoadsThem)
{
    const QString file = Write(QStringLiteral("ex.spt"), QByteArray::fromHex("E1FF010300 7000004001"));
    const CliRun text = Run(
        {QStringLiteral("script"), QStringLiteral("show"), file, QStringLiteral("--model"), QStringLiteral("quarn3")});
    EXPECT_EQ(text.code, EXIT_OK);
    // The text form is pinned exactly: two spaces between the fields of a Line entry and a
    // four-space indent for the LED detail under it.
    EXPECT_THAT(text.outText.toStdString(), HasSubstr("Line 1  LED  0.0 s  E1000301FF\n"
                                                      "    LED 3: Steady, brightness 255, features None\n"
                                                      "Line 2  Stop Script  2.0 s  7001400000\n"));
    const CliRun json = Run({QStringLiteral("script"), QStringLiteral("show"), file, QStringLiteral("--model"),
                             QStringLiteral("quarn3"), QStringLiteral("--json")});
    ASSERT_EQ(json.code, EXIT_OK);
    const QJsonObject root = QJsonDocument::fromJson(json.outText.toUtf8()).object();
    EXPECT_EQ(root.value(QLatin1String("model")).toString(), QStringLiteral("quarn3"));
    const QJsonArray lines = root.value(QLatin1String("lines")).toArray();
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = lines[0].toObject();
    EXPECT_EQ(first.value(QLatin1String("instruction")).toString(), QStringLiteral("E1"));
    EXPECT_EQ(first.value(QLatin1String("words")).toArray().at(0).toString(), QStringLiteral("E1000301FF"));
    EXPECT_EQ(first.value(QLatin1String("leds")).toArray().at(0).toObject().value(QLatin1String("brightness")).toInt(),
              255);
    EXPECT_EQ(lines[1].toObject().value(QLatin1String("time_tenths")).toInt(), 20);
    EXPECT_TRUE(json.errText.isEmpty());
}

TEST_F(ScriptCommandTest, BuildThenShowGivesTheLinesBackForEveryModel)
{
    // For each model: build the JSON into a .spt, show it back, and build again from the shown
    // JSON; both builds must end in EXIT_OK with nothing on stderr.
    for (const auto& s : kScripts) {
        const QString model = QString::fromLatin1(s.model);
        const QJsonArray given = QJsonDocument::fromJson(QByteArray(s.lines)).array();
        // A raw string that fails to parse gives an empty array; this assertion keeps it from
        // passing as an empty script.
        ASSERT_FALSE(given.isEmpty()) << s.model;
        const QString json = Write(
            model + QStringLiteral(".json"),
            QJsonDocument(QJsonObject{{QStringLiteral("model"), model}, {QStringLiteral("lines"), given}}).toJson());
        const QString spt = PathOf(model + QStringLiteral(".spt"));
        const CliRun build = Run({QStringLiteral("script"), QStringLiteral("build"), QStringLiteral("--model"), model,
                                  QStringLiteral("--json"), json, QStringLiteral("--out"), spt});
        EXPECT_EQ(build.code, EXIT_OK) << s.model << build.errText.toStdString();
        EXPECT_TRUE(build.errText.isEmpty()) << s.model << build.errText.toStdString();

        const CliRun show = Run({QStringLiteral("script"), QStringLiteral("show"), spt, QStringLiteral("--model"),
                                 model, QStringLiteral("--json")});
        ASSERT_EQ(show.code, EXIT_OK) << s.model;
        const QJsonObject shown = QJsonDocument::fromJson(show.outText.toUtf8()).object();
        // QJsonArray equality goes element by element and QJsonObject equality ignores key order,
        // so only the fields and their values must match.
        EXPECT_EQ(WithoutWords(shown.value(QLatin1String("lines")).toArray()), given) << s.model;

        // The shown JSON, words and all, builds the same file again.
        const QString again = PathOf(model + QStringLiteral("-again.spt"));
        const CliRun rebuild =
            Run({QStringLiteral("script"), QStringLiteral("build"), QStringLiteral("--model"), model,
                 QStringLiteral("--json"), Write(model + QStringLiteral("-shown.json"), show.outText.toUtf8()),
                 QStringLiteral("--out"), again});
        EXPECT_EQ(rebuild.code, EXIT_OK) << s.model;
        EXPECT_TRUE(rebuild.errText.isEmpty()) << s.model << rebuild.errText.toStdString();
        // The rebuild reads the shown JSON with its words as well as its fields and must give the
        // same bytes, so words and fields agree for every model.
        EXPECT_EQ(qz::test::FileBytes(again), qz::test::FileBytes(spt)) << s.model;
    }
}

// Each command line is a usage mistake: exit EXIT_USAGE, the message on stderr and nothing on
// stdout. x.spt exists but is empty, so the show cases fail on their arguments, not on a missing
// file.
TEST_F(ScriptCommandTest, WrongCommandLines)
{
    const QString file = Write(QStringLiteral("x.spt"), QByteArray());
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"script"}, "say show, build or plot"},
        {{"script", "list"}, "unknown script command \"list\""},
        {{"script", "show", file}, "--model is missing"},
        {{"script", "show", file, "--model", "quarn4"}, "unknown model \"quarn4\" (one of quarn1 quarn2 quarn3"},
        {{"script", "show", "--model", "quarn1"}, "the script file is missing"},
        {{"script", "show", file, file, "--model", "quarn1"}, "unexpected"},
        {{"script", "show", file, "--model"}, "--model needs a value"},
        {{"script", "show", file, "--model", "quarn3", "--memory", "lots"}, "--memory takes a number"},
        {{"script", "build", "--model", "glenk1", "--json", "a.json"}, "--out FILE.spt is missing"},
        {{"script", "build", "--model", "glenk1", "--out", "a.spt"}, "--json FILE.json is missing"},
    };
    for (const auto& c : cases) {
        const CliRun run(c.args);
        EXPECT_EQ(run.code, EXIT_USAGE) << c.message;
        EXPECT_THAT(run.errText.toStdString(), HasSubstr(c.message));
        EXPECT_TRUE(run.outText.isEmpty()) << c.message;
    }
}

TEST_F(ScriptCommandTest, FailuresSayWhatWentWrong)
{
    // 45 zero bytes with the first set to 0xE1 make nine 5-byte words (45 / 5 = 9); show with
    // --memory 1 must refuse it as holding 9 words when at most 8 fit.
    const QString nine = Write(QStringLiteral("nine.spt"), QByteArray(45, '\x00').replace(0, 1, "\xE1"));
    // Cut off inside the lines array, so it does not parse as a JSON object.
    const QString badJson = Write(QStringLiteral("bad.json"), "{\"lines\": [");
    const QString afterEnd =
        Write(QStringLiteral("after.json"),
              R"({"lines":[{"instruction":"70","time_tenths":1},{"instruction":"70","time_tenths":2}]})");
    const QString motorOnGlenk = Write(QStringLiteral("motor.json"),
                                       R"({"lines":[{"instruction":"E1","time_tenths":1,"motors":[{"motor":1}]}]})");
    // time_tenths 1.5 is not a whole number, so the glenk2 build refuses it.
    const QString wrongType =
        Write(QStringLiteral("type.json"), R"({"lines":[{"instruction":"E1","time_tenths":1.5}]})");
    const QString out = PathOf(QStringLiteral("out.spt"));
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"script", "show", PathOf(QStringLiteral("none.spt")), "--model", "quarn3"}, "does not exist"},
        {{"script", "show", nine, "--model", "quarn3", "--memory", "1"}, "holds 9 words; this editor holds at most 8"},
        {{"script", "build", "--model", "quarn3", "--json", badJson, "--out", out}, "is not a JSON object"},
        {{"script", "build", "--model", "quarn3", "--json", afterEnd, "--out", out}, "line 2 follows the end line 1"},
        {{"script", "build", "--model", "glenk2", "--json", motorOnGlenk, "--out", out},
         "line 1: the glenk2 editor has no motors"},
        {{"script", "build", "--model", "glenk2", "--json", wrongType, "--out", out},
         "line 1: \"time_tenths\" must be a whole number from 0 to 4095"},
        {{"script", "build", "--model", "glenk2", "--json", PathOf(QStringLiteral("none.json")), "--out", out},
         "none.json: No such file or directory"},
    };
    // Every case fails with EXIT_FAILED and names its reason on stderr.
    for (const auto& c : cases) {
        const CliRun run(c.args);
        EXPECT_EQ(run.code, EXIT_FAILED) << c.message;
        EXPECT_THAT(run.errText.toStdString(), HasSubstr(c.message));
    }
    // out.spt, named by every build case, was written by none of them.
    EXPECT_FALSE(QFile::exists(out));
}

// The build succeeds with EXIT_OK yet warns twice on stderr: the LED asked for brightness 200 with
// features 4 reads back as style 1, brightness 94, and the lone line is no end line, so loading
// adds a stop line at 0.6 s.
TEST_F(ScriptCommandTest, BuildWarnsWhereTheEditorChangesAValue)
{
    const QString json = Write(QStringLiteral("ramp.json"),
                               R"({"lines":[{"instruction":"E1","time_tenths":5,
                                    "leds":[{"led":2,"style":1,"brightness":200,"features":4}]}]})");
    const CliRun run =
        Run({QStringLiteral("script"), QStringLiteral("build"), QStringLiteral("--model"), QStringLiteral("quarn3"),
             QStringLiteral("--json"), json, QStringLiteral("--out"), PathOf(QStringLiteral("ramp.spt"))});
    EXPECT_EQ(run.code, EXIT_OK);
    EXPECT_THAT(run.errText.toStdString(), HasSubstr("warning: line 1: LED 2 reads back as style 1, brightness 94"));
    EXPECT_THAT(run.errText.toStdString(),
                HasSubstr("warning: the script has no end line; loading it adds a stop line at 0.6 s"));
}

// A one-word Glenk Controller I file whose LED word names no LED: it used to
// print "1 lines, 1 words" and then "Line 2". Every line the editor makes is
// listed and counted, and the word it cannot hold is named.
TEST_F(ScriptCommandTest, ShowCountsTheLinesItListsAndNamesWordsItCannotKeep)
{
    const QString file = Write(QStringLiteral("one.spt"), QByteArray::fromHex("55000000003000E1"));
    const CliRun run = Run({"script", "show", file, "--model", "glenk1"});
    EXPECT_EQ(run.code, EXIT_OK) << run.errText.toStdString();
    const QStringList out = run.outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(out.size(), 3) << run.outText.toStdString();
    EXPECT_THAT(out[0].toStdString(), HasSubstr("2 lines, 1 words"));
    EXPECT_TRUE(out[1].startsWith(QLatin1String("Line 1  LED  0.3 s"))) << out[1].toStdString();
    EXPECT_TRUE(out[2].startsWith(QLatin1String("Line 2  Stop Script  0.4 s"))) << out[2].toStdString();
    // The warning names the file and the word that cannot be shown, and the exit stays EXIT_OK.
    EXPECT_THAT(run.errText.toStdString(), HasSubstr("warning: The script file \"" + file.toStdString() +
                                                     "\" was not loaded whole. 1 word cannot "
                                                     "be shown as lines and will not be saved back (word 1)."));
}

// A file ending in part of a word is listed without that part, with the
// editor's warning: the file format ignores such a tail.
TEST_F(ScriptCommandTest, ShowListsAFileEndingInPartOfAWordAndWarns)
{
    // Twelve bytes: two whole 5-byte words and a 2-byte tail, matching the 2 bytes the warning
    // names.
    const QString file = Write(QStringLiteral("tail.spt"), QByteArray::fromHex("E1FF010300 7000004001 E1FF"));
    const CliRun run = Run({"script", "show", file, "--model", "quarn3"});
    EXPECT_EQ(run.code, EXIT_OK) << run.errText.toStdString();
    // The same two words without the tail, shown for comparison.
    const CliRun whole =
        Run({"script", "show", Write(QStringLiteral("whole.spt"), QByteArray::fromHex("E1FF010300 7000004001")),
             "--model", "quarn3"});
    // section from 1 drops the first output line, so only the listed lines are compared; they must
    // match the tail-free file exactly.
    EXPECT_EQ(run.outText.section(QLatin1Char('\n'), 1), whole.outText.section(QLatin1Char('\n'), 1));
    EXPECT_THAT(run.errText.toStdString(), HasSubstr("warning: "));
    EXPECT_THAT(run.errText.toStdString(), HasSubstr("2 bytes are left after the last whole 5-byte word"));
}

// A Quarn Controller III file shown as another model's used to be listed as
// if it were fine.
TEST_F(ScriptCommandTest, ShowRefusesAFileOfAnotherModel)
{
    const QString quarn3 = Write(QStringLiteral("q3.spt"), QByteArray::fromHex("E1FF010300 7000004001"));
    // As quarn3 the file shows without error, so the refusal below comes from the model, not from
    // the file.
    ASSERT_EQ(Run({"script", "show", quarn3, "--model", "quarn3"}).code, EXIT_OK);

    const QString motors = Write(QStringLiteral("motors.spt"), QByteArray::fromHex("EB3366A100 7000004001"));
    // Shown as glenk2, this file exits EXIT_FAILED, naming word 1 for an instruction code glenk2
    // does not use, even with --json.
    const CliRun glenk2 = Run({"script", "show", motors, "--model", "glenk2", "--json"});
    EXPECT_EQ(glenk2.code, EXIT_FAILED);
    EXPECT_THAT(glenk2.errText.toStdString(), HasSubstr("1 word with an instruction code a Glenk Controller II script "
                                                        "does not use (word 1)"));
}

// The program runs `script` without an application object; the file it
// builds and the lines it shows are the in-process ones.
TEST_F(ScriptCommandTest, TheProgramBuildsAndShowsAsInProcess)
{
    // kScripts[1] is the quarn2 script.
    const auto& s = kScripts[1];
    const QString model = QString::fromLatin1(s.model);
    const QJsonArray given = QJsonDocument::fromJson(QByteArray(s.lines)).array();
    const QString json =
        Write(QStringLiteral("p.json"),
              QJsonDocument(QJsonObject{{QStringLiteral("model"), model}, {QStringLiteral("lines"), given}}).toJson());
    const QString spt = PathOf(QStringLiteral("p.spt"));
    // Runs the zorvel binary from QZ_BIN_DIR as its own process, waits up to 30 s, checks a normal
    // exit with EXIT_OK and returns stdout. A lambda that returns a value can use only EXPECT_
    // checks, so a failure is reported and the test carries on.
    const auto zorvel = [](const QStringList& args) {
        QProcess process;
        process.start(QStringLiteral(QZ_BIN_DIR "/zorvel"), args);
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), EXIT_OK) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    };
    zorvel({QStringLiteral("script"), QStringLiteral("build"), QStringLiteral("--model"), model,
            QStringLiteral("--json"), json, QStringLiteral("--out"), spt});
    // The same build in this process, into its own file.
    const QString inProcess = PathOf(QStringLiteral("i.spt"));
    ASSERT_EQ(Run({QStringLiteral("script"), QStringLiteral("build"), QStringLiteral("--model"), model,
                   QStringLiteral("--json"), json, QStringLiteral("--out"), inProcess})
                  .code,
              EXIT_OK);
    EXPECT_EQ(qz::test::FileBytes(spt), qz::test::FileBytes(inProcess));
    // Two empty files would also compare equal; this check rules that out.
    ASSERT_FALSE(qz::test::FileBytes(spt).isEmpty());

    const QStringList show{QStringLiteral("script"), QStringLiteral("show"), spt, QStringLiteral("--model"), model,
                           QStringLiteral("--json")};
    // The program's show output, read as UTF-8, must equal the in-process text exactly.
    EXPECT_EQ(QString::fromUtf8(zorvel(show)), CliRun(show).outText);
}
