#pragma once

// The upgrade console on screen (`memoUpgradeConsole`): read-only, fixed
// font, lines collected and shown a few times a second (a Program and its
// verify write thousands), following the newest line unless the user has
// scrolled up to read. Detail lines (every differing byte of a failed
// verify, a bootloader's raw parameters) go to the log file instead.

#include "firmware/UpgradeConsole.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

namespace qz {
class LogFile;
}

namespace qz::ui {

class UpgradeConsoleView : public QPlainTextEdit, public UpgradeConsole {
    Q_OBJECT
public:
    // `log` may be null: Detail lines are then dropped.
    explicit UpgradeConsoleView(LogFile* log, QWidget* parent = nullptr);

    // Every line, shown or still waiting to be shown.
    QStringList Lines() const;
    // Shows what waits now.
    void Flush();

    // ---- UpgradeConsole ------------------------------------------------------
    void AddUpgradeLine(const QString& text, UpgradeLineKind kind) override;
    void ClearUpgradeConsole() override;
    QString DetailPlace() const override;

private:
    LogFile* log_;
    QStringList pending_;
    QStringList pendingDetail_;
    QTimer flushTimer_;
    // The view keeps the newest line in sight; cleared when the user scrolls
    // away from the end, set again when they scroll back to it.
    bool followEnd_ = true;
};

}  // namespace qz::ui
