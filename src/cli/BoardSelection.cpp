/*
 * Declares the options that choose a board and turns them into a BoardSelection. The help texts
 * are built from ModelTraits. ReadBoardOptions stops at the first error, returning nullopt with
 * problem set. With none of the options given, it returns the default BoardSelection unchanged.
 */
#include "cli/BoardSelection.h"

#include "cli/CommandLine.h"
#include "core/common/KnownDevices.h"
#include "sim/SimModels.h"

#include <algorithm>
#include <array>

namespace qz::cli {

namespace {

// The rates the port dialog offers.
constexpr std::array<int, 6> kBauds = {9600, 19200, 38400, 115200, 230400, 460800};

}  // namespace

void AddBoardOptions(CommandLine& line)
{
    QStringList usb, serial;
    // Each model is listed under --usb with its slot, or under --port by name, depending on
    // IsUsb().
    for (const ModelTraits& row : ModelTraits::All()) {
        if (row.IsUsb())
            usb << QStringLiteral("%1 %2").arg(row.UsbSlot()).arg(row.name);
        else
            serial << row.name;
    }
    line.Value(QStringLiteral("usb"), QStringLiteral("SLOT"),
               QStringLiteral("the USB board in this slot (%1)").arg(usb.join(QStringLiteral(", "))));
    line.Value(QStringLiteral("port"), QStringLiteral("PATH"),
               QStringLiteral("the serial board (%1) on this port").arg(serial.join(QStringLiteral(", "))));
    line.Value(QStringLiteral("baud"), QStringLiteral("N"), QStringLiteral("the serial port's rate (230400)"));
    line.Value(QStringLiteral("simulate"), QStringLiteral("MODEL"),
               QStringLiteral("an in-process simulated board: ") + ModelTraits::CliNames(", ", " or "));
}

std::optional<BoardSelection> ReadBoardOptions(CommandLine& line, QString* problem)
{
    BoardSelection s;
    // Counting presence, not values, rejects "--usb 1 --simulate X" before any value is read.
    const int chosen = int(line.Has(QStringLiteral("usb"))) + int(line.Has(QStringLiteral("port"))) +
                       int(line.Has(QStringLiteral("simulate")));
    if (chosen > 1) {
        *problem = QStringLiteral("choose one board: --usb, --port or --simulate");
        return std::nullopt;
    }
    if (line.Has(QStringLiteral("usb"))) {
        // Number enforces the range 1..MAX_HID_SLOTS, and its own problem text is passed on.
        const std::optional<int> slot = line.Number(QStringLiteral("usb"), 1, MAX_HID_SLOTS);
        if (!slot) {
            *problem = line.Problem();
            return std::nullopt;
        }
        s.usbSlot = *slot;
    }
    if (line.Has(QStringLiteral("port"))) {
        s.port = line.Get(QStringLiteral("port"));
        if (s.port.isEmpty()) {
            *problem = QStringLiteral("--port needs a value");
            return std::nullopt;
        }
    }
    if (line.Has(QStringLiteral("baud"))) {
        bool ok = false;
        s.baud = line.Get(QStringLiteral("baud")).toInt(&ok);
        // A number that parses but is not listed, such as 57600, is rejected just like text that
        // does not parse.
        if (!ok || std::find(kBauds.begin(), kBauds.end(), s.baud) == kBauds.end()) {
            *problem = QStringLiteral("--baud takes 9600, 19200, 38400, 115200, 230400 or 460800, not \"%1\"")
                           .arg(line.Get(QStringLiteral("baud")));
            return std::nullopt;
        }
        // --port is read before this check, so a valid --baud without --port fails, and so does
        // one used with --usb or --simulate.
        if (s.port.isEmpty()) {
            *problem = QStringLiteral("--baud goes with --port");
            return std::nullopt;
        }
    }
    if (line.Has(QStringLiteral("simulate"))) {
        // SimModelFromName yields no value for an unknown name, and the message then lists the
        // accepted names.
        s.simulate = SimModelFromName(line.Get(QStringLiteral("simulate")));
        if (!s.simulate) {
            *problem = QStringLiteral("unknown model \"%1\"; use %2")
                           .arg(line.Get(QStringLiteral("simulate")), ModelTraits::CliNames(", ", " or "));
            return std::nullopt;
        }
    }
    return s;
}

}  // namespace qz::cli
