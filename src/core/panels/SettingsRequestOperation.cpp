#include "core/panels/SettingsRequestOperation.h"

#include "core/link/ReplyFlags.h"

namespace qz {

SettingsRequestOperation::SettingsRequestOperation(QString name, const BoardRequestContext& context,
                                                   std::function<bool()> send, int awaitedReports, QObject* parent)
    : BoardOperation(std::move(name), context, parent), send_(std::move(send)), awaited_(awaitedReports)
{
}

int SettingsRequestOperation::Reports() const
{
    return ctx_.flags.LedReportCount - baseline_;
}

void SettingsRequestOperation::Begin()
{
    baseline_ = ctx_.flags.LedReportCount;
    if (!send_()) {
        const QString loss = BoardLoss();
        Fail(FailureText(loss.isEmpty() ? QStringLiteral("the board cannot be reached") : loss));
        return;
    }
    if (awaited_ <= 0) {
        Succeed();
        return;
    }
    SetPhase(QStringLiteral("waiting for the board's reports"));
    AwaitReport();
}

void SettingsRequestOperation::AwaitReport()
{
    seen_ = Reports();
    ReportProgress(seen_, awaited_);
    if (seen_ >= awaited_) {
        Succeed(QStringLiteral("%1: the board reported %2 settings").arg(Name()).arg(seen_));
        return;
    }
    WaitForReply([this] { return Reports() != seen_; }, bound_, [this] { AwaitReport(); },
                 [this] {
                     const auto seconds = QString::number(static_cast<double>(bound_.count()) / 1000.0, 'g', 3);
                     Fail(FailureText(
                         seen_ == 0 ? QStringLiteral("the board sent no settings within %1 s").arg(seconds)
                                    : QStringLiteral("the board reported %1 of %2 settings, then nothing within %3 s")
                                          .arg(seen_)
                                          .arg(awaited_)
                                          .arg(seconds)));
                 });
}

}  // namespace qz
