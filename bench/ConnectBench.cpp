// Time from a simulated board being plugged in to the main window reading
// "Connected" with the board's panel shown, with the program's own timings
// (the 1 s connection poll, 2 s per awaited reply): the whole program
// offscreen, the board on the virtual USB bus.
#include "BenchMain.h"
#include "sim/SimConfig.h"
#include "sim/SimKnownDevices.h"
#include "sim/VirtualHidBackend.h"
#include "ui/app/AppController.h"
#include "ui/app/MainWindow.h"
#include "ui/common/ModelWindows.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>

namespace {

using qz::FixtureType;

// Runs the event loop in slices of at most 5 ms until `done` returns true, and returns false once
// more than `boundMs` (10 s by default) has passed; `done` is checked before each slice, so a
// condition already true returns at once with no events handled.
bool SpinUntil(const std::function<bool()>& done, int boundMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_PlugToConnected(benchmark::State& state)
{
    QTemporaryDir dir;
    qz::VirtualHidBackend bus;
    // The board is unplugged before the controller starts, so every iteration, the first included,
    // starts from a detached board and times a real plug.
    qz::SimBoard* board = bus.AddBoard(qz::DefaultSimConfig(FixtureType::Quarn2));
    board->Unplug();
    qz::ui::AppOptions options;
    options.hidBackend = &bus;
    options.programDir = dir.path();
    options.userConfigDir = dir.path();
    options.workDir = dir.path();
    // Hook handed the program's KnownDevices once settings are loaded; it adds the simulated
    // Quarn2 model there.
    options.afterSettings = [](qz::KnownDevices& known) { qz::AddSimulatedModel(known, FixtureType::Quarn2); };
    qz::ui::AppController app(options);
    app.Start();
    // All three must hold together: the main window's text reads "Connected", a Quarn2 panel
    // exists, and that panel is visible.
    const auto connected = [&app] {
        const auto* panel = app.Panel(FixtureType::Quarn2);
        return app.FormMain()->MainText() == QStringLiteral("Connected") && panel != nullptr && panel->isVisible();
    };

    for (auto _ : state) {
        // Outside the timed part, waits until the board is detached and the session no longer
        // reports a fixture, so the last iteration's unplug has been seen and the timer cannot
        // start while still connected.
        if (!SpinUntil([&] { return !board->IsAttached() && !app.session().status.FixtureConnected(); })) {
            state.SkipWithError("the board did not leave");
            break;
        }
        QElapsedTimer timer;
        timer.start();
        board->Plug();
        if (!SpinUntil(connected)) {
            state.SkipWithError("not connected within 10 s");
            break;
        }
        // Manual time in seconds, as UseManualTime requires; only the span from Plug to
        // `connected` is counted.
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        board->Unplug();
    }
    // Closes the session's connection while `app` and `bus` still exist.
    app.session().connection.Shutdown();
}

// A fixed 20 plug cycles, each reported in milliseconds.
BENCHMARK(BM_PlugToConnected)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    return qz::bench::RunBenchmarks<QApplication>(argc, argv);
}
