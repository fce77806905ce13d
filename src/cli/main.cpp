#include "cli/CliCommand.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    // One application object for every command: each has its event loop,
    // timers and folders the same way.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvel"));
    return qz::cli::RunOnStandardStreams(&qz::cli::RunCli, "zorvel");
}
