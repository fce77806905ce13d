#pragma once

// Which board a command talks to: `--usb SLOT`, `--port PATH [--baud N]`,
// `--simulate MODEL`, or, with none of them, the one board present.

#include "core/common/DeviceStatus.h"

#include <QString>

#include <optional>

namespace qz::cli {

class CommandLine;

struct BoardSelection {
    static constexpr int ANY_SLOT = -1;
    int usbSlot = ANY_SLOT;
    QString port;
    int baud = 230400;
    std::optional<FixtureType> simulate;
};

// Adds the selector options to a command.
void AddBoardOptions(CommandLine& line);
// The selection the parsed options ask for; nothing (and `problem`) when
// they contradict each other or a value is wrong.
std::optional<BoardSelection> ReadBoardOptions(CommandLine& line, QString* problem);

}  // namespace qz::cli
