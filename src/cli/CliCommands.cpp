// The one place where the tool's commands are listed.
#include "CliCommand.h"
#include "ScriptCommand.h"

namespace qz::cli {

std::vector<CliCommand> RegisteredCommands()
{
    std::vector<CliCommand> commands;
    commands.push_back(ScriptCommand());
    return commands;
}

}  // namespace qz::cli
