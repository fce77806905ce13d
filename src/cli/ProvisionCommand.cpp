// zorvel provision: a production station's run over one board, or board
// after board with --repeat. Every step is the same work the other commands
// (and the windows) do; what is added is the order, the record and the
// bookkeeping of the serial number drawn.
#include "cli/BoardCommand.h"
#include "cli/BoardCommands.h"
#include "cli/BoardReadyWait.h"
#include "cli/CommandFiles.h"
#include "cli/InterruptWatch.h"
#include "cli/LockWaitOption.h"
#include "cli/OperationRunner.h"
#include "cli/PanelCommands.h"
#include "cli/ProvisionRecord.h"
#include "cli/UsbFlashTarget.h"

#include "core/common/SaveFile.h"
#include "core/diagnostics/SerialNumberWriteOperation.h"
#include "sim/SimKnownDevices.h"
#include "sim/SimModels.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QRegularExpression>

namespace qz::cli {

namespace {

// Text written to a stream is also kept, so a step's last words can go to
// the record while the operator still sees them live.
class TeeDevice : public QIODevice {
public:
    // Opened write-only at construction, so a QTextStream can write to it at once; reads always
    // fail because readData returns -1.
    explicit TeeDevice(QTextStream& to) : to_(to) { open(QIODevice::WriteOnly); }
    // Splits everything written so far on newlines and drops empty pieces, so a trailing newline
    // does not make the last line empty: "a\nb\n" gives "b", and nothing written gives an empty
    // string.
    QString LastLine() const
    {
        const QStringList lines = QString::fromUtf8(text_).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines.isEmpty() ? QString() : lines.last();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Keeps the bytes and passes them on as UTF-8 text, flushing on every write so the operator
    // sees them at once; it reports the whole size as written.
    qint64 writeData(const char* data, qint64 size) override
    {
        text_.append(data, size);
        to_ << QString::fromUtf8(data, static_cast<qsizetype>(size));
        to_.flush();
        return size;
    }

private:
    QTextStream& to_;
    // Every byte written since construction; it only grows, for the life of one flash step.
    QByteArray text_;
};

// Adds `line` to the record; empty, or why not. The record is saved whole
// (a full disk leaves every earlier line), so stations sharing one record
// take turns under its lock instead of appending over each other.
QString AppendRecord(const QString& record, const QByteArray& line)
{
    // How long another station's lock on the record is waited for: 5 seconds.
    constexpr int kLockWaitMs = 5000;
    // The lock file sits beside the record and is named after it with ".lock"; it is released when
    // `lock` goes out of scope, after the append.
    QLockFile lock(record + QStringLiteral(".lock"));
    // A record that is a stream (a FIFO, /dev/stdout) has no folder to lock in.
    if (!lock.tryLock(kLockWaitMs) && lock.error() == QLockFile::LockFailedError)
        return QStringLiteral("another station holds it");
    // Only a lock held by someone else stops the append; any other lock error lets it go on
    // without the lock. An empty `line` adds nothing, which the command uses to test the record
    // before any board is touched.
    const SaveResult saved = AppendToFile(record, line);
    return saved.ok ? QString() : saved.error;
}

// What the command line asks of the station, gathered once before the run. An empty hex or script
// skips that step; lockWait is empty unless --lock-wait was given, and then the host options'
// serial-list wait applies.
struct Plan {
    BoardSelection selection;
    QString hex;
    QString serialList;
    QString script;
    bool setTime = false;
    bool storeLeds = false;
    bool storeMotors = false;
    bool repeat = false;
    std::optional<std::chrono::milliseconds> lockWait;
};

// Runs one board, or board after board, holding at most one BoardHost at a time in host_. Each
// step either adds its result to the ProvisionRecord or fails it, leaving its text in failure_ for
// the exit.
class Station {
public:
    // Members are built in declaration order, so plan_ and options_ are ready before buses_ is
    // made from them, and wait_ is already null before interrupt_ exists. An interrupt cancels
    // whatever wait is in progress, for a board to come or to go.
    Station(Plan plan, CliStreams& io, CommandOutput& out, QString record)
        : plan_(std::move(plan))
        , options_(HostOptions())
        , buses_(MakeBoardBuses(plan_.selection, options_))
        , io_(io)
        , out_(out)
        , record_(std::move(record))
        , interrupt_([this] {
            if (wait_ != nullptr)
                wait_->Cancel();
        })
    {
    }

