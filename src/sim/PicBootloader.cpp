/*
 * Emulates the bootloader's flash as regions, each a byte vector of length times bytes per address
 * that starts filled with 0xFF. Handle counts every request, pads it to 64 bytes and dispatches on
 * its first byte. Program and Erase change cells, while GetData and Read go through Locate, which
 * maps a device address plus a byte offset to a region and a cell. Two configured faults act here:
 * one address whose first byte reads back inverted, and a request count from which nothing is
 * answered.
 */
#include "sim/PicBootloader.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"

#include <algorithm>

namespace qz {

namespace {

constexpr std::uint8_t kErased = 0xFF;
constexpr int kAddressAt = 1;
constexpr int kSizeAt = 5;
constexpr int kRegionsAt = 3;
constexpr int kRegionBytes = 9;
constexpr int kVersionFlagAt = 57;

// Writes the low `bytes` bytes of value, least significant first, starting at `at`. The output
// must already be long enough.
void PutLe(QByteArray& out, int at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + i] = static_cast<char>(value >> (8 * i));
}

// Assembles the value from the top byte down, so bytes 01 02 03 04 at `at` give 0x04030201.
std::uint32_t Le32(const QByteArray& in, int at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(in.at(at + i));
    return v;
}

QString Hex8(std::uint32_t v)
{
    return HexText(v, 8);
}

}  // namespace

PicBootloader::PicBootloader(const BootloaderConfig& config, const SimFaults& faults)
    : config_(config), flipAddress_(faults.flipFlashAddress), silentFrom_(faults.bootSilentFrom)
{
    // A bytes-per-address of 0 would divide by zero in Locate and Read, so it is raised to 1. The
    // packet size is kept between 1 and the data field size.
    config_.bytesPerAddress = std::max<std::uint8_t>(config_.bytesPerAddress, 1);
    config_.packetDataSize = std::clamp<std::uint8_t>(config_.packetDataSize, 1, BOOT_DATA_FIELD);
    // Only the first BOOT_MAX_REGIONS definitions get cells. Later ones are never located and
    // never reported by QueryReply.
    for (const BootRegion& def : config_.regions.mid(0, BOOT_MAX_REGIONS))
        regions_.push_back(
            {def, std::vector<std::uint8_t>(std::size_t{def.length} * config_.bytesPerAddress, kErased)});
}

PicBootloader::CellRef PicBootloader::Locate(std::uint32_t address, int k) const
{
    const int perAddress = config_.bytesPerAddress;
    // With two bytes per address, byte k=5 from address 0x100 is device address 0x102, cell offset
    // 1 within it. The sums are 64-bit, so they cannot wrap.
    const std::uint64_t device = std::uint64_t{address} + static_cast<std::uint64_t>(k / perAddress);
    for (std::size_t i = 0; i < regions_.size(); ++i) {
        const BootRegion& def = regions_[i].def;
        if (device >= def.start && device < std::uint64_t{def.start} + def.length)
            return {static_cast<int>(i),
                    (device - def.start) * perAddress + static_cast<std::uint64_t>(k % perAddress)};
    }
    return {};
}

QByteArray PicBootloader::Read(std::uint32_t address, int count) const
{
    QByteArray out;
    for (int k = 0; k < count; ++k) {
        const CellRef ref = Locate(address, k);
        const std::uint8_t value =
            ref.region < 0 ? kErased : regions_[static_cast<std::size_t>(ref.region)].cells[ref.index];
        // Only the first byte of the faulted address is inverted, and only when that address falls
        // inside the read range.
        const bool flipped = flipAddress_ && k % config_.bytesPerAddress == 0 &&
                             address + static_cast<std::uint32_t>(k / config_.bytesPerAddress) == *flipAddress_;
        out.append(static_cast<char>(flipped ? static_cast<std::uint8_t>(~value) : value));
    }
    return out;
}

BootResponse PicBootloader::Handle(const QByteArray& request)
{
    BootResponse r;
    ++requests_;
    // The request is counted before this check. With silentFrom 3, the first two requests are
    // answered, and the third and every later one get nothing.
    if (silentFrom_ > 0 && requests_ >= silentFrom_) {
        r.notes << QStringLiteral("bootloader not answering (request %1)").arg(requests_);
        return r;
    }
    // Longer requests are cut to 64 bytes and shorter ones are zero-padded, so fixed offsets such
    // as the size byte at 5 can always be read.
    const QByteArray req = request.left(BOOT_REPORT_SIZE).leftJustified(BOOT_REPORT_SIZE, '\0');
    const auto command = static_cast<std::uint8_t>(req.at(0));
    // Only query, extended query and get data set a reply. Every other command, known or not,
    // yields notes only, and reset also sets the reset flag.
    switch (command) {
    case BOOT_QUERY: r.reply = QueryReply(); break;
    case BOOT_EXTENDED_QUERY: r.reply = ExtendedQueryReply(); break;
    case BOOT_ERASE: Erase(r); break;
    case BOOT_PROGRAM: Program(req, r); break;
    case BOOT_PROGRAM_COMPLETE:
        r.notes << QStringLiteral("program complete at %1").arg(Hex8(Le32(req, kAddressAt)));
        break;
    case BOOT_GET_DATA: r.reply = GetData(req, r); break;
    case BOOT_RESET:
        r.reset = true;
        r.notes << QStringLiteral("reset: leaving the bus");
        break;
    default: r.notes << QStringLiteral("unknown bootloader command %1 ignored").arg(HexText(command, 2)); break;
    }
    return r;
}

