/*
 * Builds the windowless host that a command uses to reach one board, and takes that board into
 * service. Options come from one process-wide object that tests may change. The constructor gets
 * its buses either from the machine's backends or, with a simulated model, from a virtual bus that
 * holds only that model. It also routes the session's status texts and console lines to an
 * optional sink. StartLinks reads the settings once and starts the session. Connect then picks a
 * serial port or a USB slot, and AwaitService runs the event loop until the handshake has finished
 * for that board; WaitForBoard only waits for one to be attached.
 */
#include "cli/BoardHost.h"

#include "cli/BoardReadyWait.h"
#include "cli/OperationRunner.h"
#include "core/common/ProgramPlaces.h"
#include "core/common/Settings.h"
#include "core/link/HidapiBackend.h"
#include "core/link/QtSerialPortBackend.h"
#include "sim/SimConfig.h"
#include "sim/SimKnownDevices.h"
#include "sim/SimModels.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualSerialBackend.h"

namespace qz::cli {

// Stores factories rather than backends, so each host built from these options makes its own fresh
// hidapi and serial-port backend when its buses are made. Every other field keeps its default from
// BoardHostOptions.
BoardHostOptions DefaultHostOptions()
{
    BoardHostOptions options;
    const ProgramPlaces places = ProgramPlaces::ForThisProgram();
    options.programDir = places.ProgramDir();
    options.userConfigDir = places.UserConfigDir();
    options.sharedSettingsDir = places.SharedSettingsDir();
    options.hidBackend = [] { return std::make_shared<HidapiBackend>(); };
    options.serialBackend = [] { return std::make_unique<QtSerialPortBackend>(); };
    return options;
}

// A function-local static is built once, on first call. Callers get a reference, so a change a
// test makes here is seen by every host built afterwards, until the test assigns
// DefaultHostOptions() back.
BoardHostOptions& HostOptions()
{
    static BoardHostOptions options = DefaultHostOptions();
    return options;
}

namespace {

// A simulated model replaces the machine's buses: it is the only board.
std::shared_ptr<HidBackend> MakeHid(const BoardSelection& s, const BoardHostOptions& o)
{
    // With a simulated model the machine's HID bus is never opened. A USB model becomes the bus's
    // only board, and a serial model leaves this bus empty, so it can only be found on the serial
    // side.
    if (s.simulate) {
        auto bus = std::make_shared<VirtualHidBackend>();
        if (IsUsbModel(*s.simulate))
            bus->AddBoard(DefaultSimConfig(*s.simulate));
        return bus;
    }
    // Without a factory, an empty virtual bus is used instead, so hidBackend_ is never null; the
    // constructor dereferences it to build session_.
    return o.hidBackend ? o.hidBackend() : std::make_shared<VirtualHidBackend>();
}

std::shared_ptr<SerialPortBackend> MakeSerial(const BoardSelection& s, const BoardHostOptions& o)
{
    // This mirrors MakeHid: only a serial model gets a virtual port, so the simulated board is on
    // exactly one of the two buses.
    if (s.simulate) {
        auto ports = std::make_unique<VirtualSerialBackend>();
        if (!IsUsbModel(*s.simulate))
            ports->AddPort(DefaultSimConfig(*s.simulate));
        return ports;
    }
    // Null when there is no factory; the constructor then adds no serial backend, and only USB
    // boards can be reached.
    return o.serialBackend ? o.serialBackend() : nullptr;
}

}  // namespace

// The pair can be kept and handed to the three-argument constructor, so that a later host finds
// the same simulated board again.
BoardBuses MakeBoardBuses(const BoardSelection& selection, const BoardHostOptions& options)
{
    return {MakeHid(selection, options), MakeSerial(selection, options)};
}

BoardHost::BoardHost(const BoardSelection& selection, const BoardHostOptions& options)
    : BoardHost(selection, options, MakeBoardBuses(selection, options))
{
}

// session_ is built from *hidBackend_, which works only because hidBackend_ is declared before
// session_ in the class. The session's console is set in the body, after console_ has been
// constructed.
BoardHost::BoardHost(const BoardSelection& selection, const BoardHostOptions& options, BoardBuses buses)
    : selection_(selection)
    , options_(options)
    , hidBackend_(std::move(buses.hid))
    , serialBackend_(std::move(buses.serial))
    , session_(*hidBackend_)
{
    // No windows here: the texts go to whoever shows lines.
    session_.SetConsole(&console_);
    // Each lambda has the connection as its context object, so it is disconnected when the
    // connection goes away. Status texts from any panel, and console lines, end in ShowLine, which
    // drops them while no sink is set.
    QObject::connect(&session_.connection, &Connection::statusText, &session_.connection,
                     [this](const QString& text, StatusPanel) { ShowLine(text); });
    QObject::connect(&session_.connection, &Connection::consoleLine, &session_.connection,
                     [this](const QString& text) { ShowLine(text); });
    if (selection_.simulate) {
        // The casts depend on the buses having come from MakeHid and MakeSerial, which build
        // virtual backends whenever simulate is set. Buses passed in by a caller for a simulated
        // selection must be of those types too.
        simHid_ = static_cast<VirtualHidBackend*>(hidBackend_.get());
        simSerial_ = static_cast<VirtualSerialBackend*>(serialBackend_.get());
    }
    if (serialBackend_)
        session_.serial.AddBackend(serialBackend_.get());
    // These are applied before StartLinks starts anything, so shortened test bounds hold from the
    // first poll.
    session_.connection.SetTimings(options_.timings);
    session_.hid.SetHotplugInterval(options_.hotplugInterval);
    session_.parser.SetStaleFrameBound(options_.staleFrameBound);
}

BoardHost::~BoardHost()
{
    // console_ is declared after session_, so it is destroyed first; the session is detached from
    // it before the connection, the HID polling and the port are stopped.
    session_.SetConsole(nullptr);
    session_.connection.Shutdown();
    session_.hid.Stop();
    session_.serial.ClosePort();
}

BoardRequestContext BoardHost::Context()
{
    return RequestContextOf(session_);
}

void BoardHost::ShowLine(const QString& text)
{
    if (sink_)
        sink_(text);
}

void BoardHost::StartLinks()
{
    // Guarded because both Connect and WaitForBoard call this, and a command may call both on one
    // host.
    if (started_)
        return;
    started_ = true;
    Settings settings(options_.programDir, options_.userConfigDir, options_.sharedSettingsDir);
    session_.LoadSettings(settings);
    // A simulated USB model is made known to the session so its virtual board is recognised.
    // afterSettings runs only on real buses, so it never runs for any simulated model, serial or
    // USB.
    if (selection_.simulate && IsUsbModel(*selection_.simulate))
        AddSimulatedModel(session_.known, *selection_.simulate);
    else if (options_.afterSettings && !selection_.simulate)
        options_.afterSettings(session_.known);
    session_.Start();
}

QStringList BoardHost::PresentUsbBoards() const
{
    QStringList boards;
    // Slots are numbered from 1 to MAX_HID_SLOTS, and the label for each comes from that slot's
    // entry in THIDStrArray. A board in slot 2 gives one entry for slot 2.
    for (int slot = 1; slot <= MAX_HID_SLOTS; ++slot) {
        if (session_.hid.HidDevices(slot) != nullptr)
            boards << QStringLiteral("USB slot %1 (%2)").arg(slot).arg(QLatin1String(THIDStrArray[slot]));
    }
    return boards;
}

bool BoardHost::SlotInService(int slot) const
{
    // HidListIndex maps a slot to its entry in the known devices. Because of short-circuit
    // evaluation, At is reached only when the slot has a device and the index is within
    // 0..Count()-1, so a negative index means "not in service".
    const int position = session_.known.HidListIndex[static_cast<std::size_t>(slot)];
    return session_.hid.HidDevices(slot) != nullptr && position >= 0 && position < session_.known.Count() &&
           session_.known.At(position).InitDone;
}

bool BoardHost::ChooseUsb(int* slot, HostProblem* problem)
{
    const QStringList present = PresentUsbBoards();
    // With --usb given, only that slot counts. For --usb 3 with a board only in slot 2, the
    // message lists slot 2 as attached, followed by any boards that other programs hold.
    if (selection_.usbSlot != BoardSelection::ANY_SLOT) {
        if (session_.hid.HidDevices(selection_.usbSlot) == nullptr) {
            const QStringList held = session_.hid.HeldElsewhere();
            *problem = {
                EXIT_NO_BOARD,
                QStringLiteral("No board in USB slot %1; attached: %2.%3")
                    .arg(selection_.usbSlot)
                    .arg(present.isEmpty() ? QStringLiteral("none") : present.join(", "))
                    .arg(held.isEmpty() ? QString() : QLatin1Char(' ') + held.join(QStringLiteral("; ")) + '.')};
            return false;
        }
        *slot = selection_.usbSlot;
        return true;
    }
    // A board another program of ours has open is not ours to use.
    const QStringList held = session_.hid.HeldElsewhere();
    // The checks run in order: every board is held elsewhere, then no board at all (mentioning a
    // bootloader if one is seen), then more than one board. Only when exactly one board is present
    // does the scan below run.
    if (present.isEmpty() && !held.isEmpty()) {
        *problem = {EXIT_NO_BOARD, held.join(QStringLiteral("; ")) + QLatin1Char('.')};
        return false;
    }
    if (present.isEmpty()) {
        const QString boot = session_.hid.BootDevice() != nullptr
                                 ? QStringLiteral(" (a board is in its bootloader: use zorvel flash)")
                                 : QString();
        *problem = {EXIT_NO_BOARD,
                    QStringLiteral("No board found%1; a serial board is chosen with --port PATH.").arg(boot)};
        return false;
    }
    // Boards exist here, so the code is EXIT_USAGE rather than EXIT_NO_BOARD: the command line has
    // to name one of them.
    if (present.size() > 1) {
        *problem = {
            EXIT_USAGE,
            QStringLiteral("Several boards are attached: %1. Choose one with --usb SLOT.").arg(present.join(", "))};
        return false;
    }
    // The loop keeps the last occupied slot; since exactly one is present at this point, that is
    // the only one.
    for (int s = 1; s <= MAX_HID_SLOTS; ++s) {
        if (session_.hid.HidDevices(s) != nullptr)
            *slot = s;
    }
    return true;
}

bool BoardHost::OpenPort(const QString& port, HostProblem* problem)
{
    SerialLink& serial = session_.serial;
    serial.SelectPort(port);
    // Only the rate comes from the selection; the framing is fixed at 8 data bits, 1 stop bit and
    // no parity. Nothing is marked active until ConfigurePort succeeds.
    serial.BaudRate = static_cast<std::uint32_t>(selection_.baud);
    serial.DataBits = 8;
    serial.StopBits = 1;
    serial.Parity = SerialParity::None;
    QString error;
    if (!serial.ConfigurePort(&error)) {
        *problem = {EXIT_NO_BOARD, error};
        return false;
    }
    serial.SetSerialDeviceActive(true);
    session_.connection.OnRS232DeviceConnect(SerialPortChoice::Confirmed);
    return true;
}

bool BoardHost::Connect(HostProblem* problem)
{
    StartLinks();
    // A simulated serial board wins over --port, which wins over USB. slot stays 0 for either
    // serial case, and AwaitService reads 0 as "the serial board".
    int slot = 0;  // 0: the serial board
    if (simSerial_ != nullptr && !simSerial_->Boards().isEmpty()) {
        if (!OpenPort(simSerial_->PortName(simSerial_->Boards().first()), problem))
            return false;
    } else if (!selection_.port.isEmpty()) {
        if (!OpenPort(selection_.port, problem))
            return false;
    } else if (!ChooseUsb(&slot, problem)) {
        return false;
    }
    return AwaitService(slot, problem);
}

bool BoardHost::WaitForBoard(std::chrono::milliseconds bound, HostProblem* problem, Operation** current)
{
    StartLinks();
    // A serial board only shows up once its port is open, so there is nothing to wait for and this
    // returns at once.
    const bool serial = (simSerial_ != nullptr && !simSerial_->Boards().isEmpty()) || !selection_.port.isEmpty();
    if (serial)
        return true;  // a serial board is found by opening its port
    const auto present = [this] {
        return selection_.usbSlot != BoardSelection::ANY_SLOT ? session_.hid.HidDevices(selection_.usbSlot) != nullptr
                                                              : !PresentUsbBoards().isEmpty();
    };
    // Without a bound the wait is renewed every day (a timer's longest span
    // is some weeks).
    const bool unbounded = bound.count() <= 0;
    for (;;) {
        BoardReadyWait wait(present, unbounded ? std::chrono::hours(24) : bound,
                            QStringLiteral("No board was attached within %1 ms.").arg(bound.count()));
        // Publishing the live wait lets another part cancel it; the pointer is cleared before the
        // wait goes out of scope.
        if (current != nullptr)
            *current = &wait;
        const OperationResult result = RunOperation(wait);
        if (current != nullptr)
            *current = nullptr;
        if (result.Succeeded())
            return true;
        // The timeout message, which quotes the bound, is only shown for a bounded wait, because
        // unbounded rounds that time out just repeat.
        if (unbounded && !result.Cancelled())
            continue;
        *problem = {EXIT_NO_BOARD,
                    result.Cancelled() ? QStringLiteral("Interrupted while waiting for a board.") : result.message};
        return false;
    }
}

bool BoardHost::BoardGone() const
{
    // A lost connection counts as gone for either kind of board. A USB connection also counts as
    // gone when no USB board is attached; a serial one is judged only by FixtureConnected.
    if (!session_.status.FixtureConnected())
        return true;
    return session_.status.Kind() == ConnectionKind::USB && PresentUsbBoards().isEmpty();
}

bool BoardHost::AwaitService(int slot, HostProblem* problem)
{
    Connection& connection = session_.connection;
    DeviceStatus& status = session_.status;
    // Ready needs the handshake to be finished. For USB it also needs the status to be on the
    // chosen board: slot 2 is ready only once Fixture() equals FixtureType 2 and that slot is in
    // service.
    const auto ready = [this, slot, &status, &connection] {
        if (!status.FixtureConnected() || connection.HandshakeBusy())
            return false;
        if (slot == 0)
            return status.Kind() == ConnectionKind::Serial;
        return SlotInService(slot) && status.Fixture() == static_cast<FixtureType>(slot);
    };
    BoardReadyWait wait(ready, options_.readyTimeout,
                        QStringLiteral("The board did not answer its connection handshake within %1 ms.")
                            .arg(options_.readyTimeout.count()));
    // Re-tested when replies were read and once the handshake has ended
    // (queued: its completion is told before the handshake is done), never
    // left to the wait's recheck timer.
    QObject::connect(&connection, &Connection::repliesInterpreted, &wait, &Operation::Wake);
    QObject::connect(&connection, &Connection::boardInService, &wait, &Operation::Wake, Qt::QueuedConnection);
    QObject::connect(&connection, &Connection::boardIdentified, &wait, &Operation::Wake, Qt::QueuedConnection);
    // Another board taken into service after ours: ours is the one in service again.
    QObject::connect(&connection, &Connection::boardInService, &wait, [this, slot, &connection](FixtureType, int s) {
        // If a board in another slot was taken into service later, the status follows that board;
        // reconnecting to our slot, if it is still in service, lets ready() become true again.
        if (slot != 0 && s != slot && SlotInService(slot))
            connection.OnHIDDeviceConnect(slot);
    });
    QObject::connect(&connection, &Connection::handshakeFailed, &wait,
                     [&wait, slot](ConnectionKind kind, int s, const QString& reason) {
                         const bool ours =
                             slot == 0 ? kind == ConnectionKind::Serial : (kind == ConnectionKind::USB && s == slot);
                         // A failed handshake for our board ends the wait at once instead of after
                         // readyTimeout; failures for other boards are ignored.
                         if (ours)
                             wait.Abort(QStringLiteral("The board did not connect: %1").arg(reason));
                     });
    const OperationResult result = RunOperation(wait);
    if (!result.Succeeded()) {
        *problem = {EXIT_NO_BOARD, result.message};
        return false;
    }
    // Runs only once the board is in service, and before the command starts.
    if (options_.afterConnect)
        options_.afterConnect();
    return true;
}

}  // namespace qz::cli
