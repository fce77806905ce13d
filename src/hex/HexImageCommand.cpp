/*
 * Runs zorvel hex. It parses the words, turns the ranges into a device description, imports the
 * HEX file into an image buffer and commits the image file. Import lines go to stderr through
 * ErrLines, and the exit codes separate usage errors from failures.
 */
#include "hex/HexImageCommand.h"

#include "hex/ExitCodes.h"
#include "hex/HexCommandLine.h"
#include "hex/HexFileSource.h"
#include "hex/HexImageImport.h"
#include "hex/ImageFile.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace qz {

namespace {

class ErrLines : public HexImportLines {
public:
    explicit ErrLines(HexCommandOutput& io) : io_(io) {}
    void AddImportLine(std::string_view text) override
    {
        std::string line(text);
        line += '\n';
        io_.Err(line);
    }

private:
    HexCommandOutput& io_;
};

}  // namespace

int RunHexCommand(const std::vector<std::string>& args, HexCommandOutput& io)
{
    using namespace cli;
    // Help is checked before parsing, so it wins even when other words are wrong.
    if (HexHelpAsked(args)) {
        io.Out(HEX_HELP);
        return EXIT_OK;
    }
    std::string problem;
    const std::optional<HexCommandOptions> o = ParseHexCommandLine(args, &problem);
    if (!o) {
        io.Err("zorvel hex: " + problem + "; see zorvel hex --help\n");
        return EXIT_USAGE;
    }

    DeviceDataRec device;
    std::uint32_t lowest = UINT32_MAX;
    std::uint32_t highest = 0;
    for (std::size_t i = 0; i < o->ranges.size(); ++i) {
        // Slot 0 is left unused; range i goes to slot i + 1, marked as program memory.
        MemoryRangeRec& r = device.MemoryRanges[i + 1];
        r.MemoryRange = static_cast<std::uint8_t>(MemRangeType::MemProgram);
        r.MemoryStart = o->ranges[i].first;
        r.MemoryEnd = o->ranges[i].second;
        lowest = std::min(lowest, r.MemoryStart);
        highest = std::max(highest, r.MemoryEnd);
    }

    HexFileSource file;
    if (!file.Open(o->file)) {
        io.Err("zorvel hex: cannot open " + o->file + ": " + file.ErrorText() + "\n");
        return EXIT_FAILED;
    }

    // The image is built in the output's buffer and written to the copy
    // beside the file. Where that copy cannot be made, the import still
    // runs (its verdict comes first, as it always has), into scratch
    // memory, and the write is refused after it.
    const std::uint64_t length = highest - lowest;
    // The image spans lowest to highest across all ranges, gaps included. Ranges 1000:2000 and
    // 3000:3800 give lowest 0x1000, highest 0x3800 and 0x2800 bytes. The parser guarantees at
    // least one range with START below END, so length is never zero.
    ImageFile image;
    std::unique_ptr<std::uint8_t[]> scratch;
    std::uint8_t* bytes = nullptr;
    if (image.Open(o->out, length)) {
        bytes = image.Bytes();
    } else {
        scratch = std::make_unique_for_overwrite<std::uint8_t[]>(length);
        bytes = scratch.get();
    }

    HexImportLayout layout;
    layout.device = &device;
    // The import's address space runs to the highest end plus the 128 spare bytes, 0x3880 in the
    // example, while only count bytes from first are backed by the buffer.
    layout.ramBufferSize = std::int64_t{highest} + HEX_SPARE_BYTES;
    layout.traceLevel = 3;  // as in the upgrade window
    HexImageTarget target;
    target.bytes = bytes;
    target.first = lowest;
    target.count = length;
    target.length = static_cast<std::uint64_t>(layout.ramBufferSize);
    target.fresh = true;
    ErrLines lines(io);
    HexImageImport import(layout, target, lines);
    if (!import.Import(file))
        return EXIT_FAILED;
    import.FillUntouched();
    // With scratch in use, Commit is skipped by the short-circuit, and image.Error() gives the
    // reason Open failed.
    if (scratch || !image.Commit()) {
        io.Err("zorvel hex: cannot write " + o->out + ": " + image.Error() + "\n");
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

}  // namespace qz
