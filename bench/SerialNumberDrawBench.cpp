// One `serial-number draw` from the shared list as a production line keeps
// it, with 10,000 and 100,000 numbers handed out (in the Windows code page
// and as UTF-16, as Windows stations save it): read, check, count up,
// record, write back, all under the list's lock. The gate: at most 100 ms a
// draw at 100,000 entries in the optimised build, so stations drawing at
// once do not wait on each other for long. BM_ReadAndSave is the floor: the
// same file only read and saved back through the one save path (synced),
// so what a draw costs beyond reading and writing the file shows.
#include "BenchMain.h"
#include "core/common/SaveFile.h"
#include "core/diagnostics/SerialNumberList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QByteArray MakeList(int entries, bool utf16)
{
    QString text =
        QStringLiteral("[QuarnController2]\r\nHeader=VN\r\nNext=%1\r\n\r\n[VN1-Assigned]\r\n").arg(100001 + entries);
    for (int n = 100001; n < 100001 + entries; ++n)
        text += QStringLiteral("VN%1=Firmware Ver=2.7.010203, PC API Level=3, BTLE API Level=0, Build#=010203, "
                               "06/05/2024 07:08\r\n")
                    .arg(n);
    if (!utf16)
        return text.toLatin1();
    QByteArray bytes(2 + 2 * text.size(), Qt::Uninitialized);
    bytes[0] = '\xFF';
    bytes[1] = '\xFE';
    for (qsizetype i = 0; i < text.size(); ++i) {
        bytes[2 + 2 * i] = static_cast<char>(text[i].unicode() & 0xFF);
        bytes[3 + 2 * i] = static_cast<char>(text[i].unicode() >> 8);
    }
    return bytes;
}

QString WriteList(const QTemporaryDir& dir, const benchmark::State& state, QByteArray* list)
{
    const QString path = dir.filePath(QStringLiteral("SerialNumberList.INI"));
    QFile file(path);
    *list = MakeList(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!file.open(QIODevice::WriteOnly) || file.write(*list) != list->size())
        std::abort();
    return path;
}

void BM_SerialNumberDraw(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray list;
    const QString path = WriteList(dir, state, &list);
    qz::SerialNumberList numbers(path);
    for (auto _ : state) {
        const qz::DrawnSerialNumber drawn =
            numbers.Draw(QStringLiteral("QuarnController2"), QStringLiteral("Firmware Ver=2.7.010203"));
        if (!drawn.ok) {
            state.SkipWithError(drawn.error.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(drawn.serialNumber.size());
    }
    state.counters["bytes"] = static_cast<double>(list.size());
}
void BM_ReadAndSave(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray list;
    const QString path = WriteList(dir, state, &list);
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        const QByteArray bytes = file.readAll();
        file.close();
        if (!qz::SaveFile(path, bytes).ok) {
            state.SkipWithError("cannot save");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(list.size());
}

void ListSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"entries", "utf16"})->Args({10000, 0})->Args({100000, 0})->Args({100000, 1});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SerialNumberDraw)->Apply(ListSizes);
BENCHMARK(BM_ReadAndSave)->Apply(ListSizes);

}  // namespace

int main(int argc, char** argv)
{
    return qz::bench::RunBenchmarks<QCoreApplication>(argc, argv);
}
