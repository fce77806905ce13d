/*
 * Forwards each panel port call to the session part that handles it: board and fixture commands to
 * its board link, console lines and status texts to its connection, and log lines to its log file.
 */
#include "core/panels/SessionPanelPorts.h"

#include "core/common/LogFile.h"
#include "core/connection/Session.h"

namespace qz {

bool SessionPanelPorts::SendToBoard(std::uint8_t command, std::span<const std::uint8_t> payload)
{
    return session_.board.SendToBoard(command, payload);
}

bool SessionPanelPorts::SendToFixture(FixtureType type, std::uint8_t command, std::span<const std::uint8_t> payload)
{
    return session_.board.SendToFixture(type, command, payload);
}

void SessionPanelPorts::AddConsoleLine(const QString& text)
{
    session_.connection.AddConsoleLine(text);
}

void SessionPanelPorts::ShowStatus(const QString& text, StatusPanel panel)
{
    session_.connection.ShowStatus(text, panel);
}

void SessionPanelPorts::LogLine(const QString& text)
{
    // The session may have no log file open; the line is then dropped without error.
    if (LogFile* log = session_.Log())
        log->WriteLine(text);
}

}  // namespace qz
