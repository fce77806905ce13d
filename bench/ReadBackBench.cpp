// The verify's read-back of a whole simulated program memory through the real
// USB link: a Quarn Controller II on the virtual bus, restarted into its
// bootloader, and ReadBack of 0x1000..0x20000 (about 2200 Get data
// request/reply round trips, each woken by its reply).
#include "BenchMain.h"
#include "cli/UsbFlashTarget.h"
#include "core/firmware/Bootloader.h"
#include "core/firmware/ReadBack.h"
#include "core/firmware/UpgradeCommands.h"
#include "core/firmware/UpgradeConsole.h"
#include "core/firmware/UpgradeData.h"
#include "sim/SimConfig.h"
#include "sim/SimKnownDevices.h"
#include "sim/VirtualHidBackend.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Drops every upgrade line, so console output is not part of the read-back time.
class QuietConsole : public qz::UpgradeConsole {
public:
    void AddUpgradeLine(const QString&, qz::UpgradeLineKind) override {}
};

// Runs a local event loop until the operation finishes or 30 s pass; returns true only if it both
// finished and succeeded, so a timeout yields false.
bool RunToEnd(qz::Operation& operation)
{
    QEventLoop loop;
    QObject::connect(&operation, &qz::Operation::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(std::chrono::seconds(30), &loop, &QEventLoop::quit);
    operation.Start();
    loop.exec();
    return operation.IsFinished() && operation.Result().Succeeded();
}

// Up to 3000 rounds of event handling, each waiting for events for at most 10 ms; the result is
// `done` checked once more after the last round.
bool Spin(const std::function<bool()>& done)
{
    for (int i = 0; i < 3000 && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return done();
}

void BM_ReadBackWholeProgramMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    auto bus = std::make_shared<qz::VirtualHidBackend>();
    qz::SimConfig config = qz::DefaultSimConfig(qz::FixtureType::Quarn2);
    // A 1 ms reattach delay, with the 10 ms hotplug and poll intervals below, keeps the set-up
    // before the timed loop short.
    config.faults.reattachDelayMs = 1;
    bus->AddBoard(config);
    QString text;
    QTextStream err(&text);
    qz::cli::UsbFlashOptions options;
    options.programDir = dir.path();
    options.userConfigDir = dir.path();
    options.afterSettings = [](qz::KnownDevices& known) { qz::AddSimulatedModel(known, qz::FixtureType::Quarn2); };
    options.hotplugInterval = std::chrono::milliseconds(10);
    options.timings.pollInterval = std::chrono::milliseconds(10);
    qz::cli::UsbFlashTarget target(bus, err, options);
    qz::cli::FlashProblem problem;
    // Set-up in order: start the target, wait for its Ready operation, ask for the bootloader,
    // then wait until it is attached; the first failure stops the chain and skips the benchmark.
    if (!target.Start(&problem) || !RunToEnd(*target.Ready()) || !target.Link().EnterBootloader() ||
        !Spin([&target] { return target.Link().BootloaderAttached(); })) {
        state.SkipWithError("the simulated board did not reach its bootloader");
        return;
    }
    qz::UpgradeData data;
    QuietConsole console;
    qz::Bootloader boot(target.Link(), target.Ring(), data, console);
    // The link is given `boot` here and nullptr again at the end, before `boot` goes out of scope.
    target.Link().SetBootloaderMode(&boot);
    qz::UpgradeCommands commands(boot);
    // Connect runs before ProgramRange and QueryResults are read below.
    if (!RunToEnd(*commands.Connect())) {
        state.SkipWithError("the bootloader did not answer");
        return;
    }
    const qz::MemoryRangeRec& range = data.ProgramRange();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // A fresh ReadBack each iteration over the program range, with QueryResults[1] and [2]
        // passed as they stand.
        qz::ReadBack read(boot, range.MemoryStart, range.MemoryEnd, boot.QueryResults[1], boot.QueryResults[2]);
        if (!RunToEnd(read)) {
            state.SkipWithError(qPrintable(read.Result().message));
            break;
        }
        bytes += range.MemoryEnd - range.MemoryStart;
    }
    state.SetBytesProcessed(bytes);
    // Ceiling of the span over 58 bytes a reply: 0x1000..0x20000 is 126976 bytes, giving 2190
    // round trips.
    state.counters["round_trips"] = static_cast<double>((range.MemoryEnd - range.MemoryStart + 57) / 58);
    target.Link().SetBootloaderMode(nullptr);
}
BENCHMARK(BM_ReadBackWholeProgramMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return qz::bench::RunBenchmarks<QCoreApplication>(argc, argv);
}
