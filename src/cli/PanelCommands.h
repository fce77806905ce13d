#pragma once

// led, motor, settings, autostart, status-led: what the control panels do.

#include "cli/CliCommand.h"

namespace qz::cli {

CliCommand LedCommand();
CliCommand MotorCommand();
CliCommand SettingsCommand();
CliCommand AutostartCommand();
CliCommand StatusLedCommand();

}  // namespace qz::cli
