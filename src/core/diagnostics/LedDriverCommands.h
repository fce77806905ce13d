#pragma once

// The LED driver status window's two requests. They go to the USB board
// whose panel is open (the connected slot) and nowhere else: a serial board
// or no board gets nothing.

#include "core/common/DeviceStatus.h"

#include <QString>

#include <cstdint>
#include <span>

namespace qz {

class BoardLink;
class HidLink;

inline constexpr std::uint8_t LED_DRIVER_STATUS_PAYLOAD = 0;
inline constexpr std::uint8_t LED_DRIVER_TEST_PAYLOAD = 2;

class LedDriverCommands {
public:
    LedDriverCommands(BoardLink& board, const HidLink& hid) : board_(board), hid_(hid) {}

    // False when nothing was sent.
    bool SendLP55xxCommand(std::uint8_t command, std::span<const std::uint8_t> payload);
    // "UpdateStatus": the board answers with six register blocks.
    bool UpdateStatus();
    // "LED Test".
    bool LedTest();
    // Why a request was not sent, for the user: a serial board, or no board.
    static QString NotSentText(const DeviceStatus& status);

private:
    BoardLink& board_;
    const HidLink& hid_;
};

}  // namespace qz
