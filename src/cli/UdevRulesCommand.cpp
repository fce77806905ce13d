#include "cli/UdevRulesCommand.h"

#include "cli/CommandLine.h"

#include "core/common/KnownDevices.h"
#include "core/common/ProgramPlaces.h"
#include "core/common/SaveFile.h"
#include "core/common/Settings.h"
#include "core/link/UdevRules.h"

#include <QDir>

namespace qz::cli {

namespace {

int RunUdevRules(const QStringList& args, CliStreams& io)
{
    CommandLine parser(QStringLiteral("udev-rules"), QString(), QString());
    const QString settingsOption = QStringLiteral("settings");
    const QString outOption = QStringLiteral("out");
    parser.Value(settingsOption, QStringLiteral("FILE"), QString());
    parser.Value(outOption, QStringLiteral("FILE"), QString());
    if (!parser.Parse(args) || !parser.Positional().isEmpty()) {
        const QString problem = parser.Problem().isEmpty()
                                    ? QStringLiteral("unexpected \"%1\"").arg(parser.Positional().first())
                                    : parser.Problem();
        io.err << "zorvel udev-rules: " << problem << "; see zorvel udev-rules --help\n";
        return EXIT_USAGE;
    }

    KnownDevices devices;
    Settings settings = [&]() {
        if (parser.Has(settingsOption))
            return Settings::FromFile(parser.Get(settingsOption));
        const ProgramPlaces places = ProgramPlaces::ForThisProgram();
        return Settings(places.ProgramDir(), places.UserConfigDir(), places.SharedSettingsDir());
    }();
    const QStringList problems = settings.LoadSettings(devices);
    if (settings.LoadedPath().isEmpty() && parser.Has(settingsOption)) {
        io.err << "zorvel udev-rules: cannot read the settings file \"" << parser.Get(settingsOption) << "\"\n";
        return EXIT_FAILED;
    }
    for (const QString& problem : problems)
        io.err << "zorvel udev-rules: " << problem << "\n";
    // The file as it was named (the package's rules name the shipped file,
    // not the folder it was built in).
    QString source =
        QDir::toNativeSeparators(parser.Has(settingsOption) ? parser.Get(settingsOption) : settings.LoadedPath());
    if (settings.LoadedPath().isEmpty()) {
        source = QStringLiteral("no settings file (the bootloader only)");
        io.err << "zorvel udev-rules: no settings file found, so only the bootloader is listed; see zorvel "
                  "--help for where "
               << SETTINGS_FILE_NAME << " is read\n";
    }
    const QString text = UdevRulesText(devices, source);

    if (!parser.Has(outOption)) {
        io.out << text;
        return EXIT_OK;
    }
    const SaveResult saved = SaveFile(parser.Get(outOption), text.toUtf8());
    if (!saved.ok) {
        io.err << "zorvel udev-rules: cannot write \"" << parser.Get(outOption) << "\": " << saved.error << "\n";
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

}  // namespace

CliCommand UdevRulesCommand()
{
    CliCommand command;
    command.name = QStringLiteral("udev-rules");
    command.usage = QStringLiteral("udev-rules [--settings FILE] [--out FILE]");
    command.summary = QStringLiteral("print udev rules granting the desktop user access to the configured boards");
    command.run = RunUdevRules;
    return command;
}

}  // namespace qz::cli
