// bench_info_work [RUNS]: the CPU time `zorvel info --simulate quarn2` spends
// in the command itself (the board's handshake and its requests), run in
// one process after start-up. Prints the median in microseconds. A wait for
// nothing costs no CPU, so this is the work a whole `zorvel info` process
// adds to a bare Qt start (zorvel_cli.sh compares the two).
#include "cli/CliCommand.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

long long CpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::vector<long long> cpu;
    for (int i = 0; i <= runs; ++i) {
        QBuffer outBuffer;
        QBuffer errBuffer;
        outBuffer.open(QIODevice::WriteOnly);
        errBuffer.open(QIODevice::WriteOnly);
        QTextStream out(&outBuffer);
        QTextStream err(&errBuffer);
        qz::cli::CliStreams io{out, err};
        const long long before = CpuMicros();
        const int code =
            qz::cli::RunCli({QStringLiteral("info"), QStringLiteral("--simulate"), QStringLiteral("quarn2")}, io);
        const long long spent = CpuMicros() - before;
        if (code != 0) {
            std::fprintf(stderr, "bench_info_work: zorvel info failed (%d)\n", code);
            return 1;
        }
        if (i > 0)  // the first run also loads what any later run finds ready
            cpu.push_back(spent);
    }
    std::sort(cpu.begin(), cpu.end());
    std::printf("%lld\n", cpu[cpu.size() / 2]);
    return 0;
}
