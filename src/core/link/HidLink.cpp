#include "core/link/HidLink.h"

#include "core/common/Console.h"
#include "core/common/DeviceStatus.h"
#include "core/common/HexText.h"
#include "core/common/LogFile.h"
#include "core/link/HidLinkHost.h"
#include "core/link/RxRing.h"
#include "core/link/UdevRules.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>

namespace qz {

namespace {

constexpr const char* HID_DATA_DUMP_LABEL = "HID Device Data";

// The product string is left out: some platforms read it from the device
// and may miss it now and then, which must not look like a re-plug.
bool Contains(const QList<HidDeviceInfo>& list, const HidDeviceInfo& info)
{
    return std::any_of(list.begin(), list.end(), [&info](const HidDeviceInfo& d) {
        return d.path == info.path && d.vendorId == info.vendorId && d.productId == info.productId;
    });
}

QString IdText(const HidDeviceInfo& info)
{
    return QCoreApplication::translate("qz::HidLink", "vendor %1, product %2")
        .arg(HexText(info.vendorId, 4), HexText(info.productId, 4));
}

}  // namespace

HidLink::HidLink(HidBackend& backend, KnownDevices& known, RxRing& ring, DeviceStatus& status, HidLinkHost& host,
                 QObject* parent)
    : QObject(parent), backend_(backend), known_(known), ring_(ring), status_(status), host_(host)
{
    hotplugTimer_.setInterval(DEFAULT_HOTPLUG_INTERVAL);
    connect(&hotplugTimer_, &QTimer::timeout, this, [this]() { CheckDevices(); });
    connect(&backend_, &HidBackend::devicesChanged, this, [this]() { CheckDevices(); });
    // A board another program had is opened again on its own, also where
    // the backend announces changes and nothing is polled.
    heldRetry_.setInterval(DEFAULT_HOTPLUG_INTERVAL);
    connect(&heldRetry_, &QTimer::timeout, this, [this]() { OnDeviceChange(); });
}

HidLink::~HidLink()
{
    hotplugTimer_.stop();
    heldRetry_.stop();
    ReleaseAll();
}

void HidLink::SetHotplugInterval(std::chrono::milliseconds interval)
{
    hotplugTimer_.setInterval(interval);
    heldRetry_.setInterval(interval);
}

void HidLink::Start()
{
    present_ = backend_.Enumerate();
    OnDeviceChange();
    // A backend that announces every arrival and departure (udev's hidraw
    // events, the simulated bus) needs no polling; elsewhere enumerations
    // are compared on the timer.
    if (!backend_.AnnouncesChanges())
        hotplugTimer_.start();
}

void HidLink::Stop()
{
    hotplugTimer_.stop();
    heldRetry_.stop();
}

bool HidLink::CheckDevices()
{
    // A host callback may run a nested event loop in which the timer fires
    // again; the outer run then repeats the comparison instead.
    if (checking_) {
        recheck_ = true;
        return false;
    }
    checking_ = true;
    bool changed = false;
    do {
        recheck_ = false;
        const QList<HidDeviceInfo> now = backend_.Enumerate();
        QList<HidDeviceInfo> removed;
        QList<HidDeviceInfo> added;
        for (const HidDeviceInfo& info : std::as_const(present_)) {
            if (!Contains(now, info))
                removed.append(info);
        }
        for (const HidDeviceInfo& info : now) {
            if (!Contains(present_, info))
                added.append(info);
        }
        if (removed.isEmpty() && added.isEmpty())
            continue;
        changed = true;
        present_ = now;
        for (const HidDeviceInfo& info : std::as_const(removed)) {
            // Plugged in again later, it may have been given access meanwhile.
            accessNoticeGiven_.remove(info.path);
            OnDeviceRemoval(info);
        }
        for (const HidDeviceInfo& info : std::as_const(added))
            OnDeviceArrival(info);
        OnDeviceChange();
    } while (recheck_);
    checking_ = false;
    return changed;
}

void HidLink::InitKnownDevices(int slotCount)
{
    known_.InitKnownDevices(slotCount);
    bootDevice_.reset();
    hidWriteTarget_ = nullptr;
    connectedSlot_ = 0;
    AnnounceBootPresence();
}

HidDevice* HidLink::HidDevices(int slot) const
{
    if (slot < 0 || slot >= HID_SLOT_ARRAY_SIZE)
        return nullptr;
    return hidDevices_[static_cast<std::size_t>(slot)].get();
}

bool HidLink::AnyModelDevicePresent() const
{
    for (int slot = 1; slot <= known_.HidSlotCount; ++slot) {
        if (HidDevices(slot) != nullptr)
            return true;
    }
    return false;
}

bool HidLink::WriteHidReport(std::span<const std::uint8_t> buffer, int length, std::uint8_t reportId)
{
    const QPointer<HidDevice> target = std::exchange(hidWriteTarget_, nullptr);
    if (target.isNull())
        return false;
    const int reportLength = target->OutputReportLength();
    if (reportLength < 1)
        return false;
    const int frameBytes =
        std::min({std::max(length, 0), HID_REPORT_DATA_BYTES, static_cast<int>(buffer.size()), reportLength - 1});
    QByteArray report(reportLength, '\0');
    report[0] = static_cast<char>(reportId);
    std::copy_n(buffer.begin(), frameBytes, report.begin() + 1);
    return target->WriteReport(report);
}

std::unique_ptr<HidDevice> HidLink::OpenKnown(const HidDeviceInfo& info)
{
    HidOpenError error = HidOpenError::None;
    QString message;
    std::unique_ptr<HidDevice> device = backend_.Open(info, &error, &message);
    if (!device) {
        OnDeviceOpenError(info, error, message);
        return nullptr;
    }
    // The connections end with the device, so a released device reports nothing.
    connect(device.get(), &HidDevice::inputReport, this,
            [this, info](const QByteArray& data) { OnInputReport(info, data); });
    connect(device.get(), &HidDevice::readError, this,
            [this, info](const QString& text) { OnInputReportError(info, text); });
    return device;
}

void HidLink::ReleaseAll()
{
    for (auto& device : hidDevices_)
        device.reset();
    bootDevice_.reset();
}

bool HidLink::Holds(const HidDeviceInfo& info) const
{
    const auto same = [&info](const std::unique_ptr<HidDevice>& device) {
        return device && device->Info().path == info.path;
    };
    return same(bootDevice_) || std::any_of(hidDevices_.begin(), hidDevices_.end(), same);
}

std::unique_ptr<HidDevice>* HidLink::PlaceFor(const HidSlotInfo& entry)
{
    if (entry.Info == BOOT_INFO)
        return &bootDevice_;
    const int slot = KnownDevices::SlotForInfo(entry.Info);
    return slot > 0 ? &hidDevices_[static_cast<std::size_t>(slot)] : nullptr;
}

bool HidLink::OnDeviceEnumerated(const HidDeviceInfo& info)
{
    const std::optional<HidSlotInfo> entry = known_.FindKnownDevice(info.vendorId, info.productId);
    if (!entry || Holds(info))
        return true;
    std::unique_ptr<HidDevice>* place = PlaceFor(*entry);
    // A device the link holds already keeps its place: a board in service is
    // not replaced by another of the same identifiers plugged in beside it.
    if (place == nullptr || (*place && placedThisRound_.count(place->get()) == 0))
        return true;
    std::unique_ptr<HidDevice> device = OpenKnown(info);
    if (!device)
        return true;
    // Among devices found in one enumeration, the one enumerated last keeps
    // the place, as the HID controller did; the other is closed again.
    placedThisRound_.insert(device.get());
    *place = std::move(device);
    return true;
}

void HidLink::OnDeviceChange()
{
    // Only devices that went are closed and only those that came are
    // opened: the boards in service keep their handles, and no report in
    // flight is lost to a mouse being plugged in.
    const QList<HidDeviceInfo> now = backend_.Enumerate();
    const auto gone = [&now](const std::unique_ptr<HidDevice>& device) {
        return device && !Contains(now, device->Info());
    };
    for (auto& device : hidDevices_) {
        if (gone(device))
            device.reset();
    }
    if (gone(bootDevice_))
        bootDevice_.reset();
    placedThisRound_.clear();
    heldThisRound_.clear();
    for (const HidDeviceInfo& info : now) {
        if (!OnDeviceEnumerated(info))
            break;
    }
    placedThisRound_.clear();
    // Boards another program had: taken now, or gone.
    for (const QString& path : heldElsewhere_.keys()) {
        if (!heldThisRound_.contains(path))
            heldElsewhere_.remove(path);
    }
    if (heldElsewhere_.isEmpty())
        heldRetry_.stop();
    else if (!heldRetry_.isActive())
        heldRetry_.start();
    for (int slot = 1; slot < HID_SLOT_ARRAY_SIZE; ++slot) {
        if (HidDevices(slot) == nullptr)
            continue;
        const int position = known_.HidListIndex[static_cast<std::size_t>(slot)];
        if (position >= 0 && position < known_.Count() && !known_.At(position).InitDone)
            host_.EnableConnectionPoll();
        host_.SetStatusBarTwoPanels(true);
    }
    if (bootDevice_) {
        if (!known_.At(0).InitDone)
            host_.EnableConnectionPoll();
        host_.SetStatusBarTwoPanels(true);
    }
    AnnounceBootPresence();
}

void HidLink::AnnounceBootPresence()
{
    const bool present = bootDevice_ != nullptr;
    if (present == bootAnnounced_)
        return;
    bootAnnounced_ = present;
    emit bootDevicePresenceChanged(present);
}

void HidLink::OnDeviceArrival(const HidDeviceInfo& info)
{
    if (const auto entry = known_.FindKnownDevice(info.vendorId, info.productId))
        host_.ShowStatus(entry->Info + tr(" plugged in"), StatusPanel::Main);
}

void HidLink::OnDeviceRemoval(const HidDeviceInfo& info)
{
    const std::optional<HidSlotInfo> entry = known_.FindKnownDevice(info.vendorId, info.productId);
    if (!entry)
        return;
    // A second board of the same identifiers that the link never held
    // leaving concerns neither the slot nor the board in service there.
    if (const std::unique_ptr<HidDevice>* place = PlaceFor(*entry);
        place != nullptr && *place && (*place)->Info().path != info.path) {
        Log(QStringLiteral("%1 at %2 left; the one in service stays").arg(entry->Info, info.path));
        return;
    }
    if (const int slot = KnownDevices::SlotForInfo(entry->Info); slot > 0) {
        hidDevices_[static_cast<std::size_t>(slot)].reset();
        if (connectedSlot_ == slot)
            connectedSlot_ = 0;
        emit slotDeviceUnplugged(slot, entry->Info);
        host_.ClearHandshakeFlags();
        host_.SlotBoardLeft(slot, entry->Info);
    }
    if (entry->Info == BOOT_INFO) {
        bootDevice_.reset();
        bootloaderMode_ = false;
        AnnounceBootPresence();
        host_.BootloaderLeft();
    }
    known_.SetInitDone(entry->VID, entry->PID, false);
    // The write target clears itself with its device; a board still in
    // service keeps its slot and target.
    if (!AnyModelDevicePresent())
        status_.SetFixtureType(FixtureType::None);
    host_.SetStatusBarTwoPanels(false);
    host_.EnableConnectionPoll();
    host_.ShowStatus(entry->Info + tr(" unplugged"), StatusPanel::Main);
}

void HidLink::OnInputReport(const HidDeviceInfo& info, const QByteArray& data)
{
    if (!known_.FindKnownDevice(info.vendorId, info.productId))
        return;
    ring_.RxAppend(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                                 static_cast<std::size_t>(data.size())));
    const int count = static_cast<int>(data.size());
    if (bootloaderMode_)
        emit bootPacketReceived(count);
    else
        emit packetReceived(count);
    DumpRxQueue(log_, ring_, HID_DATA_DUMP_LABEL);
}

