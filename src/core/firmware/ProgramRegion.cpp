/*
 * Writes the program range of the write image to the bootloader as a chain of steps on the event
 * loop. OnStart checks the parameters and calls SendSome. SendSome sends up to eight packets,
 * reports progress, and schedules itself again until the range is done. SendPacket builds one
 * packet from the image and either sends data, closes a run with Program complete, or skips a
 * blank packet. Finish closes the last run and judges success by the writes the bootloader counted
 * as failed since the start.
 */
#include "core/firmware/ProgramRegion.h"

#include "core/common/HexText.h"
#include "core/firmware/BootFaults.h"
#include "core/firmware/Bootloader.h"
#include "core/firmware/UpgradeConsole.h"
#include "core/firmware/UpgradeData.h"
#include "core/link/CommandCodes.h"

#include <QPointer>

namespace qz {

namespace {

// Packets sent between two turns of the event loop.
constexpr int kPacketsPerTurn = 8;

QString Hex8(std::uint64_t value)
{
    return HexText(value, 8);
}

}  // namespace

ProgramRegion::ProgramRegion(Bootloader& boot, std::uint32_t start, std::uint32_t end, std::uint8_t bytesPerPacket,
                             std::uint16_t bytesPerAddress, std::uint16_t wordSize, QObject* parent)
    : Operation(tr("Program"), parent)
    , boot_(boot)
    , start_(start)
    , end_(end)
    , packet_(bytesPerPacket)
    , perAddress_(bytesPerAddress)
    , givenPacket_(bytesPerPacket)
    , wordSize_(wordSize)
{
    // The packet size is lowered until the word size divides it, so no word is split across two
    // packets. For example, 58 bytes per packet with a word size of 4 gives packet_ 56.
    while (wordSize_ != 0 && packet_ % wordSize_ != 0)
        --packet_;
}

void ProgramRegion::OnStart()
{
    boot_.Say(tr("Program Device...Please be patient"), UpgradeLineKind::Normal);
    // The check gets the packet size as given, not as lowered.
    const QString problem =
        ProgramParameterProblem(static_cast<std::uint32_t>(start_), static_cast<std::uint32_t>(end_), givenPacket_,
                                static_cast<std::uint32_t>(perAddress_), wordSize_);
    if (!problem.isEmpty()) {
        boot_.Say(tr("Bad parameters specified when calling Program() function."), UpgradeLineKind::Detail);
        Fail(CannotProgramText(problem));
        return;
    }
    a_ = start_;
    lastPacket_ = start_;
    pending_ = false;
    lastCommand_ = BOOT_PROGRAM;
    // Failures are counted from here, so writes that failed before this region do not fail it.
    failedBefore_ = boot_.FailedWrites();
    SendSome();
}

void ProgramRegion::SendSome()
{
    for (int i = 0; i < kPacketsPerTurn && a_ < end_; ++i) {
        if (!SendPacket())
            return;
    }
    // An observer of the progress may cancel this, or run a loop of its own
    // that ends and deletes it: nothing more goes out then.
    const QPointer<Operation> self(this);
    // The min keeps reported progress at the total when the last step carries a_ past end_.
    ReportProgress(static_cast<qint64>((std::min(a_, end_) - start_) * perAddress_),
                   static_cast<qint64>((end_ - start_) * perAddress_));
    if (self == nullptr || !IsRunning())
        return;
    if (a_ < end_)
        Defer([this] { SendSome(); });
    else
        Finish();
}

bool ProgramRegion::SendPacket()
{
    const ProgramDataType& image = boot_.Data().WriteImage;
    std::array<std::uint8_t, BOOT_DATA_FIELD_SIZE> packet{};
    lastPacket_ = a_;
    // The last packet may be shorter: with perAddress_ 1, packet_ 56 and 20 addresses left, it
    // takes 20 bytes.
    const std::size_t size =
        static_cast<std::size_t>((end_ - a_) * perAddress_ < packet_ ? (end_ - a_) * perAddress_ : packet_);
    bool blank = true;
    for (std::size_t i = 0; i < size; ++i) {
        // Bytes beyond the image count as erased.
        packet[i] = a_ + i < image.size() ? image[a_ + i] : ERASED_BYTE;
        blank = blank && packet[i] == ERASED_BYTE;
    }
    const auto address = static_cast<std::uint32_t>(a_);
    if (!blank) {
        if (!boot_.Send(MakeProgramRequest(BOOT_PROGRAM, address, std::span(packet.data(), size)))) {
            boot_.Trace(tr("Error during program sending packet with address:") + Hex8(a_), UpgradeLineKind::Normal);
            // A failed send with the device still attached is only traced. pending_ is still set,
            // so a Program complete follows later.
            if (!boot_.DeviceAttached()) {
                Fail(GoneText());
                return false;
            }
        }
        pending_ = true;
        lastCommand_ = BOOT_PROGRAM;
    } else if (pending_) {
        // A blank packet after sent data closes that run with Program complete. Further blank
        // packets are only traced and skipped.
        const bool ok = SendProgramComplete(address);
        boot_.Trace(tr("Sending program complete data packet to skip a packet with address: ") + Hex8(a_),
                    UpgradeLineKind::Packet);
        if (!ok) {
            boot_.Trace(tr("Error during program sending packet with address: ") + Hex8(a_), UpgradeLineKind::Normal);
            Fail(boot_.DeviceAttached() ? tr("The bootloader did not take a Program complete request; "
                                             "the board's program memory is incomplete. Run Program "
                                             "again.")
                                        : GoneText());
            return false;
        }
        pending_ = false;
        lastCommand_ = BOOT_PROGRAM_COMPLETE;
    } else {
        boot_.Trace(tr("Skipping all 0xFF with address: ") + Hex8(a_), UpgradeLineKind::Packet);
    }
    // The address always moves by a full packet. For example, packet_ 56 with perAddress_ 2 moves
    // it by 28, so a short last packet takes a_ past end_ and the loop stops.
    a_ += packet_ / perAddress_;
    ++packets_;
    return true;
}

void ProgramRegion::Finish()
{
    if (packets_ > 0) {
        // lastCommand_ starts as BOOT_PROGRAM. So when the last packet sent data, or when every
        // packet was blank, a Program complete goes out for the last packet's address.
        if (lastCommand_ == BOOT_PROGRAM_COMPLETE) {
            boot_.Trace(tr("Done.....final program complete already sent for this region."), UpgradeLineKind::Packet);
        } else {
            SendProgramComplete(static_cast<std::uint32_t>(lastPacket_));
            boot_.Trace(tr("Sending final program complete command for this region."), UpgradeLineKind::Packet);
        }
    }
    const int failed = boot_.FailedWrites() - failedBefore_;
    if (failed == 0) {
        Succeed();
        return;
    }
    Fail(boot_.DeviceAttached() ? tr("%1 program requests could not be sent; the board's program memory is incomplete. "
                                     "Run Program again.")
                                      .arg(failed)
                                : GoneText());
}

bool ProgramRegion::SendProgramComplete(std::uint32_t address)
{
    return boot_.Send(MakeProgramRequest(BOOT_PROGRAM_COMPLETE, address, {}));
}

}  // namespace qz
