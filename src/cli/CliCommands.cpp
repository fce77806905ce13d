// The one place where the tool's commands are listed.
#include "CliCommand.h"

namespace qz::cli {

std::vector<CliCommand> RegisteredCommands()
{
    std::vector<CliCommand> commands;
    return commands;
}

}  // namespace qz::cli
