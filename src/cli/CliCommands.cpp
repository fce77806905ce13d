// The one place where the tool's commands are listed.
#include "BoardCommands.h"
#include "CliCommand.h"
#include "FlashCommand.h"
#include "HexCommand.h"
#include "PanelCommands.h"
#include "ScriptCommand.h"
#include "UdevRulesCommand.h"

namespace qz::cli {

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
