/*
 * Wraps QCommandLineParser for one command. The constructor registers --help/-h, Flag and Value
 * add options, and Parse runs the parser and rewrites its error messages in the tool's wording.
 * HelpText joins the command's usage lines with the parser's option list. Problem() holds the last
 * message from Parse or Number.
 */
#include "cli/CommandLine.h"

#include <QRegularExpression>

namespace qz::cli {

CommandLine::CommandLine(QString command, QString usage, QString summary)
    : command_(std::move(command)), usage_(std::move(usage)), summary_(std::move(summary))
{
    // Single-dash words such as -json are read as long options, not as a cluster of one-letter
    // flags.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.addOption(
        QCommandLineOption(QStringList{QStringLiteral("help"), QStringLiteral("h")}, QStringLiteral("show this help")));
}

void CommandLine::Flag(const QString& name, const QString& help)
{
    parser_.addOption(QCommandLineOption(name, help));
}

void CommandLine::Value(const QString& name, const QString& valueName, const QString& help)
{
    parser_.addOption(QCommandLineOption(name, help, valueName));
}

void CommandLine::JsonFlag()
{
    Flag(QStringLiteral("json"), QStringLiteral("print the result as one JSON document on stdout"));
}

bool CommandLine::Parse(const QStringList& args)
{
    problem_.clear();
    // The parser expects the program name first, so the command's name stands in for it.
    QStringList words{command_};
    words << args;
    if (parser_.parse(words))
        return true;
    // QCommandLineParser's own wording, made this tool's.
    const QString text = parser_.errorText();
    // The patterns are static, so they compile once. They match the parser's English messages; any
    // other message is passed through unchanged.
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.*)'\\.?$"));
    static const QRegularExpression unknown(QStringLiteral("^Unknown options?:? '?([^']*)'?\\.?$"));
    // A one-letter name gets a single dash and any longer name two, so "x" shows as -x and "foo"
    // as --foo.
    if (const auto m = missing.match(text); m.hasMatch())
        problem_ = QStringLiteral("%1 needs a value").arg(m.captured(1));
    else if (const auto u = unknown.match(text); u.hasMatch())
        problem_ = QStringLiteral("unknown option %1%2")
                       .arg(u.captured(1).size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), u.captured(1));
    else
        problem_ = text;
    return false;
}

std::optional<int> CommandLine::Number(const QString& name, int low, int high)
{
    bool ok = false;
    // An unset option reads as empty, which toInt rejects, so a missing value also gets the range
    // message.
    const int value = Get(name).toInt(&ok);
    if (!ok || value < low || value > high) {
        problem_ =
            QStringLiteral("--%1 takes a number from %2 to %3, not \"%4\"").arg(name).arg(low).arg(high).arg(Get(name));
        return std::nullopt;
    }
    return value;
}

QString CommandLine::HelpText() const
{
    QString text;
    for (const QString& line : usage_.split(QLatin1Char('\n')))
        text += QStringLiteral("Usage: zorvel %1\n").arg(line);
    text += summary_ + QLatin1Char('\n');
    // The option list as QCommandLineParser writes it, without its own
    // usage line (it names the parser's program, not the command).
    const QString full = parser_.helpText();
    // When the parser's text has no "Options:" heading, only the usage lines and the summary are
    // returned.
    const qsizetype options = full.indexOf(QStringLiteral("Options:"));
    if (options >= 0)
        text += QLatin1Char('\n') + full.mid(options);
    return text;
}

}  // namespace qz::cli
