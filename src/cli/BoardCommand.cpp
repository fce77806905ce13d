/*
 * Builds command-line commands for a board from a BoardCommandDefinition. The built command's run
 * parses the arguments, reads the board selectors and checks the positional words before it
 * touches a board. It then hands control to the definition's ownsBoard, or else connects a
 * BoardHost and calls run. The onHost variant skips selectors and help and runs against a host
 * that is already connected. Small helpers name models, format the board clock and turn an
 * operation's result into an exit code.
 */
#include "cli/BoardCommand.h"

#include "cli/OperationRunner.h"
#include "core/models/ModelTraits.h"

#include <QDateTime>

namespace qz::cli {

// A model that is not known is shown as "none".
QString ModelName(FixtureType model)
{
    const ModelTraits& row = ModelTraits::Of(model);
    return row.Known() ? row.name : QStringLiteral("none");
}

QString ModelId(FixtureType model)
{
    const ModelTraits& row = ModelTraits::Of(model);
    return row.Known() ? row.cliName : QStringLiteral("none");
}

// The date is used only when the board reported one and it is valid; otherwise only the time is
// given, for example "04:41:52".
QString BoardClockIso(const DeviceStatus&, const ReplyFlags& flags)
{
    const ReplyFlags::BoardClockReading& r = flags.LastBoardTime;
    const QTime time(r.hours, r.minutes, r.seconds);
    const QDate date(r.year, r.month, r.day);
    if (r.hasDate && date.isValid())
        return QDateTime(date, time).toString(Qt::ISODate);
    return time.toString(Qt::ISODate);
}

int RunBoardOperation(Operation& operation, CommandOutput& out, OperationResult* result)
{
    // The operation itself is the connection context, so the handler goes when the operation is
    // destroyed; `out` must live as long as the operation reports progress.
    QObject::connect(&operation, &Operation::progress, &operation,
                     [&out, &operation](qint64 done, qint64 total) { out.Progress(operation.Phase(), done, total); });
    const OperationResult r = RunOperation(operation);
    if (result != nullptr)
        *result = r;
    if (r.Succeeded())
        return EXIT_OK;
    // A cancelled operation reports a message of its own in place of the result's message.
    return out.Fail(EXIT_FAILED, r.Cancelled() ? QStringLiteral("%1 was cancelled.").arg(operation.Name()) : r.message);
}

namespace {

// The command's own check; a command without one takes no words besides
// its options.
QString CheckWords(const BoardCommandDefinition& definition, CommandLine& line)
{
    if (definition.check)
        return definition.check(line);
    const QStringList words = line.Positional();
    return words.isEmpty() ? QString() : QStringLiteral("unexpected \"%1\"").arg(words.first());
}

}  // namespace

CliCommand MakeBoardCommand(BoardCommandDefinition definition)
{
    // The definition is moved into a shared_ptr so the help, run and onHost lambdas all hold the
    // same copy after the argument is gone.
    auto shared = std::make_shared<BoardCommandDefinition>(std::move(definition));
    // A fresh CommandLine is made for each call, so no parse state carries over between runs; the
    // command's own options are added first, then the selectors and --json.
    const auto makeLine = [shared] {
        auto line = std::make_unique<CommandLine>(shared->name, shared->usage, shared->summary);
        if (shared->options)
            shared->options(*line);
        AddBoardOptions(*line);
        line->JsonFlag();
        return line;
    };
    CliCommand command;
    command.name = shared->name;
    command.usage = shared->usage;
    command.summary = shared->summary;
    command.help = [makeLine] { return makeLine()->HelpText(); };
    command.run = [shared, makeLine](const QStringList& args, CliStreams& io) {
        const std::unique_ptr<CommandLine> line = makeLine();
        const bool parsed = line->Parse(args);
        // --json is looked for in the raw arguments, so even a parse failure is reported as JSON
        // when it was asked for.
        CommandOutput out(io, shared->name, args.contains(QStringLiteral("--json")));
        if (!parsed)
            return out.Usage(line->Problem());
        if (line->HelpAsked()) {
            io.out << line->HelpText();
            return EXIT_OK;
        }
        QString problem;
        // Selectors are read before the words are checked; ownsBoard takes precedence over run,
        // and a failed connection exits with the host's own code.
        const std::optional<BoardSelection> selection = ReadBoardOptions(*line, &problem);
        if (!selection)
            return out.Usage(problem);
        problem = CheckWords(*shared, *line);
        if (!problem.isEmpty())
            return out.Usage(problem);
        if (shared->ownsBoard)
            return shared->ownsBoard(*selection, *line, io, out);
        BoardHost host(*selection, HostOptions());
        HostProblem failure;
        if (!host.Connect(&failure))
            return out.Fail(failure.code, failure.message);
        return shared->run(host, *line, out);
    };
    // onHost is set only when the definition has run, because an ownsBoard command connects its
    // boards itself.
    if (shared->run)
        command.onHost = [shared, makeLine](BoardHost& host, const QStringList& args, CliStreams& io) {
            const std::unique_ptr<CommandLine> line = makeLine();
            CommandOutput out(io, shared->name, args.contains(QStringLiteral("--json")));
            if (!line->Parse(args))
                return out.Usage(line->Problem());
            if (const QString problem = CheckWords(*shared, *line); !problem.isEmpty())
                return out.Usage(problem);
            return shared->run(host, *line, out);
        };
    return command;
}

}  // namespace qz::cli
