#pragma once

// info, time, serial-number, dump, monitor and the board side of script.

#include "cli/CliCommand.h"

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
// The same on a board already in service.
int RunBoardScriptOn(BoardHost& host, const QStringList& args, CliStreams& io);
CliCommand ProvisionCommand();

}  // namespace qz::cli
