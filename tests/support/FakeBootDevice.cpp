/*
 * Plays a board with a bootloader for the firmware tests. WriteBootReport records each report,
 * applies the fault settings, and hands the report to Handle, which either changes the flash image
 * or queues a reply. Replies go out on a timer; if the bootloader is still attached when the timer
 * fires, they are appended to the receive ring and announced to the Bootloader given through
 * SetBootloaderMode. EnterBootloader and Reset take the board and its bootloader off the bus and
 * bring them back after 1 ms.
 */
#include "FakeBootDevice.h"

#include "core/firmware/Bootloader.h"
#include "core/link/CommandCodes.h"
#include "core/link/RxRing.h"

#include <QTimer>

#include <algorithm>

namespace qz::test {

FakeBootDevice::FakeBootDevice(RxRing& ring) : ring_(ring)
{
    // The default is one region of type 1 that starts at 0x1000 and is 0x11000 long, so flash
    // covers addresses 0 to 0x12000.
    SetRegions({{1, 0x1000, 0x11000}});
}

void FakeBootDevice::SetRegions(std::vector<QueryRegion> regions)
{
    regions_ = std::move(regions);
    // Every call resizes flash to the end of region 0 and refills all of it with 0xFF, so earlier
    // contents are lost.
    flash.assign(ProgramEnd(), 0xFF);
}

BootReport FakeBootDevice::QueryReply() const
{
    BootReport r{};
    r[0] = BOOT_QUERY;
    r[1] = packetSize;
    r[2] = bytesPerAddress;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::size_t at = 3 + 9 * i;
        // Slots past the configured regions get type 0xFF with zero start and zero length.
        const QueryRegion region = i < regions_.size() ? regions_[i] : QueryRegion{0xFF, 0, 0};
        r[at] = region.type;
        for (std::size_t k = 0; k < 4; ++k) {
            r[at + 1 + k] = static_cast<std::uint8_t>(region.start >> (8 * k));
            r[at + 5 + k] = static_cast<std::uint8_t>(region.length >> (8 * k));
        }
    }
    r[57] = 1;
    return r;
}

int FakeBootDevice::CountOf(std::uint8_t command) const
{
    return static_cast<int>(
        std::count_if(writes.begin(), writes.end(), [command](const BootReport& r) { return r[0] == command; }));
}

bool FakeBootDevice::EnterBootloader()
{
    if (!boardAttached)
        return false;
    // With enterWorks false the call still reports success, but nothing changes, so no bootloader
    // ever appears.
    if (!enterWorks)
        return true;  // the request went out; the board ignores it
    // The board leaves the bus and its bootloader arrives a moment later.
    boardAttached = false;
    QTimer::singleShot(1, this, [this] { bootloaderAttached = true; });
    return true;
}

bool FakeBootDevice::WriteBootReport(const BootReport& report)
{
    if (!bootloaderAttached)
        return false;
    writes.push_back(report);
    // The write that reaches unplugAtWrite is still recorded; then it fails and the bootloader is
    // gone, so every later write fails before being recorded. failWrite fails only that one write;
    // neither onWrite nor Handle sees it.
    if (unplugAtWrite > 0 && static_cast<int>(writes.size()) >= unplugAtWrite) {
        bootloaderAttached = false;
        return false;
    }
    if (static_cast<int>(writes.size()) == failWrite)
        return false;
    if (onWrite)
        onWrite(report);
    Handle(report);
    return true;
}

void FakeBootDevice::Reply(const BootReport& reply)
{
    if (!answer)
        return;
    // Replies arrive later, through the event loop, as from a real device.
    QTimer::singleShot(replyDelayMs, this, [this, reply] {
        // The attachment is checked when the timer fires, so replies queued before a Reset or an
        // unplug are dropped.
        if (!bootloaderAttached)
            return;
        ring_.RxAppend(reply);
        if (boot_ != nullptr)
            boot_->OnBootPacketRx();
    });
}

void FakeBootDevice::Handle(const BootReport& request)
{
    const std::uint32_t address = ReportU32(request, 1);
    const std::size_t size = request[5];
    switch (request[0]) {
    case BOOT_QUERY:
        // After an erase, the query is answered only while answerQueryAfterErase is set; Reset
        // clears the erased state.
        if (!erased_ || answerQueryAfterErase)
            Reply(QueryReply());
        break;
    case BOOT_EXTENDED_QUERY: {
        BootReport r{};
        r[0] = BOOT_EXTENDED_QUERY;
        r[1] = 0x00;
        r[2] = 0x10;  // bootloader size 0x1000
        Reply(r);
        break;
    }
    case BOOT_ERASE:
        // Erase refills from the program start to the end of flash and leaves bytes below the
        // start as they are.
        std::fill(flash.begin() + ProgramStart(), flash.end(), 0xFF);
        erased_ = true;
        break;
    case BOOT_PROGRAM: {
        // Data sits right-aligned in the report at BootDataOffset(size). Bytes that would land
        // past the flash end are skipped, and flipOnProgram inverts only the byte at that one
        // address.
        const std::size_t offset = BootDataOffset(size);
        for (std::size_t i = 0; i < size && address + i < flash.size(); ++i)
            flash[address + i] = request[offset + i] ^ (flipOnProgram == address + i ? 0xFF : 0x00);
        break;
    }
    case BOOT_GET_DATA: {
        // getDataReplySize replaces the count that was asked for. The offset is computed for at
        // most one full data field, and bytes past the report end are cut off, while addresses
        // past the flash end read as 0xFF.
        const std::size_t n = getDataReplySize ? static_cast<std::size_t>(*getDataReplySize) : size;
        BootReport r{};
        r[0] = BOOT_GET_DATA;
        std::copy_n(request.begin() + 1, 4, r.begin() + 1);
        r[5] = static_cast<std::uint8_t>(n);
        const std::size_t offset = BootDataOffset(std::min(n, BOOT_DATA_FIELD_SIZE));
        for (std::size_t i = 0; i < n && offset + i < r.size(); ++i)
            r[offset + i] = address + i < flash.size() ? flash[address + i] : 0xFF;
        Reply(r);
        break;
    }
    case BOOT_RESET:
        bootloaderAttached = false;
        erased_ = false;
        if (comesBack)
            QTimer::singleShot(1, this, [this] { boardAttached = true; });
        break;
    default: break;
    }
}

}  // namespace qz::test