    int Run()
    {
        QJsonArray boards;
        int code = EXIT_OK;
        do {
            ProvisionRecord rec;
            code = ProvisionOne(rec);
            // The operator interrupted while waiting for a board and no board was begun: with
            // --repeat that ends the run with exit 0, otherwise it exits as no board.
            if (code == EXIT_NO_BOARD && interrupt_.Interrupted() && !rec.Started())
                return Finish(boards, plan_.repeat ? EXIT_OK : EXIT_NO_BOARD, failure_);
            // Every board that was taken into service gets its line, even one that failed partway,
            // and the line is written before the run stops, so a drawn number and its state always
            // reach the record.
            if (rec.Started()) {
                boards.append(rec.Json());
                if (const QString error = WriteRecord(rec); !error.isEmpty())
                    return Finish(boards, EXIT_FAILED,
                                  QStringLiteral("cannot write the record file %1: %2").arg(record_, error));
                if (options_.afterRecord)
                    options_.afterRecord();
            }
            // Any failure ends the run, with --repeat too; the next board is awaited only after a
            // success.
            if (code != EXIT_OK)
                return Finish(boards, code, failure_);
            // One summary line per board on the error stream, such as "VN090001 provisioned
            // (...)", while standard output is left for the final answer.
            io_.err << "zorvel provision: " << rec.Summary() << "\n";
            io_.err.flush();
        } while (plan_.repeat && AwaitRemoval());
        return Finish(boards, EXIT_OK, QString());
    }

private:
    // Drops the board connection before answering. On success it lists every board in the JSON
    // answer and one text line per board; with no board at all, as when --repeat is interrupted
    // before the first, it says so.
    int Finish(const QJsonArray& boards, int code, const QString& failure)
    {
        host_.reset();
        if (code != EXIT_OK)
            return out_.Fail(code, failure);
        QStringList lines;
        for (const QJsonValue& b : boards) {
            const QJsonObject o = b.toObject();
            lines << QStringLiteral("%1 provisioned (%2, firmware %3)")
                         .arg(o.value(QStringLiteral("serial_number")).toString(),
                              o.value(QStringLiteral("model_name")).toString(),
                              o.value(QStringLiteral("firmware")).toString());
        }
        return out_.Done(QJsonObject{{QStringLiteral("boards"), boards}},
                         lines.isEmpty() ? QStringLiteral("No board was provisioned.") : lines.join(QLatin1Char('\n')));
    }

    // Empty, or why the line is not in the record.
    QString WriteRecord(const ProvisionRecord& rec)
    {
        // One compact JSON object ended by a newline, so each board stays one line however many
        // runs append to the file.
        const QByteArray line = QJsonDocument(rec.Json()).toJson(QJsonDocument::Compact) + '\n';
        return AppendRecord(record_, line);
    }

    // Connects to the board (waiting up to `bound` for one to be attached).
    bool Connect(std::chrono::milliseconds bound, HostProblem* problem)
    {
        // The old host is released before the new one is built, so two hosts never hold the board
        // at once.
        host_.reset();
        host_ = std::make_unique<BoardHost>(plan_.selection, options_, buses_);
        // The address of wait_ is passed along with the wait; the interrupt callback cancels
        // whatever wait_ points at.
        if (!host_->WaitForBoard(bound, problem, &wait_))
            return false;
        return host_->Connect(problem);
    }

    // Fails the step: the record and the line that names it.
    int StepFailed(ProvisionRecord& rec, const QString& step, const QString& message)
    {
        // The record gets the failed step, which marks the whole board failed, and failure_ gets
        // the text the exit reports, e.g. step "verify" failed: followed by the reason.
        rec.AddStep(step, false, message);
        failure_ = QStringLiteral("step \"%1\" failed: %2").arg(step, message);
        return EXIT_FAILED;
    }

