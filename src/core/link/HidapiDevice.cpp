/*
 * Wraps an opened hidapi handle: the constructor starts a reader thread that reads in READ_SLICE
 * slices and posts each report, or the first read error, to this object's thread as signals. The
 * destructor sets stop_ and joins the reader before members are destroyed, so the handle is closed
 * only after the reader has stopped using it.
 */
#include "core/link/HidapiDevice.h"

#include <hidapi/hidapi.h>

#include <QMetaObject>

#include <array>

namespace qz {

namespace {

// Larger than any report these boards send, so nothing is cut.
constexpr std::size_t READ_BUFFER_SIZE = 256;

}  // namespace

void HidapiDevice::Closer::operator()(hid_device_* handle) const
{
    if (handle != nullptr)
        hid_close(handle);
}

HidapiDevice::HidapiDevice(hid_device_* handle, HidDeviceInfo info, int outputReportLength,
                           std::shared_ptr<void> library)
    : library_(std::move(library)), handle_(handle), info_(std::move(info)), outputReportLength_(outputReportLength)
{
    // Started in the body, after every member the loop uses has been initialised.
    reader_ = std::thread([this]() { ReadLoop(); });
}

HidapiDevice::~HidapiDevice()
{
    stop_ = true;
    if (reader_.joinable())
        reader_.join();
}

bool HidapiDevice::WriteReport(const QByteArray& report)
{
    if (!handle_ || report.isEmpty())
        return false;
    const int written = hid_write(handle_.get(), reinterpret_cast<const unsigned char*>(report.constData()),
                                  static_cast<std::size_t>(report.size()));
    // A short write counts as failure; the report id byte is part of the count.
    return written == report.size();
}

void HidapiDevice::ReadLoop()
{
    std::array<unsigned char, READ_BUFFER_SIZE> buffer{};
    while (!stop_) {
        const int n =
            hid_read_timeout(handle_.get(), buffer.data(), buffer.size(), static_cast<int>(READ_SLICE.count()));
        // A zero return is a timeout, after which the loop only checks stop_ again.
        if (n > 0) {
            QByteArray data(reinterpret_cast<const char*>(buffer.data()), n);
            // Queued to this object: pending reports die with it.
            QMetaObject::invokeMethod(
                this, [this, data]() { emit inputReport(data); }, Qt::QueuedConnection);
        } else if (n < 0) {
            const wchar_t* text = hid_error(handle_.get());
            QString message = text != nullptr ? QString::fromWCharArray(text) : tr("read failed");
            QMetaObject::invokeMethod(
                this, [this, message]() { emit readError(message); }, Qt::QueuedConnection);
            // A device that fails a read is normally gone; stop rather than spin.
            return;
        }
    }
}

}  // namespace qz
