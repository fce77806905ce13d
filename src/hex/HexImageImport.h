#pragma once

// Intel HEX import into a memory image, without Qt: each line is checked and
// every data byte is placed at the image index its address maps to through
// the memory ranges of a DeviceDataRec. The upgrade (HexImporter, with a
// console and a QIODevice) and `zorvel hex` (a mapped file in, a mapped
// image file out) both run this one import, so their verdicts and messages
// are the same.
//
// Lines are parsed where they lie in the reader's block (or in the mapped
// file): no allocation per line, no text conversion.

#include "hex/HexByteSource.h"
#include "hex/HexLineReader.h"
#include "hex/MemoryLayout.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

struct HexLine;
enum class HexLineFault;

// Where the import's lines go, as UTF-8 text.
class HexImportLines {
public:
    virtual ~HexImportLines() = default;
    virtual void AddImportLine(std::string_view text) = 0;
};

// What the import needs to know of the device and the image.
struct HexImportLayout {
    const DeviceDataRec* device = nullptr;
    std::uint16_t bytesPerAddressProgram = 1;
    std::uint16_t bytesPerAddressEEPROM = 1;
    std::uint16_t bytesPerAddressConfig = 1;
    std::int64_t ramBufferSize = 0;
    std::int32_t traceLevel = 0;
};

// The bytes the import writes into: image indices [first, first + count)
// are bytes[0 .. count). An index at or past `length` is not stored (the
// image is that long), nor one outside the span: a caller that holds only a
// part of the image makes sure that every index a range maps to lies in it.
struct HexImageTarget {
    std::uint8_t* bytes = nullptr;
    std::uint64_t first = 0;
    std::uint64_t count = 0;
    std::uint64_t length = 0;
    // The span's bytes are not yet anything: each stretch is set to
    // ERASED_BYTE just before the first byte is stored in it, and
    // FillUntouched() sets the rest. A fresh image file is then written
    // once, not filled and then overwritten.
    bool fresh = false;
};

class HexImageImport {
public:
    HexImageImport(const HexImportLayout& layout, HexImageTarget target, HexImportLines& lines);

    // Reads the source to its end, places its bytes and closes it. True
    // when at least one byte was stored and no line was rejected. Bytes
    // stored before an error stay in the image.
    bool Import(HexByteSource& source);
    // Reads and checks every line as Import does, without placing a byte:
    // true when no line is rejected and the file holds data.
    bool Check(HexByteSource& source);

    struct MappedAddress {
        bool found = false;
        std::uint64_t index = 0;
        int slot = 0;  // the slot of MemoryRanges that decided
    };
    // Maps one byte address of the HEX file to its image index.
    MappedAddress MapHexAddress(std::uint32_t address);

    // Closes the source being read (ignoring any failure) and writes
    // "Error: " and the message.
    void ErrorInHexFile(std::string_view message);

    // Bytes read from a source at a time; tests use tiny blocks to put line
    // ends on every block boundary. A source in memory is not read in blocks.
    void SetReadBlock(std::size_t bytes) { readBlock_ = bytes > 0 ? bytes : 1; }

    // With a fresh target: sets every byte no import has stored to
    // ERASED_BYTE.
    void FillUntouched();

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
    std::uint16_t BytesPerAddressOf(MemRangeType kind) const;
    bool ReadLines(HexByteSource& source);
    Run FindRun(std::uint64_t address) const;
    bool ImportLine(const HexLineReader::Line& line);
    void Apply(const HexLine& record);
    void PlaceData(std::uint32_t address, std::span<const std::uint8_t> bytes);
    void StoreRun(const ByteRange& range, std::uint64_t address, std::span<const std::uint8_t> bytes);
    void StoreByte(std::uint64_t address, std::uint8_t value);
    // Readies target bytes [index, index + count) to be stored in.
    void Touch(std::uint64_t index, std::uint64_t count);
    void ReportFault(HexLineFault fault, const HexLine& line);
    void Say(std::string_view text) { lines_.AddImportLine(text); }

    HexImportLayout layout_;
    HexImageTarget target_;
    HexImportLines& lines_;
    HexByteSource* source_ = nullptr;
    std::array<ByteRange, MEMORY_RANGE_SLOTS - 1> ranges_{};  // slots 1 to 5
    Run lastRun_;                                             // found for lastRunFrom_, so it decides up to its end
    std::uint64_t lastRunFrom_ = 0;
    std::size_t readBlock_ = HexLineReader::kDefaultBlock;
    std::uint32_t extendedBase_ = 0;
    bool stored_ = false;
    bool checking_ = false;
    // Of a fresh target: the stretches already erased, one bit each.
    std::vector<std::uint64_t> erased_;
    Summary summary_;
};

}  // namespace qz
