/*
 * Implements the hex command, which imports an Intel HEX file into a memory image and writes that
 * image out. Each --range becomes a program-memory range of a device record. The file is imported
 * into an image that runs from the lowest start to the highest end, and the image goes to a file
 * or to standard output. HexLine builds the parser for both running and help. ErrLines echoes the
 * import's lines to stderr and keeps the last one as the failure reason. With --json,
 * CommandOutput also reports the import's line and byte counts.
 */
#include "cli/HexCommand.h"

#include "cli/CommandFiles.h"
#include "cli/CommandLine.h"
#include "cli/CommandOutput.h"
#include "core/firmware/HexDeviceSource.h"
#include "hex/HexImageImport.h"

#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace qz::cli {

namespace {

// Behind program memory, as on connection.
constexpr std::int64_t kHexSpareBytes = 128;

// Used both by HexLine and by HexCommand's usage field, so the help text and the command list show
// the same usage.
const QString kHexUsage = QStringLiteral("hex FILE --range START:END [--range START:END ...] --out IMAGE.bin [--json]");
const QString kHexSummary = QStringLiteral("import an Intel HEX file as the upgrade does and write its memory image");

// Each call builds a fresh parser. RunHex parses with one, and the help lambda in HexCommand
// renders another.
std::unique_ptr<CommandLine> HexLine()
{
    auto line = std::make_unique<CommandLine>(QStringLiteral("hex"), kHexUsage, kHexSummary);
    // A repeatable value; RunHex gathers every occurrence with Values("range").
    line->Value(QStringLiteral("range"), QStringLiteral("START:END"),
                QStringLiteral("program memory to import, in hexadecimal, END exclusive (may be given several "
                               "times)"));
    line->Value(QStringLiteral("out"), QStringLiteral("IMAGE.bin"),
                QStringLiteral("the image file to write (- for standard output)"));
    line->JsonFlag();
    return line;
}

// START:END in hexadecimal ("0x" allowed), START below END, room for the image.
std::optional<std::pair<std::uint32_t, std::uint32_t>> ParseRange(const QString& text)
{
    // Exactly one colon is accepted: "1000" and "1000:2000:3000" fail here, and an empty side
    // fails the hexadecimal conversion below.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    bool startOk = false;
    bool endOk = false;
    const qulonglong start = parts[0].trimmed().toULongLong(&startOk, 16);
    const qulonglong end = parts[1].trimmed().toULongLong(&endOk, 16);
    // The import buffer is END plus the 128 spare bytes, so that sum must fit in MAX_IMAGE_BYTES.
    // A range ending exactly at MAX_IMAGE_BYTES - 128 still passes.
    if (!startOk || !endOk || start >= end || end + kHexSpareBytes > static_cast<qulonglong>(MAX_IMAGE_BYTES))
        return std::nullopt;
    return std::pair{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)};
}

