/*
 * Carries out "Set S/N" as one board operation. With a list, Begin records the model's section and
 * the assignment record, then TryDraw polls the list on 20 ms timers until a draw succeeds, fails,
 * or the list's lock wait runs out. SendNumber then sends the eight bytes. Without a list, Begin
 * goes straight to SendNumber with the typed number.
 */
#include "core/diagnostics/SerialNumberWriteOperation.h"

#include "core/diagnostics/SerialNumberText.h"
#include "core/link/CommandCodes.h"

namespace qz {

namespace {
constexpr std::chrono::milliseconds kLockRetry{20};
}

SerialNumberWriteOperation::SerialNumberWriteOperation(const BoardRequestContext& context, QString serialNumber,
                                                       QObject* parent)
    : BoardOperation(tr("Set S/N"), context, parent)
    , serialNumber_(std::move(serialNumber))
    , clock_([] { return QDateTime::currentDateTime(); })
    , locale_(QLocale::system())
{
}

// This delegates with an empty number, and serialNumber_ is only filled once a draw succeeds.
SerialNumberWriteOperation::SerialNumberWriteOperation(const BoardRequestContext& context,
                                                       std::unique_ptr<SerialNumberList> list, QObject* parent)
    : SerialNumberWriteOperation(context, QString(), parent)
{
    list_ = std::move(list);
}

SerialNumberWriteOperation::~SerialNumberWriteOperation() = default;

void SerialNumberWriteOperation::Begin()
{
    // A null list means the number was typed, so the typed text goes straight to the send.
    if (!list_) {
        SendNumber();
        return;
    }
    // Without a board there is no model to draw for, and a drawn number
    // would be used up for nothing.
    section_ = SerialNumberSection(Model());
    if (section_.isEmpty()) {
        Fail(tr("No Device is connected"));
        return;
    }
    // The record is built once, so every retry records the same text and time.
    record_ = AssignmentRecord(ctx_.status, clock_(), locale_);
    SetPhase(tr("waiting for the serial number list"));
    lockWaited_.start();
    TryDraw();
}

void SerialNumberWriteOperation::TryDraw()
{
    const DrawnSerialNumber drawn = list_->TryDraw(section_, record_);
    // Busy tries are repeated only while the elapsed time is below the lock wait. With a 5000 ms
    // wait that is about 250 tries. After that, a busy result falls through and fails with its
    // message.
    if (drawn.busy && lockWaited_.elapsed() < list_->LockWait().count()) {
        After(kLockRetry, [this] { TryDraw(); });
        return;
    }
    if (!drawn.ok) {
        Fail(drawn.error);
        return;
    }
    serialNumber_ = drawn.serialNumber;
    Line(AssignmentConsoleLine(serialNumber_, record_));
    emit serialNumberDrawn(serialNumber_);
    SendNumber();
}

void SerialNumberWriteOperation::SendNumber()
{
    SetPhase(tr("sending"));
    // A draw that passed the list's length check still goes through the ASCII check here.
    const auto payload = SerialNumberPayload(serialNumber_);
    if (!payload) {
        Fail(SerialNumberFormatError());
        return;
    }
    // When Send returns false, this operation does not report success.
    if (!Send(CMD_SET_SERIAL_NUMBER, *payload))
        return;
    Succeed(tr("Serial number %1 sent to the board").arg(serialNumber_));
}

}  // namespace qz
