#pragma once

#include "cli/CliCommand.h"
#include "core/scripts/ScriptEditorProfile.h"
#include "core/scripts/ScriptLineInfo.h"

#include <vector>

namespace qz::cli {

// `zorvel script show`, `build`, `plot` and the board's script commands.
CliCommand ScriptCommand();

// A script file's lines as the model's editor loads them (without the
// untouched working line); warnings on io.err. An exit code: a file that
// cannot be read, or is another model's, fails (told).
int LoadScriptLines(const QString& file, const ScriptEditorProfile& profile, int memory, CliStreams& io,
                    std::vector<ScriptLineInfo>& lines);

}  // namespace qz::cli