void HidLink::OnInputReportError(const HidDeviceInfo& info, const QString& message)
{
    // Nothing to do for the board: a device that is really gone is handled
    // by the unplug that follows. The log keeps the reason.
    Log(QStringLiteral("HID read error on %1 (%2): %3").arg(info.path, IdText(info), message));
}

void HidLink::OnDeviceOpenError(const HidDeviceInfo& info, HidOpenError error, const QString& message)
{
    Log(QStringLiteral("HID device %1 (%2) cannot be opened: %3").arg(info.path, IdText(info), message));
    const auto entry = known_.FindKnownDevice(info.vendorId, info.productId);
    if (!entry)
        return;
    if (error == HidOpenError::AccessDenied)
        TellAccessDenied(info, *entry);
    else if (error == HidOpenError::InUse)
        TellInUse(info, *entry, message);
}

void HidLink::TellInUse(const HidDeviceInfo& info, const HidSlotInfo& entry, const QString& message)
{
    heldThisRound_.insert(info.path);
    // The backend's words end with "in use by <program> (process N)".
    const qsizetype at = message.indexOf(QCoreApplication::translate("qz::DeviceHold", "in use by "));
    const QString text = tr("%1 at %2 is %3; it is taken when that program lets it go")
                             .arg(entry.Info, info.path, at < 0 ? message : message.mid(at));
    if (heldElsewhere_.value(info.path) == text)
        return;
    heldElsewhere_.insert(info.path, text);
    host_.ShowStatus(text, StatusPanel::Main);
}

