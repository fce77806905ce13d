// zorvel list: the USB boards (each identified by its handshake), a board
// in its bootloader, and the serial ports a serial board could be on.
#include "cli/BoardCommand.h"
#include "cli/BoardCommands.h"
#include "cli/BoardReadyWait.h"
#include "cli/OperationRunner.h"

#include "core/link/SerialPortBackend.h"
#include "sim/SimModels.h"

#include <QJsonArray>
#include <QTextStream>

#include <map>

namespace qz::cli {

// Runs its own host and links instead of going through MakeBoardCommand, so it reports every USB
// slot, the bootloader and the serial ports rather than one board.
CliCommand ListCommand()
{
    CliCommand command;
    command.name = QStringLiteral("list");
    command.usage = QStringLiteral("list [--simulate MODEL] [--json]");
    command.summary = QStringLiteral("the boards present: USB slots (model, serial number, firmware), a board in its "
                                     "bootloader, the serial ports offered");
    // Usage and summary are captured by value, so the help and run lambdas build identical parsers
    // after the command is returned.
    const auto makeLine = [usage = command.usage, summary = command.summary] {
        auto line = std::make_unique<CommandLine>(QStringLiteral("list"), usage, summary);
        line->Value(QStringLiteral("simulate"), QStringLiteral("MODEL"), QStringLiteral("list one simulated board"));
        line->JsonFlag();
        return line;
    };
    command.help = [makeLine] { return makeLine()->HelpText(); };
    command.run = [makeLine](const QStringList& args, CliStreams& io) {
        const std::unique_ptr<CommandLine> line = makeLine();
        const bool parsed = line->Parse(args);
        // JSON mode is chosen by the literal "--json" being present, even when parsing fails, so a
        // usage error can come out as JSON, unlike in hex.
        CommandOutput out(io, QStringLiteral("list"), args.contains(QStringLiteral("--json")));
        if (!parsed)
            return out.Usage(line->Problem());
        if (!line->Positional().isEmpty())
            return out.Usage(QStringLiteral("unexpected \"%1\"").arg(line->Positional().first()));
        BoardSelection selection;
        if (line->Has(QStringLiteral("simulate"))) {
            selection.simulate = SimModelFromName(line->Get(QStringLiteral("simulate")));
            if (!selection.simulate)
                return out.Usage(QStringLiteral("unknown model \"%1\"").arg(line->Get(QStringLiteral("simulate"))));
        }
        BoardHost host(selection, HostOptions());
        std::map<int, QJsonObject> identities;
        Session& session = host.session();
        // The guard is the context of the lambdas below and is destroyed before host and
        // identities, so no signal can reach their references after this run ends.
        QObject guard;
        // Connected before StartLinks so no board that comes into service during start-up is
        // missed.
        QObject::connect(&session.connection, &Connection::boardInService, &guard,
                         [&identities, &session](FixtureType, int slot) {
                             if (slot > 0)
                                 identities[slot] = IdentityJson(session.status);
                         });
        host.StartLinks();
        // Every USB board answers its handshake (or gives up) before it is listed.
        const auto settled = [&host, &session] {
            // Waiting continues while a handshake is running, or while any present HID slot is not
            // yet in service.
            if (session.connection.HandshakeBusy())
                return false;
            for (int slot = 1; slot <= MAX_HID_SLOTS; ++slot) {
                if (session.hid.HidDevices(slot) != nullptr && !host.SlotInService(slot))
                    return false;
            }
            return true;
        };
        BoardReadyWait wait(settled, host.Options().readyTimeout, QString());
        // Each handshake outcome wakes the wait to test settled again instead of waiting out
        // readyTimeout.
        QObject::connect(&session.connection, &Connection::handshakeFailed, &wait, &Operation::Wake);
        QObject::connect(&session.connection, &Connection::boardInService, &wait, &Operation::Wake);
        // A board that never answers is listed without its identity.
        QObject::connect(&session.connection, &Connection::handshakeFailed, &guard,
                         [&identities](ConnectionKind kind, int slot, const QString& reason) {
                             if (kind == ConnectionKind::USB)
                                 identities[slot] = QJsonObject{{QStringLiteral("error"), reason}};
                         });
        // The result is ignored: after a timeout the boards are still listed, each with whatever
        // was learned.
        RunOperation(wait);

        QJsonArray usb;
        QString text;
        QTextStream t(&text);
        for (int slot = 1; slot <= MAX_HID_SLOTS; ++slot) {
            if (session.hid.HidDevices(slot) == nullptr)
                continue;
            // count avoids operator[] inserting an entry. A slot that never settled gets only its
            // slot and model.
            QJsonObject o = identities.count(slot) ? identities[slot] : QJsonObject();
            o.insert(QStringLiteral("slot"), slot);
            // The model comes from the slot number itself, so it is shown even without an
            // identity.
            o.insert(QStringLiteral("model"), ModelId(static_cast<FixtureType>(slot)));
            o.insert(QStringLiteral("model_name"), ModelName(static_cast<FixtureType>(slot)));
            usb.append(o);
            t << "usb " << slot << ": " << o[QStringLiteral("model_name")].toString();
            // A serial number means the handshake succeeded; an error entry means it failed.
            if (o.contains(QStringLiteral("serial_number")))
                t << ", S/N " << o[QStringLiteral("serial_number")].toString() << ", firmware "
                  << o[QStringLiteral("firmware")].toString();
            else if (o.contains(QStringLiteral("error")))
                t << " (did not answer: " << o[QStringLiteral("error")].toString() << ")";
            t << "\n";
        }
        const bool boot = session.hid.BootDevice() != nullptr;
        if (boot)
            t << "bootloader: a board is in its bootloader (zorvel flash --usb 0)\n";
        QJsonArray ports;
        for (const SerialPortInfo& p : session.serial.AvailablePorts()) {
            ports.append(QJsonObject{{QStringLiteral("port"), p.name}, {QStringLiteral("description"), p.description}});
            t << "serial port: " << p.name
              << (p.description.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(p.description)) << "\n";
        }
        // "no boards" appears only when there are no USB slots, no bootloader and no serial ports.
        if (usb.isEmpty() && !boot && ports.isEmpty())
            t << "no boards\n";
        t.flush();
        return out.Done(QJsonObject{{QStringLiteral("usb"), usb},
                                    {QStringLiteral("bootloader"), boot},
                                    {QStringLiteral("serial_ports"), ports}},
                        text);
    };
    return command;
}

}  // namespace qz::cli
