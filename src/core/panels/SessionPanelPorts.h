#pragma once

// A panel's ports in the running program: commands through the session's
// BoardLink, echoes and status texts through its Connection, log lines to
// the session's log file.

#include "core/panels/PanelPorts.h"

namespace qz {

class Session;

class SessionPanelPorts final : public PanelPorts {
public:
    explicit SessionPanelPorts(Session& session) : session_(session) {}

    bool SendToBoard(std::uint8_t command, std::span<const std::uint8_t> payload) override;
    bool SendToFixture(FixtureType type, std::uint8_t command, std::span<const std::uint8_t> payload) override;
    void AddConsoleLine(const QString& text) override;
    void ShowStatus(const QString& text, StatusPanel panel) override;
    void LogLine(const QString& text) override;

private:
    Session& session_;
};

}  // namespace qz
