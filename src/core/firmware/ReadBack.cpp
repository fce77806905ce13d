/*
 * Reads a range of board memory into the read image, one Get data request at a time. OnStart grows
 * the image, checks the parameters and calls RequestNext. RequestNext reports progress, sends a
 * request for the next packet, and waits for the reply flag, bounded by the reply time-out.
 * TakeReply copies the reply's data and calls RequestNext again. The chain ends when the address
 * reaches the end or a step fails.
 */
#include "core/firmware/ReadBack.h"

#include "core/common/HexText.h"
#include "core/firmware/BootFaults.h"
#include "core/firmware/Bootloader.h"
#include "core/firmware/UpgradeConsole.h"
#include "core/firmware/UpgradeData.h"
#include "core/link/CommandCodes.h"

#include <QPointer>

#include <algorithm>

namespace qz {

ReadBack::ReadBack(Bootloader& boot, std::uint32_t start, std::uint32_t end, std::uint8_t bytesPerPacket,
                   std::uint16_t bytesPerAddress, QObject* parent)
    : Operation(tr("Read-back"), parent)
    , boot_(boot)
    , start_(start)
    , end_(end)
    , packet_(bytesPerPacket)
    , perAddress_(bytesPerAddress)
{
    // Each replyReceived signal wakes the pending wait, so a reply is taken as soon as it arrives.
    WakeOn(&boot_, &Bootloader::replyReceived);
}

void ReadBack::OnStart()
{
    // Room for the whole range: a fixed 32 KiB image would make every byte
    // above it read back wrong. Bytes already read keep their values.
    constexpr std::size_t kMinReadImage = 0x8000;
    ProgramDataType& image = boot_.Data().ReadImage;
    // The image never shrinks. It grows to the largest of its current size, 32 KiB and end_,
    // padded with zeros; for example, end_ 0x10000 gives 65536 bytes.
    image.resize(std::max({image.size(), kMinReadImage, static_cast<std::size_t>(end_)}), 0);

    const QString problem =
        ReadBackParameterProblem(static_cast<std::uint32_t>(start_), static_cast<std::uint32_t>(end_),
                                 static_cast<std::uint32_t>(packet_), static_cast<std::uint32_t>(perAddress_));
    if (!problem.isEmpty()) {
        boot_.Say(tr("Error, bad parameters provided to call of GetData()"), UpgradeLineKind::Detail);
        Fail(CannotReadBackText(problem));
        return;
    }
    a_ = start_;
    RequestNext();
}

void ReadBack::RequestNext()
{
    // An observer of the progress may cancel this, or run a loop of its own
    // that ends and deletes it: nothing more goes out then.
    const QPointer<Operation> self(this);
    ReportProgress(static_cast<qint64>((std::min(a_, end_) - start_) * perAddress_),
                   static_cast<qint64>((end_ - start_) * perAddress_));
    if (self == nullptr || !IsRunning())
        return;
    if (a_ >= end_) {
        boot_.Say(tr("Downloaded PIC Data"), UpgradeLineKind::Normal);
        Succeed();
        return;
    }
    // The last request asks only for the bytes left: 10 addresses at 2 bytes each, with 58-byte
    // packets, asks for 20.
    const std::uint64_t size = (end_ - a_) * perAddress_ < packet_ ? (end_ - a_) * perAddress_ : packet_;
    const auto address = static_cast<std::uint32_t>(a_);
    boot_.Trace(tr("Sending Get Data Command..."), UpgradeLineKind::Packet);
    boot_.Expect(BOOT_GET_DATA, address);
    const bool sent = boot_.Send(MakeBootRequest(BOOT_GET_DATA, address, static_cast<std::uint8_t>(size)));
    // A failed send with the device attached is only reported. The wait that follows still runs,
    // bounded by the time-out.
    if (!sent) {
        boot_.Say(tr("Get Data Failed"), UpgradeLineKind::Normal);
        if (!boot_.DeviceAttached()) {
            Fail(GoneText());
            return;
        }
    }
    boot_.Trace(QStringLiteral("Address=") + HexText(a_, 4) + QStringLiteral(" Bytes=") + HexText(size, 2),
                UpgradeLineKind::Packet);
    const std::chrono::milliseconds bound = boot_.ReplyTimeout();
    WaitFor([this] { return boot_.BootReplyReceived; }, bound, [this] { TakeReply(); },
            [this, address, bound] { Fail(ReadBackTimeoutText(address, bound)); });
}

void ReadBack::TakeReply()
{
    const BootReport& reply = boot_.GetDataResults;
    // Byte 5 of the reply is its data byte count. With perAddress_ 2, a count of 1 gives no whole
    // address, which would leave a_ unchanged and repeat the same request without end.
    const std::size_t n = reply[5];
    // A reply that carries no whole address would never move the read on.
    if (n == 0 || n > BOOT_DATA_FIELD_SIZE || n / perAddress_ == 0) {
        boot_.Say(tr("Get Data reply with %1 data bytes at address %2; read-back stopped.").arg(n).arg(HexText(a_, 8)),
                  UpgradeLineKind::Detail);
        Fail(UnusableReplyText(static_cast<std::uint32_t>(a_)));
        return;
    }
    ProgramDataType& image = boot_.Data().ReadImage;
    const std::size_t offset = BootDataOffset(n);
    // Bytes that would land past the image's end are dropped.
    for (std::size_t i = 0; i < n && a_ + i < image.size(); ++i)
        image[a_ + i] = reply[offset + i];
    // Only whole addresses move the read on: 57 bytes at 2 per address advance a_ by 28.
    a_ += n / perAddress_;
    RequestNext();
}

}  // namespace qz
