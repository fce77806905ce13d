#pragma once

#include "core/link/HidLinkHost.h"

#include <QStringList>

namespace qz::test {

// Records what the USB link asks of its host, in order, as short texts:
// "status:<panel>:<text>", "twoPanels:<0|1>", "poll", "clearFlags",
// "slotLeft:<n>:<name>", "bootLeft".
class FakeHidLinkHost : public HidLinkHost {
public:
    void ShowStatus(const QString& text, StatusPanel panel) override
    {
        calls << QStringLiteral("status:%1:%2").arg(static_cast<int>(panel)).arg(text);
        statusTexts << text;
    }
    void SetStatusBarTwoPanels(bool twoPanels) override { calls << QStringLiteral("twoPanels:%1").arg(twoPanels); }
    void EnableConnectionPoll() override { calls << QStringLiteral("poll"); }
    void ClearHandshakeFlags() override { calls << QStringLiteral("clearFlags"); }
    void SlotBoardLeft(int slot, const QString& name) override
    {
        calls << QStringLiteral("slotLeft:%1:%2").arg(slot).arg(name);
    }
    void BootloaderLeft() override { calls << QStringLiteral("bootLeft"); }

    QStringList calls;
    QStringList statusTexts;
};

}  // namespace qz::test
