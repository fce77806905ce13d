/*
 * Builds and runs the udev-rules command, which loads board settings and turns the known devices
 * into udev rules text. The CommandLine parser is made in one place, so the run and the help text
 * read the same options. A run parses the words and picks the settings: the tool's own places by
 * default, or a copy of the named file. Loading the settings fills a KnownDevices list, and
 * UdevRulesText turns that list into the rules. CommandOutput then prints the text, or writes it
 * to the --out file, and reports the result as JSON when --json is set.
 */
#include "cli/UdevRulesCommand.h"

#include "cli/CommandFiles.h"
#include "cli/CommandLine.h"
#include "cli/CommandOutput.h"

#include "core/common/KnownDevices.h"
#include "core/common/ProgramPlaces.h"
#include "core/common/SaveFile.h"
#include "core/common/Settings.h"
#include "core/link/UdevRules.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace qz::cli {

namespace {

// Shared by the parser and the CliCommand, so the usage in the command list and in the help stay
// the same.
const QString kUdevUsage = QStringLiteral("udev-rules [--settings FILE] [--out FILE] [--json]");
const QString kUdevSummary =
    QStringLiteral("print udev rules granting the desktop user access to the configured boards");

// Both the run and the help text call this, so each gets a fresh parser with the same options.
std::unique_ptr<CommandLine> UdevLine()
{
    auto line = std::make_unique<CommandLine>(QStringLiteral("udev-rules"), kUdevUsage, kUdevSummary);
    line->Value(QStringLiteral("settings"), QStringLiteral("FILE"),
                QStringLiteral("the settings file to read (- for standard input) instead of the tool's own"));
    line->Value(QStringLiteral("out"), QStringLiteral("FILE"),
                QStringLiteral("write the rules there (- for standard output) instead of printing them"));
    line->JsonFlag();
    return line;
}

int RunUdevRules(const QStringList& args, CliStreams& io)
{
    const std::unique_ptr<CommandLine> parser = UdevLine();
    const QString settingsOption = QStringLiteral("settings");
    const QString outOption = QStringLiteral("out");
    const bool parsed = parser->Parse(args);
    // JSON output is chosen only when parsing worked, so a usage error from bad words is always
    // written as plain text.
    CommandOutput out(io, QStringLiteral("udev-rules"), parsed && parser->Has(QStringLiteral("json")));
    if (!parsed)
        return out.Usage(parser->Problem());
    if (!parser->Positional().isEmpty())
        return out.Usage(QStringLiteral("unexpected \"%1\"").arg(parser->Positional().first()));
    const QString target = parser->Get(outOption);
    if (out.Json() && target == STDIO_NAME)
        return out.Usage(QStringLiteral("--json and --out - would both write to standard output"));

    KnownDevices devices;
    QTemporaryDir scratch;
    // The settings are built once, either from the tool's own places or from a readable copy of
    // the named file.
    Settings settings = [&]() {
        if (!parser->Has(settingsOption))
            return [] {
                const ProgramPlaces places = ProgramPlaces::ForThisProgram();
                return Settings(places.ProgramDir(), places.UserConfigDir(), places.SharedSettingsDir());
            }();
        QString error;
        // The copy goes into the scratch folder, which lives until the function returns, so it
        // stays readable while LoadSettings runs below.
        const QString readable = ReadableCopy(parser->Get(settingsOption), MAX_SETTINGS_FILE_BYTES,
                                              QStringLiteral("settings file"), scratch.path(), &error);
        if (readable.isEmpty())
            io.err << "zorvel udev-rules: " << error << "\n";
        // On a failed copy this passes a path inside the scratch folder rather than an empty one,
        // and the check after loading turns "nothing loaded" into the failure.
        return Settings::FromFile(readable.isEmpty() ? scratch.filePath(QStringLiteral("none")) : readable);
    }();
    // The problems from loading are reported as notes, not failures, so rules are still made from
    // whatever loaded.
    const QStringList problems = settings.LoadSettings(devices);
    // A file named with --settings that could not be loaded is fatal, but a missing default file
    // is not: in that case only the bootloader rule is written.
    if (settings.LoadedPath().isEmpty() && parser->Has(settingsOption))
        return out.Fail(
            EXIT_FAILED,
            QStringLiteral("cannot read the settings file \"%1\"").arg(Printable(parser->Get(settingsOption))));
    for (const QString& problem : problems)
        out.Note(QStringLiteral("zorvel udev-rules: %1").arg(Printable(problem)));
    // The file as it was named (the package's rules name the shipped file,
    // not the folder it was built in); it goes into a comment, so nothing
    // in its name may end that line.
    QString source = Printable(
        QDir::toNativeSeparators(parser->Has(settingsOption) ? parser->Get(settingsOption) : settings.LoadedPath()));
    // With no file loaded there is no name to cite, so the comment in the rules says so instead.
    if (settings.LoadedPath().isEmpty()) {
        source = QStringLiteral("no settings file (the bootloader only)");
        out.Note(QStringLiteral("zorvel udev-rules: no settings file found, so only the bootloader is listed; see "
                                "zorvel --help for where %1 is read")
                     .arg(SETTINGS_FILE_NAME));
    }
    const QString text = UdevRulesText(devices, source);

    // The JSON result always names the source, and then holds either the text itself or the path
    // it was written to.
    QJsonObject result{{QStringLiteral("settings"), source}};
    if (!parser->Has(outOption)) {
        result.insert(QStringLiteral("text"), text);
        return out.Done(result, text);
    }
    QString error;
    // The text is written as UTF-8 bytes.
    if (!WriteOutput(target, text.toUtf8(), io, &error))
        return out.Fail(EXIT_FAILED, error);
    result.insert(QStringLiteral("out"), target);
    return out.Done(result, QString());
}

}  // namespace

// Makes the CliCommand entry: the run function, plus a help callback that builds a fresh parser
// each time it is asked.
CliCommand UdevRulesCommand()
{
    CliCommand command;
    command.name = QStringLiteral("udev-rules");
    command.usage = kUdevUsage;
    command.summary = kUdevSummary;
    command.run = RunUdevRules;
    command.help = [] { return UdevLine()->HelpText(); };
    return command;
}

}  // namespace qz::cli
