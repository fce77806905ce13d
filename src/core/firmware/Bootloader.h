#pragma once

// The PC side of the PIC USB HID bootloader protocol: the seven requests,
// the three replies and the reply time-out. Sending never waits: whatever
// waits for a reply is an operation (BootJob, ReadBack) that is woken by
// `replyReceived`. The two multi-packet procedures are operations of their
// own: ProgramRegion (Program, skipping blank packets) and ReadBack
// (GetData, reading a range back).
//
// Replies arrive through the receive ring: while the board runs its
// bootloader, whoever receives its input reports appends them to the ring and
// calls OnBootPacketRx, which takes them out in 64-byte blocks.

#include "core/firmware/BootReports.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace qz {

class BootTransport;
class RxRing;
class UpgradeConsole;
class UpgradeData;
enum class UpgradeLineKind;

class Bootloader : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DEFAULT_REPLY_TIMEOUT{1000};

    Bootloader(BootTransport& transport, RxRing& ring, UpgradeData& data, UpgradeConsole& console,
               QObject* parent = nullptr);

    // How long a request waits for its reply (timerPICResponse's period).
    void SetReplyTimeout(std::chrono::milliseconds timeout) { replyTimeout_ = timeout; }
    std::chrono::milliseconds ReplyTimeout() const { return replyTimeout_; }

    // The requests: each writes its console lines and sends one report. True
    // when the write went out. None of them waits.
    bool QueryDevice();
    bool QueryExtendedInfo();
    bool EraseDevice();
    bool ResetDevice();

    // The next reply wanted: BootReplyReceived is cleared, and only a reply
    // with this command code (and, for Get data, this address) is stored and
    // sets it again. A late reply to an earlier request is dropped instead of
    // being taken for this one's.
    void Expect(std::uint8_t command, std::optional<std::uint32_t> address = std::nullopt);

    // Takes every complete 64-byte block from the ring as one reply.
    void OnBootPacketRx();
    // Drops unread ring bytes (left by the running firmware) so that the
    // first reply starts a block.
    void DropUnreadBytes();

    // One report out; a failed write is counted.
    bool Send(const BootReport& report);
    int FailedWrites() const { return failedWrites_; }
    bool DeviceAttached() const;

    void Say(const QString& text, UpgradeLineKind kind);
    void Trace(const QString& text, UpgradeLineKind kind);  // only above trace level 0

    UpgradeData& Data() { return data_; }
    UpgradeConsole& Console() { return console_; }

    bool BootReplyReceived = false;
    BootReport QueryResults{};
    BootReport ExtendedQueryResults{};
    BootReport GetDataResults{};

signals:
    // A reply of the expected kind was stored.
    void replyReceived();

private:
    // A request without data: its line before sending (only above trace
    // level 0 when `traced`), the write, its failure line.
    bool SendRequest(std::uint8_t command, const QString& before, bool traced, const QString& failed);

    BootTransport& transport_;
    RxRing& ring_;
    UpgradeData& data_;
    UpgradeConsole& console_;
    std::chrono::milliseconds replyTimeout_ = DEFAULT_REPLY_TIMEOUT;
    std::uint8_t awaited_ = 0;
    std::optional<std::uint32_t> awaitedAddress_;
    int failedWrites_ = 0;
};

}  // namespace qz
