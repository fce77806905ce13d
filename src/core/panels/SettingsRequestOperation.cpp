/*
 * Runs a stored-settings request as a board operation. Begin records the LED report counter,
 * sends, and either succeeds at once or, when CollectReports set a wait, waits for the first
 * report and then keeps re-arming AwaitMore until a quiet period passes or the cap is reached.
 * Reports counts from the recorded baseline, so reports that came before the request are never
 * counted.
 */
#include "core/panels/SettingsRequestOperation.h"

namespace qz {

namespace {

QString Seconds(std::chrono::milliseconds bound)
{
    // Three significant digits with trailing zeros dropped: 2000 ms gives "2" and 300 ms gives
    // "0.3".
    return QString::number(static_cast<double>(bound.count()) / 1000.0, 'g', 3);
}

}  // namespace

SettingsRequestOperation::SettingsRequestOperation(QString name, const BoardRequestContext& context,
                                                   std::function<bool()> send, QObject* parent)
    : BoardOperation(std::move(name), context, parent), send_(std::move(send))
{
}

int SettingsRequestOperation::Reports() const
{
    return ctx_.flags.LedReportCount - baseline_;
}

std::vector<ReplyFlags::SettingsReport> SettingsRequestOperation::ReportsReceived() const
{
    const std::vector<ReplyFlags::SettingsReport>& recent = ctx_.flags.RecentSettingsReports;
    // A negative difference counts as zero, and the count is capped by the kept list, so with 5
    // reports counted but only 3 kept, the last 3 are returned.
    const auto count = std::min(static_cast<std::size_t>(std::max(Reports(), 0)), recent.size());
    return {recent.end() - static_cast<std::ptrdiff_t>(count), recent.end()};
}

void SettingsRequestOperation::Begin()
{
    baseline_ = ctx_.flags.LedReportCount;
    if (!send_()) {
        const QString loss = BoardLoss();
        Fail(FailureText(loss.isEmpty() ? tr("the board cannot be reached") : loss));
        return;
    }
    if (!wait_) {
        Succeed();
        return;
    }
    SetPhase(tr("waiting for the board's reports"));
    WaitForReply(
        [this] { return Reports() > 0; }, wait_->first, [this] { AwaitMore(); },
        [this] { Fail(FailureText(tr("the board sent no settings within %1 s").arg(Seconds(wait_->first)))); });
}

void SettingsRequestOperation::AwaitMore()
{
    seen_ = Reports();
    const auto done = [this] { Succeed(tr("%1: the board reported %2 settings").arg(Name()).arg(seen_)); };
    if (seen_ >= wait_->most) {
        done();
        return;
    }
    // Each new report starts a fresh quiet period through AwaitMore; a quiet period with no new
    // report ends in success through done.
    WaitForReply([this] { return Reports() != seen_; }, wait_->quiet, [this] { AwaitMore(); }, done);
}

}  // namespace qz
