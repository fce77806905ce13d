#pragma once

// Flags the board's replies set and the connection handshake and the store
// operations wait on.

#include <array>
#include <cstdint>
#include <vector>

namespace qz {

struct ReplyFlags {
    bool BoardTypeReceived = false;
    bool SerialNumberReceived = false;
    bool FirmwareVerReceived = false;
    bool APILevelReceived = false;
    bool DeviceStatusReceived = false;
    bool AckReceived = false;
    bool LastReplyWasNak = false;  // the reply that set AckReceived was a NAK

    // Replies counted as they arrive, so an operation can tell a reply that
    // answers its request from one it saw before (a late ACK, a second one).
    int AckCount = 0;  // ACK and NAK replies
    int NakCount = 0;
    int LedReportCount = 0;  // LED and motor settings reports
    int TimeReplyCount = 0;
    // The board's clock as its last time reply gave it; hours -1 before any.
    struct BoardClockReading {
        int hours = -1;
        int minutes = -1;
        int seconds = -1;
        bool hasDate = false;
        int day = 0;
        int month = 0;
        int year = 0;
    };
    BoardClockReading LastBoardTime;
    // The settings reports (LEDs 0x29, motors 0x33) as they came, the last
    // MAX_RECENT_SETTINGS_REPORTS kept: what a retrieval brought, for whoever
    // prints it. `bytes` follow the board's index byte.
    struct SettingsReport {
        std::uint8_t code = 0;
        std::uint8_t index = 0;
        std::array<std::uint8_t, 3> bytes{};
    };
    static constexpr std::size_t MAX_RECENT_SETTINGS_REPORTS = 64;
    std::vector<SettingsReport> RecentSettingsReports;
    void AddSettingsReport(const SettingsReport& report)
    {
        if (RecentSettingsReports.size() >= MAX_RECENT_SETTINGS_REPORTS)
            RecentSettingsReports.erase(RecentSettingsReports.begin());
        RecentSettingsReports.push_back(report);
        ++LedReportCount;
    }

    // What the handshake waits for: board type, serial number, API level
    // and device status.
    bool HandshakeComplete() const
    {
        return BoardTypeReceived && SerialNumberReceived && APILevelReceived && DeviceStatusReceived;
    }
    // Cleared when a model board is unplugged (the API-level flag stays).
    void ClearOnUnplug()
    {
        BoardTypeReceived = false;
        SerialNumberReceived = false;
        FirmwareVerReceived = false;
        DeviceStatusReceived = false;
    }
};

}  // namespace qz
