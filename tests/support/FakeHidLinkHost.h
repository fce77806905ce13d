#pragma once

#include "core/link/HidLinkHost.h"

#include <QStringList>

namespace qz::test {

// Records what the USB link asks of its host, in order, as short texts:
// "status:<panel>:<text>", "twoPanels:<0|1>", "poll", "clearFlags",
// "closeSlot:<n>", "closeUpgrade".
class FakeHidLinkHost : public HidLinkHost {
public:
    void SbarInfoMsg(const QString& text, int panel) override
    {
        calls << QStringLiteral("status:%1:%2").arg(panel).arg(text);
        statusTexts << text;
    }
    void SetStatusBarTwoPanels(bool twoPanels) override { calls << QStringLiteral("twoPanels:%1").arg(twoPanels); }
    void EnableConnectionPoll() override { calls << QStringLiteral("poll"); }
    void ClearHandshakeFlags() override { calls << QStringLiteral("clearFlags"); }
    void CloseSlotWindows(int slot) override { calls << QStringLiteral("closeSlot:%1").arg(slot); }
    void CloseUpgradeWindow() override { calls << QStringLiteral("closeUpgrade"); }

    QStringList calls;
    QStringList statusTexts;
};

}  // namespace qz::test
