#include "firmware/UpgradeConsoleView.h"

#include "common/LogFile.h"

#include <QFontDatabase>
#include <QScrollBar>

#include <chrono>

namespace qz::ui {

namespace {
constexpr std::chrono::milliseconds kFlushPeriod{50};
const QString kLogPrefix = QStringLiteral("Upgrade: ");
}  // namespace

UpgradeConsoleView::UpgradeConsoleView(LogFile* log, QWidget* parent) : QPlainTextEdit(parent), log_(log)
{
    setObjectName(QStringLiteral("memoUpgradeConsole"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont consoleFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    consoleFont.setFamilies({QStringLiteral("Courier New"), consoleFont.family()});
    consoleFont.setBold(true);
    setFont(consoleFont);

    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kFlushPeriod);
    connect(&flushTimer_, &QTimer::timeout, this, &UpgradeConsoleView::Flush);

    // Whether the view sits at the end is decided by where the user leaves
    // it, not re-guessed after each change of layout: switching the line
    // wrap (the device information does) changes the range under it.
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { followEnd_ = value >= bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (followEnd_)
            bar->setValue(maximum);
    });
}

QStringList UpgradeConsoleView::Lines() const
{
    const QString shown = toPlainText();
    QStringList lines = shown.isEmpty() ? QStringList() : shown.split(QLatin1Char('\n'));
    return lines + pending_;
}

void UpgradeConsoleView::AddUpgradeLine(const QString& text, UpgradeLineKind kind)
{
    if (kind == UpgradeLineKind::Detail) {
        if (log_ == nullptr)
            return;
        pendingDetail_ << kLogPrefix + text;
    } else {
        pending_ << text;
    }
    if (!flushTimer_.isActive())
        flushTimer_.start();
}

void UpgradeConsoleView::Flush()
{
    flushTimer_.stop();
    if (!pendingDetail_.isEmpty() && log_ != nullptr) {
        // One write for the lot: a failed verify can list every byte.
        log_->WriteRaw((pendingDetail_.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        pendingDetail_.clear();
    }
    if (pending_.isEmpty())
        return;
    const bool follow = followEnd_;
    appendPlainText(pending_.join(QLatin1Char('\n')));
    pending_.clear();
    if (follow)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void UpgradeConsoleView::ClearUpgradeConsole()
{
    pending_.clear();
    clear();
    followEnd_ = true;
}

QString UpgradeConsoleView::DetailPlace() const
{
    if (log_ == nullptr || !log_->IsOpen())
        return QString();
    return QStringLiteral("the log file %1").arg(log_->Path());
}

}  // namespace qz::ui
