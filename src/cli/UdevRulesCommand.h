#pragma once

// `zorvel udev-rules [--settings FILE] [--out FILE]`: the udev rules that let
// the user at the desktop open the bootloader and the boards the settings
// file configures (the settings the tool itself reads, or FILE).

#include "cli/CliCommand.h"

namespace qz::cli {

CliCommand UdevRulesCommand();

}  // namespace qz::cli
