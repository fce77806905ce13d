#pragma once

#include "QtPrinters.h"
#include "core/firmware/UpgradeConsole.h"

#include <QStringList>

namespace qz::test {

// Collects upgrade console lines: `all` what a window shows, `normal`
// without the per-packet lines, `detail` what goes to the log.
class FakeUpgradeConsole : public UpgradeConsole {
public:
    void AddUpgradeLine(const QString& text, UpgradeLineKind kind) override
    {
        if (kind == UpgradeLineKind::Detail) {
            detail << text;
            return;
        }
        all << text;
        if (kind == UpgradeLineKind::Normal)
            normal << text;
    }
    void ClearUpgradeConsole() override { ++clears; }
    QString DetailPlace() const override { return detailPlace; }
    void Clear()
    {
        all.clear();
        normal.clear();
        detail.clear();
    }

    QStringList all;
    QStringList normal;
    QStringList detail;
    QString detailPlace;
    int clears = 0;
};

}  // namespace qz::test
