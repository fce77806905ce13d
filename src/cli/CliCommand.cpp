/*
 * Dispatches the tool's command line. The first word picks a command from RegisteredCommands() or
 * asks for the general help or the version, and every later word goes to that command's run
 * function. A command's own --help is answered here, before the command runs: from its help text,
 * or else from its usage lines and summary. RunOnStandardStreams wraps any such dispatcher in
 * QTextStreams over stdout and stderr. It turns a failed final flush of stdout into a failure exit
 * code.
 */
#include "cli/CliCommand.h"

#include "core/common/Version.h"
#include "core/models/ModelTraits.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qz::cli {

namespace {

// The name column is padded to the longest command name plus two spaces. With names of 4 and 9
// characters, every summary starts after 2 + 11 characters. Each usage line is then printed again
// behind the program name.
void PrintHelp(const std::vector<CliCommand>& commands, QTextStream& out)
{
    out << "Usage: zorvel COMMAND [OPTIONS]\n"
           "Command-line tool for the Zorvel controller boards.\n\n"
           "Commands:\n";
    qsizetype width = 0;
    for (const CliCommand& c : commands)
        width = std::max(width, c.name.size());
    for (const CliCommand& c : commands)
        out << "  " << c.name.leftJustified(width + 2) << c.summary << "\n";
    out << "\nOptions:\n"
           "  -h, --help     show this help, or a command's help after its name\n"
           "  -V, --version  show the program version\n\n"
           "Usage of each command:\n";
    for (const CliCommand& c : commands) {
        for (const QString& line : c.usage.split(QLatin1Char('\n')))
            out << "  zorvel " << line << "\n";
    }
    out << "\nBoard selection (every board command):\n"
           "  --usb SLOT            the USB board in slot 1, 2 or 3\n"
           "  --port PATH [--baud N]  the serial board on this port (230400 baud unless given)\n"
           "  --simulate MODEL      an in-process simulated board ("
        << ModelTraits::CliNames(" ", " ")
        << ")\n"
           "  With none, the one USB board attached is used; several attached is an error that lists them.\n"
           "\n--json: one JSON document on stdout (the result, or {\"error\": ..., \"exit\": N}); progress and\n"
           "messages go to stderr.\n"
           "\nExit codes: 0 success, 1 the operation failed, 2 wrong command line (or a value the board does\n"
           "not have, or several boards and none chosen), 3 no board, or not the one selected (also a board\n"
           "the desktop tool or another zorvel has open: the message names that program).\n"
           "A file a command writes is replaced whole or not at all: a full disk fails the command (exit 1)\n"
           "with the system's reason and leaves the old file as it was.\n"
           "\nFiles:\n"
           "  The settings file QuarnController.INI (section Setup) is read beside the program, else in the\n"
           "  per-user folder (~/.config/QuarnZorvel/ on Linux), else, when installed, the shipped one in\n"
           "  share/quarnzorvel/ (/usr/share/quarnzorvel/ for the package).\n";
}

}  // namespace

int RunCli(const QStringList& args, CliStreams& io)
{
    const std::vector<CliCommand> commands = RegisteredCommands();
    // No words at all is a usage error, so the help goes to stderr and the exit is 2. Asked for
    // with --help, the help goes to stdout with exit 0.
    if (args.isEmpty()) {
        PrintHelp(commands, io.err);
        return EXIT_USAGE;
    }
    const QString& first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        PrintHelp(commands, io.out);
        return EXIT_OK;
    }
    if (first == QLatin1String("--version") || first == QLatin1String("-V") || first == QLatin1String("-v")) {
        io.out << "zorvel " << ProgramVersion() << "\n";
        return EXIT_OK;
    }
    for (const CliCommand& c : commands) {
        if (c.name != first)
            continue;
        const QStringList rest = args.mid(1);
        // Only the words before a "--" are searched for --help, so `zorvel flash -- --help` passes
        // --help on as a file name. The command still receives every word, "--" included.
        const qsizetype end = rest.indexOf(QLatin1String("--"));
        const QStringList options = end < 0 ? rest : rest.mid(0, end);
        if (options.contains(QLatin1String("--help")) || options.contains(QLatin1String("-h"))) {
            // A command without a help function gets its usage lines and summary instead. Either
            // way the command itself does not run.
            if (c.help) {
                io.out << c.help();
                return EXIT_OK;
            }
            for (const QString& line : c.usage.split(QLatin1Char('\n')))
                io.out << "Usage: zorvel " << line << "\n";
            io.out << c.summary << "\n";
            return EXIT_OK;
        }
        return c.run(rest, io);
    }
    io.err << "zorvel: unknown command \"" << first << "\"; see zorvel --help\n";
    return EXIT_USAGE;
}

int RunOnStandardStreams(const std::function<int(const QStringList& args, CliStreams& io)>& run, const char* program)
{
    // QCoreApplication::arguments() needs a QCoreApplication to exist already. Its first entry is
    // the program path, which the commands never see.
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    int code = EXIT_OK;
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        CliStreams io{out, err};
        code = run(args, io);
        out.flush();
        err.flush();
    }
    // A full disk or a closed pipe only shows after fflush, as a failed flush or the stream's
    // error flag. A command that had succeeded then exits 1, while a failing command keeps its own
    // code.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(errno));
        return code == EXIT_OK ? EXIT_FAILED : code;
    }
    return code;
}

}  // namespace qz::cli
