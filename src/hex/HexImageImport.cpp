/*
 * Places the data records of an Intel HEX source into an image buffer through the device's memory
 * ranges, and writes its faults and outcomes as text lines. Import first builds one byte-address
 * interval per range slot. ReadLines then pulls lines from a HexLineReader, ImportLine parses each
 * one, and Apply either moves the extended base or hands a data record to PlaceData. PlaceData
 * splits a record into runs that one range decides; StoreRun copies a run at once when no per-byte
 * rule or trace line can apply, and otherwise StoreByte maps each byte through MapHexAddress. With
 * a fresh target, Touch erases each 4096-byte stretch just before its first store, and
 * FillUntouched erases the rest when called.
 */
#include "hex/HexImageImport.h"

#include "hex/HexDigits.h"
#include "hex/HexLine.h"

#include <algorithm>
#include <cstring>

namespace qz {

namespace {

// Range ends are clipped to 2^32 because HEX addresses are 32-bit, and FindRun ends a run there
// when no range lies above it.
constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;
// A fresh target is erased in stretches of this many bytes as they are
// first stored in: small enough to stay in cache until the data arrive.
constexpr std::uint64_t kEraseStretch = 4096;

// The bytes of a line as text: the file's bytes are taken as Latin-1.
std::string Latin1ToUtf8(const char* text, std::size_t length)
{
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Code points 0x80 to 0xFF take two UTF-8 bytes: 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9
            // (0x80 | 0x29).
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The source is only the import's while it reads.
struct ReadingFrom {
    HexByteSource*& source;
    // Clearing on scope exit keeps source_ null outside ReadLines, so an ErrorInHexFile called
    // later only writes its message.
    ~ReadingFrom() { source = nullptr; }
};

}  // namespace

HexImageImport::HexImageImport(const HexImportLayout& layout, HexImageTarget target, HexImportLines& lines)
    : layout_(layout), target_(target), lines_(lines)
{
    // One bit per 4096-byte stretch, rounded up to whole 64-bit words: 1,000,000 bytes are 245
    // stretches, held in 4 words.
    if (target_.fresh)
        erased_.assign((target_.count + kEraseStretch * 64 - 1) / (kEraseStretch * 64), 0);
}

std::uint16_t HexImageImport::BytesPerAddressOf(MemRangeType kind) const
{
    switch (kind) {
    case MemRangeType::MemProgram: return layout_.bytesPerAddressProgram;
    case MemRangeType::MemEEPROM: return layout_.bytesPerAddressEEPROM;
    case MemRangeType::MemConfig: return layout_.bytesPerAddressConfig;
    default: return 0;
    }
}

void HexImageImport::ErrorInHexFile(std::string_view message)
{
    if (source_ != nullptr)
        source_->Close();
    std::string line = "Error: ";
    line += message;
    Say(line);
}

HexImageImport::MappedAddress HexImageImport::MapHexAddress(std::uint32_t address)
{
    // The first slot whose range holds the address decides, so an earlier slot shadows a later one
    // that overlaps it; slot 0 is not consulted.
    for (int slot = 1; slot < MEMORY_RANGE_SLOTS; ++slot) {
        const MemoryRangeRec& r = layout_.device->MemoryRanges[static_cast<std::size_t>(slot)];
        const std::uint16_t b = BytesPerAddressOf(r.Kind());
        if (b == 0)
            continue;  // not a kind the import places, or no bytes per address
        const std::uint64_t device = address / b;
        if (device < r.MemoryStart || device >= r.MemoryEnd)
            continue;
        const bool program = r.Kind() == MemRangeType::MemProgram;
        MappedAddress m{true, 0, slot};
        // A range that starts at device address 0 leaves index 0, which StoreByte drops.
        // Otherwise, take 2 bytes per address and a program range from 0x100: HEX address 0x205 is
        // device address 0x102, and its index is 1 + (0x102 - 0x100) * 2 + 0x100 = 0x105. Other
        // kinds count from DataBufferPtr instead of the start.
        if (r.MemoryStart != 0) {
            const std::uint64_t base = program ? r.MemoryStart : r.DataBufferPtr;
            m.index = address % b + (device - r.MemoryStart) * b + base;
        }
        if (program && layout_.traceLevel > 0 && static_cast<std::int64_t>(device) > layout_.ramBufferSize)
            Say("Buffer PTR out of range:" + HexDigits(device, 4));
        return m;
    }
    return {};
}

void HexImageImport::PrepareRanges()
{
    for (int slot = 1; slot < MEMORY_RANGE_SLOTS; ++slot) {
        const MemoryRangeRec& r = layout_.device->MemoryRanges[static_cast<std::size_t>(slot)];
        ByteRange& out = ranges_[static_cast<std::size_t>(slot - 1)];
        out = ByteRange{};
        const std::uint16_t b = BytesPerAddressOf(r.Kind());
        if (b == 0)
            continue;
        // start <= address div b < end  is  start*b <= address < end*b.
        out.lo = std::uint64_t{r.MemoryStart} * b;
        out.hi = std::min(std::uint64_t{r.MemoryEnd} * b, kAddressSpace);
        out.bytesPerAddress = b;
        out.program = r.Kind() == MemRangeType::MemProgram;
        out.startsAtZero = r.MemoryStart == 0;
        const std::int64_t base = out.program ? r.MemoryStart : r.DataBufferPtr;
        // This folds MapHexAddress's formula into one addition: address % b + (address div b -
        // start) * b equals address - lo, so index = address - lo + base. In the example above
        // that is 0x205 - 0x200 + 0x100 = 0x105.
        out.indexDelta = base - static_cast<std::int64_t>(out.lo);
        out.active = out.lo < out.hi;
        out.slot = slot;
    }
}

HexImageImport::Run HexImageImport::FindRun(std::uint64_t address) const
{
    // Keeps MapHexAddress's rule that the first active slot holding the address decides. The run
    // is cut where an earlier slot's interval begins above the address, because that slot wins
    // from there. When no slot holds the address, the run ends at the lowest interval start above
    // it, or at 2^32.
    std::uint64_t limit = kAddressSpace;
    for (const ByteRange& r : ranges_) {
        if (!r.active)
            continue;
        if (r.lo <= address && address < r.hi)
            return {&r, std::min(limit, r.hi)};
        if (r.lo > address)
            limit = std::min(limit, r.lo);
    }
    return {nullptr, limit};
}

void HexImageImport::Touch(std::uint64_t index, std::uint64_t count)
{
    if (!target_.fresh)
        return;
    // Stretches are counted from the span's start: with first 0, index 5000 and count 8000,
    // stretches 1 to 3 are erased unless their bits are already set, and the last stretch is cut
    // at the span's end. Needs index >= first and count >= 1.
    const std::uint64_t from = (index - target_.first) / kEraseStretch;
    const std::uint64_t to = (index - target_.first + count - 1) / kEraseStretch;
    for (std::uint64_t s = from; s <= to; ++s) {
        std::uint64_t& word = erased_[s / 64];
        const std::uint64_t bit = std::uint64_t{1} << (s % 64);
        if ((word & bit) != 0)
            continue;
        word |= bit;
        const std::uint64_t at = s * kEraseStretch;
        std::memset(target_.bytes + at, ERASED_BYTE, std::min(kEraseStretch, target_.count - at));
    }
}

void HexImageImport::FillUntouched()
{
    if (!target_.fresh)
        return;
    // Touching one byte per stretch erases each stretch that no store has reached; stretches
    // already erased are passed over by their bit.
    for (std::uint64_t at = 0; at < target_.count; at += kEraseStretch)
        Touch(target_.first + at, 1);
}

void HexImageImport::StoreByte(std::uint64_t address, std::uint8_t value)
{
    const MappedAddress m = MapHexAddress(static_cast<std::uint32_t>(address));
    if (!m.found || m.index == 0)
        return;
    if (layout_.traceLevel > 0 && static_cast<std::int64_t>(m.index) > layout_.ramBufferSize)
        Say("Buffer PTR out of range:" + HexDigits(m.index, 4));
    if (m.index >= target_.length || m.index < target_.first || m.index - target_.first >= target_.count)
        return;
    // The erase must come before the write, because a first erase done afterwards would wipe this
    // byte.
    Touch(m.index, 1);
    target_.bytes[m.index - target_.first] = value;
    stored_ = true;
    ++summary_.bytesStored;
    ++summary_.bytesPerSlot[static_cast<std::size_t>(m.slot)];
}

void HexImageImport::StoreRun(const ByteRange& range, std::uint64_t address, std::span<const std::uint8_t> bytes)
{
    const std::uint64_t last = address + bytes.size() - 1;
    const bool tracing = layout_.traceLevel > 0;
    // MapHexAddress writes its trace line only for program ranges with a device address past the
    // RAM buffer. The last byte has the highest device address, so only it is checked.
    const bool deviceInBuffer =
        !range.program || static_cast<std::int64_t>(last / range.bytesPerAddress) <= layout_.ramBufferSize;
    if (range.startsAtZero && (!tracing || deviceInBuffer))
        return;  // every byte maps to index 0, which is never stored
    const std::int64_t first = static_cast<std::int64_t>(address) + range.indexDelta;
    const std::int64_t lastIndex = first + static_cast<std::int64_t>(bytes.size()) - 1;
    const bool quiet = !tracing || (deviceInBuffer && lastIndex <= layout_.ramBufferSize);
    const auto spanFirst = static_cast<std::int64_t>(target_.first);
    const auto spanEnd = static_cast<std::int64_t>(std::min(target_.first + target_.count, target_.length));
    // Indices rise with the address, so first and last bound the whole run. When both lie in the
    // held span and below the length, the first index is above 0 (index 0 is dropped per byte) and
    // no trace line can appear, one copy has the same effect as StoreByte on each byte.
    if (!range.startsAtZero && first > 0 && first >= spanFirst && lastIndex < spanEnd && quiet) {
        Touch(static_cast<std::uint64_t>(first), bytes.size());
        std::memcpy(target_.bytes + (first - spanFirst), bytes.data(), bytes.size());
        stored_ = true;
        summary_.bytesStored += static_cast<std::int64_t>(bytes.size());
        summary_.bytesPerSlot[static_cast<std::size_t>(range.slot)] += static_cast<std::int64_t>(bytes.size());
        return;
    }
    // Something about this run needs the byte-by-byte rules and their lines.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        StoreByte(address + i, bytes[i]);
}

void HexImageImport::PlaceData(std::uint32_t address, std::span<const std::uint8_t> bytes)
{
    // Counted before the checking return, so Check can tell whether the file holds data.
    summary_.dataBytes += static_cast<std::int64_t>(bytes.size());
    if (checking_)
        return;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // The cast wraps a record that runs past 0xFFFFFFFF back to address 0; a run never ends
        // past 2^32, so no chunk crosses the wrap.
        const std::uint64_t a = static_cast<std::uint32_t>(address + i);
        // Records mostly follow each other: the run found last usually
        // decides this one too.
        if (a < lastRunFrom_ || a >= lastRun_.end) {
            lastRun_ = FindRun(a);
            lastRunFrom_ = a;
        }
        const Run run = lastRun_;
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size() - i, run.end - a));
        if (run.range == nullptr) {
            if (summary_.bytesOutside == 0)
                summary_.firstOutside = static_cast<std::uint32_t>(a);
            summary_.bytesOutside += static_cast<std::int64_t>(n);
        } else {
            StoreRun(*run.range, a, bytes.subspan(i, n));
        }
        i += n;
    }
}