    // Flash comes first, so a failed flash returns before any serial number is drawn, and verify
    // comes last to read back what the other steps left. A failed connect returns the host's own
    // code and leaves the record not begun.
    int ProvisionOne(ProvisionRecord& rec)
    {
        HostProblem problem;
        if (!Connect(options_.boardWait, &problem)) {
            failure_ = problem.message;
            return problem.code;
        }
        // From here on the record counts as started, so Run writes a line for this board whatever
        // happens next.
        rec.Begin(host_->session().status);
        rec.AddStep(QStringLiteral("connect"), true, rec.IdentityText());

        if (!plan_.hex.isEmpty()) {
            if (const int code = Flash(rec); code != EXIT_OK)
                return code;
        }
        if (const int code = WriteSerialNumber(rec); code != EXIT_OK)
            return code;
        if (plan_.setTime) {
            if (const int code = Step(rec, QStringLiteral("time"), TimeCommand(), {QStringLiteral("set")});
                code != EXIT_OK)
                return code;
        }
        if (!plan_.script.isEmpty()) {
            if (const int code =
                    ScriptStep(rec, QStringLiteral("script"), QStringList{QStringLiteral("store"), plan_.script});
                code != EXIT_OK)
                return code;
        }
        if (plan_.storeLeds) {
            if (const int code = Step(rec, QStringLiteral("leds"), SettingsCommand(),
                                      {QStringLiteral("store"), QStringLiteral("--leds")});
                code != EXIT_OK)
                return code;
        }
        if (plan_.storeMotors) {
            if (const int code = Step(rec, QStringLiteral("motors"), SettingsCommand(),
                                      {QStringLiteral("store"), QStringLiteral("--motors")});
                code != EXIT_OK)
                return code;
        }
        return Verify(rec);
    }

    int Flash(ProvisionRecord& rec)
    {
        const QString step = QStringLiteral("flash");
        // A board on a serial connection fails the step here, before its session is dropped.
        if (host_->session().status.Kind() == ConnectionKind::Serial)
            return StepFailed(rec, step, QStringLiteral("firmware upgrade of RS232 devices is not allowed!"));
        const int slot = static_cast<int>(host_->Model());
        // The flash takes the board over with its own session.
        host_.reset();
        // The flash's messages go to the operator live and are also kept; the last one becomes the
        // step's message.
        TeeDevice tee(io_.err);
        QTextStream err(&tee);
        // The flash's standard output is discarded; only its error stream matters here.
        QString discarded;
        QTextStream out(&discarded);
        CliStreams flashIo{out, err};
        // The factory captures options_ by reference and runs only inside RunFlash below, while
        // this Station is alive.
        const BoardHostOptions& o = options_;
        const std::optional<FixtureType> simulated = plan_.selection.simulate;
        const FlashTargetFactory target = [this, &o, simulated](const FlashRequest& request,
                                                                FlashProblem* problem) -> std::unique_ptr<FlashTarget> {
            UsbFlashOptions flash;
            flash.programDir = o.programDir;
            flash.userConfigDir = o.userConfigDir;
            flash.sharedSettingsDir = o.sharedSettingsDir;
            // With a simulated board, the flash's known devices get the simulated model added in
            // place of the host's own hook.
            flash.afterSettings = simulated ? std::function<void(KnownDevices&)>([model = *simulated](KnownDevices& k) {
                AddSimulatedModel(k, model);
            })
                                            : o.afterSettings;
            flash.timings = o.timings;
            // The shorter of the host's poll interval and the flash default, so the flash polls at
            // least as often as it would on its own.
            flash.timings.pollInterval = std::min(o.timings.pollInterval, UsbFlashOptions::FlashTimings().pollInterval);
            flash.hotplugInterval = o.hotplugInterval;
            flash.readyTimeout = o.readyTimeout;
            flash.upgradeTimeouts = o.upgrade;
            flash.usbSlot = request.usbSlot;
            // The target shares the station's HID bus and reports on the request's error stream.
            auto made = std::make_unique<UsbFlashTarget>(buses_.hid, request.err, std::move(flash));
            // A target that fails to start yields null, with the reason left in problem.
            if (!made->Start(problem))
                return nullptr;
            return made;
        };
        // Runs the flash command's own code with the HEX path and --usb followed by slot.
        const int code = RunFlash({plan_.hex, QStringLiteral("--usb"), QString::number(slot)}, flashIo, target);
        // Flushes the stream so its buffered text reaches the tee before LastLine reads it.
        err.flush();
        QString message = tee.LastLine();
        // The flash command starts its lines with its name; the record keeps only the message
        // after "zorvel flash: ".
        message.remove(QRegularExpression(QStringLiteral("^zorvel flash: ")));
        if (code != EXIT_OK)
            return StepFailed(rec, step, message);
        // The board restarts with its new firmware and is taken into service again.
        HostProblem problem;
        // Waits up to the upgrade's boardReturns bound for the restarted board; if it does not
        // come back, the flash step fails with both messages.
        if (!Connect(o.upgrade.boardReturns, &problem))
            return StepFailed(rec, step, QStringLiteral("%1 Then: %2").arg(message, problem.message));
        // The record now shows the new firmware, not the one found at connect.
        rec.SetFirmware(host_->session().status);
        rec.AddStep(step, true, message);
        return EXIT_OK;
    }

