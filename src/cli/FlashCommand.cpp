#include "FlashCommand.h"

#include "CliUpgradeConsole.h"
#include "UsbFlashTarget.h"
#include "common/ProgramPlaces.h"
#include "firmware/Bootloader.h"
#include "firmware/FirmwareUpgrade.h"
#include "firmware/UpgradeData.h"
#include "firmware/UpgradeLink.h"
#include "link/HidapiBackend.h"
#include "sim/SimConfig.h"
#include "sim/SimKnownDevices.h"
#include "sim/SimModels.h"
#include "sim/VirtualHidBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace qz::cli {

namespace {

struct FlashOptions {
    QString file;
    QString simulate;
    bool verifyOnly = false;
    bool verbose = false;
};

std::optional<FlashOptions> ParseOptions(const QStringList& args, QString* problem)
{
    FlashOptions o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--verify-only")) {
            o.verifyOnly = true;
        } else if (a == QLatin1String("--verbose")) {
            o.verbose = true;
        } else if (a == QLatin1String("--simulate") && i + 1 < args.size()) {
            o.simulate = args[++i];
        } else if (!a.startsWith(QLatin1String("--")) && o.file.isEmpty()) {
            o.file = a;
        } else {
            *problem = QStringLiteral("unexpected \"%1\"").arg(a);
            return std::nullopt;
        }
    }
    if (o.file.isEmpty()) {
        *problem = QStringLiteral("a HEX file is needed");
        return std::nullopt;
    }
    if (!o.simulate.isEmpty() && !SimModelFromName(o.simulate)) {
        *problem = QStringLiteral("unknown model \"%1\"; use quarn1, quarn2 or glenk1").arg(o.simulate);
        return std::nullopt;
    }
    return o;
}

// Progress on stderr in steps of a tenth, so a long phase shows it moves.
class ProgressPrinter {
public:
    explicit ProgressPrinter(QTextStream& err) : err_(err) {}

    void Phase(UpgradePhase phase)
    {
        err_ << "== " << UpgradePhaseName(phase) << '\n';
        err_.flush();
        lastTenth_ = -1;
    }
    void Progress(UpgradePhase phase, qint64 done, qint64 total)
    {
        const int tenth = total > 0 ? static_cast<int>(done * 10 / total) : 0;
        if (tenth == lastTenth_ || total <= 0)
            return;
        lastTenth_ = tenth;
        err_ << "   " << UpgradePhaseName(phase) << ' ' << tenth * 10 << "% (" << done << " of " << total
             << " bytes)\n";
        err_.flush();
    }

private:
    QTextStream& err_;
    int lastTenth_ = -1;
};

std::unique_ptr<FlashTarget> DefaultTarget(const FlashRequest& request, QString* error)
{
    UsbFlashOptions options;
    // The settings file the program itself reads.
    const ProgramPlaces places = ProgramPlaces::ForThisProgram();
    options.programDir = places.ProgramDir();
    options.userConfigDir = places.UserConfigDir();
    options.sharedSettingsDir = places.SharedSettingsDir();
    options.statusLines = request.verbose;
    std::shared_ptr<HidBackend> backend;
    if (request.simulate.isEmpty()) {
        backend = std::make_shared<HidapiBackend>();
    } else {
        const TFixtureType model = *SimModelFromName(request.simulate);  // checked with the options
        if (!IsUsbModel(model)) {
            *error = QStringLiteral("%1 attaches by its serial line: firmware upgrade of RS232 devices is not "
                                    "allowed!")
                         .arg(SimModelName(model));
            return nullptr;
        }
        auto bus = std::make_shared<VirtualHidBackend>();
        bus->AddBoard(DefaultSimConfig(model));
        options.afterSettings = [model](KnownDevices& known) { AddSimulatedModel(known, model); };
        backend = std::move(bus);
    }
    auto target = std::make_unique<UsbFlashTarget>(std::move(backend), request.err, std::move(options));
    if (!target->Start(error))
        return nullptr;
    return target;
}

}  // namespace

int RunFlash(const QStringList& args, CliStreams& io, const FlashTargetFactory& makeTarget)
{
    QString problem;
    const std::optional<FlashOptions> o = ParseOptions(args, &problem);
    if (!o) {
        io.err << "zorvel flash: " << problem << "; see zorvel flash --help\n";
        return EXIT_USAGE;
    }
    // The file is checked before the board is touched.
    QFile file(o->file);
    if (!file.open(QIODevice::ReadOnly)) {
        io.err << "zorvel flash: cannot open " << o->file << ": " << file.errorString() << "\n";
        return EXIT_FAILED;
    }
    const std::unique_ptr<FlashTarget> target = makeTarget(FlashRequest{o->simulate, o->verbose, io.err}, &problem);
    if (target == nullptr) {
        io.err << "zorvel flash: " << problem << "\n";
        return EXIT_FAILED;
    }

    UpgradeData data;
    // Level 2 keeps the "Failed at address:" lines; the image dumps of
    // level 3 only come with --verbose.
    data.UpgradeTraceLevel = o->verbose ? 3 : 2;
    CliUpgradeConsole console(io.err, o->verbose);
    Bootloader boot(target->Link(), target->Ring(), data, console);
    FirmwareUpgrade upgrade(target->Link(), boot);
    upgrade.SetVerifyOnly(o->verifyOnly);
    ProgressPrinter printer(io.err);
    QObject::connect(&upgrade, &FirmwareUpgrade::phaseChanged, &upgrade,
                     [&printer](UpgradePhase phase) { printer.Phase(phase); });
    QObject::connect(
        &upgrade, &FirmwareUpgrade::progress, &upgrade,
        [&printer](UpgradePhase phase, qint64 done, qint64 total) { printer.Progress(phase, done, total); });

    const UpgradeResult result = upgrade.Run(file);
    io.err << "zorvel flash: " << result.message << "\n";
    return result.ok ? EXIT_OK : EXIT_FAILED;
}

CliCommand FlashCommand()
{
    return {QStringLiteral("flash"), QStringLiteral("flash FILE.hex [--verify-only] [--simulate MODEL] [--verbose]"),
            QStringLiteral("upgrade the connected USB board's firmware (erase, program, verify)"),
            [](const QStringList& args, CliStreams& io) { return RunFlash(args, io, &DefaultTarget); }};
}

}  // namespace qz::cli
