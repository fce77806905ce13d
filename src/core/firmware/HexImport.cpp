#include "firmware/HexImport.h"

#include "common/HexText.h"
#include "firmware/UpgradeConsole.h"
#include "firmware/UpgradeData.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace qz {

namespace {

// A line longer than this cannot be a good record (255 data bytes make 521
// characters); only its head is kept to report it.
constexpr std::size_t kLongestKeptLine = 4096;
constexpr std::size_t kMinLineLength = 11;
constexpr std::size_t kDataPos = 9;  // first data digit, counted from 0
constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

constexpr std::array<std::int8_t, 256> kHexDigit = [] {
    std::array<std::int8_t, 256> t{};
    t.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        t[c] = static_cast<std::int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] = static_cast<std::int8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c)
        t[c] = static_cast<std::int8_t>(c - 'a' + 10);
    return t;
}();

// The byte two hex digits stand for, or -1.
inline int HexPair(const char* p)
{
    const int hi = kHexDigit[static_cast<unsigned char>(p[0])];
    const int lo = kHexDigit[static_cast<unsigned char>(p[1])];
    return (hi | lo) < 0 ? -1 : hi * 16 + lo;
}

// The value of a run of hex digits of any length; nothing when the run is
// empty, holds another character or does not fit 32 bits.
std::optional<std::uint32_t> HexNumber(const char* p, std::size_t length)
{
    if (length == 0)
        return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int d = kHexDigit[static_cast<unsigned char>(p[i])];
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value >= kAddressSpace)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::uint16_t BytesPerAddressOf(const UpgradeData& data, MemRangeType kind)
{
    switch (kind) {
    case MemRangeType::MemProgram: return data.BytesPerAddressProgram;
    case MemRangeType::MemEEPROM: return data.BytesPerAddressEEPROM;
    case MemRangeType::MemConfig: return data.BytesPerAddressConfig;
    default: return 0;
    }
}

// The first carriage return or line feed in [from, to), or null.
const char* FindLineEnd(const char* from, const char* to)
{
    const auto* nl = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
    const char* stop = nl != nullptr ? nl : to;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(stop - from)));
    return cr != nullptr ? cr : nl;
}

}  // namespace

void HexImporter::Say(const QString& text)
{
    console_.AddUpgradeLine(text, UpgradeLineKind::Normal);
}

void HexImporter::ErrorInHexFile(const QString& ErrorMsg)
{
    if (file_ != nullptr)
        file_->close();
    Say(QStringLiteral("Error: ") + ErrorMsg);
}

void HexImporter::NotHex(const char* text, std::size_t length)
{
    ErrorInHexFile(QStringLiteral("'%1' is not a valid hexadecimal number in line %2")
                       .arg(QString::fromLatin1(text, static_cast<qsizetype>(std::min<std::size_t>(length, 64))))
                       .arg(summary_.lines));
}

HexImporter::MappedAddress HexImporter::MapHexAddress(std::uint32_t address)
{
    for (int slot = 1; slot < MEMORY_RANGE_SLOTS; ++slot) {
        const MemoryRangeRec& r = data_.DeviceData.MemoryRanges[slot];
        const std::uint16_t b = BytesPerAddressOf(data_, r.Kind());
        if (b == 0)
            continue;  // not a kind the import places, or no bytes per address
        const std::uint64_t device = address / b;
        if (device < r.MemoryStart || device >= r.MemoryEnd)
            continue;
        const bool program = r.Kind() == MemRangeType::MemProgram;
        MappedAddress m{true, 0};
        if (r.MemoryStart != 0) {
            const std::uint64_t base = program ? r.MemoryStart : r.DataBufferPtr;
            m.index = address % b + (device - r.MemoryStart) * b + base;
        }
        if (program && data_.UpgradeTraceLevel > 0 && static_cast<std::int64_t>(device) > data_.RAMBufferSize)
            Say(QStringLiteral("Buffer PTR out of range:") + HexText(device, 4));
        return m;
    }
    return {};
}

