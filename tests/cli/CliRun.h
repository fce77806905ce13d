#pragma once

#include "cli/CliCommand.h"

#include <QBuffer>
#include <QStringList>
#include <QTextStream>

namespace qz::test {

// Runs the command-line tool in-process and keeps what it printed. Its
// streams write into buffers, as the program's write into files: what a
// command writes as bytes ("--out -") lands there too.
struct CliRun {
    explicit CliRun(const QStringList& args)
    {
        outBuffer.open(QIODevice::WriteOnly);
        errBuffer.open(QIODevice::WriteOnly);
        QTextStream out(&outBuffer);
        QTextStream err(&errBuffer);
        cli::CliStreams io{out, err};
        code = cli::RunCli(args, io);
        out.flush();
        err.flush();
        outBytes = outBuffer.data();
        outText = QString::fromUtf8(outBytes);
        errText = QString::fromUtf8(errBuffer.data());
    }
    QBuffer outBuffer;
    QBuffer errBuffer;
    QByteArray outBytes;
    QString outText;
    QString errText;
    int code = -1;
};

}  // namespace qz::test
