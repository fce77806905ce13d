#include "core/link/UdevHidMonitor.h"

#include <QSocketNotifier>

#if defined(QZ_HAVE_UDEV)
#include <libudev.h>

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#endif

namespace qz {

#if defined(QZ_HAVE_UDEV)

struct UdevHidMonitor::Udev {
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    ~Udev()
    {
        if (monitor != nullptr)
            udev_monitor_unref(monitor);
        if (context != nullptr)
            udev_unref(context);
    }
};

UdevHidMonitor::UdevHidMonitor(QObject* parent) : QObject(parent), udev_(std::make_unique<Udev>())
{
    // Without the udev daemon (a container, a minimal system) the monitor
    // opens but never hears anything: the link must poll instead. Its
    // control socket is how libudev's own users tell it runs.
    if (!QFileInfo::exists(QStringLiteral("/run/udev/control")))
        return;
    udev_->context = udev_new();
    if (udev_->context == nullptr)
        return;
    // "udev" events: after the rules ran (permissions set), not the kernel's own.
    udev_->monitor = udev_monitor_new_from_netlink(udev_->context, "udev");
    if (udev_->monitor == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(udev_->monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(udev_->monitor) < 0)
        return;
    const int fd = udev_monitor_get_fd(udev_->monitor);
    if (fd < 0)
        return;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UdevHidMonitor::ReadEvents);
}

UdevHidMonitor::~UdevHidMonitor() = default;

void UdevHidMonitor::ReadEvents()
{
    bool changed = false;
    // Everything queued now; the socket is non-blocking, so this ends.
    errno = 0;
    while (udev_device* device = udev_monitor_receive_device(udev_->monitor)) {
        const char* action = udev_device_get_action(device);
        if (action != nullptr && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0))
            changed = true;
        udev_device_unref(device);
        errno = 0;
    }
    // A socket that overflowed has lost events: the link compares
    // enumerations, so a look too many costs little and one too few a board.
    if (changed || errno == ENOBUFS)
        emit hidrawChanged();
}

#else

struct UdevHidMonitor::Udev {};

UdevHidMonitor::UdevHidMonitor(QObject* parent) : QObject(parent) {}

UdevHidMonitor::~UdevHidMonitor() = default;

void UdevHidMonitor::ReadEvents() {}

#endif

}  // namespace qz