void HexImporter::PrepareRanges()
{
    for (int slot = 1; slot < MEMORY_RANGE_SLOTS; ++slot) {
        const MemoryRangeRec& r = data_.DeviceData.MemoryRanges[slot];
        ByteRange& out = ranges_[slot - 1];
        out = ByteRange{};
        const std::uint16_t b = BytesPerAddressOf(data_, r.Kind());
        if (b == 0)
            continue;
        // start <= address div b < end  is  start*b <= address < end*b.
        out.lo = std::uint64_t{r.MemoryStart} * b;
        out.hi = std::min(std::uint64_t{r.MemoryEnd} * b, kAddressSpace);
        out.bytesPerAddress = b;
        out.program = r.Kind() == MemRangeType::MemProgram;
        out.startsAtZero = r.MemoryStart == 0;
        const std::int64_t base = out.program ? r.MemoryStart : r.DataBufferPtr;
        out.indexDelta = base - static_cast<std::int64_t>(out.lo);
        out.active = out.lo < out.hi;
    }
}

HexImporter::Run HexImporter::FindRun(std::uint64_t address) const
{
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

void HexImporter::StoreByte(std::uint64_t address, std::uint8_t value)
{
    const MappedAddress m = MapHexAddress(static_cast<std::uint32_t>(address));
    if (!m.found || m.index == 0)
        return;
    if (data_.UpgradeTraceLevel > 0 && static_cast<std::int64_t>(m.index) > data_.RAMBufferSize)
        Say(QStringLiteral("Buffer PTR out of range:") + HexText(m.index, 4));
    if (m.index >= data_.WriteImage.size())
        return;
    data_.WriteImage[m.index] = value;
    stored_ = true;
    ++summary_.bytesStored;
}

void HexImporter::StoreRun(const ByteRange& range, std::uint64_t address, std::span<const std::uint8_t> bytes)
{
    const std::uint64_t last = address + bytes.size() - 1;
    const bool tracing = data_.UpgradeTraceLevel > 0;
    const bool deviceInBuffer =
        !range.program || static_cast<std::int64_t>(last / range.bytesPerAddress) <= data_.RAMBufferSize;
    if (range.startsAtZero && (!tracing || deviceInBuffer))
        return;  // every byte maps to index 0, which is never stored
    const std::int64_t first = static_cast<std::int64_t>(address) + range.indexDelta;
    const std::int64_t lastIndex = first + static_cast<std::int64_t>(bytes.size()) - 1;
    const bool quiet = !tracing || (deviceInBuffer && lastIndex <= data_.RAMBufferSize);
    if (!range.startsAtZero && first > 0 && lastIndex < static_cast<std::int64_t>(data_.WriteImage.size()) && quiet) {
        std::memcpy(data_.WriteImage.data() + first, bytes.data(), bytes.size());
        stored_ = true;
        summary_.bytesStored += static_cast<std::int64_t>(bytes.size());
        return;
    }
    // Something about this run needs the byte-by-byte rules and their lines.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        StoreByte(address + i, bytes[i]);
}

void HexImporter::PlaceData(std::uint32_t address, std::span<const std::uint8_t> bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint64_t a = static_cast<std::uint32_t>(address + i);
        const Run run = FindRun(a);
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

bool HexImporter::ImportLine(const char* line, std::size_t length, bool overlong)
{
    ++summary_.lines;
    if (length < kMinLineLength || line[0] != ':') {
        ErrorInHexFile(QStringLiteral("Hex file is not formatted correctly"));
        return false;
    }
    if (overlong) {
        NotHex(line + kDataPos, length - kDataPos);
        return false;
    }
    const int count = HexPair(line + 1);
    const int addressHi = HexPair(line + 3);
    const int addressLo = HexPair(line + 5);
    const int type = HexPair(line + 7);
    if (count < 0 || addressHi < 0 || addressLo < 0 || type < 0) {
        NotHex(line + 1, 8);
        return false;
    }
    std::array<std::uint8_t, 256> bytes{};
    unsigned sum = static_cast<unsigned>(count + addressHi + addressLo + type);
    for (int i = 0; i < count; ++i) {
        const std::size_t pos = kDataPos + 2 * static_cast<std::size_t>(i);
        const int v = pos + 2 <= length ? HexPair(line + pos) : -1;
        if (v < 0) {
            NotHex(line + std::min(pos, length), std::min<std::size_t>(2, length - std::min(pos, length)));
            return false;
        }
        bytes[i] = static_cast<std::uint8_t>(v);
        sum += static_cast<unsigned>(v);
    }
    // The checksum is everything after the data, so a trailing character
    // changes its value or makes it unreadable.
    const std::size_t dataEnd = kDataPos + 2 * static_cast<std::size_t>(count);
    const std::optional<std::uint32_t> checksum = HexNumber(line + dataEnd, length - dataEnd);
    if (!checksum) {
        NotHex(line + dataEnd, length - dataEnd);
        return false;
    }
    if (((0x100u - (sum & 0xFFu)) & 0xFFu) != *checksum) {
        ErrorInHexFile(QStringLiteral("Line checksum is bad"));
        return false;
    }
    const bool exactLength = length == dataEnd + 2;
    const std::uint32_t address = static_cast<std::uint32_t>(addressHi * 256 + addressLo) + extendedBase_;
    switch (type) {
    case 0:
        if (!exactLength) {
            ErrorInHexFile(QStringLiteral("Formatting error in line"));
            return false;
        }
        PlaceData(address, std::span<const std::uint8_t>(bytes.data(), static_cast<std::size_t>(count)));
        break;
    case 2:
    case 4: {
        if (!exactLength) {
            ErrorInHexFile(QStringLiteral("Formatting error in line of linear address record"));
            return false;
        }
        // The first four digits of the data field; with fewer data digits
        // they run into the checksum, which has been read as hex already.
        const std::uint32_t value = *HexNumber(line + kDataPos, std::min<std::size_t>(4, length - kDataPos));
        extendedBase_ = type == 2 ? value * 16u : value * 65536u;
        break;
    }
    default: break;  // end of file and the other types: reading goes on regardless
    }
    return true;
}

bool HexImporter::ImportHexFile(QIODevice& file)
{
    file_ = &file;
    // The file is only ours for the length of the import.
    struct Forget {
        QIODevice*& file;
        ~Forget() { file = nullptr; }
    } forget{file_};
    extendedBase_ = 0;
    stored_ = false;
    summary_ = Summary{};
    PrepareRanges();

    std::vector<char> buffer(kLongestKeptLine + readBlock_);
    std::size_t kept = 0;  // an unfinished line carried to the front
    bool dropLF = false;   // the block ended with a carriage return
    for (;;) {
        const qint64 got = file.read(buffer.data() + kept, static_cast<qint64>(readBlock_));
        if (got < 0) {
            ErrorInHexFile(QStringLiteral("Unable to read the HEX file: ") + file.errorString());
            return false;
        }
        const std::size_t end = kept + static_cast<std::size_t>(got);
        std::size_t pos = 0;
        if (dropLF && end > 0) {
            pos = buffer[0] == '\n' ? 1 : 0;
            dropLF = false;
        }
        while (pos < end) {
            const char* start = buffer.data() + pos;
            const char* term = FindLineEnd(start, buffer.data() + end);
            if (term == nullptr)
                break;
            const auto length = static_cast<std::size_t>(term - start);
            if (!ImportLine(start, length, false))
                return false;
            pos += length + 1;
            if (*term == '\r') {
                if (pos < end)
                    pos += buffer[pos] == '\n' ? 1 : 0;
                else
                    dropLF = true;
            }
        }
        const std::size_t rest = end - pos;
        if (got == 0) {
            if (rest > 0 && !ImportLine(buffer.data() + pos, rest, false))
                return false;
            break;
        }
        if (rest > kLongestKeptLine) {
            // No good record is this long; its head is enough to report it.
            ImportLine(buffer.data() + pos, kLongestKeptLine, true);
            return false;
        }
        kept = rest;
        std::memmove(buffer.data(), buffer.data() + pos, kept);
    }

    file.close();
    if (summary_.bytesOutside > 0) {
        Say(QStringLiteral("Memory address outside range of PIC addresses: %1 bytes passed over, the first at %2")
                .arg(summary_.bytesOutside)
                .arg(HexText(summary_.firstOutside, 8)));
    }
    if (stored_) {
        Say(QStringLiteral("Hex File imported successfully."));
        return true;
    }
    Say(QStringLiteral("Nothing was imported!"));
    return false;
}

}  // namespace qz
