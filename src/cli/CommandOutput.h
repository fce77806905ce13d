#pragma once

// How a command answers: human text on stdout, or with --json exactly one
// JSON document there (the result, or {"error": …}); problems and progress
// always on stderr, progress as a bar when stderr is a terminal.

#include "cli/CliCommand.h"

#include <QJsonObject>
#include <QString>

namespace qz::cli {

class CommandOutput {
public:
    CommandOutput(CliStreams& io, QString command, bool json);

    bool Json() const { return json_; }
    CliStreams& Io() { return io_; }

    // A failure with its exit code: "zorvel CMD: message" on stderr, and
    // {"error": message, "exit": code} on stdout with --json.
    int Fail(int code, const QString& message);
    // A failure already told on stderr in the command's own lines: only
    // the JSON document, with --json.
    int Told(int code, const QString& message);
    // A usage problem: exit 2, with the pointer to the command's help.
    int Usage(const QString& problem);
    // Success: `result` as the JSON document, else `human` on stdout.
    int Done(const QJsonObject& result, const QString& human);

    // A line on stderr that is neither result nor failure.
    void Note(const QString& line);
    // Progress of the running step: a bar on a terminal, a line per tenth
    // elsewhere.
    void Progress(const QString& phase, qint64 done, qint64 total);

    static void SetTerminalForTests(bool terminal);

private:
    void EndBar();
    void WriteJsonError(int code, const QString& message);

    CliStreams& io_;
    QString command_;
    bool json_;
    bool terminal_;
    bool barOpen_ = false;
    int lastTenth_ = -1;
    QString lastPhase_;
};

}  // namespace qz::cli
