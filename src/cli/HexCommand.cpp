#include "cli/HexCommand.h"

#include "cli/CliUpgradeConsole.h"
#include "cli/CommandLine.h"
#include "core/common/SaveFileLeftovers.h"
#include "core/firmware/HexImport.h"
#include "core/firmware/UpgradeData.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace qz::cli {

namespace {

constexpr std::int64_t kSpareBytes = 128;  // behind program memory, as on connection

struct HexOptions {
    QString file;
    QString out;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;  // [start, end)
};

bool ParseHex(QString text, std::uint64_t* value)
{
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = text.mid(2);
    bool ok = false;
    *value = text.toULongLong(&ok, 16);
    return ok && !text.isEmpty();
}

// START:END in hexadecimal, START below END, room for the image.
bool ParseRange(const QString& text, std::pair<std::uint32_t, std::uint32_t>* range)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    if (parts.size() != 2 || !ParseHex(parts[0], &start) || !ParseHex(parts[1], &end) || start >= end ||
        end + kSpareBytes > static_cast<std::uint64_t>(MAX_IMAGE_BYTES))
        return false;
    *range = {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)};
    return true;
}

const QString kHexUsage = QStringLiteral("hex FILE --range START:END [--range START:END ...] --out IMAGE.bin");
const QString kHexSummary = QStringLiteral("import an Intel HEX file as the upgrade does and write its memory image");

// The command's options; `line` is made with kHexUsage and kHexSummary.
void AddHexOptions(CommandLine& line)
{
    line.Value(QStringLiteral("range"), QStringLiteral("START:END"),
               QStringLiteral("program memory to import, in hexadecimal (may be given several times)"));
    line.Value(QStringLiteral("out"), QStringLiteral("IMAGE.bin"), QStringLiteral("the image file to write"));
}

// The options, or a message saying what is wrong with them.
std::optional<HexOptions> ParseHexOptions(const QStringList& args, QString* problem)
{
    CommandLine line(QStringLiteral("hex"), kHexUsage, kHexSummary);
    AddHexOptions(line);
    if (!line.Parse(args)) {
        *problem = line.Problem();
        return std::nullopt;
    }
    HexOptions o;
    const QStringList files = line.Positional();
    if (files.size() > 1) {
        *problem = QStringLiteral("unexpected \"%1\"").arg(files[1]);
        return std::nullopt;
    }
    for (const QString& text : line.Values(QStringLiteral("range"))) {
        std::pair<std::uint32_t, std::uint32_t> range;
        if (!ParseRange(text, &range)) {
            *problem = QStringLiteral("bad range \"%1\": START:END in hexadecimal, START below END, "
                                      "END at most %2")
                           .arg(text)
                           .arg(MAX_IMAGE_BYTES - kSpareBytes, 0, 16);
            return std::nullopt;
        }
        o.ranges.push_back(range);
    }
    o.file = files.value(0);
    o.out = line.Get(QStringLiteral("out"));
    if (o.file.isEmpty() || o.out.isEmpty() || o.ranges.empty()) {
        *problem = QStringLiteral("a HEX file, at least one --range and --out are needed");
        return std::nullopt;
    }
    if (o.ranges.size() > MEMORY_RANGE_SLOTS - 1) {
        *problem = QStringLiteral("at most %1 ranges").arg(MEMORY_RANGE_SLOTS - 1);
        return std::nullopt;
    }
    return o;
}

int RunHex(const QStringList& args, CliStreams& io)
{
    QString problem;
    const std::optional<HexOptions> o = ParseHexOptions(args, &problem);
    if (!o) {
        io.err << "zorvel hex: " << problem << "; see zorvel hex --help\n";
        return EXIT_USAGE;
    }

    UpgradeData data;
    std::uint32_t lowest = UINT32_MAX;
    std::uint32_t highest = 0;
    for (std::size_t i = 0; i < o->ranges.size(); ++i) {
        MemoryRangeRec& r = data.DeviceData.MemoryRanges[i + 1];
        r.MemoryRange = static_cast<std::uint8_t>(MemRangeType::MemProgram);
        r.MemoryStart = o->ranges[i].first;
        r.MemoryEnd = o->ranges[i].second;
        lowest = std::min(lowest, r.MemoryStart);
        highest = std::max(highest, r.MemoryEnd);
    }
    data.RAMBufferSize = std::int64_t{highest} + kSpareBytes;
    data.WriteImage.assign(static_cast<std::size_t>(data.RAMBufferSize), ERASED_BYTE);

    QFile file(o->file);
    if (!file.open(QIODevice::ReadOnly)) {
        io.err << "zorvel hex: cannot open " << o->file << ": " << file.errorString() << "\n";
        return EXIT_FAILED;
    }
    CliUpgradeConsole console(io.err, true);
    HexImporter importer(data, console);
    if (!importer.ImportHexFile(file))
        return EXIT_FAILED;

    RemoveSaveFileLeftovers(o->out);
    QSaveFile out(o->out);
    const auto* begin = reinterpret_cast<const char*>(data.WriteImage.data()) + lowest;
    const qint64 length = highest - lowest;
    if (!out.open(QIODevice::WriteOnly) || out.write(begin, length) != length || !out.commit()) {
        io.err << "zorvel hex: cannot write " << o->out << ": " << out.errorString() << "\n";
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

}  // namespace

CliCommand HexCommand()
{
    CliCommand command;
    command.name = QStringLiteral("hex");
    command.usage = kHexUsage;
    command.summary = kHexSummary;
    command.run = &RunHex;
    command.help = [] {
        CommandLine line(QStringLiteral("hex"), kHexUsage, kHexSummary);
        AddHexOptions(line);
        return line.HelpText();
    };
    command.needsApplication = false;  // reads and writes files only
    return command;
}

}  // namespace qz::cli
