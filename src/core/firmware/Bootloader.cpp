#include "firmware/Bootloader.h"

#include "common/HexText.h"
#include "firmware/BootTransport.h"
#include "firmware/UpgradeConsole.h"
#include "firmware/UpgradeData.h"
#include "link/CommandCodes.h"
#include "link/RxRing.h"

#include <algorithm>
#include <array>

namespace qz {

namespace {

// How many packets Program and GetData send between two turns of the event
// loop, so that the window repaints its progress and a cancel gets through.
constexpr int kPacketsPerTurn = 8;
// A wait never ends exactly with its timer; this much later the wait itself
// gives up.
constexpr std::chrono::milliseconds kWaitSlack{50};

QString Hex8(std::uint64_t value)
{
    return HexText(value, 8);
}

}  // namespace

Bootloader::Bootloader(BootTransport& transport, RxRing& ring, UpgradeData& data, UpgradeConsole& console,
                       QObject* parent)
    : QObject(parent), transport_(transport), ring_(ring), data_(data), console_(console)
{
    timerPICResponse_.setSingleShot(true);
    timerPICResponse_.setInterval(replyTimeout_);
    connect(&timerPICResponse_, &QTimer::timeout, this, [this] {
        SetTimerPICExpired(true);
        waiter_.Wake();
    });
}

void Bootloader::SetReplyTimeout(std::chrono::milliseconds timeout)
{
    replyTimeout_ = timeout;
    timerPICResponse_.setInterval(timeout);
}

void Bootloader::SetTimerPICExpired(bool expired)
{
    timerPICExpired_ = expired;
    if (expired) {
        timerPICResponse_.stop();
        return;
    }
    BootReplyReceived = false;
    // Every request gets the whole period: a timer still running from the
    // previous request would otherwise cut this one's wait short.
    timerPICResponse_.start();
}

void Bootloader::Say(const QString& text, UpgradeLineKind kind)
{
    console_.AddUpgradeLine(text, kind);
}

void Bootloader::Trace(const QString& text, UpgradeLineKind kind)
{
    if (data_.UpgradeTraceLevel > 0)
        console_.AddUpgradeLine(text, kind);
}

bool Bootloader::Send(const BootReport& report)
{
    const bool ok = transport_.WriteBootReport(report);
    if (!ok)
        ++failedWrites_;
    return ok;
}

bool Bootloader::Stopped()
{
    if (!stopCheck_)
        return false;
    const QString why = stopCheck_();
    if (why.isEmpty())
        return false;
    Say(why, UpgradeLineKind::Normal);
    stopped_ = true;
    return true;
}

void Bootloader::LetEventsRun()
{
    QObject turn;
    bool turned = false;
    QTimer::singleShot(0, &turn, [this, &turned] {
        turned = true;
        waiter_.Wake();
    });
    waiter_.WaitUntil([&turned] { return turned; }, replyTimeout_);
}

bool Bootloader::SendRequest(std::uint8_t command, const QString& before, bool traced, const QString& failed)
{
    if (traced)
        Trace(before, UpgradeLineKind::Normal);
    else
        Say(before, UpgradeLineKind::Normal);
    if (command == BOOT_QUERY || command == BOOT_EXTENDED_QUERY)
        awaited_ = command;
    const bool ok = Send(MakeBootRequest(command, 0, 0));
    if (!ok)
        Say(failed, UpgradeLineKind::Normal);
    return ok;
}

void Bootloader::QueryDevice()
{
    SendRequest(BOOT_QUERY, QStringLiteral("Sending Bootloader Query Command..."), true,
                QStringLiteral("Bootloader Query failed!"));
}

void Bootloader::QueryExtendedInfo()
{
    SendRequest(BOOT_EXTENDED_QUERY, QStringLiteral("Sending Extended Query Command..."), true,
                QStringLiteral("Bootloader Extended Query Failed1"));
}

bool Bootloader::EraseDevice()
{
    return SendRequest(BOOT_ERASE, QStringLiteral("Erase Device...Please be patient"), false,
                       QStringLiteral("Device Erase Failed"));
}

bool Bootloader::ResetDevice()
{
    return SendRequest(BOOT_RESET, QStringLiteral("Reset Device..."), false, QStringLiteral("Device Reset Failed!"));
}

bool Bootloader::WaitForReply()
{
    waiter_.WaitUntil([this] { return BootReplyReceived || timerPICExpired_; }, replyTimeout_ + kWaitSlack);
    return BootReplyReceived;
}

WaitResult Bootloader::WaitForReplyWithin(std::chrono::milliseconds bound)
{
    return waiter_.WaitUntil([this] { return BootReplyReceived; }, bound);
}

void Bootloader::OnBootPacketRx()
{
    while (ring_.RxCount() >= BOOT_REPORT_BYTES) {
        BootReport block;
        for (std::uint8_t& b : block)
            b = ring_.RxRead();
        switch (awaited_) {
        case BOOT_EXTENDED_QUERY: ExtendedQueryResults = block; break;
        case BOOT_GET_DATA: GetDataResults = block; break;
        default: QueryResults = block; break;
        }
        BootReplyReceived = true;
    }
    waiter_.Wake();
}

void Bootloader::DropUnreadBytes()
{
    while (ring_.Unread() > 0)
        ring_.RxRead();
}

int Bootloader::GetData(std::uint32_t start, std::uint32_t end, std::uint8_t bytesPerPacket,
                        std::uint16_t bytesPerAddress)
{
    // Room for the whole range: a fixed 32 KiB image would make every byte
    // above it read back wrong. Bytes already read keep their values.
    constexpr std::size_t kMinReadImage = 0x8000;
    data_.ReadImage.resize(std::max({data_.ReadImage.size(), kMinReadImage, std::size_t{end}}), 0);
    stopped_ = false;

    const std::uint64_t p = bytesPerPacket;
    const std::uint64_t b = bytesPerAddress;
    if (end < start || p == 0 || p > BOOT_DATA_FIELD_SIZE || b == 0) {
        Trace(QStringLiteral("Error, bad parameters provided to call of GetData()"), UpgradeLineKind::Normal);
        return GETDATA_BAD_PARAMETERS;
    }
    const qint64 total = static_cast<qint64>((end - start) * b);
    std::uint64_t a = start;
    int packets = 0;
    while (a < end) {
        if (Stopped())
            return GETDATA_FAILED;
        const std::uint64_t size = (end - a) * b < p ? (end - a) * b : p;
        Trace(QStringLiteral("Sending Get Data Command..."), UpgradeLineKind::Packet);
        awaited_ = BOOT_GET_DATA;
        BootReplyReceived = false;
        if (!Send(MakeBootRequest(BOOT_GET_DATA, static_cast<std::uint32_t>(a), static_cast<std::uint8_t>(size))))
            Say(QStringLiteral("Get Data Failed"), UpgradeLineKind::Normal);
        Trace(QStringLiteral("Address=") + HexText(a, 4) + QStringLiteral(" Bytes=") + HexText(size, 2),
              UpgradeLineKind::Packet);
        const WaitResult waited = WaitForReplyWithin(replyTimeout_);
        if (waited == WaitResult::Cancelled) {
            Stopped();
            stopped_ = true;
            return GETDATA_FAILED;
        }
        if (waited == WaitResult::TimedOut) {
            Say(QStringLiteral("Time-out: no reply to Get Data at address %1 within %2 ms; read-back stopped.")
                    .arg(Hex8(a))
                    .arg(replyTimeout_.count()),
                UpgradeLineKind::Normal);
            return GETDATA_FAILED;
        }
        const std::size_t n = GetDataResults[5];
        // A reply that carries no whole address would never move the read on.
        if (n == 0 || n > BOOT_DATA_FIELD_SIZE || n / b == 0) {
            Say(QStringLiteral("Error: Get Data reply with %1 data bytes at address %2; read-back stopped.")
                    .arg(n)
                    .arg(Hex8(a)),
                UpgradeLineKind::Normal);
            return GETDATA_FAILED;
        }
        const std::size_t offset = BootDataOffset(n);
        for (std::size_t i = 0; i < n && a + i < data_.ReadImage.size(); ++i)
            data_.ReadImage[a + i] = GetDataResults[offset + i];
        a += n / b;
        emit progress(static_cast<qint64>((std::min<std::uint64_t>(a, end) - start) * b), total);
        if (++packets % kPacketsPerTurn == 0)
            LetEventsRun();
    }
    Say(QStringLiteral("Downloaded PIC Data"), UpgradeLineKind::Normal);
    return GETDATA_DONE;
}

bool Bootloader::SendProgramComplete(std::uint32_t address)
{
    return Send(MakeProgramRequest(BOOT_PROGRAM_COMPLETE, address, {}));
}

bool Bootloader::Program(std::uint32_t start, std::uint32_t end, std::uint8_t bytesPerPacket,
                         std::uint16_t bytesPerAddress, std::uint16_t wordSize)
{
    Say(QStringLiteral("Program Device...Please be patient"), UpgradeLineKind::Normal);
    stopped_ = false;
    std::uint64_t p = bytesPerPacket;
    while (wordSize != 0 && p % wordSize != 0)
        --p;
    const std::uint64_t b = bytesPerAddress;
    // Beyond the original checks: a packet size that is zero, larger than the
    // data field or smaller than one address would never advance.
    if (b == 0 || start > end || wordSize == 0 || p == 0 || p > BOOT_DATA_FIELD_SIZE || p / b == 0) {
        Trace(QStringLiteral("Bad parameters specified when calling Program() function."), UpgradeLineKind::Normal);
        return false;
    }
    const int failedBefore = failedWrites_;
    const qint64 total = static_cast<qint64>((end - start) * b);
    const ProgramDataType& image = data_.WriteImage;
    std::array<std::uint8_t, BOOT_DATA_FIELD_SIZE> packet{};
    bool pending = false;  // data sent since the last Program complete
    std::uint8_t lastCommand = BOOT_PROGRAM;
    std::uint64_t lastPacket = start;
    std::uint64_t a = start;
    int packets = 0;
    while (a < end) {
        if (Stopped())
            return false;
        lastPacket = a;
        const std::size_t size = static_cast<std::size_t>((end - a) * b < p ? (end - a) * b : p);
        bool blank = true;
        for (std::size_t i = 0; i < size; ++i) {
            // Bytes beyond the image count as erased.
            packet[i] = a + i < image.size() ? image[a + i] : ERASED_BYTE;
            blank = blank && packet[i] == ERASED_BYTE;
        }
        const auto address = static_cast<std::uint32_t>(a);
        if (!blank) {
            if (!Send(MakeProgramRequest(BOOT_PROGRAM, address, std::span(packet.data(), size))))
                Trace(QStringLiteral("Error during program sending packet with address:") + Hex8(a),
                      UpgradeLineKind::Normal);
            pending = true;
            lastCommand = BOOT_PROGRAM;
        } else if (pending) {
            const bool ok = SendProgramComplete(address);
            Trace(QStringLiteral("Sending program complete data packet to skip a packet with address: ") + Hex8(a),
                  UpgradeLineKind::Packet);
            if (!ok) {
                Trace(QStringLiteral("Error during program sending packet with address: ") + Hex8(a),
                      UpgradeLineKind::Normal);
                return false;
            }
            pending = false;
            lastCommand = BOOT_PROGRAM_COMPLETE;
        } else {
            Trace(QStringLiteral("Skipping all 0xFF with address: ") + Hex8(a), UpgradeLineKind::Packet);
        }
        a += p / b;
        emit progress(static_cast<qint64>((std::min<std::uint64_t>(a, end) - start) * b), total);
        if (++packets % kPacketsPerTurn == 0)
            LetEventsRun();
    }
    if (packets > 0) {
        if (lastCommand == BOOT_PROGRAM_COMPLETE) {
            Trace(QStringLiteral("Done.....final program complete already sent for this region."),
                  UpgradeLineKind::Packet);
        } else {
            SendProgramComplete(static_cast<std::uint32_t>(lastPacket));
            Trace(QStringLiteral("Sending final program complete command for this region."), UpgradeLineKind::Packet);
        }
    }
    return failedWrites_ == failedBefore;
}

}  // namespace qz
