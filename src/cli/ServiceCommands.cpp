// time, serial-number, dump, monitor: the board's clock and the command
// window's service work.
#include "cli/BoardCommand.h"
#include "cli/BoardCommands.h"
#include "cli/CommandFiles.h"
#include "cli/InterruptWatch.h"

#include "cli/LockWaitOption.h"
#include "core/common/Console.h"
#include "core/common/HexText.h"
#include "core/diagnostics/DebugCommands.h"
#include "core/diagnostics/MemoryDumpRequest.h"
#include "core/diagnostics/SerialNumberList.h"
#include "core/diagnostics/SerialNumberText.h"
#include "core/diagnostics/SerialNumberWriteOperation.h"
#include "core/scripts/BoardOperation.h"
#include "core/scripts/GetTimeOperation.h"
#include "core/scripts/SetTimeOperation.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <QJsonDocument>
#include <QTimer>

namespace qz::cli {

namespace {

// The memory dump: requests of four sixteen-byte lines from `start` on,
// each answered within the bound, until `count` bytes have come.
class DumpOperation : public BoardOperation {
public:
    // console_ is declared before commands_, so it is already constructed when commands_ receives
    // it. Reordering those members would hand over an object that is not yet built.
    DumpOperation(const BoardRequestContext& context, Session& session, MemorySource source, int start, int count,
                  std::chrono::milliseconds bound)
        : BoardOperation(QStringLiteral("Memory dump"), context)
        , session_(session)
        , commands_(BoardSender(session.board), session.status, session.dump, console_)
        , source_(source)
        , start_(start)
        , count_(count)
        , bound_(bound)
    {
    }

protected:
    // The dump state is reset for the chosen source once, here. Request then gathers the bytes
    // across as many requests as it needs.
    void Begin() override
    {
        session_.dump.Start(source_);
        Request();
    }

private:
    static constexpr int kPerRequest = 16 * MEMORY_DUMP_REQUEST_COUNT;

    // Each completed reply calls Request again, and that loop ends once enough bytes have arrived.
    // With 64 bytes per request and a count of 100, the first request starts at start and waits
    // for 64 bytes, the second starts at start+64 and waits for 128, and the third call sees 128 ≥
    // 100 and succeeds.
    void Request()
    {
        const int have = session_.dump.MemoryDumpCount;
        // The buffer may hold more bytes than were asked for, because the last reply brings a
        // whole request's worth. The dump command trims the output to count.
        if (have >= count_) {
            Succeed();
            return;
        }
        ReportProgress(have, count_);
        // RequestMemoryDump starts the dump state afresh; the bytes so far stay ours.
        const std::vector<std::uint8_t> kept = session_.dump.MemoryDmpBuf_SCRIPT;
        if (!commands_.RequestMemoryDump(source_, start_ + have)) {
            // If the board has already been reported lost, that reason is given; otherwise the
            // message says the send failed.
            Fail(FailureText(BoardLoss().isEmpty() ? QStringLiteral("the request could not be sent") : BoardLoss()));
            return;
        }
        session_.dump.MemoryDmpBuf_SCRIPT = kept;
        session_.dump.MemoryDumpCount = have;
        // A reply counts as complete only when this request's full block has arrived on top of the
        // earlier bytes.
        const int awaited = have + kPerRequest;
        // The time bound applies to each request on its own, not to the whole dump.
        WaitForReply([this, awaited] { return session_.dump.MemoryDumpCount >= awaited; }, bound_,
                     [this] { Request(); },
                     [this] {
                         Fail(FailureText(QStringLiteral("the board sent %1 of %2 bytes and then nothing within %3 ms")
                                              .arg(session_.dump.MemoryDumpCount)
                                              .arg(count_)
                                              .arg(bound_.count())));
                     });
    }

