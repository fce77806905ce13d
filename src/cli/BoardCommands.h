#pragma once

// info, time, serial-number, dump, monitor and the board side of script.

#include "CliCommand.h"

namespace qz::cli {

CliCommand ListCommand();
CliCommand InfoCommand();
CliCommand TimeCommand();
CliCommand SerialNumberCommand();
CliCommand DumpCommand();
CliCommand MonitorCommand();
// `script store|retrieve|start|halt|reset`; the words after "script".
int RunBoardScript(const QStringList& args, CliStreams& io);
QString BoardScriptHelp();

}  // namespace qz::cli
