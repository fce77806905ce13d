#include "core/connection/Handshake.h"

#include "core/link/CommandCodes.h"
#include "core/link/ReplyFlags.h"
#include "core/models/ModelTraits.h"

namespace qz {

namespace {

constexpr int kSteps = 5;

QString StepName(int step)
{
    static const char* const names[kSteps] = {
        QT_TRANSLATE_NOOP("qz::Handshake", "connection request"), QT_TRANSLATE_NOOP("qz::Handshake", "serial number"),
        QT_TRANSLATE_NOOP("qz::Handshake", "firmware version"), QT_TRANSLATE_NOOP("qz::Handshake", "API levels"),
        QT_TRANSLATE_NOOP("qz::Handshake", "device status")};
    return QCoreApplication::translate("qz::Handshake", names[step]);
}

}  // namespace

Handshake::Handshake(HandshakeChannel channel, ReplyFlags& flags, HandshakeBounds bounds, QObject* parent)
    : Operation(tr("Connection handshake"), parent), channel_(std::move(channel)), flags_(flags), bounds_(bounds)
{
}

bool Handshake::Expects(FixtureType type) const
{
    if (type == FixtureType::None || type == FixtureType::Wendle1)
        return false;
    if (channel_.kind == ConnectionKind::Serial)
        return Ord(type) > MaxHidFixtureType;
    // A USB model's slot is its fixture type.
    return Ord(type) == channel_.slot;
}

void Handshake::OnStart()
{
    // Cleared once: a reply that arrives late still counts in the next attempt.
    flags_.BoardTypeReceived = false;
    flags_.SerialNumberReceived = false;
    flags_.APILevelReceived = false;
    flags_.DeviceStatusReceived = false;
    StartAttempt();
}

void Handshake::StartAttempt()
{
    ++attempt_;
    Enter(Step::BoardType);
    Send(CMD_CONNECTION_REQUEST);
}

void Handshake::Enter(Step step)
{
    awaiting_ = step;
    ++progress_;
    const int index = static_cast<int>(step);
    SetPhase(StepName(index));
    ReportProgress(index, kSteps);
}

void Handshake::Send(std::uint8_t code)
{
    if (!IsRunning())
        return;
    if (!channel_.send(code)) {
        const QString gone = channel_.gone ? channel_.gone() : QString();
        if (!gone.isEmpty()) {
            Fail(gone);
            return;
        }
        // A write that failed on a board still there is not retried here:
        // the reply does not come and the attempt ends by its bound.
    }
    AwaitReply();
}

void Handshake::SendNext(std::uint8_t code)
{
    // Like a posted message: the request leaves once the reply that asked
    // for it has been interpreted.
    Defer([this, code] { Send(code); });
}

void Handshake::AwaitReply()
{
    // The bound starts again with every request: it is one reply's bound.
    WaitFor([this] { return flags_.HandshakeComplete(); }, bounds_.attempt, [this] { Complete(); },
            [this] {
                // A reply that came in time but waits behind a busy window
                // (a panel being built) is taken first: it is not late.
                const quint64 progress = progress_;
                Defer([this, progress] {
                    if (progress_ != progress)
                        return;  // the exchange went on
                    if (flags_.HandshakeComplete())
                        Complete();
                    else
                        AttemptTimedOut();
                });
            });
}

void Handshake::Complete()
{
    Succeed(tr("Connection complete"));
}

void Handshake::AttemptTimedOut()
{
    if (attempt_ >= bounds_.attempts) {
        exhausted_ = true;
        Fail(HandshakeUnableToConnect());
        return;
    }
    StartAttempt();
}

bool Handshake::OnFollowUp(HandshakeRequest request, FixtureType type)
{
    if (!IsRunning())
        return false;
    // Each follow-up is the one step after the step it answers.
    struct FollowUp {
        Step answers;
        Step next;
        std::uint8_t code;
    };
    const auto followUp = [request]() -> FollowUp {
        switch (request) {
        case HandshakeRequest::GetSerialNumber: return {Step::BoardType, Step::SerialNumber, CMD_GET_SERIAL_NUMBER};
        case HandshakeRequest::GetFirmwareVer: return {Step::SerialNumber, Step::FirmwareVer, CMD_GET_FIRMWARE_VERSION};
        case HandshakeRequest::GetAPILevel: return {Step::FirmwareVer, Step::APILevel, CMD_GET_API_LEVELS};
        case HandshakeRequest::GetDeviceStatus: return {Step::APILevel, Step::DeviceStatus, CMD_GET_DEVICE_STATUS};
        }
        return {Step::DeviceStatus, Step::DeviceStatus, 0};
    }();
    if (awaiting_ != followUp.answers || followUp.code == 0)
        return false;
    switch (request) {
    case HandshakeRequest::GetSerialNumber:
        if (!Expects(type))
            return false;
        boardType_ = type;
        flags_.SerialNumberReceived = false;
        break;
    case HandshakeRequest::GetFirmwareVer: flags_.FirmwareVerReceived = false; break;
    case HandshakeRequest::GetAPILevel: flags_.APILevelReceived = false; break;
    case HandshakeRequest::GetDeviceStatus:
        // Only a model that says so (the Quarn Controller II) waits on USB
        // for a fresh device status; the others take one that already came.
        if (channel_.kind == ConnectionKind::USB && ModelTraits::Of(boardType_).waitsForFreshDeviceStatus)
            flags_.DeviceStatusReceived = false;
        break;
    }
    Enter(followUp.next);
    SendNext(followUp.code);
    return true;
}

}  // namespace qz