    Session& session_;
    DroppedConsole console_;
    DebugCommands commands_;
    MemorySource source_;
    int start_;
    int count_;
    std::chrono::milliseconds bound_;
};

}  // namespace

CliCommand TimeCommand()
{
    BoardCommandDefinition definition;
    definition.name = QStringLiteral("time");
    definition.usage = QStringLiteral("time set|get [BOARD] [--json]");
    definition.summary = QStringLiteral("set the board's clock to the PC's at the next minute, or read it");
    definition.check = [](CommandLine& line) -> QString {
        const QStringList w = line.Positional();
        return w.size() == 1 && (w.first() == QLatin1String("set") || w.first() == QLatin1String("get"))
                   ? QString()
                   : QStringLiteral("say set or get");
    };
    // Both branches leave the board's time in the session's flags. Only "get" reports it, while
    // "set" answers with its message alone.
    definition.run = [](BoardHost& host, CommandLine& line, CommandOutput& out) {
        OperationResult result;
        if (line.Positional().first() == QLatin1String("set")) {
            SetTimeOperation op(host.Context());
            // A clock set in the options replaces the operation's own clock only when one is
            // given.
            op.SetRolloverBound(host.Options().rolloverBound);
            if (host.Options().clock)
                op.SetClock(host.Options().clock);
            out.Note(QStringLiteral("zorvel time: waiting for the next minute"));
            if (const int code = RunBoardOperation(op, out, &result); code != EXIT_OK)
                return code;
        } else {
            GetTimeOperation op(host.Context());
            op.SetReplyBound(host.Options().replyTimeout);
            if (const int code = RunBoardOperation(op, out, &result); code != EXIT_OK)
                return code;
        }
        // r refers to the session's flags, so it holds whatever the operation just ran left there.
        const auto& r = host.session().flags.LastBoardTime;
        QJsonObject o{{QStringLiteral("model"), ModelId(host.Model())},
                      {QStringLiteral("model_name"), ModelName(host.Model())},
                      {QStringLiteral("message"), result.message}};
        if (line.Positional().first() == QLatin1String("get")) {
            o.insert(QStringLiteral("time"), QTime(r.hours, r.minutes, r.seconds).toString(QStringLiteral("HH:mm:ss")));
            // The date is added only when the board's reply carried one.
            if (r.hasDate)
                o.insert(QStringLiteral("date"), QDate(r.year, r.month, r.day).toString(Qt::ISODate));
            o.insert(QStringLiteral("clock"), BoardClockIso(host.session().status, host.session().flags));
        }
        return out.Done(o, result.message);
    };
    return MakeBoardCommand(std::move(definition));
}

CliCommand SerialNumberCommand()
{
    BoardCommandDefinition definition;
    definition.name = QStringLiteral("serial-number");
    definition.usage = QStringLiteral("serial-number set SN [BOARD] [--json]\n"
                                      "serial-number draw --list FILE [--lock-wait SECONDS] [BOARD] [--json]");
    definition.summary = QStringLiteral("write a serial number (eight characters) to the board, or draw the next one "
                                        "from the shared list (SerialNumberList.INI, locked while used)");
    definition.options = [](CommandLine& line) {
        line.Value(QStringLiteral("list"), QStringLiteral("FILE"), QStringLiteral("the serial-number list"));
        AddLockWaitOption(line);
    };
    definition.check = [](CommandLine& line) -> QString {
        if (const QString problem = CheckLockWait(line); !problem.isEmpty())
            return problem;
        const QStringList w = line.Positional();
        // "set" needs exactly the serial number after it. The number must pass both the format
        // check and the payload conversion.
        if (w.value(0) == QLatin1String("set")) {
            if (w.size() != 2)
                return QStringLiteral("say serial-number set SN");
            // What "Set S/N" accepts: exactly eight characters, each one byte.
            if (!SerialNumberFormatOk(w[1]) || !SerialNumberPayload(w[1]))
                return QStringLiteral("%1: \"%2\" is not eight ASCII characters")
                    .arg(SerialNumberFormatError(), Printable(w[1]));
            return {};
        }
        // "draw" takes no further word and requires a non-empty --list.
        if (w.value(0) == QLatin1String("draw"))
            return w.size() == 1 && !line.Get(QStringLiteral("list")).isEmpty()
                       ? QString()
                       : QStringLiteral("say serial-number draw --list FILE");
        return QStringLiteral("say set or draw");
    };
    definition.run = [](BoardHost& host, CommandLine& line, CommandOutput& out) {
        const bool draw = line.Positional().first() == QLatin1String("draw");
        std::unique_ptr<SerialNumberWriteOperation> op;
        if (draw) {
            // The list file is checked before the board operation starts. A problem ends the
            // command with EXIT_FAILED without touching the board.
            const QString problem = RewrittenFileProblem(line.Get(QStringLiteral("list")), MAX_SERIAL_LIST_BYTES,
                                                         QStringLiteral("serial-number list"));
            if (!problem.isEmpty())
                return out.Fail(EXIT_FAILED, problem);
            auto list = std::make_unique<SerialNumberList>(line.Get(QStringLiteral("list")));
            // The lock wait comes from --lock-wait when given, otherwise from the options' default
            // for the serial list.
            list->SetLockWait(LockWait(line, host.Options().serialListLockWait));
            // The operation takes ownership of the list and draws the number from it while it
            // runs.
            op = std::make_unique<SerialNumberWriteOperation>(host.Context(), std::move(list));
        } else
            op = std::make_unique<SerialNumberWriteOperation>(host.Context(), line.Positional().at(1));
        OperationResult result;
        if (const int code = RunBoardOperation(*op, out, &result); code != EXIT_OK)
            return code;
        return out.Done(QJsonObject{{QStringLiteral("model"), ModelId(host.Model())},
                                    {QStringLiteral("model_name"), ModelName(host.Model())},
                                    {QStringLiteral("serial_number"), op->SerialNumber()},
                                    {QStringLiteral("drawn"), draw}},
                        result.message);
    };
    return MakeBoardCommand(std::move(definition));
}

CliCommand DumpCommand()
{
    BoardCommandDefinition definition;
    definition.name = QStringLiteral("dump");
    definition.usage = QStringLiteral("dump --source PIC|SST|EEPROM|SCRIPT [--address N] [--count N] [BOARD] [--json]");
    definition.summary =
        QStringLiteral("dump the board's memory as the command window does (address: index from the "
                       "source's start, decimal or 0x hex; count: bytes, 64 by default, at most 4096)");
    definition.options = [](CommandLine& line) {
        line.Value(QStringLiteral("source"), QStringLiteral("S"), QStringLiteral("PIC, SST, EEPROM or SCRIPT"));
        line.Value(QStringLiteral("address"), QStringLiteral("N"), QStringLiteral("where the dump starts (0)"));
        line.Value(QStringLiteral("count"), QStringLiteral("N"), QStringLiteral("bytes to dump (64)"));
    };
    definition.check = [](CommandLine& line) -> QString {
        if (!line.Positional().isEmpty())
            return QStringLiteral("unexpected \"%1\"").arg(line.Positional().first());
        bool found = false;
        // The source is matched against each caption without regard to case, and found stays true
        // after the first match.
        for (const char* c : MEMORY_DUMP_SOURCE_CAPTIONS)
            found = found || line.Get(QStringLiteral("source")).compare(QLatin1String(c), Qt::CaseInsensitive) == 0;
        if (!found)
            return QStringLiteral("--source takes PIC, SST, EEPROM or SCRIPT");
        bool ok = true;
        // toInt with base 0 follows the C conventions: "0x" means hex, a leading "0" means octal
        // (so "010" is 8), and anything else is decimal. Only 0 to 0xFFFF is accepted.
        const int address = line.Has(QStringLiteral("address")) ? line.Get(QStringLiteral("address")).toInt(&ok, 0) : 0;
        if (!ok || address < 0 || address > 0xFFFF)
            return QStringLiteral("--address takes a number from 0 to 65535 (or 0x0 to 0xFFFF)");
        // --count is limited to 1 up to the dump buffer's capacity, and Number's own message is
        // returned when it is out of range.
        if (line.Has(QStringLiteral("count")) &&
            !line.Number(QStringLiteral("count"), 1, MemoryDumpState::BufferCapacity))
            return line.Problem();
        return {};
    };
    definition.run = [](BoardHost& host, CommandLine& line, CommandOutput& out) {
        int source = 0;
        // The check has already ensured one caption matches, so the loop always finds a source
        // index.
        for (int i = 0; i < int(MEMORY_DUMP_SOURCE_CAPTIONS.size()); ++i) {
            if (line.Get(QStringLiteral("source"))
                    .compare(QLatin1String(MEMORY_DUMP_SOURCE_CAPTIONS[i]), Qt::CaseInsensitive) == 0)
                source = i;
        }
        // The address is parsed again without a success flag, because the check already accepted
        // it.
        const int address =
            line.Has(QStringLiteral("address")) ? line.Get(QStringLiteral("address")).toInt(nullptr, 0) : 0;
        const int count = line.Has(QStringLiteral("count")) ? line.Get(QStringLiteral("count")).toInt() : 64;
        const auto src = static_cast<MemorySource>(source);
        DumpOperation op(host.Context(), host.session(), src, address, count, host.Options().replyTimeout);
        if (const int code = RunBoardOperation(op, out); code != EXIT_OK)
            return code;
        const std::vector<std::uint8_t>& bytes = host.session().dump.MemoryDmpBuf_SCRIPT;
        // The printed and JSON addresses are absolute: the source's base for this model plus the
        // requested offset.
        const int base = MemoryDumpBase(src, host.Model()) + address;
        QString text;
        QString hex;
        // A new line starts every 16 bytes, labelled with a four-digit hex address, while hex
        // collects all bytes in one run. With base 0x100 and a count of 20, this gives "0100:"
        // with 16 bytes and then "0110:" with 4.
        for (int i = 0; i < count && i < int(bytes.size()); ++i) {
            if (i % 16 == 0)
                text +=
                    (i > 0 ? QStringLiteral("\n") : QString()) + HexText(std::uint32_t(base + i), 4) + QLatin1Char(':');
            text += QLatin1Char(' ') + HexText(bytes[std::size_t(i)], 2);
            hex += HexText(bytes[std::size_t(i)], 2);
        }
        return out.Done(QJsonObject{{QStringLiteral("model"), ModelId(host.Model())},
                                    {QStringLiteral("model_name"), ModelName(host.Model())},
                                    {QStringLiteral("source"), QLatin1String(MEMORY_DUMP_SOURCE_CAPTIONS[source])},
                                    {QStringLiteral("address"), base},
                                    {QStringLiteral("count"), count},
                                    {QStringLiteral("bytes"), hex}},
                        text);
    };
    return MakeBoardCommand(std::move(definition));
}

CliCommand MonitorCommand()
{
    BoardCommandDefinition definition;
    definition.name = QStringLiteral("monitor");
    definition.usage = QStringLiteral("monitor [BOARD] [--json]");
    definition.summary = QStringLiteral("show the board's console lines and status texts live until interrupted (with "
                                        "--json one JSON line each, the error last)");
    definition.run = [](BoardHost& host, CommandLine&, CommandOutput& out) {
        CliStreams& io = out.Io();
        const bool json = out.Json();
        // Each line is written and flushed as soon as the board sends it. With JSON, each line
        // becomes one compact object stamped with the local time in milliseconds.
        host.SetLineSink([&io, json](const QString& line) {
            if (json)
                io.out << QJsonDocument(QJsonObject{{QStringLiteral("time"),
                                                     QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
                                                    {QStringLiteral("line"), line}})
                              .toJson(QJsonDocument::Compact)
                       << "\n";
            else
                io.out << Printable(line) << "\n";
            io.out.flush();
        });
        QString reason;
        // guard owns the board-loss connection and the time-limit timer, so both end when run
        // returns. It is declared after reason, so it is destroyed first and the captured
        // reference stays valid.
        QObject guard;
        QObject::connect(&host.session().connection, &Connection::boardLost, &guard,
                         [&reason](FixtureType, const QString& why) {
                             reason = why;
                             // Leaving the event loop with EXIT_NO_BOARD is how the loss is
                             // recognised once exec returns.
                             QCoreApplication::exit(EXIT_NO_BOARD);
                         });
        // Gone already, between its handshake and now: nothing more will say so.
        if (host.BoardGone()) {
            // The sink is cleared before returning, so no line is written after the command has
            // answered.
            host.SetLineSink({});
            return out.Fail(EXIT_NO_BOARD, QStringLiteral("The board went away."));
        }
        // Ctrl-C or SIGTERM leave the event loop with 0. The watch itself records that it was
        // triggered, which is checked once exec returns.
        const InterruptWatch interrupt([] { QCoreApplication::exit(0); });
        // The time limit applies only when it is positive. When it runs out, the loop ends with 0
        // and the command reports success.
        if (host.Options().monitorFor.count() > 0)
            QTimer::singleShot(host.Options().monitorFor, &guard, [] { QCoreApplication::exit(0); });
        // The event loop runs until the board is lost, an interrupt arrives or the time limit runs
        // out.
        const int code = QCoreApplication::exec();
        // The sink is cleared so that lines arriving after the loop ends are no longer written.
        host.SetLineSink({});
        if (code == EXIT_NO_BOARD)
            return out.Fail(EXIT_NO_BOARD, QStringLiteral("The board went away: %1").arg(reason));
        // Ended by Ctrl-C or SIGTERM, as a shell expects to be told.
        return interrupt.Interrupted() ? interrupt.ExitCode() : EXIT_OK;
    };
    return MakeBoardCommand(std::move(definition));
}

}  // namespace qz::cli
