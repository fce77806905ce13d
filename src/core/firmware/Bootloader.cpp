/*
 * Sends bootloader requests through the transport and sorts the 64-byte replies read from the
 * receive ring into three result buffers. Expect records which command code (and, for Get data,
 * which address) the next reply must carry. OnBootPacketRx drops every block that does not match,
 * stores a matching one and then emits replyReceived. Console output goes through Say, or through
 * Trace, which writes only when the trace level is above zero. Every failed write is counted.
 */
#include "core/firmware/Bootloader.h"

#include "core/common/HexText.h"
#include "core/firmware/BootTransport.h"
#include "core/firmware/UpgradeConsole.h"
#include "core/firmware/UpgradeData.h"
#include "core/link/CommandCodes.h"
#include "core/link/RxRing.h"

namespace qz {

// Only references are kept, so the transport, ring, data and console must outlive this object.
Bootloader::Bootloader(BootTransport& transport, RxRing& ring, UpgradeData& data, UpgradeConsole& console,
                       QObject* parent)
    : QObject(parent), transport_(transport), ring_(ring), data_(data), console_(console)
{
}

void Bootloader::Say(const QString& text, UpgradeLineKind kind)
{
    console_.AddUpgradeLine(text, kind);
}

void Bootloader::Trace(const QString& text, UpgradeLineKind kind)
{
    // With UpgradeTraceLevel at 0 or below, trace lines are dropped entirely rather than shown at
    // a lower level.
    if (data_.UpgradeTraceLevel > 0)
        console_.AddUpgradeLine(text, kind);
}

bool Bootloader::Send(const BootReport& report)
{
    const bool ok = transport_.WriteBootReport(report);
    // The count only ever grows: no member of this class resets it, so it covers every write since
    // construction.
    if (!ok)
        ++failedWrites_;
    return ok;
}

bool Bootloader::DeviceAttached() const
{
    return transport_.BootloaderAttached();
}

bool Bootloader::SendRequest(std::uint8_t command, const QString& before, bool traced, const QString& failed)
{
    if (traced)
        Trace(before, UpgradeLineKind::Normal);
    else
        Say(before, UpgradeLineKind::Normal);
    // Requests carry no payload, so the two further arguments of MakeBootRequest are zero.
    const bool ok = Send(MakeBootRequest(command, 0, 0));
    if (!ok)
        Say(failed, UpgradeLineKind::Normal);
    return ok;
}

bool Bootloader::QueryDevice()
{
    // The query and extended query lines are traced, so they are hidden at trace level 0; the
    // erase and reset lines are always shown.
    return SendRequest(BOOT_QUERY, tr("Sending Bootloader Query Command..."), true, tr("Bootloader Query failed!"));
}

bool Bootloader::QueryExtendedInfo()
{
    return SendRequest(BOOT_EXTENDED_QUERY, tr("Sending Extended Query Command..."), true,
                       tr("Bootloader Extended Query Failed1"));
}

bool Bootloader::EraseDevice()
{
    return SendRequest(BOOT_ERASE, tr("Erase Device...Please be patient"), false, tr("Device Erase Failed"));
}

bool Bootloader::ResetDevice()
{
    return SendRequest(BOOT_RESET, tr("Reset Device..."), false, tr("Device Reset Failed!"));
}

void Bootloader::Expect(std::uint8_t command, std::optional<std::uint32_t> address)
{
    // An awaited_ of 0 makes OnBootPacketRx drop every block. Clearing BootReplyReceived here
    // keeps a reply stored for an earlier request from counting for this one.
    awaited_ = command;
    awaitedAddress_ = address;
    BootReplyReceived = false;
}

void Bootloader::OnBootPacketRx()
{
    bool stored = false;
    // Only whole blocks are taken. With 100 bytes in the ring, one 64-byte block is read and 36
    // bytes wait for the rest of the next report.
    while (ring_.RxCount() >= BOOT_REPORT_BYTES) {
        BootReport block;
        for (std::uint8_t& b : block)
            b = ring_.RxRead();
        // Byte 0 names the command answered: a reply that comes after its
        // request timed out must not stand in for the next request's.
        const bool wanted =
            awaited_ != 0 && block[0] == awaited_ && (!awaitedAddress_ || ReportU32(block, 1) == *awaitedAddress_);
        if (!wanted) {
            Say(tr("Bootloader reply %1 at %2 dropped: it does not answer the request waiting (%3).")
                    .arg(HexText(block[0], 2), HexText(ReportU32(block, 1), 8), HexText(awaited_, 2)),
                UpgradeLineKind::Detail);
            continue;
        }
        // awaited_ equals block[0] here. Extended query and Get data replies have their own
        // buffers; any other awaited command, including the query, fills QueryResults.
        switch (awaited_) {
        case BOOT_EXTENDED_QUERY: ExtendedQueryResults = block; break;
        case BOOT_GET_DATA: GetDataResults = block; break;
        default: QueryResults = block; break;
        }
        // awaited_ is left set, so a second matching block in the same batch overwrites the first.
        BootReplyReceived = true;
        stored = true;
    }
    // The signal is emitted once per call, however many blocks were stored.
    if (stored)
        emit replyReceived();
}

void Bootloader::DropUnreadBytes()
{
    // Bytes are discarded one at a time until Unread reports none.
    while (ring_.Unread() > 0)
        ring_.RxRead();
}

}  // namespace qz
