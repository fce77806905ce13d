#pragma once

// `zorvel hex FILE --range START:END [--range …] --out IMAGE.bin`: imports a
// HEX file the way the upgrade window does, with the ranges given as program
// memory, and writes the image from the lowest start to the highest end.

#include "cli/CliCommand.h"

namespace qz::cli {

CliCommand HexCommand();

}  // namespace qz::cli
