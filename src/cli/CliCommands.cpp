// The one place where the tool's commands are listed.
#include "cli/BoardCommands.h"
#include "cli/CliCommand.h"
#include "cli/FlashCommand.h"
#include "cli/HexCommand.h"
#include "cli/PanelCommands.h"
#include "cli/ScriptCommand.h"
#include "cli/UdevRulesCommand.h"

namespace qz::cli {

// The list is built afresh on each call, in the order shown. RunCli takes the command whose name
// matches, and the help lists the commands in this order, so moving a line changes the help. Each
// entry comes from its own command's factory function.
std::vector<CliCommand> RegisteredCommands()
{
    std::vector<CliCommand> commands;
    commands.push_back(ListCommand());
    commands.push_back(InfoCommand());
    commands.push_back(LedCommand());
    commands.push_back(MotorCommand());
    commands.push_back(SettingsCommand());
    commands.push_back(AutostartCommand());
    commands.push_back(StatusLedCommand());
    commands.push_back(ScriptCommand());
    commands.push_back(TimeCommand());
    commands.push_back(SerialNumberCommand());
    commands.push_back(DumpCommand());
    commands.push_back(MonitorCommand());
    commands.push_back(ProvisionCommand());
    commands.push_back(HexCommand());
    commands.push_back(FlashCommand());
    commands.push_back(UdevRulesCommand());
    return commands;
}

}  // namespace qz::cli
