/*
 * Hosts a Session without windows for a USB firmware upgrade and chooses which attached board it
 * targets. The constructor wires the connection's status and console texts to stderr, and forwards
 * its bootloader-left signal to a callback set later. Start must run first: it loads the settings,
 * starts the session, picks a slot and selects it on the HidUpgradeLink. Ready then gives an
 * operation that waits until the chosen board has finished its handshake or its bootloader is
 * present. The destructor shuts the connection down before stopping the HID link.
 */
#include "cli/UsbFlashTarget.h"

#include "cli/BoardReadyWait.h"
#include "core/common/Settings.h"

namespace qz::cli {

// Every other timing keeps its default; only the poll is set to 100 ms.
ConnectionTimings UsbFlashOptions::FlashTimings()
{
    ConnectionTimings timings;
    timings.pollInterval = std::chrono::milliseconds(100);
    return timings;
}

// The member order matters here: session_ is built from *backend_, and link_ from session_'s
// parts, so each must already exist when the next is built.
UsbFlashTarget::UsbFlashTarget(std::shared_ptr<HidBackend> backend, QTextStream& err, UsbFlashOptions options)
    : backend_(std::move(backend))
    , err_(err)
    , options_(std::move(options))
    , session_(*backend_)
    , link_(session_.hid, session_.board, session_.connection)
{
    Connection& connection = session_.connection;
    // Using the connection as the context object ends these links when the connection is
    // destroyed.
    QObject::connect(&connection, &Connection::statusText, &connection,
                     [this](const QString& text, StatusPanel) { ShowStatusLine(text); });
    QObject::connect(&connection, &Connection::consoleLine, &connection,
                     [this](const QString& text) { ShowStatusLine(text); });
    // The callback is looked up when the signal fires, so OnBootloaderLeft may be called after
    // construction.
    QObject::connect(&connection, &Connection::bootloaderLeft, &connection, [this] {
        if (bootloaderLeft_)
            bootloaderLeft_();
    });
    session_.connection.SetTimings(options_.timings);
    session_.hid.SetHotplugInterval(options_.hotplugInterval);
}

UsbFlashTarget::~UsbFlashTarget()
{
    // The connection is shut down before the HID link stops, so it does not go on using a link
    // that has already stopped.
    session_.connection.Shutdown();
    session_.hid.Stop();
}

void UsbFlashTarget::ShowStatusLine(const QString& text)
{
    if (options_.statusLines) {
        err_ << "   status: " << text << '\n';
        // Flushed after each line, so status appears as it happens even when stderr is buffered.
        err_.flush();
    }
}

QStringList UsbFlashTarget::PresentBoards() const
{
    QStringList boards;
    // HID slots are numbered from 1 to MAX_HID_SLOTS; the bootloader is listed after them under
    // its own slot number.
    for (int slot = 1; slot <= MAX_HID_SLOTS; ++slot) {
        if (session_.hid.HidDevices(slot) != nullptr)
            boards << QStringLiteral("slot %1 (%2)").arg(slot).arg(QLatin1String(THIDStrArray[slot]));
    }
    if (session_.hid.BootDevice() != nullptr)
        boards << QStringLiteral("a board in its bootloader (slot %1)").arg(HidUpgradeLink::BOOTLOADER_SLOT);
    return boards;
}

bool UsbFlashTarget::Start(FlashProblem* problem)
{
    Settings settings(options_.programDir, options_.userConfigDir, options_.sharedSettingsDir);
    for (const QString& line : session_.LoadSettings(settings))
        ShowStatusLine(line);
    // This runs after the settings load and before the session starts, so any device it adds to
    // the known list is there when the link begins polling.
    if (options_.afterSettings)
        options_.afterSettings(session_.known);
    session_.Start();

    HidLink& hid = session_.hid;
    const QStringList present = PresentBoards();
    const QString listed = present.join(QStringLiteral(", "));
    // The attached list is taken right after Start, so a board that has not yet appeared counts as
    // absent.
    if (present.isEmpty()) {
        *problem = {QStringLiteral("No board is connected by USB."), EXIT_NO_BOARD};
        return false;
    }
    int slot = options_.usbSlot;
    if (slot == FlashRequest::ANY_SLOT) {
        // With no slot chosen, more than one attached board is a usage error rather than a guess.
        if (present.size() > 1) {
            *problem = {QStringLiteral("Several boards are attached: %1. Choose one with --usb SLOT.").arg(listed),
                        EXIT_USAGE};
            return false;
        }
        slot = HidUpgradeLink::BOOTLOADER_SLOT;  // the one attached, found below when it is a model
        // This loop runs only when no bootloader is present: if one is, the slot stays the
        // bootloader's. For example, with only slot 2 attached, the slot becomes 2.
        for (int s = 1; s <= MAX_HID_SLOTS && hid.BootDevice() == nullptr; ++s) {
            if (hid.HidDevices(s) != nullptr) {
                slot = s;
                break;
            }
        }
    }
    const bool bootloader = slot == HidUpgradeLink::BOOTLOADER_SLOT;
    // A chosen slot is checked against the matching device: the boot device for the bootloader
    // slot, otherwise that HID slot.
    if (bootloader ? hid.BootDevice() == nullptr : hid.HidDevices(slot) == nullptr) {
        *problem = {QStringLiteral("No board in USB slot %1; attached: %2.").arg(slot).arg(listed), EXIT_NO_BOARD};
        return false;
    }
    // Two bootloaders look alike on the bus: restarting a second board into
    // its bootloader could upgrade the wrong one.
    if (!bootloader && hid.BootDevice() != nullptr) {
        *problem = {QStringLiteral("Another board is running its bootloader (%1); upgrade it with --usb %2 or "
                                   "unplug it first.")
                        .arg(listed)
                        .arg(HidUpgradeLink::BOOTLOADER_SLOT),
                    EXIT_USAGE};
        return false;
    }
    // The slot is kept for Ready, which waits on this same board.
    slot_ = slot;
    link_.SelectSlot(slot);
    return true;
}

bool UsbFlashTarget::SlotInService(int slot) const
{
    // HidListIndex maps a slot to a position in the known-devices list. A negative or out-of-range
    // position means the board is not known, so it is not in service.
    const int position = session_.known.HidListIndex[static_cast<std::size_t>(slot)];
    return session_.hid.HidDevices(slot) != nullptr && position >= 0 && position < session_.known.Count() &&
           session_.known.At(position).InitDone;
}

std::unique_ptr<Operation> UsbFlashTarget::Ready()
{
    // The board is taken into service first, as in the program: restarting
    // it in the middle of its handshake would leave that waiting.
    const int slot = slot_;
    // The slot is captured by value, so the test keeps watching the board chosen at this moment.
    auto wait = std::make_unique<BoardReadyWait>(
        [this, slot] {
            return slot == HidUpgradeLink::BOOTLOADER_SLOT ? session_.hid.BootDevice() != nullptr : SlotInService(slot);
        },
        options_.readyTimeout,
        QStringLiteral("The board did not answer its connection handshake within %1 ms.")
            .arg(options_.readyTimeout.count()));
    // Re-tested when the connection says a board or the bootloader is there.
    Connection& connection = session_.connection;
    // The wait is the context object, so these connections end when the wait is destroyed. Each
    // signal makes the wait test its condition again.
    QObject::connect(&connection, &Connection::boardInService, wait.get(), &Operation::Wake);
    QObject::connect(&connection, &Connection::bootloaderPresenceChanged, wait.get(), &Operation::Wake);
    return wait;
}

}  // namespace qz::cli
