/*
 * Shows ordinary upgrade lines through the console widget and collects Detail lines, prefixed, for
 * the log file. The first waiting detail line starts a single-shot timer; when it fires, or on
 * Flush, all waiting lines go out in one write.
 */
#include "ui/firmware/UpgradeConsoleView.h"

#include "core/common/LogFile.h"

namespace qz::ui {

namespace {
const QString kLogPrefix = QStringLiteral("Upgrade: ");
}  // namespace

UpgradeConsoleView::UpgradeConsoleView(LogFile* log, QWidget* parent) : ConsoleEdit(parent), log_(log)
{
    setObjectName(QStringLiteral("memoUpgradeConsole"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    UseConsoleFont();

    detailTimer_.setSingleShot(true);
    detailTimer_.setInterval(kFlushPeriod);
    connect(&detailTimer_, &QTimer::timeout, this, &UpgradeConsoleView::WriteDetail);
}

void UpgradeConsoleView::AddUpgradeLine(const QString& text, UpgradeLineKind kind)
{
    if (kind != UpgradeLineKind::Detail) {
        AddLine(text);
        return;
    }
    // Without a log, detail lines are dropped rather than kept.
    if (log_ == nullptr)
        return;
    pendingDetail_ << kLogPrefix + text;
    // Started only when idle, so a steady stream of detail lines is still written one period after
    // the first, not postponed forever.
    if (!detailTimer_.isActive())
        detailTimer_.start();
}

void UpgradeConsoleView::Flush()
{
    WriteDetail();
    ConsoleEdit::Flush();
}

void UpgradeConsoleView::WriteDetail()
{
    detailTimer_.stop();
    if (pendingDetail_.isEmpty() || log_ == nullptr)
        return;
    // One write for the lot: a failed verify can list every byte.
    log_->WriteRaw((pendingDetail_.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    pendingDetail_.clear();
}

void UpgradeConsoleView::ClearUpgradeConsole()
{
    ClearLines();
}

QString UpgradeConsoleView::DetailPlace() const
{
    // Empty when there is no log or it is not open.
    if (log_ == nullptr || !log_->IsOpen())
        return QString();
    return tr("the log file %1").arg(log_->Path());
}

}  // namespace qz::ui
