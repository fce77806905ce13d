#include "cli/CliCommand.h"
#include "core/common/ProgramPlaces.h"

#include <QCoreApplication>

#include <optional>

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Only commands that wait for a board make the application object: it
    // costs more to set up than `zorvel hex` takes to read a firmware file.
    // The name works without one: help texts name the settings folders.
    QCoreApplication::setApplicationName(QStringLiteral("zorvel"));
    // This is `zorvel`'s command program: its settings and data are found
    // from the front's folder, as when the two were one program.
#if defined(Q_OS_WIN)
    qz::ProgramPlaces::RunOnBehalfOf(QStringLiteral("zorvel.exe"), QStringLiteral(QZ_FRONT_FROM_COMMANDS));
#else
    qz::ProgramPlaces::RunOnBehalfOf(QStringLiteral("zorvel"), QStringLiteral(QZ_FRONT_FROM_COMMANDS));
#endif
    std::optional<QCoreApplication> app;
    if (qz::cli::NeedsApplication(args))
        app.emplace(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    qz::cli::CliStreams io{out, err};
    const int code = qz::cli::RunCli(args, io);
    out.flush();
    err.flush();
    return code;
}