// The import's lines on stderr, control characters escaped (a damaged
// line is quoted in them); the last one is the reason of a failure.
class ErrLines : public HexImportLines {
public:
    explicit ErrLines(CliStreams& io) : io_(io) {}
    void AddImportLine(std::string_view text) override
    {
        // Each line replaces the previous one, so after a failed import Last() holds only the
        // final line, which is the reason.
        last_ = Printable(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        io_.err << last_ << '\n';
        // Flushed per line so the import's progress shows at once, even when the import later
        // fails.
        io_.err.flush();
    }
    const QString& Last() const { return last_; }

private:
    CliStreams& io_;
    QString last_;
};

int RunHex(const QStringList& args, CliStreams& io)
{
    const std::unique_ptr<CommandLine> line = HexLine();
    const bool parsed = line->Parse(args);
    // JSON output is chosen only after a successful parse, so a malformed command line always gets
    // a plain-text usage error.
    CommandOutput out(io, QStringLiteral("hex"), parsed && line->Has(QStringLiteral("json")));
    if (!parsed)
        return out.Usage(line->Problem());
    const QStringList files = line->Positional();
    if (files.size() > 1)
        return out.Usage(QStringLiteral("unexpected \"%1\"").arg(files[1]));
    const QStringList ranges = line->Values(QStringLiteral("range"));
    const QString target = line->Get(QStringLiteral("out"));
    if (files.isEmpty() || target.isEmpty() || ranges.isEmpty())
        return out.Usage(QStringLiteral("a HEX file, at least one --range and --out are needed"));
    // Ranges fill MemoryRanges from slot 1, leaving slot 0 untouched, so only MEMORY_RANGE_SLOTS -
    // 1 of them fit.
    if (ranges.size() > MEMORY_RANGE_SLOTS - 1)
        return out.Usage(QStringLiteral("at most %1 ranges").arg(MEMORY_RANGE_SLOTS - 1));
    // WriteOutput sends "-" to standard output, where the JSON summary would be mixed into the
    // image bytes.
    if (out.Json() && target == STDIO_NAME)
        return out.Usage(QStringLiteral("--json and --out - would both write to standard output"));

    DeviceDataRec device;
    // These start at the extremes so the first range sets both. For example, ranges 1000:2000 and
    // 3000:3800 give lowest 0x1000, highest 0x3800 and a 0x2800-byte image.
    std::uint32_t lowest = UINT32_MAX;
    std::uint32_t highest = 0;
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        const auto range = ParseRange(ranges[i]);
        if (!range)
            return out.Usage(QStringLiteral("bad range \"%1\": START:END in hexadecimal, START below END, END at "
                                            "most %2")
                                 .arg(ranges[i])
                                 .arg(MAX_IMAGE_BYTES - kHexSpareBytes, 0, 16));
        // Index i + 1 matches the slot-0 gap counted in the check above.
        MemoryRangeRec& r = device.MemoryRanges[static_cast<std::size_t>(i) + 1];
        r.MemoryRange = static_cast<std::uint8_t>(MemRangeType::MemProgram);
        r.MemoryStart = range->first;
        r.MemoryEnd = range->second;
        lowest = std::min(lowest, range->first);
        highest = std::max(highest, range->second);
    }

    InputFile input;
    if (!input.Open(files.first(), MAX_HEX_FILE_BYTES, QStringLiteral("HEX file")))
        return out.Fail(EXIT_FAILED, input.Error());

    // The image is left uninitialized; FillUntouched, after a successful import, sets the bytes no
    // record wrote, such as the 0x2000 to 0x3000 gap in the example above.
    QByteArray image(static_cast<qsizetype>(highest - lowest), Qt::Uninitialized);
    HexImportLayout layout;
    layout.device = &device;
    // The same 128 spare bytes beyond the highest end that ParseRange allowed for, so this never
    // exceeds MAX_IMAGE_BYTES.
    layout.ramBufferSize = std::int64_t{highest} + kHexSpareBytes;
    layout.traceLevel = 3;  // as in the upgrade window
    HexImageTarget into;
    // The image holds addresses lowest to highest, while length tells the import the size of the
    // whole buffer it lays out.
    into.bytes = reinterpret_cast<std::uint8_t*>(image.data());
    into.first = lowest;
    into.count = static_cast<std::uint64_t>(image.size());
    into.length = static_cast<std::uint64_t>(layout.ramBufferSize);
    into.fresh = true;
    ErrLines lines(io);
    HexImageImport import(layout, into, lines);
    HexDeviceSource source(input.Device());
    // On failure the reason is the last import line, which ErrLines has already printed to stderr.
    if (!import.Import(source))
        return out.Told(EXIT_FAILED, lines.Last());
    import.FillUntouched();

    QString error;
    if (!WriteOutput(target, image, io, &error))
        return out.Fail(EXIT_FAILED, error);
    const HexImageImport::Summary& summary = import.LastImport();
    // The summary goes out as JSON; the empty text means a plain run prints nothing more on
    // success.
    return out.Done(QJsonObject{{QStringLiteral("file"), files.first()},
                                {QStringLiteral("out"), target},
                                {QStringLiteral("start"), static_cast<qint64>(lowest)},
                                {QStringLiteral("end"), static_cast<qint64>(highest)},
                                {QStringLiteral("lines"), static_cast<qint64>(summary.lines)},
                                {QStringLiteral("bytes_stored"), static_cast<qint64>(summary.bytesStored)},
                                {QStringLiteral("bytes_outside"), static_cast<qint64>(summary.bytesOutside)}},
                    QString());
}

}  // namespace

// Registers the command; help builds its own parser so it needs no parsed arguments.
CliCommand HexCommand()
{
    CliCommand command;
    command.name = QStringLiteral("hex");
    command.usage = kHexUsage;
    command.summary = kHexSummary;
    command.run = &RunHex;
    command.help = [] { return HexLine()->HelpText(); };
    return command;
}

}  // namespace qz::cli
