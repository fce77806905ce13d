#pragma once

#include "CliCommand.h"

namespace qz::cli {

// `zorvel script show` and `zorvel script build`.
CliCommand ScriptCommand();

}  // namespace qz::cli
