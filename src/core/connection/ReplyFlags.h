#pragma once

// Flags the board's replies set and the connection handshake and the store
// operations wait on.

namespace qz {

struct ReplyFlags {
    bool BoardTypeReceived = false;
    bool SerialNumberReceived = false;
    bool FirmwareVerReceived = false;
    bool APILevelReceived = false;
    bool DeviceStatusReceived = false;
    bool AckReceived = false;
    bool LastReplyWasNak = false;  // the reply that set AckReceived was a NAK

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
