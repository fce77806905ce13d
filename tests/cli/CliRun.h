#pragma once

#include "cli/CliCommand.h"

#include <QStringList>
#include <QTextStream>

namespace qz::test {

// Runs the command-line tool in-process and keeps what it printed.
struct CliRun {
    explicit CliRun(const QStringList& args) : out(&outText), err(&errText)
    {
        cli::CliStreams io{out, err};
        code = cli::RunCli(args, io);
        out.flush();
        err.flush();
    }
    QString outText;
    QString errText;
    QTextStream out;
    QTextStream err;
    int code = -1;
};

}  // namespace qz::test
