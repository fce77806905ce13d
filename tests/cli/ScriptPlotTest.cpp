// `zorvel script plot` as a user runs it: the built program (and the
// zorvel-plot it runs) writes a valid SVG and PNG of a script of each word
// form, and refuses wrong words before it writes anything.
#include "ZorvelProcess.h"
#include "support/FileBytes.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QXmlStreamReader>

#include <gmock/gmock.h>

namespace qz::test {
namespace {

using ::testing::HasSubstr;

// One script per model with LEDs, motors where it has them, a wait where it
// can, and its end.
const struct {
    // Model name passed to build and to plot with --model. It is also the stem of every file the
    // test writes for this row.
    const char* model;
    // How many "LED n" labels the SVG must hold. The count belongs to the model, not to the LEDs
    // the script sets: quarn1 sets only LED 2 yet expects 4.
    int ledLanes;
    // How many "Motor n" labels the SVG must hold; 0 for the models whose scripts set no motors.
    int motorLanes;
    // The value the plot's JSON must report under "end". "stop" also requires the "Stop Script"
    // label; any other value requires "Restart Script".
    const char* end;
    // The script's lines as a JSON array. Script wraps them with the model before zorvel script
    // build turns them into an .spt file.
    const char* lines;
} kPlotScripts[] = {
    {"quarn1", 4, 4, "stop",
     R"([{"instruction":"90","time_tenths":10,"leds":[{"led":2,"style":3,"brightness":255,"features":0}],
          "motors":[{"motor":1,"state":1,"speed":255,"sensor":false,"action":0}]},
         {"instruction":"A0","time_tenths":20,"wait_event":4},
         {"instruction":"70","time_tenths":50}])"},
    {"quarn2", 10, 4, "restart",
     R"([{"instruction":"EB","time_tenths":0,"motors":[{"motor":1,"state":1,"speed":100,"sensor":false,"action":0}]},
         {"instruction":"E1","time_tenths":12,"leds":[{"led":5,"style":0,"brightness":200,"features":0}]},
         {"instruction":"80","time_tenths":30}])"},
    {"quarn3", 10, 2, "restart",
     R"([{"instruction":"EB","time_tenths":0,"motors":[{"motor":1,"state":1,"speed":200,"sensor":true,"action":2},
                                                     {"motor":2,"state":2,"speed":10,"sensor":false,"action":0}]},
         {"instruction":"E1","time_tenths":5,"leds":[{"led":7,"style":3,"brightness":94,"features":6}]},
         {"instruction":"EC","time_tenths":10,"wait_event":3},
         {"instruction":"80","time_tenths":600}])"},
    {"glenk1", 14, 0, "stop",
     R"([{"instruction":"E1","time_tenths":7,"leds":[{"led":1,"style":5,"brightness":9,"features":1},
                                                   {"led":11,"style":8,"brightness":10,"features":0}]},
         {"instruction":"EC","time_tenths":8,"wait_event":4},
         {"instruction":"70","time_tenths":90}])"},
    {"glenk2", 6, 0, "stop",
     R"([{"instruction":"E1","time_tenths":0,"leds":[{"led":1,"style":7,"brightness":255,"features":0}]},
         {"instruction":"70","time_tenths":4095}])"},
};

// Each test gets its own temporary folder in dir, removed with the fixture, so files written by
// one test never reach another.
class ScriptPlot : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }

    // The model's script file, made by `zorvel script build`.
    QString Script(const char* model, const char* lines)
    {
        const QString name = QString::fromLatin1(model);
        QFile json(PathOf(name + QStringLiteral(".json")));
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros return from the
        // function, which only works in a void one, and this one returns a path.
        EXPECT_TRUE(json.open(QIODevice::WriteOnly));
        json.write(QJsonDocument(QJsonObject{{QStringLiteral("model"), name},
                                             {QStringLiteral("lines"), QJsonDocument::fromJson(lines).array()}})
                       .toJson());
        // Closed before the build runs, so all the bytes are on disk when the child process reads
        // the file.
        json.close();
        const QString spt = PathOf(name + QStringLiteral(".spt"));
        const ZorvelResult built =
            ZorvelProcess().Run({QStringLiteral("script"), QStringLiteral("build"), QStringLiteral("--model"), name,
                                 QStringLiteral("--json"), json.fileName(), QStringLiteral("--out"), spt});
        // A failed build is reported with the command's streams, and the .spt path is returned
        // either way.
        EXPECT_EQ(built.code, 0) << built.Shown();
        return spt;
    }
    QTemporaryDir dir;
};

