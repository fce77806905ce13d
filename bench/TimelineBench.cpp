// The script timeline at the largest script an editor takes (65,535 lines):
// building it from a loaded document's lines (what an edit costs the
// editor's timeline), and one frame of the picture, the whole script and
// zoomed in, at a window's size. Memory: the "bytes_per_line" counter, the
// timeline's own storage divided by its lines, at 1/16, 1/4 and all of
// the largest script (linear when it stays flat).
#include "BenchMain.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptDocumentFactory.h"
#include "core/scripts/ScriptTimeline.h"
#include "render/TimelinePainter.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace {

constexpr int kLines = 0xFFFF;

// Quarn Controller III lines: LED lines over the ten LEDs, every fourth a
// motor line, every 64th a wait, times climbing to 409.5 s; the last a restart.
std::vector<qz::ScriptLineInfo> LargestScript(int count)
{
    std::vector<qz::ScriptLineInfo> lines(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        qz::ScriptLineInfo& line = lines[static_cast<std::size_t>(i)];
        line.index = i + 1;
        line.timeTenths = static_cast<int>(static_cast<long long>(i) * 4095 / count);
        line.words << QStringLiteral("E1000301FF");
        if (i + 1 == count) {
            line.instruction = qz::SCRIPT_CMD_RESTART;
        } else if (i % 64 == 63) {
            line.instruction = qz::SCRIPT_CMD_WAIT;
            line.waitEvent = 1 + i % 3;
        } else if (i % 4 == 3) {
            line.instruction = qz::SCRIPT_CMD_MOTOR;
            line.motors = {{1, 1 + i % 3, i % 256, false, 0}, {2, i % 4, 255 - i % 256, true, 1}};
        } else {
            line.instruction = qz::SCRIPT_CMD_LED;
            line.leds = {{1 + i % 10, i % 9, i % 256, i % 16}};
        }
    }
    return lines;
}

const qz::ScriptEditorProfile& Quarn3()
{
    return *qz::ScriptProfileByName(QStringLiteral("quarn3"));
}

std::size_t Bytes(const qz::ScriptTimeline& t)
{
    std::size_t bytes =
        t.Lines().capacity() * sizeof(qz::TimelineLine) + t.Waits().capacity() * sizeof(qz::TimelineMark);
    for (const auto& lane : t.LedLanes())
        bytes += lane.spans.capacity() * sizeof(qz::TimelineLedSpan);
    for (const auto& lane : t.MotorLanes())
        bytes += lane.spans.capacity() * sizeof(qz::TimelineMotorSpan);
    return bytes;
}

void BM_TimelineBuild(benchmark::State& state)
{
    const std::vector<qz::ScriptLineInfo> lines = LargestScript(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const qz::ScriptTimeline t = qz::ScriptTimeline::Build(lines, Quarn3());
        bytes = Bytes(t);
        benchmark::DoNotOptimize(t.Duration());
    }
    state.counters["bytes_per_line"] = static_cast<double>(bytes) / static_cast<double>(lines.size());
}
BENCHMARK(BM_TimelineBuild)->Arg(kLines / 16)->Arg(kLines / 4)->Arg(kLines)->Unit(benchmark::kMillisecond);

// What the editor does after an edit: the document's lines, then the timeline.
void BM_TimelineFromDocument(benchmark::State& state)
{
    class Silent : public qz::Console, public qz::ScriptMessageSink {
    public:
        void AddConsoleLine(const QString&, qz::ConsoleColour) override {}
        bool Shows() const override { return false; }
        void ShowScriptError(const QString&) override {}
    } silent;
    qz::ProgramData data;
    const auto doc = qz::CreateScriptDocument(Quarn3(), data, silent, silent);
    doc->ShowEditor(kLines);
    qz::ScriptControls controls = doc->DefaultControls();
    controls.instruction = qz::SCRIPT_CMD_LED;
    for (int i = 1; i < kLines; ++i) {
        doc->SetLEDStyle(1 + i % 10, static_cast<qz::LedStyle>(1 + i % 8), static_cast<std::uint8_t>(i));
        controls.timeText = doc->TimeText(static_cast<int>(static_cast<long long>(i) * 4095 / kLines));
        if (!doc->InsertAfter(controls).done) {
            state.SkipWithError("the script could not be made");
            return;
        }
    }
    for (auto _ : state) {
        const std::vector<qz::ScriptLineInfo> lines = doc->Lines();
        const qz::ScriptTimeline t = qz::ScriptTimeline::Build(lines, doc->Profile());
        benchmark::DoNotOptimize(t.Duration());
    }
    state.counters["lines"] = doc->TotalLines();
}
BENCHMARK(BM_TimelineFromDocument)->Unit(benchmark::kMillisecond);

// One frame at 1200 x 420 pixels: arg 1 the whole script, 64 zoomed in
// 64 times in the middle.
void BM_TimelineFrame(benchmark::State& state)
{
    const std::vector<qz::ScriptLineInfo> lines = LargestScript(kLines);
    const qz::ScriptTimeline t = qz::ScriptTimeline::Build(lines, Quarn3());
    qz::TimelinePainter painter(t, qz::TimelineColours::Light(), QGuiApplication::font());
    QImage image(1200, 420, QImage::Format_ARGB32_Premultiplied);
    painter.SetArea(QRectF(image.rect()));
    const double whole = qz::TimelinePainter::DefaultEnd(t);
    const double span = whole / static_cast<double>(state.range(0));
    painter.SetRange(whole / 2 - span / 2, whole / 2 + span / 2);
    for (auto _ : state) {
        QPainter p(&image);
        painter.Paint(p);
    }
}
BENCHMARK(BM_TimelineFrame)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return qz::bench::RunBenchmarks<QGuiApplication>(argc, argv);
}
