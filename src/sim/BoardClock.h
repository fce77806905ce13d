#pragma once

// The board's real-time clock: set by the PC (0xF8), then running on with
// real time, read back in the 0xEA reply. Until it is set it shows the PC's
// local time, as a battery-backed clock that was set once would.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace qz {

class BoardClock {
public:
    using Source = std::function<QDateTime()>;

    explicit BoardClock(Source source = {});

    QDateTime Now() const;

    // Payload of 0xF8: seconds, minutes, hours and, when `withDate`, weekday,
    // day, month, year - 2000. A payload with more bytes than the model takes
    // is read as far as the model needs. False with a reason when the fields
    // do not form a valid time (the clock is left as it was).
    bool Set(const QByteArray& payload, bool withDate, QString* error);

    // Payload of the 0xEA reply: tag 0x18 with seconds, minutes, hours; or
    // tag 0x32 with those, the weekday (which the PC ignores), day, month and
    // year - 2000.
    QByteArray ReplyPayload(bool withDate) const;

private:
    Source source_;
    qint64 offsetMs_ = 0;
};

}  // namespace qz
