#pragma once

// "Set Time": waits for the PC clock's next minute (up to a minute, and a
// little more for a clock read late) and sends the time that minute begins
// (and, on the Quarn Controller II and Glenk Controller I, the date). The
// board does not answer. The wait shows its progress in seconds and can be
// cancelled; nothing is sent unless the minute was reached.

#include "core/scripts/BoardOperation.h"

#include <QByteArray>
#include <QDateTime>

#include <chrono>
#include <functional>

namespace qz {

class SetTimeOperation : public BoardOperation {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DEFAULT_ROLLOVER_BOUND{61000};

    explicit SetTimeOperation(const BoardRequestContext& context, QObject* parent = nullptr);

    // The PC's local time (tests give their own).
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    void SetRolloverBound(std::chrono::milliseconds bound) { bound_ = bound; }

    // The 0xF8 payload for a model at a moment: seconds, minutes, hours and,
    // for the Quarn Controller II and Glenk Controller I, day of the week
    // (1 Monday to 7 Sunday), day, month and year - 2000.
    static QByteArray TimePayload(FixtureType type, const QDateTime& now);

protected:
    void Begin() override;

private:
    bool Rolled();
    void SendTime();

    std::function<QDateTime()> clock_;
    std::chrono::milliseconds bound_ = DEFAULT_ROLLOVER_BOUND;
    QDateTime rollover_;
    int secondsToWait_ = 0;
    int lastSecond_ = -1;
};

}  // namespace qz
