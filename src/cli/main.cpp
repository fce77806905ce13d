#include "cli/CliCommand.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // One application object for every command: each has its event loop,
    // timers and folders the same way.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvel"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    int code = qz::cli::EXIT_OK;
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        qz::cli::CliStreams io{out, err};
        code = qz::cli::RunCli(args, io);
        out.flush();
        err.flush();
    }
    // A result that never reached its reader (a full disk, a closed pipe)
    // is a failure, not a success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "zorvel: cannot write to standard output: %s\n", std::strerror(errno));
        return code == qz::cli::EXIT_OK ? qz::cli::EXIT_FAILED : code;
    }
    return code;
}
