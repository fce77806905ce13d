#include "core/link/UdevHidMonitor.h"

#include <QSocketNotifier>

#if defined(QZ_HAVE_UDEV)
#include <libudev.h>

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
    while (udev_device* device = udev_monitor_receive_device(udev_->monitor)) {
        const char* action = udev_device_get_action(device);
        if (action != nullptr && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0))
            changed = true;
        udev_device_unref(device);
    }
    if (changed)
        emit hidrawChanged();
}

#else

struct UdevHidMonitor::Udev {};

UdevHidMonitor::UdevHidMonitor(QObject* parent) : QObject(parent) {}

UdevHidMonitor::~UdevHidMonitor() = default;

void UdevHidMonitor::ReadEvents() {}

#endif

}  // namespace qz
