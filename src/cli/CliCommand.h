#pragma once

// The commands of `zorvel`. Each command group ("script", "hex", "flash")
// provides one CliCommand; RegisteredCommands() lists them all in one place.

#include "cli/ExitCodes.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

namespace qz::cli {

class BoardHost;

struct CliStreams {
    QTextStream& out;
    QTextStream& err;
};

struct CliCommand {
    QString name;     // first word on the command line
    QString usage;    // one or more usage lines, without the program name
    QString summary;  // one line for `zorvel --help`
    // Runs with the words after the command name; returns an exit code.
    std::function<int(const QStringList& args, CliStreams& io)> run;
    // The whole `zorvel NAME --help` text; empty: usage and summary.
    std::function<QString()> help;
    // A board command's work on a board already in service, with the words
    // after the command name (provision runs its steps through these).
    std::function<int(BoardHost& host, const QStringList& args, CliStreams& io)> onHost;
};

// Every command of the tool, in the order `--help` lists them.
std::vector<CliCommand> RegisteredCommands();

// The whole command line without the program name; returns the exit code.
int RunCli(const QStringList& args, CliStreams& io);

// A program's main: runs `run` with the application's arguments on stdout
// and stderr. A result that never reached its reader (a full disk, a closed
// pipe) is a failure, not a success; `program` names it in that message.
int RunOnStandardStreams(const std::function<int(const QStringList& args, CliStreams& io)>& run, const char* program);

}  // namespace qz::cli