void HidLink::TellAccessDenied(const HidDeviceInfo& info, const HidSlotInfo& entry)
{
    // Without this the board would simply never appear, which on Linux
    // (no udev rule yet) is the most common first-run problem.
    if (accessNoticeGiven_.contains(info.path))
        return;
    accessNoticeGiven_.insert(info.path);
    const QString name = info.product.isEmpty() ? entry.Info : entry.Info + QStringLiteral(" \"") + info.product + '"';
    host_.ShowStatus(tr("Access denied to %1 (%2) at %3: grant access with a udev rule (zorvel udev-rules)")
                         .arg(entry.Info, IdText(info), info.path),
                     StatusPanel::Main);
    if (console_ == nullptr)
        return;
    console_->AddConsoleLine(
        tr("Cannot open %1 (%2) at %3: access denied. On Linux the packaged udev rule %4 lets the user "
           "at the desktop open the bootloader and the boards of the shipped settings. For boards "
           "configured with other identifiers, run \"zorvel udev-rules > 70-zorvel.rules\", install the "
           "file as %5, run \"sudo udevadm control --reload-rules\" and plug the board in again. The "
           "rule for this device: %6")
            .arg(name, IdText(info), info.path, PACKAGED_UDEV_RULES, LOCAL_UDEV_RULES,
                 UdevRuleLine(info.vendorId, info.productId)),
        ConsoleColour::Red);
}

void HidLink::Log(const QString& line)
{
    if (log_ != nullptr)
        log_->WriteLine(line);
}

}  // namespace qz
