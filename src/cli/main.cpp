#include "CliCommand.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvel"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    qz::cli::CliStreams io{out, err};
    const int code = qz::cli::RunCli(app.arguments().mid(1), io);
    out.flush();
    err.flush();
    return code;
}