    int WriteSerialNumber(ProvisionRecord& rec)
    {
        // The list is opened from the shared file's path and handed over to the operation, which
        // owns it.
        auto list = std::make_unique<SerialNumberList>(plan_.serialList);
        // The --lock-wait value when given, otherwise the host option's default.
        list->SetLockWait(plan_.lockWait.value_or(options_.serialListLockWait));
        SerialNumberWriteOperation op(host_->Context(), std::move(list));
        // The number goes into the record the moment it is drawn, before the write can fail, so a
        // failure still knows which number it used up.
        QObject::connect(&op, &SerialNumberWriteOperation::serialNumberDrawn, &op,
                         [&rec](const QString& drawn) { rec.NumberDrawn(drawn); });
        const OperationResult result = RunOperation(op);
        const QString step = QStringLiteral("serial-number");
        if (!result.Succeeded()) {
            // A number drawn and not sent is used up: it is recorded, never handed out again.
            if (!rec.SerialNumber().isEmpty())
                rec.SetNumberState(ProvisionRecord::NumberState::Spoiled);
            return StepFailed(rec, step, result.message);
        }
        // The number stays Sent until verify reads it back as Written or finds it otherwise.
        rec.SetNumberState(ProvisionRecord::NumberState::Sent);
        rec.AddStep(step, true, result.message);
        return EXIT_OK;
    }

    // One of the board commands, its JSON answer taken for the step's result.
    int Step(ProvisionRecord& rec, const QString& step, const CliCommand& command, QStringList args)
    {
        // With --json the command answers with one JSON object, which StepDone reads; its other
        // output is not shown, and only its error stream goes live.
        args << QStringLiteral("--json");
        QString answer;
        QTextStream out(&answer);
        CliStreams stepIo{out, io_.err};
        // The command runs on the host already connected instead of opening its own session.
        const int code = command.onHost(*host_, args, stepIo);
        out.flush();
        return StepDone(rec, step, code, answer);
    }

    int ScriptStep(ProvisionRecord& rec, const QString& step, QStringList args)
    {
        args << QStringLiteral("--json");
        QString answer;
        QTextStream out(&answer);
        CliStreams stepIo{out, io_.err};
        // Like Step, but through the board script runner, with args "store FILE".
        const int code = RunBoardScriptOn(*host_, args, stepIo);
        out.flush();
        return StepDone(rec, step, code, answer);
    }

    int StepDone(ProvisionRecord& rec, const QString& step, int code, const QString& answer)
    {
        // An answer that is not a JSON object gives an empty object, so the step's message is just
        // empty.
        const QJsonObject o = QJsonDocument::fromJson(answer.toUtf8()).object();
        // A failed step is the station's failure (exit 1), whatever the
        // command alone would have answered (a board gone is 3 there).
        if (code != EXIT_OK)
            return StepFailed(rec, step, o.value(QStringLiteral("error")).toString());
        rec.AddStep(step, true, o.value(QStringLiteral("message")).toString());
        return EXIT_OK;
    }

