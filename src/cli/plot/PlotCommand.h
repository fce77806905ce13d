#pragma once

// zorvel-plot: the drawing half of `zorvel script plot`, on QtGui with the
// offscreen platform (no display is needed).

#include "cli/CliCommand.h"

namespace qz::cli {

// The words after "script plot"; returns the exit code.
int RunPlotProgram(const QStringList& args, CliStreams& io);

}  // namespace qz::cli
