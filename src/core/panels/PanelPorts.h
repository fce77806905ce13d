#pragma once

// Where a control panel's commands and texts go: the board (through the
// board link), the command window's console, the main window's status bar
// and the log file. The program wires it to its Session; tests record.

#include "core/common/DeviceStatus.h"
#include "core/common/StatusPanel.h"

#include <QString>

#include <cstdint>
#include <span>

namespace qz {

class PanelPorts {
public:
    virtual ~PanelPorts() = default;
    // To the connected board by its fixture type (LED and status LED commands).
    // A command that cannot be written is dropped (false): live control
    // waits for nothing.
    virtual bool SendToBoard(std::uint8_t command, std::span<const std::uint8_t> payload) = 0;
    // By a given model's transport (a panel's motor commands take its own).
    virtual bool SendToFixture(FixtureType type, std::uint8_t command, std::span<const std::uint8_t> payload) = 0;
    virtual void AddConsoleLine(const QString& text) = 0;
    virtual void ShowStatus(const QString& text, StatusPanel panel) = 0;
    virtual void LogLine(const QString& text) = 0;
};

}  // namespace qz
