// `zorvel script build` in-process, from JSON lines to the file and its
// check, for 16,384 and 65,535 lines of a Quarn Controller III script (LED,
// motor and wait lines, one word each, then a stop line), and `script show
// --json` of the file built. Linear work: the 65,535-line time is about four
// times the 16,384-line time.
#include "BenchMain.h"
#include "cli/CliCommand.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdlib>

namespace {

// Writes a JSON object for model quarn3 whose `lines` array ends with a stop line ("70"); earlier
// lines cycle by i % 3 through LED ("E1"), motor ("EB") and wait ("EC") lines, and a failed write
// aborts the process.
QString WriteJson(const QString& path, int lines)
{
    QByteArray json = "{\"model\": \"quarn3\", \"lines\": [\n";
    for (int i = 0; i < lines; ++i) {
        const int tenths = i % 4096;
        QByteArray line;
        if (i + 1 == lines)
            line = QByteArray(R"({"instruction": "70", "time_tenths": %T})");
        else if (i % 3 == 0)
            line = QByteArray(R"({"instruction": "E1", "time_tenths": %T, "leds": [{"led": %L, "style": 1, )"
                              R"("brightness": 255, "features": 0}]})")
                       .replace("%L", QByteArray::number(1 + i % 9));
        else if (i % 3 == 1)
            line = QByteArray(R"({"instruction": "EB", "time_tenths": %T, "motors": [{"motor": 1, "state": 1, )"
                              R"("speed": 204, "sensor": false, "action": 0}]})");
        else
            line = QByteArray(R"({"instruction": "EC", "time_tenths": %T, "wait_event": 2})");
        json += line.replace("%T", QByteArray::number(tenths));
        json += i + 1 == lines ? "\n]}\n" : ",\n";
    }
    QFile file(path);
    // Aborts, since no benchmark can run without its input file.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        std::abort();
    return path;
}

// Runs one command with output captured in strings and returns its exit code; the error text is
// discarded.
int Run(const QStringList& args)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    qz::cli::CliStreams io{outStream, errStream};
    const int code = qz::cli::RunCli(args, io);
    // QTextStream buffers, so it is flushed before `out` is read.
    outStream.flush();
    benchmark::DoNotOptimize(out.size());
    return code;
}

void BM_ScriptBuild(benchmark::State& state)
{
    QTemporaryDir dir;
    const int lines = static_cast<int>(state.range(0));
    const QString json = WriteJson(dir.filePath(QStringLiteral("script.json")), lines);
    const QString spt = dir.filePath(QStringLiteral("script.spt"));
    const QStringList args = {QStringLiteral("script"),  QStringLiteral("build"),
                              QStringLiteral("--model"), QStringLiteral("quarn3"),
                              QStringLiteral("--json"),  json,
                              QStringLiteral("--out"),   spt};
    // Every iteration rebuilds the same file at `spt` from the same JSON, overwriting the last
    // build.
    for (auto _ : state) {
        if (Run(args) != 0)
            state.SkipWithError("script build failed");
    }
    // Line count for the linear (oN) fit across the two sizes.
    state.SetComplexityN(lines);
}
// Wall time, not CPU time, since each build reads and writes files.
BENCHMARK(BM_ScriptBuild)
    ->Arg(16384)
    ->Arg(65535)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ScriptShowJson(benchmark::State& state)
{
    QTemporaryDir dir;
    const int lines = static_cast<int>(state.range(0));
    const QString spt = dir.filePath(QStringLiteral("script.spt"));
    // The file is built once, untimed; if that fails, SkipWithError before the loop means the loop
    // below runs no iterations.
    if (Run({QStringLiteral("script"), QStringLiteral("build"), QStringLiteral("--model"), QStringLiteral("quarn3"),
             QStringLiteral("--json"), WriteJson(dir.filePath(QStringLiteral("script.json")), lines),
             QStringLiteral("--out"), spt}) != 0)
        state.SkipWithError("script build failed");
    const QStringList args = {QStringLiteral("script"),  QStringLiteral("show"),   spt,
                              QStringLiteral("--model"), QStringLiteral("quarn3"), QStringLiteral("--json")};
    // Only `script show --json` of the built file is timed.
    for (auto _ : state) {
        if (Run(args) != 0)
            state.SkipWithError("script show failed");
    }
    state.SetComplexityN(lines);
}
BENCHMARK(BM_ScriptShowJson)
    ->Arg(16384)
    ->Arg(65535)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return qz::bench::RunBenchmarks<QCoreApplication>(argc, argv);
}