void HexImageImport::ReportFault(HexLineFault fault, const HexLine& line)
{
    // lines has already been raised for this line, so badLine is its 1-based number.
    summary_.badLine = summary_.lines;
    switch (fault) {
    case HexLineFault::NotFormatted: ErrorInHexFile("Hex file is not formatted correctly"); break;
    case HexLineFault::NotHex:
        ErrorInHexFile("'" + Latin1ToUtf8(line.badText, std::min<std::size_t>(line.badLength, 64)) +
                       "' is not a valid hexadecimal number in line " + std::to_string(summary_.lines));
        break;
    case HexLineFault::BadChecksum: ErrorInHexFile("Line checksum is bad"); break;
    case HexLineFault::DataLength: ErrorInHexFile("Formatting error in line"); break;
    case HexLineFault::AddressLength: ErrorInHexFile("Formatting error in line of linear address record"); break;
    case HexLineFault::None: break;
    }
}

bool HexImageImport::ImportLine(const HexLineReader::Line& line)
{
    HexLine record;
    const char* text = line.text.data();
    const std::size_t length = line.text.size();
    // An overlong line is judged by its head alone, so the verdict does not
    // depend on where the file's blocks end.
    const HexLineFault fault = line.status == HexLineReader::Status::Overlong
                                   ? ParseOverlongHexLine(text, length, record)
                                   : ParseHexLine(text, length, record);
    if (fault != HexLineFault::None) {
        ++summary_.lines;
        ReportFault(fault, record);
        return false;
    }
    Apply(record);
    return true;
}

