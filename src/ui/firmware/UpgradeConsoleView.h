#pragma once

// The upgrade console on screen (`memoUpgradeConsole`): a console that shows
// its lines in batches (a Program and its verify write thousands) in a fixed
// font. Detail lines (every differing byte of a failed verify, a
// bootloader's raw parameters) go to the log file instead, also in batches.

#include "core/firmware/UpgradeConsole.h"
#include "ui/widgets/ConsoleEdit.h"

#include <QStringList>
#include <QTimer>

namespace qz {
class LogFile;
}

namespace qz::ui {

class UpgradeConsoleView : public ConsoleEdit, public UpgradeConsole {
    Q_OBJECT
public:
    // `log` may be null: Detail lines are then dropped.
    explicit UpgradeConsoleView(LogFile* log, QWidget* parent = nullptr);

    // Shows what waits now, and writes the waiting detail lines.
    void Flush() override;

    // ---- UpgradeConsole ------------------------------------------------------
    void AddUpgradeLine(const QString& text, UpgradeLineKind kind) override;
    void ClearUpgradeConsole() override;
    QString DetailPlace() const override;

private:
    void WriteDetail();

    LogFile* log_;
    QStringList pendingDetail_;
    QTimer detailTimer_;
};

}  // namespace qz::ui
