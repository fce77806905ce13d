#pragma once

// The board's clock: "Set Time" waits for the PC clock's next minute and
// sends the time (and, on the Quarn Controller II and Glenk Controller I,
// the date); "Get Time" asks for the board's time, which the reply
// interpreter shows. The control panels call these with their Session. The
// wait for the minute goes through the one wait helper, so the windows stay
// responsive; it is bounded and can be cancelled.

#include "common/DeviceStatus.h"
#include "common/Wait.h"
#include "scripts/BoardRequestContext.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>

namespace qz {

enum class SetTimeResult {
    Sent,
    NotSent,    // the link could not send
    TimedOut,   // the minute did not roll over within the bound
    Cancelled,  // Cancel() or the program closing
    Busy,       // a "Set Time" was already waiting
};

class BoardTimeRequests : public QObject {
    Q_OBJECT
public:
    // Up to a minute, and a little more for a clock that is read late.
    static constexpr std::chrono::milliseconds DEFAULT_ROLLOVER_BOUND{61000};

    explicit BoardTimeRequests(const BoardRequestContext& context, QObject* parent = nullptr);
    // With the session's parts; a running wait ends when the program closes.
    explicit BoardTimeRequests(Session& session, QObject* parent = nullptr);
    ~BoardTimeRequests() override;

    // The PC's local time (tests give their own).
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    void SetRolloverBound(std::chrono::milliseconds bound) { bound_ = bound; }

    // The 0xF8 payload for a model at a moment: seconds, minutes, hours and,
    // for the Quarn Controller II and Glenk Controller I, day of the week
    // (1 Monday to 7 Sunday), day, month and year - 2000.
    static QByteArray TimePayload(TFixtureType type, const QDateTime& now);

    SetTimeResult SetBoardTime();
    bool GetBoardTime();

    bool Busy() const { return activeWaiter_ != nullptr; }
    void Cancel();

private:
    BoardRequestContext ctx_;
    std::function<QDateTime()> clock_;
    std::chrono::milliseconds bound_ = DEFAULT_ROLLOVER_BOUND;
    Waiter* activeWaiter_ = nullptr;
};

}  // namespace qz
