// The one place where the tool's commands are listed.
#include "CliCommand.h"
#include "FlashCommand.h"
#include "HexCommand.h"
#include "ScriptCommand.h"
#include "UdevRulesCommand.h"

namespace qz::cli {

std::vector<CliCommand> RegisteredCommands()
{
    std::vector<CliCommand> commands;
    commands.push_back(ScriptCommand());
    commands.push_back(HexCommand());
    commands.push_back(FlashCommand());
    commands.push_back(UdevRulesCommand());
    return commands;
}

}  // namespace qz::cli
