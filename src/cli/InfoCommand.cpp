/*
 * Builds the info board command and the IdentityJson helper that the list command also uses. The
 * run lambda reads the status held in the host's session and asks the board for its clock within a
 * reply bound. It then returns one JSON object together with a text rendering drawn from that same
 * object. Plain strips display labels so the JSON holds bare values.
 */
#include "cli/BoardCommand.h"
#include "cli/BoardCommands.h"

#include "cli/OperationRunner.h"
#include "core/scripts/GetTimeOperation.h"

#include <QTextStream>

#include <QJsonArray>

namespace qz::cli {

namespace {

// Removes a leading label and trims what follows, so "S/N: 1234" with label "S/N:" gives "1234".
// Text without the label is returned unchanged and untrimmed.
QString Plain(const QString& text, const QString& label)
{
    return text.startsWith(label) ? text.mid(label.size()).trimmed() : text;
}

}  // namespace

// The identity fields shared with list, which calls this for each USB slot as its board comes into
// service.
QJsonObject IdentityJson(const DeviceStatus& status)
{
    QJsonObject o;
    o.insert(QStringLiteral("model"), ModelId(status.Fixture()));
    o.insert(QStringLiteral("model_name"), ModelName(status.Fixture()));
    o.insert(QStringLiteral("serial_number"), Plain(status.SerialNumberStr(), QStringLiteral("S/N:")));
    o.insert(QStringLiteral("firmware"), Plain(status.FirmwareVerStr(), QStringLiteral("Firmware Ver=")));
    o.insert(QStringLiteral("firmware_date"), status.FirmwareDate().toString(Qt::ISODate));
    o.insert(QStringLiteral("build"), status.BuildNumberStr());
    return o;
}

CliCommand InfoCommand()
{
    BoardCommandDefinition definition;
    definition.name = QStringLiteral("info");
    definition.usage = QStringLiteral("info [BOARD] [--json]");
    definition.summary = QStringLiteral("the board's identity and status: model, serial number, firmware, API levels, "
                                        "options, start-up flags, script memory, clock");
    // The parsed command line goes unused: info takes only the options that MakeBoardCommand
    // handles.
    definition.run = [](BoardHost& host, CommandLine&, CommandOutput& out) {
        const DeviceStatus& s = host.session().status;
        QJsonObject o = IdentityJson(s);
        o.insert(QStringLiteral("connection"),
                 s.Kind() == ConnectionKind::Serial ? QStringLiteral("serial") : QStringLiteral("usb"));
        o.insert(QStringLiteral("api_level"), s.FirmwareApiLevel());
        o.insert(QStringLiteral("btle_api_level"), s.BtleApiLevel());
        o.insert(QStringLiteral("config_one"), s.ConfigONE());
        o.insert(QStringLiteral("config_two"), s.ConfigTWO());
        const QJsonObject flags{{QStringLiteral("script_present"), s.ScriptPresent()},
                                {QStringLiteral("script_auto_start"), s.ScriptAutoStart()},
                                {QStringLiteral("status_led"), s.StatusLED()},
                                {QStringLiteral("leds_auto_start"), s.LEDsAutoStart()},
                                {QStringLiteral("btle_present"), s.BTLEPresent()},
                                {QStringLiteral("motor_auto_start"), s.MotorAutoStart()},
                                {QStringLiteral("flash_drive_present"), s.FlashDrivePresent()},
                                {QStringLiteral("mp3_present"), s.MP3Present()}};
        o.insert(QStringLiteral("flags"), flags);
        o.insert(QStringLiteral("script_memory"), s.ScriptMemory());
        // The clock is part of the status; a board that does not answer
        // leaves it out rather than failing the rest.
        GetTimeOperation clock(host.Context());
        clock.SetReplyBound(host.Options().replyTimeout);
        const OperationResult time = RunOperation(clock);
        // The text uses the operation's reply message minus its label, while the JSON clock comes
        // from BoardClockIso, so the two are built from different sources.
        const QString clockText = time.Succeeded() ? Plain(time.message, QStringLiteral("Board time:")) : QString();
        o.insert(QStringLiteral("clock"),
                 time.Succeeded() ? QJsonValue(BoardClockIso(s, host.session().flags)) : QJsonValue());
        if (!time.Succeeded())
            out.Note(QStringLiteral("zorvel info: %1").arg(time.message));

        QString text;
        QTextStream t(&text);
        // Taken from o so the text shows the same label-stripped values as the JSON.
        t << "Model: " << o[QStringLiteral("model_name")].toString() << "\n"
          << "Serial number: " << o[QStringLiteral("serial_number")].toString() << "\n"
          << "Firmware: " << o[QStringLiteral("firmware")].toString() << "\n"
          << "Firmware date: " << o[QStringLiteral("firmware_date")].toString() << "\n"
          << "Build: " << s.BuildNumberStr() << "\n"
          << "API level: " << s.FirmwareApiLevel() << "\n"
          << "BTLE API level: "
          << (s.BtleApiLevel() == 0 ? QStringLiteral("No Bluetooth") : QString::number(s.BtleApiLevel())) << "\n"
          << "Config bytes: " << QString::number(s.ConfigONE(), 16).toUpper().rightJustified(2, QLatin1Char('0')) << " "
          << QString::number(s.ConfigTWO(), 16).toUpper().rightJustified(2, QLatin1Char('0')) << "\n";
        // QJsonObject keeps its keys sorted, so the flags print alphabetically rather than in the
        // order they were listed above.
        for (auto it = flags.begin(); it != flags.end(); ++it)
            t << "  " << it.key() << ": " << (it.value().toBool() ? "yes" : "no") << "\n";
        t << "Script memory: " << s.ScriptMemory() << " words\n"
          << "Clock: " << (clockText.isEmpty() ? QStringLiteral("(no answer)") : clockText) << "\n";
        t.flush();
        return out.Done(o, text);
    };
    return MakeBoardCommand(std::move(definition));
}

}  // namespace qz::cli
