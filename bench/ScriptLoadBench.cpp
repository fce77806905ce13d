// Loading the largest script a Quarn Controller III editor takes (65,535
// words, one line each) the way the program does: every word echoed to the
// console. Once with a console that drops the lines, once into the command
// window shown on the screen (offscreen platform), including its last batch
// and a paint. The difference divided by the "lines" counter is the
// console's cost per line. Also the cost of one echo line when the command
// window is hidden, and when it is shown; and the line overview: the same
// load with the editor's table shown (rows made for the screen only), a
// scroll of the table by a page, and the memory the load's undo step holds
// per line.
#include "BenchMain.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptDocumentFactory.h"
#include "core/scripts/ScriptWord.h"
#include "core/scripts/ScriptWord40.h"
#include "ui/diagnostics/CommandWindow.h"
#include "ui/scripts/ScriptOverviewModel.h"
#include "ui/widgets/ConsoleEdit.h"
#include "ui/widgets/TimelineView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

constexpr int kWords = 0xFFFF;

class DroppingConsole : public qz::Console {
public:
    void AddConsoleLine(const QString&, qz::ConsoleColour) override {}
};

// Counts the lines on their way to another console.
class CountingConsole : public qz::Console {
public:
    explicit CountingConsole(qz::Console& to) : to_(to) {}
    void AddConsoleLine(const QString& text, qz::ConsoleColour colour) override
    {
        ++lines;
        to_.AddConsoleLine(text, colour);
    }
    long long lines = 0;

private:
    qz::Console& to_;
};

class NoMessages : public qz::ScriptMessageSink {
public:
    void ShowScriptError(const QString&) override {}
};

// LED words at times one tenth apart (wrapping at 409.5 s), the last a stop.
QString WriteScript(const QString& folder)
{
    QByteArray bytes;
    for (int i = 0; i < kWords; ++i) {
        const int tenths = i % 4096;
        const qz::Uint40 word =
            i + 1 == kWords ? qz::MakeWord40(qz::SCRIPT_CMD_STOP, tenths)
                            : qz::Uint40{qz::SCRIPT_CMD_LED, static_cast<std::uint32_t>(tenths) << 20 |
                                                                 static_cast<std::uint32_t>(1 + i % 9) << 16 | 0x01FF};
        const auto b = qz::WordBytes40(word, qz::WordPlace::File);
        bytes.append(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    }
    const QString path = folder + QStringLiteral("/largest.spt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

struct Fixture {
    Fixture() : path(WriteScript(dir.path())) {}
    QTemporaryDir dir;
    QString path;
};

Fixture& Files()
{
    static Fixture fixture;
    return fixture;
}

void Load(benchmark::State& state, qz::Console& console, qz::ui::CommandWindow* window)
{
    qz::ProgramData data;
    NoMessages messages;
    CountingConsole counting(console);
    const auto doc =
        qz::CreateScriptDocument(*qz::ScriptProfileByName(QStringLiteral("quarn3")), data, counting, messages);
    doc->ShowEditor(kWords);
    long long lines = 0;
    for (auto _ : state) {
        counting.lines = 0;
        if (!doc->LoadFile(Files().path).done || doc->TotalLines() != kWords)
            state.SkipWithError("the script did not load");
        if (window != nullptr) {
            // The program shows the lines on the next turn of its event loop.
            window->findChild<qz::ui::ConsoleEdit*>()->Flush();
            window->repaint();
        }
        lines = counting.lines;
    }
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_LoadLargestScriptSilent(benchmark::State& state)
{
    DroppingConsole console;
    Load(state, console, nullptr);
}
BENCHMARK(BM_LoadLargestScriptSilent)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadLargestScriptCommandWindowShown(benchmark::State& state)
{
    qz::ui::CommandWindow window;
    window.show();
    QCoreApplication::processEvents();
    Load(state, window, &window);
}
BENCHMARK(BM_LoadLargestScriptCommandWindowShown)->Unit(benchmark::kMillisecond)->UseRealTime();

// One echo line; arg 0: window hidden, 1: shown (batches shown as the
// program shows them, every 50 ms of the loop).
void BM_EchoLine(benchmark::State& state)
{
    qz::ui::CommandWindow window;
    if (state.range(0) != 0)
        window.show();
    const QString text = QStringLiteral("Process: CMD:E1 Data:00F101FF Line:1");
    long long n = 0;
    for (auto _ : state) {
        window.AddConsoleLine(text, qz::ConsoleColour::Black);
        if (++n % 4096 == 0)
            QCoreApplication::processEvents();
    }
    window.findChild<qz::ui::ConsoleEdit*>()->Flush();
}
BENCHMARK(BM_EchoLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The load with the overview's table and the timeline shown, as the editor
// refreshes them after a load, and the undo step taken around it (into an
// empty script, as a load replaces one); compare with
// BM_LoadLargestScriptSilent.
void BM_LoadLargestScriptWithOverview(benchmark::State& state)
{
    qz::ProgramData data;
    NoMessages messages;
    DroppingConsole console;
    const auto doc =
        qz::CreateScriptDocument(*qz::ScriptProfileByName(QStringLiteral("quarn3")), data, console, messages);
    doc->ShowEditor(kWords);
    qz::ui::ScriptOverviewModel model(*doc);
    QTableView table;
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.setModel(&model);
    table.resize(480, 640);
    table.show();
    qz::ui::TimelineView timeline;
    timeline.SetDocument(doc.get());
    timeline.resize(480, 200);
    timeline.show();
    QCoreApplication::processEvents();
    std::size_t stepBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        doc->ClearScript();
        state.ResumeTiming();
        const auto before = doc->Snapshot();
        if (!doc->LoadFile(Files().path).done || doc->TotalLines() != kWords)
            state.SkipWithError("the script did not load");
        const auto step = doc->ChangeSince(*before);
        stepBytes = step ? step->Bytes() : 0;
        model.Refresh();
        table.selectRow(0);
        table.repaint();
        timeline.Rebuild();
        timeline.ShowLine(1);
        timeline.repaint();
    }
    state.counters["undo_bytes_per_line"] = static_cast<double>(stepBytes) / kWords;
}
BENCHMARK(BM_LoadLargestScriptWithOverview)->Unit(benchmark::kMillisecond)->UseRealTime();

// One page of the overview's table scrolled and painted, over the largest
// script: a frame of scrolling.
void BM_ScrollOverviewPage(benchmark::State& state)
{
    qz::ProgramData data;
    NoMessages messages;
    DroppingConsole console;
    const auto doc =
        qz::CreateScriptDocument(*qz::ScriptProfileByName(QStringLiteral("quarn3")), data, console, messages);
    doc->ShowEditor(kWords);
    if (!doc->LoadFile(Files().path).done)
        state.SkipWithError("the script did not load");
    qz::ui::ScriptOverviewModel model(*doc);
    QTableView table;
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.setModel(&model);
    table.resize(480, 640);
    table.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = table.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue((bar->value() + bar->pageStep()) % (bar->maximum() + 1));
        table.repaint();
    }
}
BENCHMARK(BM_ScrollOverviewPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return qz::bench::RunBenchmarks<QApplication>(argc, argv);
}
