#pragma once

// The shape every board command shares: its options plus the selectors and
// --json, the command line checked before any board is touched, the board
// connected, then the command's own work.

#include "cli/BoardHost.h"
#include "cli/CliCommand.h"
#include "cli/CommandLine.h"
#include "cli/CommandOutput.h"

#include "core/common/Operation.h"
#include "core/link/ReplyFlags.h"

#include <functional>

namespace qz::cli {

struct BoardCommandDefinition {
    QString name;
    QString usage;
    QString summary;
    // Adds the command's own options.
    std::function<void(CommandLine&)> options;
    // Checks the words before a board is looked for; an empty text is fine.
    std::function<QString(CommandLine&)> check;
    // The work, with the board in service; returns the exit code.
    std::function<int(BoardHost&, CommandLine&, CommandOutput&)> run;
    // Instead of `run`: a command that finds and connects its boards itself.
    std::function<int(const BoardSelection&, CommandLine&, CliStreams&, CommandOutput&)> ownsBoard;
};

CliCommand MakeBoardCommand(BoardCommandDefinition definition);

// Runs an operation to its end, its progress on stderr; the exit code of
// its result (a failure is told through `out`).
int RunBoardOperation(Operation& operation, CommandOutput& out, OperationResult* result = nullptr);

// The model's name as the windows show it ("Quarn Controller II").
QString ModelName(FixtureType model);
// Its command-line name ("quarn2"): JSON results carry it as "model",
// beside "model_name".
QString ModelId(FixtureType model);
// The board's clock as last read: an ISO 8601 date and time where the board
// keeps a date, else the time ("2026-12-17T04:41:52", "04:41:52").
QString BoardClockIso(const DeviceStatus& status, const ReplyFlags& flags);
// Model, serial number and firmware as the handshake read them.
QJsonObject IdentityJson(const DeviceStatus& status);

}  // namespace qz::cli
