#pragma once

// What the connection life cycle asks of the windows that host it: the main
// window in the program, a small stand-in in the command-line tool and tests.

#include "core/common/DeviceStatus.h"

#include <QString>

namespace qz {

class ConnectionHost {
public:
    virtual ~ConnectionHost() = default;

    // Status text: panel < 0 the single text (or first panel), else that panel.
    // The host also copies it to the command window's console.
    virtual void SbarInfoMsg(const QString& text, int panel) = 0;
    // A plain console line ("Bootloader Started", "BoardID").
    virtual void AddConsoleLine(const QString& text) = 0;
    virtual void SetStatusBarTwoPanels(bool twoPanels) = 0;
    // Shown when a handshake starts, if the command window is enabled.
    virtual void ShowCommandWindow() = 0;
    // A recognised board: grow the main window, show the identity, create the
    // model's panel and script editor (once) and show the panel. For USB
    // boards `slot` is the model slot; serial boards pass 0.
    virtual void OpenModelWindows(int slot, TFixtureType type) = 0;
    // The board left: close its panel and then its script editor. `slot` is
    // the USB slot, or a serial board's fixture type.
    virtual void CloseSlotWindows(int slot) = 0;
    // The bootloader is in service: show the upgrade window modally.
    virtual void ShowUpgradeWindow() = 0;
    virtual void CloseUpgradeWindow() = 0;
    // No board: hide the identity, shrink the window, show `statusText`.
    virtual void ShowNoBoard(const QString& statusText) = 0;
};

}  // namespace qz
