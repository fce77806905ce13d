/*
 * Keeps the board clock as a millisecond offset from a time source, so once set it keeps running
 * with that source. Set turns a set-time payload into a new offset. ReplyPayload encodes Now()
 * back in the same field order, after a tag byte.
 */
#include "sim/BoardClock.h"

#include "core/link/CommandCodes.h"

namespace qz {

namespace {

constexpr int kTimeBytes = 3;
constexpr int kDateTimeBytes = 7;
constexpr int kYearBase = 2000;

std::uint8_t At(const QByteArray& bytes, int i)
{
    return static_cast<std::uint8_t>(bytes.at(i));
}

}  // namespace

// An empty source is replaced by the current local time, so Now() and Set never call an empty
// std::function.
BoardClock::BoardClock(Source source) : source_(std::move(source))
{
    if (!source_)
        source_ = [] { return QDateTime::currentDateTime(); };
}

QDateTime BoardClock::Now() const
{
    // The offset stays zero until a successful Set, so an unset clock reads exactly what the
    // source reads.
    return source_().addMSecs(offsetMs_);
}

bool BoardClock::Set(const QByteArray& payload, bool withDate, QString* error)
{
    const int needed = withDate ? kDateTimeBytes : kTimeBytes;
    // `error` must point to a string: each failure path writes its reason there and returns before
    // offsetMs_ is touched.
    if (payload.size() < needed) {
        *error = QStringLiteral("set time needs %1 bytes, got %2").arg(needed).arg(payload.size());
        return false;
    }
    // Byte 0 is seconds, 1 minutes, 2 hours, so bytes 30, 15, 9 give 09:15:30. A byte such as hour
    // 25 fails isValid here.
    const QTime time(At(payload, 2), At(payload, 1), At(payload, 0));
    if (!time.isValid()) {
        *error = QStringLiteral("set time: %1:%2:%3 is not a time")
                     .arg(At(payload, 2))
                     .arg(At(payload, 1))
                     .arg(At(payload, 0));
        return false;
    }
    // Without date fields the clock's own current date is kept, not the source's.
    QDate date = Now().date();
    if (withDate) {
        // Byte 3, the weekday, is skipped; byte 6 is a year offset, so 24 gives kYearBase + 24.
        date = QDate(kYearBase + At(payload, 6), At(payload, 5), At(payload, 4));
        if (!date.isValid()) {
            *error = QStringLiteral("set time: day %1, month %2, year %3 is not a date")
                         .arg(At(payload, 4))
                         .arg(At(payload, 5))
                         .arg(kYearBase + At(payload, 6));
            return false;
        }
    }
    // The offset is measured from the source afresh rather than added to the old one, so repeated
    // sets do not accumulate.
    offsetMs_ = source_().msecsTo(QDateTime(date, time));
    return true;
}

QByteArray BoardClock::ReplyPayload(bool withDate) const
{
    const QDateTime now = Now();
    const QTime t = now.time();
    QByteArray out;
    // Fields go out in the order Set reads them; dayOfWeek is Qt's 1 (Monday) to 7.
    out.append(static_cast<char>(withDate ? TIME_TAG_WITH_DATE : TIME_TAG_TIME_ONLY));
    out.append(static_cast<char>(t.second()));
    out.append(static_cast<char>(t.minute()));
    out.append(static_cast<char>(t.hour()));
    if (withDate) {
        const QDate d = now.date();
        out.append(static_cast<char>(d.dayOfWeek()));
        out.append(static_cast<char>(d.day()));
        out.append(static_cast<char>(d.month()));
        out.append(static_cast<char>(d.year() - kYearBase));
    }
    return out;
}

}  // namespace qz
