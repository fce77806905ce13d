#pragma once

// The command-line tool runs an operation the way the program runs every
// job: the application's event loop turns until the operation announces its
// result. Nothing waits inside a step.

#include "core/common/Operation.h"

namespace qz::cli {

// Starts `operation` (when idle) and runs the application's event loop until
// its `finished` has been announced; returns that result.
OperationResult RunOperation(Operation& operation);

}  // namespace qz::cli
