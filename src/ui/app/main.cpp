// quarnzorvel: the desktop tool. Without options it serves the boards
// attached to this computer; `--simulate MODEL` attaches a simulated board.

#include "core/common/ProgramPlaces.h"
#include "core/common/RuntimeFolder.h"
#include "core/common/Version.h"
#include "core/link/HidapiBackend.h"
#include "core/link/QtSerialPortBackend.h"
#include "core/models/ModelTraits.h"
#include "ui/app/AppController.h"
#include "ui/app/ApplicationSetup.h"
#include "ui/app/SingleInstance.h"
#include "ui/app/Translations.h"

#include "sim/SimConfig.h"
#include "sim/SimKnownDevices.h"
#include "sim/SimModels.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualSerialBackend.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Nothing to draw on: say so and how to get a display, instead of letting
// the platform plugin abort.
bool DisplayAvailable()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    // Options are read before the application exists, so --help and
    // --version work without a display.
    std::optional<qz::FixtureType> simulated;
    {
        QCoreApplication probe(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("quarnzorvel"));
        QCoreApplication::setApplicationVersion(qz::ProgramVersion());
        QCommandLineParser parser;
        // The places depend on where the program lies, so --help tells
        // this copy's own.
        parser.setApplicationDescription(QStringLiteral("QuarnZorvel: control, script and upgrade the Zorvel "
                                                        "controller boards.\n\n") +
                                         qz::ProgramPlaces::ForThisProgram().Describe(QDir::currentPath()));
        parser.addHelpOption();
        parser.addVersionOption();
        const QCommandLineOption simulate(
            QStringLiteral("simulate"),
            QStringLiteral("Attach a simulated board: %1.").arg(qz::ModelTraits::CliNames(", ", " or ")),
            QStringLiteral("MODEL"));
        parser.addOption(simulate);
        parser.process(probe);
        if (parser.isSet(simulate)) {
            simulated = qz::SimModelFromName(parser.value(simulate));
            if (!simulated) {
                std::fprintf(stderr, "quarnzorvel: unknown model \"%s\"; use %s\n", qPrintable(parser.value(simulate)),
                             qPrintable(qz::ModelTraits::CliNames(", ", " or ")));
                return 2;
            }
        }
    }
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "quarnzorvel: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                     "Run it on a desktop, or under a virtual display, for example:\n"
                     "  xvfb-run -a %s%s\n",
                     argv[0],
                     simulated ? qPrintable(QStringLiteral(" --simulate ") + qz::SimModelName(*simulated)) : "");
        return 1;
    }

    // Under sudo there is no runtime folder of this user; Qt would say so.
    qz::ExportRuntimeFolder();
    QApplication app(argc, argv);
    qz::ui::SetUpApplication(app);
    const qz::ProgramPlaces places = qz::ProgramPlaces::ForThisProgram();
    // Before any window: captions and menus are translated when made.
    qz::ui::InstallTranslations(QLocale::system(), {QDir(places.DataDir()).filePath(qz::ui::kTranslationsFolder)},
                                &app);

    // A second start in the same session brings the first one's window to
    // the front and ends before it opens its log or a board.
    qz::ui::SingleInstance single;
    switch (single.ClaimSession()) {
    case qz::ui::SingleInstance::Claim::Raised:
        std::fprintf(stderr, "quarnzorvel: QuarnZorvel is already running (%s); its window was brought to the front.\n",
                     qPrintable(single.Holder()));
        return 0;
    case qz::ui::SingleInstance::Claim::NoAnswer:
        std::fprintf(stderr,
                     "quarnzorvel: QuarnZorvel is already running (%s) but does not answer; end it before starting "
                     "another.\n",
                     qPrintable(single.Holder()));
        return 1;
    case qz::ui::SingleInstance::Claim::First:
    case qz::ui::SingleInstance::Claim::Unguarded: break;
    }

    qz::ui::AppOptions options;
    options.programDir = places.ProgramDir();
    options.userConfigDir = places.UserConfigDir();
    options.sharedSettingsDir = places.SharedSettingsDir();
    options.helpDir = places.DataDir();
    options.workDir = places.LogDir(QDir::currentPath());
    options.userDataDir = places.UserDataDir();

    std::unique_ptr<qz::HidBackend> hid;
    qz::QtSerialPortBackend realSerial;
    std::unique_ptr<qz::VirtualSerialBackend> simSerial;
    options.serialBackends.push_back(&realSerial);
    if (simulated) {
        auto virtualHid = std::make_unique<qz::VirtualHidBackend>();
        if (qz::IsUsbModel(*simulated)) {
            virtualHid->AddBoard(qz::DefaultSimConfig(*simulated));
            options.afterSettings = [model = *simulated](qz::KnownDevices& known) {
                qz::AddSimulatedModel(known, model);
            };
        } else {
            simSerial = std::make_unique<qz::VirtualSerialBackend>();
            simSerial->AddPort(qz::DefaultSimConfig(*simulated));
            options.serialBackends.push_back(simSerial.get());
        }
        hid = std::move(virtualHid);
    } else {
        hid = std::make_unique<qz::HidapiBackend>();
    }
    options.hidBackend = hid.get();

    qz::ui::AppController controller(std::move(options));
    QObject::connect(&single, &qz::ui::SingleInstance::raiseRequested, &controller,
                     &qz::ui::AppController::BringToFront);
    // Closing the main window ends the program, whatever else is open
    // (a minimised panel would otherwise keep it running unseen).
    QObject::connect(&controller, &qz::ui::AppController::quitRequested, &app, [] { QCoreApplication::exit(0); });
    controller.Start();
    return app.exec();
}
