#pragma once

#include "cli/CliCommand.h"

namespace qz::cli {

// `zorvel script show` and `zorvel script build`.
CliCommand ScriptCommand();

}  // namespace qz::cli
