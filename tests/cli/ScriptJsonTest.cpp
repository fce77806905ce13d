// `script show --json` writes its text line by line; it must be exactly the
// text the whole QJsonDocument gives, so readers see no difference.
#include "core/scripts/ScriptJson.h"

#include <QJsonArray>

#include <gmock/gmock.h>

using namespace qz;

namespace {

// Runs the streaming writer into an in-memory string. The flush is needed because QTextStream
// buffers its output, and text still in that buffer would be missing from the returned string.
QString Streamed(const QString& model, const std::vector<ScriptLineInfo>& lines)
{
    QString text;
    QTextStream out(&text);
    WriteScriptJson(out, model, lines);
    out.flush();
    return text;
}

// Builds the reference text the streamed one must equal. Every line goes through LineToJson into
// one array under "lines", beside "model", and QJsonDocument writes it indented.
QString WholeDocument(const QString& model, const std::vector<ScriptLineInfo>& lines)
{
    QJsonArray array;
    for (const ScriptLineInfo& line : lines)
        array.append(LineToJson(line));
    const QJsonObject root{{QStringLiteral("model"), model}, {QStringLiteral("lines"), array}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

}  // namespace

TEST(ScriptJson, StreamedTextIsTheDocumentsText)
{
    ScriptLineInfo led;
    led.index = 1;
    led.instruction = 0xE1;
    led.timeTenths = 25;
    led.words = {QStringLiteral("E1019301FF"), QStringLiteral("E10197017F")};
    led.leds = {{3, 1, 255, 0}, {7, 1, 127, 2}};
    ScriptLineInfo motor;
    motor.index = 2;
    motor.instruction = 0xEB;
    motor.timeTenths = 4095;
    motor.words = {QStringLiteral("EBFFF0CC01"), QStringLiteral("E2FFF00011")};
    motor.motors = {{1, 1, 204, true, 1}, {2, 0, 0, false, 0}};
    ScriptLineInfo stop;
    stop.index = 3;
    stop.instruction = 0x70;
    stop.timeTenths = 4095;
    stop.words = {QStringLiteral("70FFF00000")};
    // The scripts are empty, one line long and three lines long. Each is written under a plain
    // model name and under one holding a quote and a backslash, so the escaping must match as
    // well.
    const std::vector<std::vector<ScriptLineInfo>> scripts = {{}, {stop}, {led, motor, stop}};
    for (const auto& lines : scripts) {
        for (const QString& model : {QStringLiteral("quarn3"), QStringLiteral("odd \"name\"\\")})
            EXPECT_EQ(Streamed(model, lines), WholeDocument(model, lines)) << lines.size() << " lines";
    }
}
