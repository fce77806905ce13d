// zorvel-sim: one simulated board on a pseudo-terminal, so the tool's real
// serial path can talk to it. Prints the terminal's path on stdout (one
// line) and serves until SIGINT or SIGTERM.

#include "core/common/Version.h"
#include "core/link/PublishedPorts.h"
#include "sim/PtyPort.h"
#include "sim/QuitOnSignal.h"
#include "sim/SimBoard.h"
#include "sim/SimOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// Appends the line end and flushes at once, so a process reading the pipe sees the terminal's path
// or an error without waiting for a buffer to fill.
void PrintLine(std::FILE* stream, const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvel-sim"));
    QCoreApplication::setApplicationVersion(qz::ProgramVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulates one Zorvel board. With --pty it serves the board on a pseudo-terminal and prints "
                       "the terminal's path."));
    parser.addHelpOption();
    parser.addVersionOption();
    qz::AddSimOptions(parser);
    const QCommandLineOption ptyOption(QStringLiteral("pty"),
                                       QStringLiteral("Serve the board on a pseudo-terminal (any model)."));
    const QCommandLineOption traceOption(QStringLiteral("trace"),
                                         QStringLiteral("Trace every frame received and sent on stderr."));
    parser.addOption(ptyOption);
    parser.addOption(traceOption);
    // QCommandLineParser::process ends the program itself on --help, --version or an unknown
    // option.
    parser.process(app);

    QString error;
    // Model and fault options become a configuration here; a refusal exits with 2, the code for
    // bad usage, as does a missing --pty.
    const auto config = qz::SimConfigFromOptions(parser, &error);
    if (!config) {
        PrintLine(stderr, QStringLiteral("zorvel-sim: %1").arg(error));
        return 2;
    }
    if (!parser.isSet(ptyOption)) {
        PrintLine(stderr, QStringLiteral("zorvel-sim: nothing to serve the board on; use --pty (see --help)"));
        return 2;
    }

    // Signal watching is set up before the terminal exists, so a failure here leaves nothing to
    // close.
    qz::QuitOnSignal quit;
    if (!quit.Install()) {
        PrintLine(stderr, QStringLiteral("zorvel-sim: cannot watch for signals"));
        return 1;
    }
    qz::PtyPort pty;
    if (!pty.Open(&error)) {
        PrintLine(stderr, QStringLiteral("zorvel-sim: cannot open a pseudo-terminal: %1").arg(error));
        return 1;
    }

    qz::SimBoard board(*config);
    if (parser.isSet(traceOption))
        board.SetTraceSink([](const QString& line) { PrintLine(stderr, line); });
    // Every chunk read from the terminal is fed to the board; Receive's result is dropped here.
    QObject::connect(&pty, &qz::PtyPort::bytesReceived, &board, &qz::SimBoard::Receive);
    QObject::connect(&board, &qz::SimBoard::output, &pty, [&pty, &board](const qz::SimOutput& out) {
        // SerialChunksFor turns each output into the pieces written to the terminal, given the
        // split fault; a failed write is reported and the remaining pieces are still tried.
        for (const QByteArray& chunk : qz::SerialChunksFor(out, board.Config().faults.splitAt)) {
            if (!pty.Write(chunk))
                PrintLine(stderr, QStringLiteral("zorvel-sim: nobody reads the terminal; reply dropped"));
        }
    });
    // A board pulled off the bus takes its terminal with it.
    QObject::connect(&board, &qz::SimBoard::detached, &app, [] {
        PrintLine(stderr, QStringLiteral("zorvel-sim: the board was unplugged"));
        // Exit code 3 tells a caller the board left the bus; exec still returns, so the port is
        // unpublished and the terminal closed below.
        QCoreApplication::exit(3);
    });

    // The port is published only once all connections are in place, and the returned entry is kept
    // to withdraw it after the loop ends.
    const QString entry = qz::PublishPort({pty.Path(), board.Name()});
    PrintLine(stdout, pty.Path());
    const int rc = QCoreApplication::exec();
    qz::UnpublishPort(entry);
    pty.Close();
    return rc;
}
