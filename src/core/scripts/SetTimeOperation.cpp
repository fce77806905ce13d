/*
 * Waits for the PC clock to reach the start of a minute, then sends CMD_SET_TIME with that
 * reading. Begin works out the seconds to wait and passes Rolled, SendTime and a failure handler
 * to WaitForReply, limited by bound_. Rolled stores the first reading at second 0 in rollover_.
 * SendTime builds the payload from that same reading, so the time sent is the minute just begun.
 */
#include "core/scripts/SetTimeOperation.h"

#include "core/link/CommandCodes.h"
#include "core/models/ModelTraits.h"

#include <span>

namespace qz {

namespace {
constexpr int kSecondsPerMinute = 60;
}

SetTimeOperation::SetTimeOperation(const BoardRequestContext& context, QObject* parent)
    : BoardOperation(tr("Set Time"), context, parent), clock_([] { return QDateTime::currentDateTime(); })
{
}

QByteArray SetTimeOperation::TimePayload(FixtureType type, const QDateTime& now)
{
    const QTime time = now.time();
    QByteArray payload;
    // One byte each for seconds, minutes and hours, in that order. Models with a date add the day
    // of the week, the day, the month and the year less 2000.
    payload.append(static_cast<char>(time.second()));
    payload.append(static_cast<char>(time.minute()));
    payload.append(static_cast<char>(time.hour()));
    if (ModelTraits::Of(type).clockHasDate) {
        const QDate date = now.date();
        payload.append(static_cast<char>(date.dayOfWeek()));
        payload.append(static_cast<char>(date.day()));
        payload.append(static_cast<char>(date.month()));
        payload.append(static_cast<char>(date.year() - 2000));
    }
    return payload;
}

void SetTimeOperation::Begin()
{
    // Without a known model there is nothing to send to, so the operation fails before any wait.
    if (Model() == FixtureType::None) {
        Fail(FailureText(BoardLoss()));
        return;
    }
    SetPhase(tr("waiting for the next minute"));
    Line(QStringLiteral("Waiting for minute rollover"));
    const int second = clock_().time().second();
    // Example: at second 45 the wait is 15 s; at second 0 it is 0, and Rolled can end the wait at
    // its first test.
    secondsToWait_ = second == 0 ? 0 : kSecondsPerMinute - second;
    // Lets Rolled report progress only when the second changes.
    lastSecond_ = second;
    ReportProgress(0, secondsToWait_);
    // The clock is re-read at every re-test of the wait, so the minute is
    // seen within a few milliseconds of its start.
    WaitForReply([this] { return Rolled(); }, bound_, [this] { SendTime(); },
                 [this] {
                     Fail(
                         FailureText(tr("the PC clock did not reach the next minute within %1 s; the time was not sent")
                                         .arg(QString::number(static_cast<double>(bound_.count()) / 1000.0, 'g', 3))));
                 });
}

bool SetTimeOperation::Rolled()
{
    // Once the rollover is seen, later tests keep returning true without reading the clock again.
    if (rollover_.isValid())
        return true;
    const QDateTime now = clock_();
    const int second = now.time().second();
    if (second == 0) {
        rollover_ = now;
        return true;
    }
    if (second != lastSecond_) {
        lastSecond_ = second;
        // Progress is the seconds already waited. Example: with 15 to wait, second 50 gives 15 -
        // 10 = 5. The max keeps the result from going below 0.
        ReportProgress(std::max(0, secondsToWait_ - (kSecondsPerMinute - second)), secondsToWait_);
    }
    return false;
}

void SetTimeOperation::SendTime()
{
    // The reading that ended the wait is the one sent: the minute just begun.
    const QByteArray payload = TimePayload(Model(), rollover_);
    // If Send fails, no full progress, status or success is reported.
    if (!Send(CMD_SET_TIME, std::span(reinterpret_cast<const std::uint8_t*>(payload.constData()),
                                      static_cast<std::size_t>(payload.size()))))
        return;
    ReportProgress(secondsToWait_, secondsToWait_);
    const QString text = tr("Board time set to %1").arg(rollover_.time().toString(QStringLiteral("HH:mm:ss")));
    Status(text, StatusPanel::Main);
    Succeed(text);
}

}  // namespace qz
