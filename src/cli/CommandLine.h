#pragma once

// The one option parser every command uses: QCommandLineParser underneath,
// so `--opt=value`, `--opt value` and `--` behave alike everywhere, with
// this tool's wording for problems ("--x needs a value") and a help text per
// command.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace qz::cli {

class CommandLine {
public:
    // `usage`: the command's usage lines without the program name;
    // `summary`: one line saying what it does.
    CommandLine(QString command, QString usage, QString summary);

    void Flag(const QString& name, const QString& help);
    void Value(const QString& name, const QString& valueName, const QString& help);
    // `--json`: results as one JSON document on stdout.
    void JsonFlag();

    // False with Problem() set when the words do not fit the options.
    bool Parse(const QStringList& args);
    const QString& Problem() const { return problem_; }

    bool HelpAsked() const { return parser_.isSet(QStringLiteral("help")); }
    bool Has(const QString& name) const { return parser_.isSet(name); }
    QString Get(const QString& name) const { return parser_.value(name); }
    QStringList Values(const QString& name) const { return parser_.values(name); }
    QStringList Positional() const { return parser_.positionalArguments(); }

    // A whole number in [low, high]; nothing (and Problem() set) otherwise.
    std::optional<int> Number(const QString& name, int low, int high);

    QString HelpText() const;
    const QString& Command() const { return command_; }

private:
    QString command_;
    QString usage_;
    QString summary_;
    QCommandLineParser parser_;
    QString problem_;
};

}  // namespace qz::cli
