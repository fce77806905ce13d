/*
 * Sends the PC clock to the board and asks for the board's time. SetBoardTime blocks in a Waiter
 * until the PC clock reads second 0 and then sends that reading, so the board starts on a whole
 * minute. Only one such wait runs at a time; activeWaiter_ tracks it, and Cancel, the destructor
 * and the connection's shutdown end it through that pointer.
 */
#include "scripts/BoardTimeRequests.h"

#include "connection/Session.h"
#include "link/BoardLink.h"
#include "link/CommandCodes.h"
#include "link/ReplyInterpreter.h"

#include <span>

namespace qz {

BoardTimeRequests::BoardTimeRequests(const BoardRequestContext& context, QObject* parent)
    : QObject(parent), ctx_(context), clock_([] { return QDateTime::currentDateTime(); })
{
}

BoardTimeRequests::BoardTimeRequests(Session& session, QObject* parent)
    : BoardTimeRequests(RequestContextOf(session), parent)
{
    connect(&session.connection, &Connection::shuttingDown, this, &BoardTimeRequests::Cancel);
}

BoardTimeRequests::~BoardTimeRequests()
{
    Cancel();
}

void BoardTimeRequests::Cancel()
{
    if (activeWaiter_ != nullptr)
        activeWaiter_->Cancel();
}

QByteArray BoardTimeRequests::TimePayload(TFixtureType type, const QDateTime& now)
{
    const QTime time = now.time();
    QByteArray payload;
    // Bytes go seconds, minutes, hours: 14:30:00 gives 0, 30, 14. Quarn2 and Glenk1 also get the
    // day of week (Qt's 1 for Monday to 7 for Sunday), day, month and the year as its offset from
    // 2000.
    payload.append(static_cast<char>(time.second()));
    payload.append(static_cast<char>(time.minute()));
    payload.append(static_cast<char>(time.hour()));
    if (type == TFixtureType::ftyQuarn2 || type == TFixtureType::ftyGlenk1) {
        const QDate date = now.date();
        payload.append(static_cast<char>(date.dayOfWeek()));
        payload.append(static_cast<char>(date.day()));
        payload.append(static_cast<char>(date.month()));
        payload.append(static_cast<char>(date.year() - 2000));
    }
    return payload;
}

SetTimeResult BoardTimeRequests::SetBoardTime()
{
    if (activeWaiter_ != nullptr) {
        ctx_.texts.AddConsoleLine(QStringLiteral("Set Time is already waiting for the minute rollover"));
        return SetTimeResult::Busy;
    }
    ctx_.texts.AddConsoleLine(QStringLiteral("Waiting for minute rollover"));
    // The panel that asked may close during the wait: the wait holds only
    // what outlives it.
    QPointer<BoardTimeRequests> self(this);
    // The clock is copied into a local so that the wait's condition never reads a member of an
    // object that may be deleted during the wait.
    const std::function<QDateTime()> clock = clock_;
    QDateTime rollover;
    Waiter waiter;
    // activeWaiter_ points at this local Waiter only while the wait runs; it is cleared once the
    // wait returns and the object still exists.
    activeWaiter_ = &waiter;
    const WaitResult waited = waiter.WaitUntil(
        [&clock, &rollover] {
            const QDateTime now = clock();
            // Only a reading at second 0 is kept, and once one is kept the condition stays true.
            if (now.time().second() == 0)
                rollover = now;
            return rollover.isValid();
        },
        bound_);
    // When the object was deleted during the wait, none of its members may be touched, so this
    // returns at once.
    if (self == nullptr)
        return SetTimeResult::Cancelled;
    activeWaiter_ = nullptr;
    if (waited == WaitResult::Cancelled) {
        ctx_.texts.AddConsoleLine(QStringLiteral("Set Time cancelled: the time was not sent"));
        return SetTimeResult::Cancelled;
    }
    if (waited == WaitResult::TimedOut) {
        ctx_.texts.AddConsoleLine(
            QStringLiteral(
                "Set Time ended: the PC clock did not reach the next minute within %1 s; the time was not sent")
                .arg(bound_.count() / 1000));
        return SetTimeResult::TimedOut;
    }
    // The reading that ended the wait is the one sent: the minute just begun.
    const QByteArray payload = TimePayload(ctx_.status.FixtureType(), rollover);
    const bool sent =
        ctx_.board.SendToBoard(CMD_SET_TIME, std::span(reinterpret_cast<const std::uint8_t*>(payload.constData()),
                                                       static_cast<std::size_t>(payload.size())));
    return sent ? SetTimeResult::Sent : SetTimeResult::NotSent;
}

bool BoardTimeRequests::GetBoardTime()
{
    // The request carries a single zero byte; the console line is written whether or not it went
    // out.
    const bool sent = ctx_.board.SendToBoard(CMD_GET_TIME, {0});
    ctx_.texts.AddConsoleLine(QStringLiteral("Get Time request"));
    return sent;
}

}  // namespace qz