// The texts of an SVG document, or nothing when it is no well-formed SVG.
std::optional<QStringList> SvgTexts(const QByteArray& svg)
{
    QXmlStreamReader xml(svg);
    QStringList texts;
    // Set once the first start element is seen; only that element is checked for being svg.
    bool root = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && !root) {
            if (xml.name() != QLatin1String("svg"))
                return std::nullopt;
            root = true;
        }
        // Texts are read with their child elements' text included and their whitespace collapsed.
        // A label split over child elements or lines therefore still compares as, say, "LED 3".
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    // A parse error anywhere, or a document with no element at all, counts as no SVG.
    if (xml.hasError() || !root)
        return std::nullopt;
    return texts;
}

// For every model there is one SVG run with --json at the default width, then one PNG run at width
// 640 from the same .spt.
TEST_F(ScriptPlot, WritesAValidSvgAndPngOfEachWordForm)
{
    for (const auto& s : kPlotScripts) {
        SCOPED_TRACE(s.model);
        const QString model = QString::fromLatin1(s.model);
        const QString spt = Script(s.model, s.lines);
        const QString svgPath = PathOf(model + QStringLiteral(".svg"));
        const ZorvelResult svg =
            ZorvelProcess().Run({QStringLiteral("script"), QStringLiteral("plot"), spt, QStringLiteral("--model"),
                                 model, QStringLiteral("--out"), svgPath, QStringLiteral("--json")});
        ASSERT_EQ(svg.code, 0) << svg.Shown();
        const QJsonObject result = svg.Json();
        EXPECT_EQ(result.value(QLatin1String("format")).toString(), QStringLiteral("svg"));
        // 1200 is the width expected when no --width is given.
        EXPECT_EQ(result.value(QLatin1String("width")).toInt(), 1200);
        EXPECT_EQ(result.value(QLatin1String("end")).toString(), QString::fromLatin1(s.end));
        const std::optional<QStringList> texts = SvgTexts(FileBytes(svgPath));
        ASSERT_TRUE(texts) << "no well-formed SVG";
        // Every lane is named, and nothing else is named like a lane.
        EXPECT_EQ(texts->filter(QRegularExpression(QStringLiteral("^LED \\d+$"))).size(), s.ledLanes);
        // Like the LED pattern above, this one is anchored, so only whole labels count: "Motor 12"
        // counts once and "Motor 1 on" not at all.
        EXPECT_EQ(texts->filter(QRegularExpression(QStringLiteral("^Motor \\d+$"))).size(), s.motorLanes);
        EXPECT_TRUE(
            texts->contains(QString::fromLatin1(std::strcmp(s.end, "stop") == 0 ? "Stop Script" : "Restart Script")));

        const QString pngPath = PathOf(model + QStringLiteral(".png"));
        const ZorvelResult png = ZorvelProcess().Run({QStringLiteral("script"), QStringLiteral("plot"), spt,
                                                      QStringLiteral("--model"), model, QStringLiteral("--out"),
                                                      pngPath, QStringLiteral("--width"), QStringLiteral("640")});
        ASSERT_EQ(png.code, 0) << png.Shown();
        // Without --json, the PNG run reports its size as text on standard output.
        EXPECT_THAT(png.outText.toStdString(), HasSubstr("640 x"));
        const QImage image(pngPath);
        ASSERT_FALSE(image.isNull()) << "the PNG does not load";
        EXPECT_EQ(image.width(), 640);
        // The PNG's height must equal the height the SVG run reported at width 1200, so the height
        // does not follow the width.
        EXPECT_EQ(image.height(), result.value(QLatin1String("height")).toInt());
    }
}

