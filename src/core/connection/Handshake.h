#pragma once

// One board's connection handshake as an operation: the connection request
// 0xF7, then the requests the replies chain (serial number 0xF5, firmware
// version 0xF4, API levels 0xF3, device status 0xF2), every one sent to this
// board only. Each reply is awaited within the attempt's bound, so a slow
// board that answers every request in time connects however long the whole
// exchange takes; when a reply does not come, the exchange starts again from
// the connection request, up to the number of attempts.
//
// The board's replies reach it the way they always did: the interpreter sets
// the reply flags and posts the next request, which the connection hands to
// OnFollowUp. A follow-up the exchange is not waiting for (a late or
// repeated board-type reply, another board's reply) sends nothing.

#include "core/common/DeviceStatus.h"
#include "core/common/Operation.h"
#include "core/link/ReplyInterpreter.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdint>
#include <functional>

namespace qz {

struct ReplyFlags;

inline QString HandshakeUnableToConnect()
{
    return QCoreApplication::translate("qz::Handshake", "Unable to connect to device!");
}

// The board a handshake talks to.
struct HandshakeChannel {
    ConnectionKind kind = ConnectionKind::USB;
    int slot = 0;  // USB: the model slot; its board must report the slot's model
    QString name;  // for messages: "Quarn Controller 2", the serial port
    // One request with payload 0 to this board; false when it could not be written.
    std::function<bool(std::uint8_t code)> send;
    // Why the board can no longer be reached (its device left, its port is
    // closed); empty while it can.
    std::function<QString()> gone;
};

struct HandshakeBounds {
    std::chrono::milliseconds attempt{2000};  // per awaited reply
    int attempts = 4;
};

class Handshake : public Operation {
    Q_OBJECT
public:
    Handshake(HandshakeChannel channel, ReplyFlags& flags, HandshakeBounds bounds, QObject* parent = nullptr);

    const HandshakeChannel& Channel() const { return channel_; }
    int Attempt() const { return attempt_; }
    // The board type this handshake was answered with (FixtureType::None until then).
    FixtureType BoardType() const { return boardType_; }
    // Ended with "Unable to connect to device!" after its last attempt.
    bool AttemptsExhausted() const { return exhausted_; }
    // Ended by Cancel() or Abort() from outside (the board left, the window closed).
    bool Stopped() const { return stopped_; }

    // Whether a board-type reply naming `type` can be this board's answer.
    bool Expects(FixtureType type) const;
    // A reply's follow-up request, taken at once and sent on the event
    // loop's next turn when it is the next one this exchange waits for;
    // anything else is ignored (false).
    bool OnFollowUp(HandshakeRequest request, FixtureType type);

protected:
    void OnStart() override;
    void OnStop() override { stopped_ = true; }

private:
    enum class Step { BoardType, SerialNumber, FirmwareVer, APILevel, DeviceStatus };

    void StartAttempt();
    void Send(std::uint8_t code);
    void SendNext(std::uint8_t code);
    void AwaitReply();
    void Complete();
    void AttemptTimedOut();
    void Enter(Step step);

    HandshakeChannel channel_;
    ReplyFlags& flags_;
    HandshakeBounds bounds_;
    Step awaiting_ = Step::BoardType;
    FixtureType boardType_ = FixtureType::None;
    int attempt_ = 0;
    quint64 progress_ = 0;  // bumped by every step the exchange takes
    bool exhausted_ = false;
    bool stopped_ = false;
};

}  // namespace qz
