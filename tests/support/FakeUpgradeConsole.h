#pragma once

#include "QtPrinters.h"
#include "firmware/UpgradeConsole.h"

#include <QStringList>

namespace qz::test {

// Collects upgrade console lines; Normal() leaves out the per-packet lines.
class FakeUpgradeConsole : public UpgradeConsole {
public:
    void AddUpgradeLine(const QString& text, UpgradeLineKind kind) override
    {
        all << text;
        if (kind == UpgradeLineKind::Normal)
            normal << text;
    }
    void ClearUpgradeConsole() override { ++clears; }
    void Clear()
    {
        all.clear();
        normal.clear();
    }

    QStringList all;
    QStringList normal;
    int clears = 0;
};

}  // namespace qz::test
