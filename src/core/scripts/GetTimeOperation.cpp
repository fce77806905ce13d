/*
 * Runs the "Get Time" exchange. Begin notes how many time replies the reply flags have counted,
 * sends the request, then waits until that count rises or the bound passes. Answered then turns
 * the flags' last clock reading into the result text.
 */
#include "core/scripts/GetTimeOperation.h"

#include "core/link/CommandCodes.h"
#include "core/link/ReplyFlags.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace qz {

GetTimeOperation::GetTimeOperation(const BoardRequestContext& context, QObject* parent)
    : BoardOperation(tr("Get Time"), context, parent)
{
}

void GetTimeOperation::Begin()
{
    SetPhase(tr("waiting for the board's time"));
    // Taken before the send, so the wait ends only on a reply counted after it, even one that
    // arrives at once.
    baseline_ = ctx_.flags.TimeReplyCount;
    if (!Send(CMD_GET_TIME, 0))
        return;
    Line(QStringLiteral("Get Time request"));
    WaitForReply([this] { return ctx_.flags.TimeReplyCount > baseline_; }, bound_, [this] { Answered(); },
                 [this] {
                     // The bound in seconds with up to three significant digits; the default 2000
                     // ms prints as "2".
                     Fail(FailureText(tr("the board did not send its time within %1 s")
                                          .arg(QString::number(static_cast<double>(bound_.count()) / 1000.0, 'g', 3))));
                 });
}

void GetTimeOperation::Answered()
{
    const ReplyFlags::BoardClockReading& r = ctx_.flags.LastBoardTime;
    const QTime time(r.hours, r.minutes, r.seconds);
    if (!time.isValid()) {
        Fail(FailureText(tr("the board's clock reads no valid time (hours %1, minutes %2, seconds %3)")
                             .arg(r.hours)
                             .arg(r.minutes)
                             .arg(r.seconds)));
        return;
    }
    QString text = tr("Board time: %1").arg(time.toString(QStringLiteral("HH:mm:ss")));
    const QDate date(r.year, r.month, r.day);
    // The date is added only when the reading says it carries one and its numbers form a real
    // date; otherwise the text names the time alone.
    if (r.hasDate && date.isValid())
        text += tr(", date: %1").arg(QLocale().toString(date, QLocale::ShortFormat));
    Status(text, StatusPanel::Main);
    Succeed(text);
}

}  // namespace qz