QByteArray PicBootloader::QueryReply() const
{
    QByteArray out(BOOT_REPORT_SIZE, '\0');
    out[0] = static_cast<char>(BOOT_QUERY);
    out[1] = static_cast<char>(config_.packetDataSize);
    out[2] = static_cast<char>(config_.bytesPerAddress);
    for (std::size_t i = 0; i < regions_.size(); ++i) {
        const int at = kRegionsAt + kRegionBytes * static_cast<int>(i);
        out[at] = static_cast<char>(regions_[i].def.type);
        PutLe(out, at + 1, regions_[i].def.start, 4);
        PutLe(out, at + 5, regions_[i].def.length, 4);
    }
    out[kVersionFlagAt] = static_cast<char>(config_.versionFlag);
    return out;
}

QByteArray PicBootloader::ExtendedQueryReply() const
{
    QByteArray out(BOOT_REPORT_SIZE, '\0');
    out[0] = static_cast<char>(BOOT_EXTENDED_QUERY);
    PutLe(out, 1, config_.bootloaderSize, 2);
    PutLe(out, 3, config_.applicationVersion, 2);
    PutLe(out, 5, config_.signatureAddress, 4);
    PutLe(out, 9, config_.signatureValue, 2);
    PutLe(out, 11, config_.erasePageSize, 4);
    for (std::size_t i = 0; i < config_.configMasks.size(); ++i)
        out[15 + static_cast<int>(i)] = static_cast<char>(config_.configMasks[i]);
    return out;
}

void PicBootloader::Erase(BootResponse& r)
{
    for (Region& region : regions_) {
        // Only program-memory regions are erased. Other region types keep their contents.
        if (region.def.type == BOOT_PROGRAM_MEMORY)
            std::fill(region.cells.begin(), region.cells.end(), kErased);
    }
    r.notes << QStringLiteral("program memory erased");
}

void PicBootloader::Program(const QByteArray& req, BootResponse& r)
{
    const std::uint32_t address = Le32(req, kAddressAt);
    const int size = static_cast<std::uint8_t>(req.at(kSizeAt));
    // A size of 0, or one above the configured packet size, is refused before any cell changes.
    if (size == 0 || size > config_.packetDataSize) {
        r.notes << QStringLiteral("program packet at %1 with size %2 ignored").arg(Hex8(address)).arg(size);
        return;
    }
    // For size 10, the data sit at bytes 54 to 63.
    const int first = BOOT_REPORT_SIZE - size;
    int outside = 0;
    for (int k = 0; k < size; ++k) {
        const CellRef ref = Locate(address, k);
        if (ref.region < 0) {
            ++outside;
            continue;
        }
        Region& region = regions_[static_cast<std::size_t>(ref.region)];
        const auto value = static_cast<std::uint8_t>(req.at(first + k));
        std::uint8_t& cell = region.cells[ref.index];
        // Flash: programming only clears bits.
        cell = region.def.type == BOOT_PROGRAM_MEMORY ? static_cast<std::uint8_t>(cell & value) : value;
    }
    // The count covers only bytes that landed in a region. Dropped bytes are reported separately.
    r.notes << QStringLiteral("programmed %1 bytes at %2").arg(size - outside).arg(Hex8(address));
    if (outside > 0)
        r.notes << QStringLiteral("%1 bytes outside every region dropped").arg(outside);
}

QByteArray PicBootloader::GetData(const QByteArray& req, BootResponse& r) const
{
    const std::uint32_t address = Le32(req, kAddressAt);
    int size = static_cast<std::uint8_t>(req.at(kSizeAt));
    // Unlike in Program, an oversize request is shortened rather than refused. Size 0 gives a
    // reply with no data.
    if (size > config_.packetDataSize) {
        r.notes << QStringLiteral("get data of %1 bytes cut to %2").arg(size).arg(config_.packetDataSize);
        size = config_.packetDataSize;
    }
    QByteArray out(BOOT_REPORT_SIZE, '\0');
    out[0] = static_cast<char>(BOOT_GET_DATA);
    PutLe(out, kAddressAt, address, 4);
    out[kSizeAt] = static_cast<char>(size);
    // Data are right-aligned in the report: 4 bytes fill bytes 60 to 63, and the rest of the data
    // field stays zero.
    out.replace(BOOT_REPORT_SIZE - size, size, Read(address, size));
    return out;
}

}  // namespace qz
