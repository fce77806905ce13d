// Throughput of the receive path: 64-byte USB reports, each carrying one
// small frame padded with zeros, appended to the ring and parsed, with an
// interpreter that consumes the payload. Run with the ring dumps off and
// with them on (written to a real log file in the temporary folder).
#include "core/common/LogFile.h"
#include "core/link/PacketFrame.h"
#include "core/link/PacketParser.h"
#include "core/link/RxRing.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <array>

namespace {

class ConsumingInterpreter : public qz::PacketInterpreter {
public:
    void InterpretPacket(qz::RxRing& ring, std::uint8_t, std::uint8_t length) override
    {
        for (int i = 0; i <= length; ++i)
            checksum += ring.RxRead();
        ++frames;
    }
    std::uint64_t checksum = 0;
    std::uint64_t frames = 0;
};

std::array<std::uint8_t, 64> Report()
{
    const qz::Frame frame = qz::MakeFrame(0x29, {0x03, 0xFF, 0x01, 0x0C});
    std::array<std::uint8_t, 64> report{};
    std::copy(frame.view().begin(), frame.view().end(), report.begin());
    return report;
}

void RunReports(benchmark::State& state, qz::LogFile* log)
{
    qz::RxRing ring(log);
    qz::PacketParser parser(ring, log);
    ConsumingInterpreter interpreter;
    parser.SetInterpreter(&interpreter);
    const auto report = Report();
    for (auto _ : state) {
        ring.RxAppend(report);
        qz::DumpRxQueue(log, ring, "HID Device Data");
        parser.ProcessQ(static_cast<int>(report.size()));
    }
    benchmark::DoNotOptimize(interpreter.checksum);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 64);
    state.counters["frames"] = static_cast<double>(interpreter.frames);
}

void BM_ReceivePath_DumpsOff(benchmark::State& state)
{
    RunReports(state, nullptr);
}

void BM_ReceivePath_DumpsOn(benchmark::State& state)
{
    qz::LogFile log;
    const QString path = QDir::temp().filePath(QStringLiteral("qz-bench-LogFile-MAIN.TXT"));
    log.Open(path, qz::LogFile::Mode::Truncate);
    RunReports(state, &log);
    log.Close();
    QFile::remove(path);
    QFile::remove(qz::LogFile::RotatedPath(path));
}

}  // namespace

BENCHMARK(BM_ReceivePath_DumpsOff);
BENCHMARK(BM_ReceivePath_DumpsOn);
BENCHMARK_MAIN();
