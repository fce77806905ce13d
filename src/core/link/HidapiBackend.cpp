/*
 * Lists HID devices through hidapi and opens them, with one hidapi initialisation shared by every
 * backend and device through a reference-counted library object. Enumerate reduces hidapi's
 * entries to one per path. Open takes a DeviceHold on the path first, then opens with hidapi and,
 * on failure, probes the device node to classify the error. A successful device keeps the hold and
 * a library reference, and its read errors are relayed as devicesChanged, as are the udev
 * monitor's hidraw changes.
 */
#include "core/link/HidapiBackend.h"

#include "core/link/HidapiDevice.h"

#include <hidapi/hidapi.h>

#include <QCoreApplication>
#include <QSet>

#include <mutex>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qz {

namespace {

// hid_init once for all backends and devices; hid_exit after the last one.
class HidapiLibrary {
public:
    HidapiLibrary() : ok_(hid_init() == 0) {}
    // Only a successful hid_init is matched by hid_exit.
    ~HidapiLibrary()
    {
        if (ok_)
            hid_exit();
    }
    HidapiLibrary(const HidapiLibrary&) = delete;
    HidapiLibrary& operator=(const HidapiLibrary&) = delete;

    bool Ok() const { return ok_; }

private:
    bool ok_;
};

// Returns the library object while any holder still has it, otherwise creates it; the weak pointer
// lets hid_exit run once the last backend or device drops its reference, and a later call
// initialises again. The mutex keeps two first calls from creating two objects.
std::shared_ptr<HidapiLibrary> AcquireLibrary()
{
    static std::mutex mutex;
    static std::weak_ptr<HidapiLibrary> current;
    const std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<HidapiLibrary> library = current.lock();
    if (!library) {
        library = std::make_shared<HidapiLibrary>();
        current = library;
    }
    return library;
}

struct EnumerationFree {
    void operator()(hid_device_info* list) const { hid_free_enumeration(list); }
};

QString FromWide(const wchar_t* text)
{
    return text != nullptr ? QString::fromWCharArray(text) : QString();
}

struct OpenFailure {
    HidOpenError error = HidOpenError::Other;
    QString reason;
};

// hidapi says only that the open failed; on Unix the device node itself
// tells whether it is missing or this user may not use it.
OpenFailure ExplainOpenFailure(const QString& path)
{
    OpenFailure failure;
    // hidapi's last global error text is the reason kept when the node cannot be probed.
    failure.reason = FromWide(hid_error(nullptr));
#if defined(Q_OS_UNIX)
    if (path.startsWith(QLatin1String("/dev/")) || path.startsWith(QLatin1Char('/'))) {
        const QByteArray local = path.toLocal8Bit();
        // Opening the node directly exposes errno; if this open succeeds, the failure stays Other
        // with hidapi's text.
        const int fd = ::open(local.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
        } else {
            const int code = errno;
            if (code == EACCES || code == EPERM) {
                failure.error = HidOpenError::AccessDenied;
                failure.reason = QCoreApplication::translate("qz::HidapiBackend", "access denied");
            } else if (code == ENOENT || code == ENODEV || code == ENXIO) {
                failure.error = HidOpenError::NotFound;
                failure.reason = QCoreApplication::translate("qz::HidapiBackend", "no such device");
            } else {
                failure.reason = QString::fromLocal8Bit(std::strerror(code));
            }
        }
    }
#else
    Q_UNUSED(path);
#endif
    // When neither hidapi nor errno gave text, a generic reason keeps the message non-empty.
    if (failure.reason.isEmpty())
        failure.reason = QCoreApplication::translate("qz::HidapiBackend", "the device could not be opened");
    return failure;
}

}  // namespace

HidapiBackend::HidapiBackend(QObject* parent) : HidBackend(parent)
{
    const std::shared_ptr<HidapiLibrary> library = AcquireLibrary();
    available_ = library->Ok();
    library_ = library;
    monitor_ = new UdevHidMonitor(this);
    connect(monitor_, &UdevHidMonitor::hidrawChanged, this, &HidBackend::devicesChanged);
}

bool HidapiBackend::AnnouncesChanges() const
{
    // Without both a working hidapi and an active udev monitor, changes are not announced and the
    // link compares enumerations on its timer.
    return available_ && monitor_->IsActive();
}

QString HidapiBackend::LibraryVersion()
{
    return QString::fromLatin1(hid_version_str());
}

HidapiBackend::~HidapiBackend() = default;

QList<HidDeviceInfo> HidapiBackend::Enumerate()
{
    QList<HidDeviceInfo> devices;
    if (!IsAvailable())
        return devices;
    // Vendor and product 0 match every device; the unique_ptr frees the list on every return.
    const std::unique_ptr<hid_device_info, EnumerationFree> list(hid_enumerate(0, 0));
    QSet<QString> seen;
    for (const hid_device_info* d = list.get(); d != nullptr; d = d->next) {
        if (d->path == nullptr)
            continue;
        const QString path = QString::fromLocal8Bit(d->path);
        // hidapi lists a device once per top-level collection.
        if (seen.contains(path))
            continue;
        seen.insert(path);
        devices.append({path, d->vendor_id, d->product_id, FromWide(d->product_string)});
    }
    return devices;
}

std::unique_ptr<HidDevice> HidapiBackend::Open(const HidDeviceInfo& info, HidOpenError* error, QString* message)
{
    auto fail = [&error, &message, &info](HidOpenError code, const QString& reason) {
        if (error != nullptr)
            *error = code;
        if (message != nullptr)
            *message = tr("Cannot open HID device %1: %2").arg(info.path, reason);
        return std::unique_ptr<HidDevice>();
    };
    if (!IsAvailable())
        return fail(HidOpenError::Other, tr("the HID library could not be initialised"));
    // The hold is taken before hid_open_path, so when Take fails the device is never opened and
    // InUse is returned with the hold's own text.
    auto hold = std::make_unique<DeviceHold>(info.path);
    if (!hold->Take())
        return fail(HidOpenError::InUse, hold->InUseText());
    hid_device* handle = hid_open_path(info.path.toLocal8Bit().constData());
    if (handle == nullptr) {
        const OpenFailure failure = ExplainOpenFailure(info.path);
        return fail(failure.error, failure.reason);
    }
    if (error != nullptr)
        *error = HidOpenError::None;
    // The device gets outputReportLength_ (65 unless SetOutputReportLength changed it) and a share
    // of the library, so hidapi stays initialised while it lives.
    auto device = std::make_unique<HidapiDevice>(handle, info, outputReportLength_, library_);
    device->Keep(std::move(hold));
    // A reader that fails usually means the device left: look at once, but
    // only after the error has been delivered (the look may close the device).
    connect(device.get(), &HidDevice::readError, this, &HidBackend::devicesChanged, Qt::QueuedConnection);
    return device;
}

}  // namespace qz
