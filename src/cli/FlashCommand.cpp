/*
 * Implements `zorvel flash`. It parses the options and reads and checks the whole HEX file before
 * any board is touched. It then gets a flash target, either a USB board through hidapi or a
 * simulated one on a virtual bus, and runs the target's optional readiness operation. Finally it
 * runs FirmwareUpgrade with a Bootloader over the target's link. Progress goes to stderr through
 * ProgressPrinter, and Ctrl-C or SIGTERM cancels the upgrade between packets. RunFlash takes the
 * target factory as a parameter; FlashCommand passes DefaultTarget.
 */
#include "cli/FlashCommand.h"

#include "cli/CliUpgradeConsole.h"
#include "cli/CommandFiles.h"
#include "cli/CommandLine.h"
#include "cli/CommandOutput.h"
#include "cli/InterruptWatch.h"
#include "cli/OperationRunner.h"
#include "cli/UsbFlashTarget.h"
#include "core/common/ProgramPlaces.h"
#include "core/firmware/Bootloader.h"
#include "core/firmware/FirmwareUpgrade.h"
#include "core/firmware/HexImport.h"
#include "core/firmware/UpgradeData.h"
#include "core/firmware/UpgradeLink.h"
#include "core/link/HidapiBackend.h"
#include "sim/SimConfig.h"
#include "sim/SimKnownDevices.h"
#include "sim/SimModels.h"
#include "sim/VirtualHidBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QStandardPaths>

namespace qz::cli {

namespace {

struct FlashOptions {
    QString file;
    QString simulate;
    int usbSlot = FlashRequest::ANY_SLOT;
    bool verifyOnly = false;
    bool verbose = false;
    bool json = false;
};

const QString kFlashUsage =
    QStringLiteral("flash FILE.hex [--verify-only] [--usb SLOT] [--simulate MODEL] [--verbose] [--json]");
const QString kFlashSummary =
    QStringLiteral("upgrade a USB board's firmware (check the file, erase, program, verify); with several "
                   "boards attached choose one with --usb SLOT (0: a board in its bootloader)");

// The command's options; `line` is made with kFlashUsage and kFlashSummary.
void AddFlashOptions(CommandLine& line)
{
    line.Flag(QStringLiteral("verify-only"), QStringLiteral("only compare the board's memory with the file"));
    line.Value(QStringLiteral("usb"), QStringLiteral("SLOT"),
               QStringLiteral("the board in this USB slot (0: a board already in its bootloader)"));
    line.Value(QStringLiteral("simulate"), QStringLiteral("MODEL"), QStringLiteral("flash a simulated board"));
    line.Flag(QStringLiteral("verbose"), QStringLiteral("also show the bootloader's detail lines"));
    line.JsonFlag();
}

std::optional<FlashOptions> ParseFlashOptions(const QStringList& args, QString* problem)
{
    CommandLine line(QStringLiteral("flash"), kFlashUsage, kFlashSummary);
    AddFlashOptions(line);
    if (!line.Parse(args)) {
        *problem = line.Problem();
        return std::nullopt;
    }
    FlashOptions o;
    const QStringList files = line.Positional();
    // Exactly one positional word, the HEX file, is accepted. A second word is named in the
    // message, and none asks for a file.
    if (files.size() > 1) {
        *problem = QStringLiteral("unexpected \"%1\"").arg(files[1]);
        return std::nullopt;
    }
    if (files.isEmpty()) {
        *problem = QStringLiteral("a HEX file is needed");
        return std::nullopt;
    }
    o.file = files.first();
    o.verifyOnly = line.Has(QStringLiteral("verify-only"));
    o.verbose = line.Has(QStringLiteral("verbose"));
    o.json = line.Has(QStringLiteral("json"));
    o.simulate = line.Get(QStringLiteral("simulate"));
    // Slot 0 stands for a board already in its bootloader, so slots 0 through MAX_HID_SLOTS are
    // accepted.
    if (line.Has(QStringLiteral("usb"))) {
        bool number = false;
        const QString value = line.Get(QStringLiteral("usb"));
        o.usbSlot = value.toInt(&number);
        if (!number || o.usbSlot < 0 || o.usbSlot > MAX_HID_SLOTS) {
            *problem = QStringLiteral("--usb takes a slot from 0 (a board in its bootloader) to %1, not \"%2\"")
                           .arg(MAX_HID_SLOTS)
                           .arg(value);
            return std::nullopt;
        }
    }
    // The model name is checked here, so DefaultTarget can dereference SimModelFromName's result
    // without testing it.
    if (!o.simulate.isEmpty() && !SimModelFromName(o.simulate)) {
        *problem =
            QStringLiteral("unknown model \"%1\"; use %2").arg(o.simulate, ModelTraits::CliNames(", ", " or ", true));
        return std::nullopt;
    }
    return o;
}

// Progress on stderr in steps of a tenth, so a long phase shows it moves.
class ProgressPrinter {
public:
    explicit ProgressPrinter(QTextStream& err) : err_(err) {}

