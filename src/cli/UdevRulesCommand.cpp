#include "UdevRulesCommand.h"

#include "common/ProgramPlaces.h"
#include "common/Settings.h"
#include "link/KnownDevices.h"
#include "link/UdevRules.h"

#include <QCommandLineParser>
#include <QDir>
#include <QSaveFile>

namespace qz::cli {

namespace {

int Run(const QStringList& args, CliStreams& io)
{
    QCommandLineParser parser;
    const QCommandLineOption settingsOption(QStringLiteral("settings"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption outOption(QStringLiteral("out"), QString(), QStringLiteral("FILE"));
    parser.addOption(settingsOption);
    parser.addOption(outOption);
    if (!parser.parse(QStringList{QStringLiteral("zorvel")} + args) || !parser.positionalArguments().isEmpty()) {
        const QString problem = parser.errorText().isEmpty()
                                    ? QStringLiteral("unexpected \"%1\"").arg(parser.positionalArguments().first())
                                    : parser.errorText();
        io.err << "zorvel udev-rules: " << problem << "; see zorvel udev-rules --help\n";
        return EXIT_USAGE;
    }

    KnownDevices devices;
    Settings settings = [&]() {
        if (parser.isSet(settingsOption))
            return Settings::FromFile(parser.value(settingsOption));
        const ProgramPlaces places = ProgramPlaces::ForThisProgram();
        return Settings(places.ProgramDir(), places.UserConfigDir(), places.SharedSettingsDir());
    }();
    const QStringList problems = settings.LoadSettings(devices);
    if (settings.LoadedPath().isEmpty() && parser.isSet(settingsOption)) {
        io.err << "zorvel udev-rules: cannot read the settings file \"" << parser.value(settingsOption) << "\"\n";
        return EXIT_FAILED;
    }
    for (const QString& problem : problems)
        io.err << "zorvel udev-rules: " << problem << "\n";
    // The file as it was named (the package's rules name the shipped file,
    // not the folder it was built in).
    QString source =
        QDir::toNativeSeparators(parser.isSet(settingsOption) ? parser.value(settingsOption) : settings.LoadedPath());
    if (settings.LoadedPath().isEmpty()) {
        source = QStringLiteral("no settings file (the bootloader only)");
        io.err << "zorvel udev-rules: no settings file found, so only the bootloader is listed; see zorvel "
                  "--help for where "
               << SETTINGS_FILE_NAME << " is read\n";
    }
    const QString text = UdevRulesText(devices, source);

    if (!parser.isSet(outOption)) {
        io.out << text;
        return EXIT_OK;
    }
    QSaveFile out(parser.value(outOption));
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit()) {
        io.err << "zorvel udev-rules: cannot write \"" << parser.value(outOption) << "\": " << out.errorString()
               << "\n";
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

}  // namespace

CliCommand UdevRulesCommand()
{
    return {QStringLiteral("udev-rules"), QStringLiteral("udev-rules [--settings FILE] [--out FILE]"),
            QStringLiteral("print udev rules granting the desktop user access to the configured boards"), Run};
}

}  // namespace qz::cli
