#pragma once

// The PC side of the PIC USB HID bootloader protocol: the seven requests,
// the three replies, the reply time-out and the two multi-packet procedures,
// Program (skipping blank packets) and GetData (reading a range back).
//
// Replies arrive through the receive ring: while the board runs its
// bootloader, whoever receives its input reports appends them to the ring and
// calls OnBootPacketRx, which takes them out in 64-byte blocks.

#include "common/Wait.h"
#include "firmware/BootReports.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>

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

    // Results of GetData.
    static constexpr int GETDATA_FAILED = 0;  // no reply, or a reply that cannot be used
    static constexpr int GETDATA_DONE = 1;
    static constexpr int GETDATA_BAD_PARAMETERS = 255;

    Bootloader(BootTransport& transport, RxRing& ring, UpgradeData& data, UpgradeConsole& console,
               QObject* parent = nullptr);

    // The period of timerPICResponse; also the bound on each Get data reply.
    void SetReplyTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds ReplyTimeout() const { return replyTimeout_; }

    // Setting it false clears BootReplyReceived and starts the reply
    // time-out afresh; setting it true stops the time-out.
    bool TimerPICExpired() const { return timerPICExpired_; }
    void SetTimerPICExpired(bool expired);

    void QueryDevice();
    void QueryExtendedInfo();
    bool EraseDevice();
    bool ResetDevice();
    // Reads [start, end) back into ReadImage; GETDATA_* result.
    int GetData(std::uint32_t start, std::uint32_t end, std::uint8_t bytesPerPacket, std::uint16_t bytesPerAddress);
    // Writes [start, end) of WriteImage, skipping blank packets. True when
    // every write went out.
    bool Program(std::uint32_t start, std::uint32_t end, std::uint8_t bytesPerPacket, std::uint16_t bytesPerAddress,
                 std::uint16_t wordSize);

    // Waits until a reply is stored or the reply time-out (armed by the
    // caller through SetTimerPICExpired(false)) runs out.
    bool WaitForReply();
    // Waits until a reply is stored, at most `bound`.
    WaitResult WaitForReplyWithin(std::chrono::milliseconds bound);
    // Ends the running wait at once (a cancelled upgrade).
    void CancelWait() { waiter_.Cancel(); }

    // Takes every complete 64-byte block from the ring as one reply.
    void OnBootPacketRx();
    // Drops unread ring bytes (left by the running firmware) so that the
    // first reply starts a block.
    void DropUnreadBytes();

    // Asked before every packet of Program and GetData: a non-empty text
    // stops the procedure with that text as its last line.
    using StopCheck = std::function<QString()>;
    void SetStopCheck(StopCheck check) { stopCheck_ = std::move(check); }
    // The last Program or GetData ended through the stop check or a
    // cancelled wait, not on its own.
    bool WasStopped() const { return stopped_; }

    int FailedWrites() const { return failedWrites_; }

    UpgradeData& Data() { return data_; }
    UpgradeConsole& Console() { return console_; }

    bool BootReplyReceived = false;
    BootReport QueryResults{};
    BootReport ExtendedQueryResults{};
    BootReport GetDataResults{};

signals:
    // Bytes done and bytes to do of the running Program or GetData.
    void progress(qint64 done, qint64 total);

private:
    bool Send(const BootReport& report);
    // A request without data: its line before sending (only above trace
    // level 0 when `traced`), the write, its failure line.
    bool SendRequest(std::uint8_t command, const QString& before, bool traced, const QString& failed);
    void Say(const QString& text, UpgradeLineKind kind);
    void Trace(const QString& text, UpgradeLineKind kind);  // only above trace level 0
    bool Stopped();
    void LetEventsRun();
    bool SendProgramComplete(std::uint32_t address);

    BootTransport& transport_;
    RxRing& ring_;
    UpgradeData& data_;
    UpgradeConsole& console_;
    std::chrono::milliseconds replyTimeout_ = DEFAULT_REPLY_TIMEOUT;
    QTimer timerPICResponse_;
    bool timerPICExpired_ = false;
    std::uint8_t awaited_ = 0;
    int failedWrites_ = 0;
    StopCheck stopCheck_;
    bool stopped_ = false;
    Waiter waiter_;
};

}  // namespace qz