    // The identity read back through a fresh connection handshake.
    int Verify(ProvisionRecord& rec)
    {
        const QString step = QStringLiteral("verify");
        // The model is taken before reconnecting, to check that the same kind of board answers.
        const FixtureType model = host_->Model();
        HostProblem problem;
        // A fresh connection and handshake, bounded by readyTimeout; a board that cannot be
        // reached leaves the number sent but unconfirmed.
        if (!Connect(options_.readyTimeout, &problem)) {
            rec.SetNumberState(ProvisionRecord::NumberState::Unconfirmed);
            return StepFailed(rec, step, problem.message);
        }
        const DeviceStatus& status = host_->session().status;
        const QString read = IdentityJson(status).value(QStringLiteral("serial_number")).toString();
        // Another model answering fails verify and leaves the number's state at Sent.
        if (host_->Model() != model)
            return StepFailed(
                rec, step,
                QStringLiteral("another board answered: %1, not %2").arg(ModelName(host_->Model()), ModelName(model)));
        // The drawn number is not what the board reports, so it is marked spoiled.
        if (read != rec.SerialNumber()) {
            rec.SetNumberState(ProvisionRecord::NumberState::Spoiled);
            return StepFailed(
                rec, step,
                QStringLiteral("the board reports serial number \"%1\", not %2").arg(read, rec.SerialNumber()));
        }
        // Firmware is taken from this last handshake.
        rec.SetFirmware(status);
        rec.SetNumberState(ProvisionRecord::NumberState::Written);
        rec.AddStep(step, true, QStringLiteral("%1, serial number %2").arg(ModelName(model), read));
        return EXIT_OK;
    }

    // After a board is done: until it is unplugged (or stops answering).
    bool AwaitRemoval()
    {
        // An interrupt already seen ends the loop before the prompt.
        if (interrupt_.Interrupted())
            return false;
        io_.err << "zorvel provision: remove the board; the next one is provisioned when it is attached\n";
        io_.err.flush();
        // host_ keeps its session, whose connection signals the loss, until the wait is over.
        BoardHost* host = host_.get();
        bool lost = false;
        // Ready once the connection reported the board lost or the host finds it gone. The bound
        // of 24 × 20 hours keeps a station left running waiting for twenty days.
        BoardReadyWait gone([host, &lost] { return lost || host->BoardGone(); }, std::chrono::hours(24 * 20),
                            QStringLiteral("The board was not removed."));
        // boardLost sets lost and wakes the wait so it checks at once instead of at its next poll.
        QObject::connect(&host->session().connection, &Connection::boardLost, &gone, [&lost, &gone] {
            lost = true;
            gone.Wake();
        });
        // While set, the interrupt callback cancels this wait; it is cleared before gone is
        // destroyed at the end of scope.
        wait_ = &gone;
        const OperationResult result = RunOperation(gone);
        wait_ = nullptr;
        // Drops the host so the next board is met by a fresh connection.
        host_.reset();
        // Continues only if the removal was seen and no interrupt came; otherwise Run ends with
        // exit 0.
        return result.Succeeded() && !interrupt_.Interrupted();
    }

