#pragma once

// Intel HEX import into the write image. Each line is checked and every data
// byte is placed at the image index its address maps to through the memory
// ranges of DeviceData.
//
// The importer reads the file in large blocks and parses lines where they lie
// in the block: no allocation per line, no text conversion, no regular
// expressions. A multi-megabyte file imports at close to memory speed.

#include "core/firmware/FirmwareTypes.h"
#include "core/firmware/HexLineReader.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

class QIODevice;

namespace qz {

struct HexLine;
enum class HexLineFault;
class UpgradeConsole;
class UpgradeData;

class HexImporter {
public:
    HexImporter(UpgradeData& data, UpgradeConsole& console) : data_(data), console_(console) {}

    // Reads the opened file (or buffer) to its end, fills WriteImage and
    // closes it. A read that returns nothing is taken as the end.
    // True when at least one byte was stored and no line was rejected. Bytes
    // stored before an error stay in WriteImage.
    bool ImportHexFile(QIODevice& file);
    // Reads the whole file and checks every line as the import does (format,
    // checksums, record lengths) without placing a byte: true when no line
    // is rejected and the file holds data. Errors go to the console as the
    // import writes them; nothing else does.
    bool CheckHexFile(QIODevice& file);

    struct MappedAddress {
        bool found = false;
        std::uint64_t index = 0;
        int slot = 0;  // the slot of MemoryRanges that decided
    };
    // Maps one byte address of the HEX file to its WriteImage index.
    MappedAddress MapHexAddress(std::uint32_t address);

    // Closes the file being imported (ignoring any failure) and writes
    // "Error: " and the message.
    void ErrorInHexFile(const QString& ErrorMsg);

    // Bytes read from the file at a time (64 KiB, so a block is parsed while
    // it is still in cache); tests use tiny blocks to
    // put line ends on every block boundary.
    void SetReadBlock(std::size_t bytes) { readBlock_ = bytes > 0 ? bytes : 1; }

    // What the last import did, for callers that show more than the result.
    struct Summary {
        std::int64_t lines = 0;  // read so far; at an error, the bad line's number
        std::int64_t bytesStored = 0;
        std::array<std::int64_t, MEMORY_RANGE_SLOTS> bytesPerSlot{};  // of bytesStored
        std::int64_t dataBytes = 0;                                   // in data records, stored or not
        std::int64_t badLine = 0;       // the number of the rejected line, 0 when none was
        std::int64_t bytesOutside = 0;  // in no memory range
        std::uint32_t firstOutside = 0;
    };
    const Summary& LastImport() const { return summary_; }

private:
    // One memory range as an interval of HEX byte addresses [lo, hi).
    struct ByteRange {
        std::uint64_t lo = 0;
        std::uint64_t hi = 0;
        std::uint16_t bytesPerAddress = 1;
        std::int64_t indexDelta = 0;  // image index = address + indexDelta
        bool program = false;
        bool startsAtZero = false;  // such a range stores nothing
        bool active = false;
        int slot = 0;
    };
    // The range that decides the bytes from `address` on, and where its say
    // ends: at its own end or where an earlier slot begins.
    struct Run {
        const ByteRange* range = nullptr;
        std::uint64_t end = 0;
    };

    void PrepareRanges();
    // The read loop shared by the import and the check.
    bool ReadLines(QIODevice& file);
    Run FindRun(std::uint64_t address) const;
    // A line as the reader gives it: applied, or reported when bad.
    bool ImportLine(const HexLineReader::Line& line);
    // A line that may be a good record; nothing happens when it is not.
    bool ImportGoodRecord(const char* line, std::size_t length);
    void Apply(const HexLine& record);
    void PlaceData(std::uint32_t address, std::span<const std::uint8_t> bytes);
    void StoreRun(const ByteRange& range, std::uint64_t address, std::span<const std::uint8_t> bytes);
    void StoreByte(std::uint64_t address, std::uint8_t value);
    void ReportFault(HexLineFault fault, const HexLine& line);
    void Say(const QString& text);

    UpgradeData& data_;
    UpgradeConsole& console_;
    QIODevice* file_ = nullptr;
    std::array<ByteRange, MEMORY_RANGE_SLOTS - 1> ranges_{};  // slots 1 to 5
    std::size_t readBlock_ = HexLineReader::kDefaultBlock;
    std::uint32_t extendedBase_ = 0;
    bool stored_ = false;
    bool checking_ = false;
    Summary summary_;
};

}  // namespace qz