// Uses the quarn3 script, whose last line comes at 600 tenths, which is 60 s.
TEST_F(ScriptPlot, AStretchOfTimeAndStandardOutput)
{
    const QString spt = Script("quarn3", kPlotScripts[2].lines);
    const ZorvelResult part = ZorvelProcess().Run(
        {QStringLiteral("script"), QStringLiteral("plot"), spt, QStringLiteral("--model"), QStringLiteral("quarn3"),
         QStringLiteral("--out"), PathOf(QStringLiteral("part.svg")), QStringLiteral("--from"), QStringLiteral("0.5"),
         QStringLiteral("--to"), QStringLiteral("2"), QStringLiteral("--json")});
    ASSERT_EQ(part.code, 0) << part.Shown();
    // The window is echoed back in seconds as from_s and to_s.
    EXPECT_DOUBLE_EQ(part.Json().value(QLatin1String("from_s")).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(part.Json().value(QLatin1String("to_s")).toDouble(), 2.0);
    const std::optional<QStringList> texts = SvgTexts(FileBytes(PathOf(QStringLiteral("part.svg"))));
    ASSERT_TRUE(texts);
    // 1.0 s lies inside the window from 0.5 s to 2 s, so that time label must be drawn.
    EXPECT_TRUE(texts->contains(QStringLiteral("1.0 s")));
    EXPECT_FALSE(texts->contains(QStringLiteral("Restart Script"))) << "the restart at 60 s is out of view";

    // With --out - the SVG goes to standard output. SvgTexts parses all of that output, so any
    // other text before or after the document makes it fail.
    const ZorvelResult out =
        ZorvelProcess().Run({QStringLiteral("script"), QStringLiteral("plot"), spt, QStringLiteral("--model"),
                             QStringLiteral("quarn3"), QStringLiteral("--out"), QStringLiteral("-")});
    ASSERT_EQ(out.code, 0) << out.Shown();
    ASSERT_TRUE(SvgTexts(out.out)) << "standard output holds the SVG alone";
}

TEST_F(ScriptPlot, WrongWordsAreRefusedBeforeAnythingIsWritten)
{
    // Uses glenk2's script. Every case below names its output either out or x.txt, and neither
    // file may exist afterwards.
    const QString spt = Script("glenk2", kPlotScripts[4].lines);
    const QString out = PathOf(QStringLiteral("never.svg"));
    // Each case pairs the words that follow the .spt path with a text that the error on standard
    // error must contain.
    const struct {
        QStringList words;
        const char* said;
    } cases[] = {
        {{"--model", "glenk2", "--out", out, "--width", "10"}, "--width takes"},
        {{"--model", "glenk2", "--out", PathOf(QStringLiteral("x.txt"))}, "--out names an .svg or a .png"},
        {{"--model", "glenk2", "--out", out, "--from", "5", "--to", "2"}, "--from must come before --to"},
        {{"--model", "glenk2", "--out", out, "--to", "500"}, "--to takes seconds"},
        {{"--model", "glenk2", "--out", out, "--from", "x"}, "--from takes seconds"},
        {{"--model", "nomodel", "--out", out}, "unknown model"},
        {{"--out", out}, "--model is missing"},
        {{"--model", "glenk2"}, "--out FILE.svg or FILE.png is missing"},
        {{"--model", "glenk2", "--out", "-", "--json"}, "--json answers on standard output"},
    };
    // Every wrong word must give exit code 2, print nothing to standard output and create no file.
    for (const auto& c : cases) {
        const ZorvelResult r =
            ZorvelProcess().Run(QStringList{QStringLiteral("script"), QStringLiteral("plot"), spt} + c.words);
        EXPECT_EQ(r.code, 2) << c.said << r.Shown();
        EXPECT_THAT(r.errText.toStdString(), HasSubstr(c.said));
        EXPECT_TRUE(r.out.isEmpty()) << c.said;
        EXPECT_FALSE(QFile::exists(out)) << c.said;
        EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("x.txt")))) << c.said;
    }
    // A file that cannot be read fails (exit 1) and says so, in JSON too.
    const ZorvelResult missing = ZorvelProcess().Run(
        {QStringLiteral("script"), QStringLiteral("plot"), PathOf(QStringLiteral("gone.spt")),
         QStringLiteral("--model"), QStringLiteral("glenk2"), QStringLiteral("--out"), out, QStringLiteral("--json")});
    // A missing .spt is a failure of the run (exit 1), not of the words (exit 2). With --json, the
    // error still comes as a JSON object carrying that exit code.
    EXPECT_EQ(missing.code, 1) << missing.Shown();
    EXPECT_EQ(missing.Json().value(QLatin1String("exit")).toInt(), 1) << missing.Shown();
    // Nothing is written when the input cannot be read.
    EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
}  // namespace qz::test