void HexImageImport::Apply(const HexLine& record)
{
    ++summary_.lines;
    switch (record.type) {
    case HEX_DATA_RECORD:
        // The sum wraps at 32 bits. A linear record with value 0x0001 sets the base to 0x10000, so
        // offset 0x0010 lands at 0x10010; a segment record with value 0x1200 gives a base of
        // 0x12000.
        PlaceData(std::uint32_t{record.offset} + extendedBase_, std::span(record.data.data(), record.count));
        break;
    case HEX_SEGMENT_ADDRESS_RECORD: extendedBase_ = record.addressValue * 16u; break;
    case HEX_LINEAR_ADDRESS_RECORD: extendedBase_ = record.addressValue * 65536u; break;
    default: break;  // end of file and the other types: reading goes on regardless
    }
}

bool HexImageImport::Import(HexByteSource& source)
{
    checking_ = false;
    // Ranges are built before any data is placed, and the run cache is cleared because its end was
    // computed from the ranges of an earlier pass.
    PrepareRanges();
    lastRun_ = Run{};
    lastRunFrom_ = 0;
    if (!ReadLines(source))
        return false;
    if (summary_.bytesOutside > 0) {
        Say("Memory address outside range of PIC addresses: " + std::to_string(summary_.bytesOutside) +
            " bytes passed over, the first at " + HexDigits(summary_.firstOutside, 8));
    }
    // A file whose data all fell outside the ranges, or were dropped, reads without error and
    // still gives false.
    if (stored_) {
        Say("Hex File imported successfully.");
        return true;
    }
    Say("Nothing was imported!");
    return false;
}

bool HexImageImport::Check(HexByteSource& source)
{
    checking_ = true;
    const bool read = ReadLines(source);
    checking_ = false;
    return read && summary_.dataBytes > 0;
}

bool HexImageImport::ReadLines(HexByteSource& source)
{
    source_ = &source;
    // Its destructor runs after each return below, after any ErrorInHexFile has already closed the
    // source.
    const ReadingFrom reading{source_};
    extendedBase_ = 0;
    stored_ = false;
    summary_ = Summary{};

    HexLineReader reader(source, readBlock_);
    for (;;) {
        const HexLineReader::Line line = reader.Next();
        switch (line.status) {
        // Only a normal end closes the source here; on a read error or a rejected line,
        // ErrorInHexFile has already closed it.
        case HexLineReader::Status::End: source.Close(); return true;
        case HexLineReader::Status::ReadError:
            ErrorInHexFile("Unable to read the HEX file: " + line.error);
            return false;
        case HexLineReader::Status::Line:
        case HexLineReader::Status::Overlong:
            if (!ImportLine(line))
                return false;
            break;
        }
    }
}

}  // namespace qz
