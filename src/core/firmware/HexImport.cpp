#include "core/firmware/HexImport.h"

#include "core/common/HexText.h"
#include "core/firmware/HexLine.h"
#include "core/firmware/UpgradeConsole.h"
#include "core/firmware/UpgradeData.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace qz {

namespace {

constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

std::uint16_t BytesPerAddressOf(const UpgradeData& data, MemRangeType kind)
{
    switch (kind) {
    case MemRangeType::MemProgram: return data.BytesPerAddressProgram;
    case MemRangeType::MemEEPROM: return data.BytesPerAddressEEPROM;
    case MemRangeType::MemConfig: return data.BytesPerAddressConfig;
    default: return 0;
    }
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
        MappedAddress m{true, 0, slot};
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
        out.slot = slot;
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
    ++summary_.bytesPerSlot[static_cast<std::size_t>(m.slot)];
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
        summary_.bytesPerSlot[static_cast<std::size_t>(range.slot)] += static_cast<std::int64_t>(bytes.size());
        return;
    }
    // Something about this run needs the byte-by-byte rules and their lines.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        StoreByte(address + i, bytes[i]);
}

void HexImporter::PlaceData(std::uint32_t address, std::span<const std::uint8_t> bytes)
{
    summary_.dataBytes += static_cast<std::int64_t>(bytes.size());
    if (checking_)
        return;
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

void HexImporter::ReportFault(HexLineFault fault, const HexLine& line)
{
    summary_.badLine = summary_.lines;
    switch (fault) {
    case HexLineFault::NotFormatted: ErrorInHexFile(QStringLiteral("Hex file is not formatted correctly")); break;
    case HexLineFault::NotHex:
        ErrorInHexFile(QStringLiteral("'%1' is not a valid hexadecimal number in line %2")
                           .arg(QString::fromLatin1(line.badText,
                                                    static_cast<qsizetype>(std::min<std::size_t>(line.badLength, 64))))
                           .arg(summary_.lines));
        break;
    case HexLineFault::BadChecksum: ErrorInHexFile(QStringLiteral("Line checksum is bad")); break;
    case HexLineFault::DataLength: ErrorInHexFile(QStringLiteral("Formatting error in line")); break;
    case HexLineFault::AddressLength:
        ErrorInHexFile(QStringLiteral("Formatting error in line of linear address record"));
        break;
    case HexLineFault::None: break;
    }
}

bool HexImporter::ImportLine(const HexLineReader::Line& line)
{
    HexLine record;
    const auto* text = line.text.data();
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

bool HexImporter::ImportGoodRecord(const char* line, std::size_t length)
{
    HexLine record;
    if (ParseHexLine(line, length, record) != HexLineFault::None)
        return false;
    Apply(record);
    return true;
}

void HexImporter::Apply(const HexLine& record)
{
    ++summary_.lines;
    switch (record.type) {
    case HEX_DATA_RECORD:
        PlaceData(std::uint32_t{record.offset} + extendedBase_, std::span(record.data.data(), record.count));
        break;
    case HEX_SEGMENT_ADDRESS_RECORD: extendedBase_ = record.addressValue * 16u; break;
    case HEX_LINEAR_ADDRESS_RECORD: extendedBase_ = record.addressValue * 65536u; break;
    default: break;  // end of file and the other types: reading goes on regardless
    }
}

bool HexImporter::ImportHexFile(QIODevice& file)
{
    checking_ = false;
    PrepareRanges();
    if (!ReadLines(file))
        return false;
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

bool HexImporter::CheckHexFile(QIODevice& file)
{
    checking_ = true;
    const bool read = ReadLines(file);
    checking_ = false;
    return read && summary_.dataBytes > 0;
}

bool HexImporter::ReadLines(QIODevice& file)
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

    HexLineReader reader(file, readBlock_);
    for (;;) {
        // A good record ends right after its checksum: that line is tried
        // first, and the line end searched for only when it fails.
        const std::span<const char> ahead = reader.Unread();
        const std::size_t guess = ExpectedRecordLength(ahead.data(), ahead.size());
        if (guess > 0 && ImportGoodRecord(ahead.data(), guess)) {
            reader.Take(guess);
            continue;
        }
        const HexLineReader::Line line = reader.Next();
        switch (line.status) {
        case HexLineReader::Status::End: file.close(); return true;
        case HexLineReader::Status::ReadError:
            ErrorInHexFile(QStringLiteral("Unable to read the HEX file: ") + line.error);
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