    Plan plan_;
    BoardHostOptions options_;
    BoardBuses buses_;
    CliStreams& io_;
    CommandOutput& out_;
    QString record_;
    std::unique_ptr<BoardHost> host_;
    // The wait in progress that an interrupt should cancel, or null; it points at a stack object
    // only during that object's life.
    Operation* wait_ = nullptr;
    InterruptWatch interrupt_;
    // Text of the last failure, handed to Finish as the exit message.
    QString failure_;
};

}  // namespace

CliCommand ProvisionCommand()
{
    BoardCommandDefinition definition;
    definition.name = QStringLiteral("provision");
    definition.usage =
        QStringLiteral("provision --serial-list FILE --record FILE [--hex FILE.hex] [--set-time] "
                       "[--script FILE] [--store-leds] [--store-motors] [--repeat] [--lock-wait SECONDS] "
                       "[BOARD] [--json]");
    definition.summary =
        QStringLiteral("a production station: flash, serial number from the shared list, clock, "
                       "script and settings, identity read back, one JSON line per board in the record");
    definition.options = [](CommandLine& line) {
        line.Value(QStringLiteral("serial-list"), QStringLiteral("FILE"),
                   QStringLiteral("the shared serial-number list (SerialNumberList.INI)"));
        line.Value(QStringLiteral("record"), QStringLiteral("FILE"),
                   QStringLiteral("one JSON line per board is appended here"));
        line.Value(QStringLiteral("hex"), QStringLiteral("FILE"), QStringLiteral("firmware to flash and verify first"));
        line.Flag(QStringLiteral("set-time"), QStringLiteral("set the board's clock to the PC's"));
        line.Value(QStringLiteral("script"), QStringLiteral("FILE"), QStringLiteral("a script file to store"));
        line.Flag(QStringLiteral("store-leds"), QStringLiteral("have the board store its LED settings"));
        line.Flag(QStringLiteral("store-motors"), QStringLiteral("have the board store its motor settings"));
        line.Flag(QStringLiteral("repeat"), QStringLiteral("go on with the next board until interrupted"));
        AddLockWaitOption(line);
    };
    // Checked before anything runs: no positional word, both files named, a valid lock wait, and
    // no --hex for a serial board, whether chosen by --port or by --simulate with a model that is
    // not USB.
    definition.check = [](CommandLine& line) -> QString {
        if (!line.Positional().isEmpty())
            return QStringLiteral("unexpected \"%1\"").arg(line.Positional().first());
        if (line.Get(QStringLiteral("serial-list")).isEmpty())
            return QStringLiteral("--serial-list FILE is needed");
        if (line.Get(QStringLiteral("record")).isEmpty())
            return QStringLiteral("--record FILE is needed");
        if (const QString problem = CheckLockWait(line); !problem.isEmpty())
            return problem;
        if (line.Has(QStringLiteral("hex")) && line.Has(QStringLiteral("port")))
            return QStringLiteral("--hex: firmware upgrade of RS232 devices is not allowed!");
        // An absent or unknown --simulate name gives no model, and then only --port can reject
        // --hex.
        const std::optional<FixtureType> sim = SimModelFromName(line.Get(QStringLiteral("simulate")));
        if (line.Has(QStringLiteral("hex")) && sim && !IsUsbModel(*sim))
            return QStringLiteral("--hex: firmware upgrade of RS232 devices is not allowed!");
        return {};
    };
    // provision waits for its board itself, and reconnects after a flash.
    definition.ownsBoard = [](const BoardSelection& selection, CommandLine& line, CliStreams& io, CommandOutput& out) {
        // The serial list is checked against MAX_SERIAL_LIST_BYTES before any board is touched.
        const QString listProblem = RewrittenFileProblem(line.Get(QStringLiteral("serial-list")), MAX_SERIAL_LIST_BYTES,
                                                         QStringLiteral("serial-number list"));
        if (!listProblem.isEmpty())
            return out.Fail(EXIT_FAILED, listProblem);
        // A bad HEX file is found before any board is touched or any number drawn.
        if (line.Has(QStringLiteral("hex"))) {
            QByteArray contents;
            if (!ReadHexFile(line.Get(QStringLiteral("hex")), QStringLiteral("provision"), &contents, io.err))
                return out.Fail(EXIT_FAILED,
                                QStringLiteral("the HEX file %1 cannot be used").arg(line.Get(QStringLiteral("hex"))));
        }
        // A record that cannot be written is found before a board is touched.
        const QString record = line.Get(QStringLiteral("record"));
        // Appending an empty line takes the lock and writes nothing, showing now, not after the
        // first board, that the record can be written.
        if (const QString error = AppendRecord(record, {}); !error.isEmpty())
            return out.Fail(EXIT_FAILED, QStringLiteral("cannot write the record file %1: %2").arg(record, error));
        Plan plan;
        plan.selection = selection;
        plan.hex = line.Get(QStringLiteral("hex"));
        plan.serialList = line.Get(QStringLiteral("serial-list"));
        plan.script = line.Get(QStringLiteral("script"));
        plan.setTime = line.Has(QStringLiteral("set-time"));
        plan.storeLeds = line.Has(QStringLiteral("store-leds"));
        plan.storeMotors = line.Has(QStringLiteral("store-motors"));
        plan.repeat = line.Has(QStringLiteral("repeat"));
        // Only a given --lock-wait is kept; otherwise the plan leaves it empty.
        if (line.Has(QStringLiteral("lock-wait")))
            plan.lockWait = LockWait(line, SerialNumberList::DEFAULT_LOCK_WAIT);
        Station station(std::move(plan), io, out, record);
        return station.Run();
    };
    return MakeBoardCommand(std::move(definition));
}

}  // namespace qz::cli
