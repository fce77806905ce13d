/*
 * Shapes a command's answers: stdout holds either human text or one JSON document, and stderr
 * carries messages and progress. On a terminal the progress bar is redrawn in place with a
 * carriage return and stays open until EndBar ends its line. Every other output calls EndBar
 * first, so no text lands after the bar. Whether stderr is a terminal is decided once per
 * CommandOutput, unless tests fix it through a shared override.
 */
#include "cli/CommandOutput.h"

#include <QJsonDocument>

#include <algorithm>
#include <cstdio>
#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace qz::cli {

namespace {

std::optional<bool>& TerminalOverride()
{
    // Empty until a test sets it, and then used by every CommandOutput made afterward.
    static std::optional<bool> value;
    return value;
}

bool StderrIsTerminal()
{
    if (TerminalOverride())
        return *TerminalOverride();
#ifdef Q_OS_UNIX
    return isatty(fileno(stderr)) != 0;
#else
    return false;
#endif
}

}  // namespace

CommandOutput::CommandOutput(CliStreams& io, QString command, bool json)
    : io_(io), command_(std::move(command)), json_(json), terminal_(StderrIsTerminal())
{
}

void CommandOutput::SetTerminalForTests(bool terminal)
{
    TerminalOverride() = terminal;
}

int CommandOutput::Fail(int code, const QString& message)
{
    EndBar();
    io_.err << "zorvel " << command_ << ": " << message << "\n";
    io_.err.flush();
    if (json_)
        WriteJsonError(code, message);
    return code;
}

int CommandOutput::Told(int code, const QString& message)
{
    EndBar();
    if (json_)
        WriteJsonError(code, message);
    return code;
}

int CommandOutput::Usage(const QString& problem)
{
    return Fail(EXIT_USAGE, QStringLiteral("%1; see zorvel %2 --help").arg(problem, command_));
}

int CommandOutput::Done(const QJsonObject& result, const QString& human)
{
    EndBar();
    // With --json the human text is dropped. Without it, an empty text prints nothing and a
    // missing final newline is added.
    if (json_)
        io_.out << QJsonDocument(result).toJson(QJsonDocument::Compact) << "\n";
    else if (!human.isEmpty())
        io_.out << human << (human.endsWith(QLatin1Char('\n')) ? "" : "\n");
    io_.out.flush();
    return EXIT_OK;
}

void CommandOutput::Note(const QString& line)
{
    EndBar();
    io_.err << line << "\n";
    io_.err.flush();
}

void CommandOutput::Progress(const QString& phase, qint64 done, qint64 total)
{
    if (total <= 0)
        return;
    // Progress is reduced to tenths, clamped to 0..10: 37 of 120 gives 370 / 120 = 3, printed as
    // 30%.
    const int tenth = static_cast<int>(std::clamp<qint64>(done * 10 / total, 0, 10));
    if (terminal_) {
        const int width = 30;
        // On a terminal the bar is redrawn on every call: 37 of 120 fills 37 * 30 / 120 = 9 of its
        // 30 cells.
        const int filled = static_cast<int>(std::clamp<qint64>(done * width / total, 0, width));
        io_.err << "\r" << phase << " [" << QString(filled, QLatin1Char('#'))
                << QString(width - filled, QLatin1Char(' ')) << "] " << done << "/" << total;
        barOpen_ = true;
    } else {
        // Off a terminal, a line is written only when the tenth or the phase changes.
        if (tenth == lastTenth_ && phase == lastPhase_)
            return;
        io_.err << phase << " " << tenth * 10 << "% (" << done << " of " << total << ")\n";
    }
    lastTenth_ = tenth;
    lastPhase_ = phase;
    io_.err.flush();
}

void CommandOutput::WriteJsonError(int code, const QString& message)
{
    const QJsonObject error{{QStringLiteral("error"), message}, {QStringLiteral("exit"), code}};
    io_.out << QJsonDocument(error).toJson(QJsonDocument::Compact) << "\n";
    io_.out.flush();
}

void CommandOutput::EndBar()
{
    if (!barOpen_)
        return;
    io_.err << "\n";
    barOpen_ = false;
}

}  // namespace qz::cli
