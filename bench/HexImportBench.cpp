// The HEX import on a file of several MiB held in memory, and how many
// reports Program sends for a 128 KiB image with blank gaps against the
// fewest possible (one per packet with data, one Program complete per run).
#include "BenchMain.h"
#include "HexGenerator.h"

#include "core/firmware/BootTransport.h"
#include "core/firmware/Bootloader.h"
#include "core/firmware/HexImport.h"
#include "core/firmware/ProgramRegion.h"
#include "core/firmware/UpgradeConsole.h"
#include "core/firmware/UpgradeData.h"
#include "core/link/CommandCodes.h"
#include "core/link/RxRing.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>

namespace {

// Drops every upgrade line, so console output adds nothing to the timings.
class QuietConsole : public qz::UpgradeConsole {
public:
    void AddUpgradeLine(const QString&, qz::UpgradeLineKind) override {}
};

// Counts every boot report written and, among them, those whose first byte is
// BOOT_PROGRAM_COMPLETE; every write reports success and the bootloader always reads as attached.
class CountingTransport : public qz::BootTransport {
public:
    bool WriteBootReport(const qz::BootReport& report) override
    {
        ++reports;
        programCompletes += report[0] == qz::BOOT_PROGRAM_COMPLETE ? 1 : 0;
        return true;
    }
    bool BootloaderAttached() const override { return true; }
    std::int64_t reports = 0;
    std::int64_t programCompletes = 0;
};

// Makes MemoryRanges[1] the program range from `start` to `end`, sizes the RAM buffer to `end`
// plus 128 and then sizes the images; for the default layout that is a buffer of 0x4C1080 bytes.
void SetProgramRange(qz::UpgradeData& data, std::uint32_t start, std::uint32_t end)
{
    qz::MemoryRangeRec& r = data.DeviceData.MemoryRanges[1];
    r.MemoryRange = static_cast<std::uint8_t>(qz::MemRangeType::MemProgram);
    r.MemoryStart = start;
    r.MemoryEnd = end;
    // Widened to 64 bits before adding 128, so an `end` near 0xFFFFFFFF cannot wrap.
    data.RAMBufferSize = std::int64_t{end} + 128;
    // Runs last, after the range and the buffer size are both set.
    data.SizeImages();
}

void BM_ImportHexFile(benchmark::State& state)
{
    const qz::bench::HexLayout layout;
    std::uint64_t dataBytes = 0;
    const std::string text = qz::bench::MakeHexText(layout, &dataBytes);
    // fromRawData does not copy, so `text` must outlive `bytes`; the text is made once, outside
    // the timed loop.
    const QByteArray bytes = QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    qz::UpgradeData data;
    SetProgramRange(data, layout.start, layout.end);
    QuietConsole console;
    qz::HexImporter importer(data, console);
    // A new QBuffer each iteration starts reading at offset 0, while the importer and its
    // UpgradeData are reused.
    for (auto _ : state) {
        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        if (!importer.ImportHexFile(file))
            state.SkipWithError("import failed");
    }
    // Throughput counts the HEX text read, not the data bytes it holds.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["data_MiB"] = static_cast<double>(dataBytes) / (1 << 20);
    state.counters["text_MiB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_ImportHexFile)->Unit(benchmark::kMillisecond);

void BM_ProgramReports(benchmark::State& state)
{
    constexpr std::uint32_t kStart = 0x1000;
    constexpr std::uint32_t kEnd = kStart + 128 * 1024;
    constexpr std::uint32_t kPacket = 58;
    qz::UpgradeData data;
    SetProgramRange(data, kStart, kEnd);
    // Data with blank gaps of several sizes: some shorter than a packet,
    // some spanning many.
    std::uint32_t seed = 7;
    // Block index (a - kStart) / 1024: blocks with index % 5 == 3 are wholly blank (many packets);
    // other blocks have their first 0, 40 or 80 bytes blank by index % 3, e.g. block 1 loses 40
    // bytes, shorter than one 58-byte packet.
    for (std::uint32_t a = kStart; a < kEnd; ++a) {
        const std::uint32_t block = (a - kStart) / 1024;
        const bool gap = block % 5 == 3 || ((a - kStart) % 1024) < 40 * (block % 3);
        seed = seed * 1103515245 + 12345;
        data.WriteImage[a] = gap ? 0xFF : static_cast<std::uint8_t>(seed >> 16);
    }
    // The fewest possible: every packet with data, plus one Program complete
    // per run of such packets.
    std::int64_t dataPackets = 0;
    std::int64_t runs = 0;
    bool inRun = false;
    // Steps through the range in 58-byte packets, the last cut at kEnd; a packet is blank only if
    // all its bytes are 0xFF, and `runs` counts each packet with data that follows a blank packet
    // or opens the range.
    for (std::uint32_t a = kStart; a < kEnd; a += kPacket) {
        const std::uint32_t end = std::min(a + kPacket, kEnd);
        const bool blank = std::all_of(data.WriteImage.begin() + a, data.WriteImage.begin() + end,
                                       [](std::uint8_t b) { return b == 0xFF; });
        dataPackets += blank ? 0 : 1;
        runs += !blank && !inRun ? 1 : 0;
        inRun = !blank;
    }
    qz::RxRing ring;
    QuietConsole console;
    CountingTransport transport;
    qz::Bootloader boot(transport, ring, data, console);
    for (auto _ : state) {
        // Reset each iteration, so the counters below report the last run only.
        transport.reports = 0;
        transport.programCompletes = 0;
        // Program sends a few packets per turn of the event loop.
        qz::ProgramRegion program(boot, kStart, kEnd, kPacket, 1, 2);
        QEventLoop loop;
        // Connected before Start so the loop quits on the operation's finished signal.
        QObject::connect(&program, &qz::Operation::finished, &loop, &QEventLoop::quit);
        program.Start();
        loop.exec();
    }
    state.counters["reports_sent"] = static_cast<double>(transport.reports);
    state.counters["program_completes"] = static_cast<double>(transport.programCompletes);
    state.counters["fewest_possible"] = static_cast<double>(dataPackets + runs);
    state.counters["packets_with_data"] = static_cast<double>(dataPackets);
    // Ceiling of the span over the packet size: 131072 bytes / 58 gives 2260 packets, the last
    // holding 50 bytes.
    state.counters["packets_in_range"] = static_cast<double>((kEnd - kStart + kPacket - 1) / kPacket);
}
BENCHMARK(BM_ProgramReports)->Unit(benchmark::kMillisecond);

}  // namespace

// Program runs on the event loop.
int main(int argc, char** argv)
{
    return qz::bench::RunBenchmarks<QCoreApplication>(argc, argv);
}