    // Starting a phase resets the tenth, so the new phase prints its 0% line at its first progress
    // report.
    void Phase(const QString& phase)
    {
        phase_ = phase;
        err_ << "== " << phase << '\n';
        err_.flush();
        lastTenth_ = -1;
    }
    void Progress(qint64 done, qint64 total)
    {
        // Here a non-positive total prints nothing. 1,250 of 5,000 bytes gives tenth 2, printed as
        // 20%.
        const int tenth = total > 0 ? static_cast<int>(done * 10 / total) : 0;
        if (tenth == lastTenth_ || total <= 0)
            return;
        lastTenth_ = tenth;
        err_ << "   " << phase_ << ' ' << tenth * 10 << "% (" << done << " of " << total << " bytes)\n";
        err_.flush();
    }

private:
    QTextStream& err_;
    QString phase_;
    int lastTenth_ = -1;
};

std::unique_ptr<FlashTarget> DefaultTarget(const FlashRequest& request, FlashProblem* problem)
{
    // Settings come from the same folders the program itself reads, and the status lines follow
    // --verbose.
    UsbFlashOptions options;
    // The settings file the program itself reads.
    const ProgramPlaces places = ProgramPlaces::ForThisProgram();
    options.programDir = places.ProgramDir();
    options.userConfigDir = places.UserConfigDir();
    options.sharedSettingsDir = places.SharedSettingsDir();
    options.statusLines = request.verbose;
    options.usbSlot = request.usbSlot;
    std::shared_ptr<HidBackend> backend;
    if (request.simulate.isEmpty()) {
        backend = std::make_shared<HidapiBackend>();
    } else {
        const FixtureType model = *SimModelFromName(request.simulate);  // checked with the options
        // Only USB models can be flashed, so a serial model is refused before any board is
        // touched.
        if (!IsUsbModel(model)) {
            problem->message = QStringLiteral("%1 attaches by its serial line: firmware upgrade of RS232 devices is "
                                              "not allowed!")
                                   .arg(SimModelName(model));
            return nullptr;
        }
        // A simulated board gets its own virtual bus holding one board of that model. The model is
        // added to the known devices once the settings are read.
        auto bus = std::make_shared<VirtualHidBackend>();
        bus->AddBoard(DefaultSimConfig(model));
        options.afterSettings = [model](KnownDevices& known) { AddSimulatedModel(known, model); };
        backend = std::move(bus);
    }
    auto target = std::make_unique<UsbFlashTarget>(std::move(backend), request.err, std::move(options));
    // When Start fails it leaves its reason in `problem`, which RunFlash turns into the exit code
    // and message.
    if (!target->Start(problem))
        return nullptr;
    return target;
}

}  // namespace

namespace {

// What the check reads, kept for the upgrade: the file is read once, and
// checked line by line as it comes.
class KeepingReader : public QIODevice {
public:
    KeepingReader(QIODevice& from, QByteArray& kept) : from_(from), kept_(kept) {}
    bool isSequential() const override { return true; }

protected:
    // Every byte the checker reads is appended to `kept`. After CheckHexFile the caller holds
    // exactly the bytes that were checked, without reading the input twice, which a stream such as
    // standard input would not allow.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = from_.read(data, maxSize);
        if (n < 0) {
            setErrorString(from_.errorString());
            return -1;
        }
        kept_.append(data, n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& from_;
    QByteArray& kept_;
};

}  // namespace

bool ReadHexFile(const QString& path, const QString& command, QByteArray* contents, QTextStream& err)
{
    InputFile input;
    if (!input.Open(path, MAX_HEX_FILE_BYTES, QStringLiteral("HEX file"))) {
        err << "zorvel " << command << ": " << input.Error() << "\n";
        return false;
    }
    contents->clear();
    KeepingReader reader(input.Device(), *contents);
    reader.open(QIODevice::ReadOnly);
    // The check imports into a throwaway UpgradeData, with a console that shows only normal lines.
    UpgradeData scratch;
    CliUpgradeConsole console(err, false);
    HexImporter checker(scratch, console);
    if (checker.CheckHexFile(reader))
        return true;
    const HexImporter::Summary& read = checker.LastImport();
    // A positive badLine names the rejected line. Otherwise the failure is reported as a file
    // holding no data.
    if (read.badLine > 0)
        err << "zorvel " << command << ": the HEX file was rejected at line " << read.badLine
            << "; no board was touched.\n";
    else
        err << "zorvel " << command << ": the HEX file holds no data; no board was touched.\n";
    return false;
}

int RunFlash(const QStringList& args, CliStreams& io, const FlashTargetFactory& makeTarget)
{
    QString usage;
    const std::optional<FlashOptions> o = ParseFlashOptions(args, &usage);
    // The output mode is needed even when parsing failed. --json is then looked for among the raw
    // words, so the usage error is a JSON document too.
    CommandOutput out(io, QStringLiteral("flash"), o ? o->json : args.contains(QStringLiteral("--json")));
    if (!o)
        return out.Usage(usage);
    QByteArray contents;
    // ReadHexFile has already written its reason to stderr, so only the JSON document is added.
    if (!ReadHexFile(o->file, QStringLiteral("flash"), &contents, io.err))
        return out.Told(EXIT_FAILED, QStringLiteral("the HEX file %1 cannot be used").arg(o->file));

    FlashProblem problem;
    const std::unique_ptr<FlashTarget> target =
        makeTarget(FlashRequest{o->simulate, o->usbSlot, o->verbose, io.err}, &problem);
    if (target == nullptr)
        return out.Fail(problem.exitCode, problem.message);
    // A null Ready() means the target needs no work before the upgrade. If that work fails, the
    // command ends.
    if (const std::unique_ptr<Operation> ready = target->Ready()) {
        const OperationResult result = RunOperation(*ready);
        if (!result.Succeeded())
            return out.Fail(EXIT_FAILED, result.message);
    }

    UpgradeData data;
    // Level 2 keeps the "Failed at address:" lines; the image dumps of
    // level 3 only come with --verbose.
    data.UpgradeTraceLevel = o->verbose ? 3 : 2;
    CliUpgradeConsole console(io.err, o->verbose);
    // The bootloader and the upgrade share the target's link, and `contents` holds exactly the
    // bytes the check accepted.
    Bootloader boot(target->Link(), target->Ring(), data, console);
    FirmwareUpgrade upgrade(target->Link(), boot, contents);
    upgrade.SetTimeouts(target->Timeouts());
    upgrade.SetVerifyOnly(o->verifyOnly);
    // The callback captures `upgrade` by reference, so it is cleared right after the run, while
    // `upgrade` still exists.
    target->OnBootloaderLeft([&upgrade] { upgrade.BootloaderLeft(); });
    ProgressPrinter printer(io.err);
    QObject::connect(&upgrade, &Operation::phaseChanged, &upgrade,
                     [&printer](const QString& phase) { printer.Phase(phase); });
    QObject::connect(&upgrade, &Operation::progress, &upgrade,
                     [&printer](qint64 done, qint64 total) { printer.Progress(done, total); });

    // Ctrl-C or SIGTERM cancels between packets, so the last line says where
    // the board was left (restarted untouched, or waiting in its bootloader).
    const InterruptWatch interrupt([&upgrade] { upgrade.Cancel(); });
    const OperationResult result = RunOperation(upgrade);
    target->OnBootloaderLeft({});
    // The last line says where the board stands, also with --json.
    io.err << "zorvel flash: " << result.message << "\n";
    io.err.flush();
    // An interruption takes precedence over the operation's result and uses the watch's exit code.
    // Otherwise success gives 0 and anything else 1.
    const int code = interrupt.Interrupted() ? interrupt.ExitCode() : result.Succeeded() ? EXIT_OK : EXIT_FAILED;
    // The message is already on stderr, so a failure only adds the JSON document.
    if (code != EXIT_OK)
        return out.Told(code, result.message);
    // Success prints no human text on stdout. With --json the document carries the result, the
    // verify-only flag and the final message.
    return out.Done(QJsonObject{{QStringLiteral("result"), QStringLiteral("ok")},
                                {QStringLiteral("verify_only"), o->verifyOnly},
                                {QStringLiteral("message"), result.message}},
                    QString());
}

CliCommand FlashCommand()
{
    CliCommand command;
    command.name = QStringLiteral("flash");
    command.usage = kFlashUsage;
    command.summary = kFlashSummary;
    command.run = [](const QStringList& args, CliStreams& io) { return RunFlash(args, io, &DefaultTarget); };
    // The help is built from the same option setup the parser uses, so the two stay in step.
    command.help = [] {
        CommandLine line(QStringLiteral("flash"), kFlashUsage, kFlashSummary);
        AddFlashOptions(line);
        return line.HelpText();
    };
    return command;
}

}  // namespace qz::cli
