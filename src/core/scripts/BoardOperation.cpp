/*
 * Base for operations that talk to one board. OnStart records the connected model, hooks the
 * signals that end the operation when that board is lost, wakes pending waits when packets arrive,
 * registers with the connection and then calls the subclass's Begin. BoardLoss is the single test
 * of whether that board can still be reached; Send, WaitForReply and EndForClosedWindow use it to
 * pick the failure reason, or to choose between cancelling and aborting. Unsuccessful ends that
 * carry a message are echoed to the console once they finish.
 */
#include "core/scripts/BoardOperation.h"

#include "core/connection/Connection.h"
#include "core/link/BoardLink.h"
#include "core/link/HidLink.h"
#include "core/link/ReplyInterpreter.h"
#include "core/link/SerialLink.h"

namespace qz {

BoardOperation::BoardOperation(QString name, const BoardRequestContext& context, QObject* parent)
    : Operation(std::move(name), parent), ctx_(context)
{
    // The console keeps every end that was not a plain success.
    connect(this, &Operation::finished, this, [this](const OperationResult& result) {
        // Only an unsuccessful end with a message is echoed, so subclasses need not write their
        // failure texts to the console themselves.
        if (!result.Succeeded() && !result.message.isEmpty())
            Line(result.message);
    });
}

void BoardOperation::OnStart()
{
    model_ = ctx_.status.Fixture();
    connect(&ctx_.status, &DeviceStatus::fixtureTypeChanged, this, [this](FixtureType type) {
        // Any change away from the starting model, including to None, ends the operation with the
        // reason BoardLoss finds, or a generic disconnection text when it finds none.
        if (type != model_) {
            const QString loss = BoardLoss();
            LoseBoard(loss.isEmpty() ? tr("the board was disconnected") : loss);
        }
    });
    if (ctx_.serial != nullptr) {
        connect(ctx_.serial, &SerialLink::portError, this, [this](const QString& message) {
            // Port errors count only when the starting model is past MaxHidFixtureType, which is
            // the range BoardLoss treats as serial.
            if (Ord(model_) > MaxHidFixtureType)
                LoseBoard(tr("the serial port was lost (%1)").arg(message));
        });
        // Queued: the reply interpreter reads the bytes first (the session
        // connects it queued too, and earlier), then the wait is re-tested.
        connect(ctx_.serial, &SerialLink::packetReceived, this, &Operation::Wake, Qt::QueuedConnection);
    }
    if (ctx_.hid != nullptr)
        connect(ctx_.hid, &HidLink::packetReceived, this, &Operation::Wake, Qt::QueuedConnection);
    if (ctx_.connection != nullptr) {
        connect(ctx_.connection, &Connection::shuttingDown, this, &Operation::Cancel);
        ctx_.connection->BoardJobStarted(this);
    }
    Begin();
}

QString BoardOperation::BoardLoss() const
{
    if (model_ == FixtureType::None)
        return tr("no board is connected");
    // The checks run in order: no board at the start, then the starting model's own transport,
    // then a different board in its place; the first that applies gives the reason.
    if (Ord(model_) > MaxHidFixtureType) {
        if (ctx_.serial != nullptr && !ctx_.serial->SerialDeviceActive()) {
            const QString why = ctx_.serial->LastPortError();
            return why.isEmpty() ? tr("the serial port was lost") : tr("the serial port was lost (%1)").arg(why);
        }
    } else if (ctx_.hid != nullptr && ctx_.hid->HidDevices(Ord(model_)) == nullptr) {
        return tr("the board was unplugged");
    }
    if (ctx_.status.Fixture() != model_)
        return tr("the board was disconnected");
    return QString();
}

QString BoardOperation::FailureText(const QString& reason) const
{
    return tr("%1 failed: %2.").arg(Name(), reason);
}

void BoardOperation::LoseBoard(const QString& reason)
{
    Abort(FailureText(reason));
}

void BoardOperation::EndForClosedWindow()
{
    // An operation that has already ended is left as it is.
    if (!IsRunning())
        return;
    const QString loss = BoardLoss();
    if (loss.isEmpty())
        Cancel();
    else
        LoseBoard(loss);
}

bool BoardOperation::Send(std::uint8_t command, std::span<const std::uint8_t> payload)
{
    if (!IsRunning())
        return false;
    if (ctx_.board.SendToBoard(command, payload))
        return true;
    // The reason is the board's loss when there is one; otherwise a generic text.
    const QString loss = BoardLoss();
    Fail(FailureText(loss.isEmpty() ? tr("the board cannot be reached") : loss));
    return false;
}

bool BoardOperation::Send(std::uint8_t command, std::uint8_t value)
{
    const std::uint8_t payload[] = {value};
    return Send(command, payload);
}

void BoardOperation::WaitForReply(std::function<bool()> condition, std::chrono::milliseconds bound,
                                  std::function<void()> next, std::function<void()> onTimeout)
{
    // A board that went away without a signal (a write that failed quietly)
    // is still noticed at the next re-test.
    WaitFor([this, condition] { return condition() || !BoardLoss().isEmpty(); }, bound,
            [this, condition, next] {
                if (condition()) {
                    next();
                    return;
                }
                // Reached only when the wait ended because BoardLoss became non-empty before the
                // condition held.
                LoseBoard(BoardLoss());
            },
            std::move(onTimeout));
}

void BoardOperation::Status(const QString& text, StatusPanel panel)
{
    ctx_.texts.ShowStatus(text, panel);
}

void BoardOperation::Line(const QString& text)
{
    ctx_.texts.AddConsoleLine(text);
}

}  // namespace qz
