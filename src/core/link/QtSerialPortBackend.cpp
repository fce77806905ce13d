#include "core/link/QtSerialPortBackend.h"

#include "core/link/PublishedPorts.h"
#include "core/models/ModelTraits.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <utility>

namespace qz {

namespace {

QString OpenFailureReason(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QCoreApplication::translate("qz::QtSerialPortBackend",
                                           "the port does not exist (is the device plugged in?)");
    case QSerialPort::PermissionError:
        return QCoreApplication::translate(
            "qz::QtSerialPortBackend",
            "access denied, or the port is in use by another program (on Linux the user must be "
            "allowed to use serial ports, usually as a member of the group dialout)");
    case QSerialPort::OpenError:
        return QCoreApplication::translate("qz::QtSerialPortBackend", "the port is already open");
    default: return {};
    }
}

}  // namespace

QtSerialPortBackend::QtSerialPortBackend(QString publishedFolder, QObject* parent)
    : SerialPortBackend(parent), publishedFolder_(std::move(publishedFolder))
{
    connect(&port_, &QSerialPort::readyRead, this, [this]() {
        const QByteArray bytes = port_.readAll();
        if (!bytes.isEmpty())
            emit bytesReceived(bytes);
    });
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) { OnError(error); });
}

QtSerialPortBackend::~QtSerialPortBackend() = default;

QString QtSerialPortBackend::SimulatedPortDescription(const QString& model)
{
    const ModelTraits* row = ModelTraits::ByCliName(model);
    const bool known = row != nullptr && row->cliName == model;
    return tr("Simulated %1 (zorvel-sim)").arg(known ? row->name : model);
}

QString QtSerialPortBackend::PlatformName(const QSerialPortInfo& info)
{
#if defined(Q_OS_WIN)
    return info.portName();
#else
    return info.systemLocation();
#endif
}

QList<SerialPortInfo> QtSerialPortBackend::AvailablePorts()
{
    QList<SerialPortInfo> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({PlatformName(info), info.description()});
    const QList<PublishedPort> published =
        publishedFolder_.isEmpty() ? PublishedPorts() : PublishedPorts(publishedFolder_);
    for (const PublishedPort& port : published) {
        const bool listed =
            std::any_of(ports.cbegin(), ports.cend(), [&port](const SerialPortInfo& p) { return p.name == port.path; });
        if (!listed)
            ports.append({port.path, SimulatedPortDescription(port.model)});
    }
    return ports;
}

QString QtSerialPortBackend::DevicePath(const QString& name)
{
    // Terminals the platform does not list (a simulator's) have no system
    // location; a path names the device itself.
    QString location = QSerialPortInfo(name).systemLocation();
    if (location.isEmpty())
        location = name;
    const QString device = QFileInfo(location).canonicalFilePath();
    return device.isEmpty() ? location : device;
}

bool QtSerialPortBackend::Open(const QString& name, qint32 baud, QString* error)
{
    Close();
    // Held by the device it names (a link or the short name: the same
    // device), so another program of ours does not open it too.
    hold_ = std::make_unique<DeviceHold>(DevicePath(name));
    if (!hold_->Take()) {
        if (error != nullptr)
            *error = tr("Cannot open serial port %1: it is %2").arg(name, hold_->InUseText());
        hold_.reset();
        return false;
    }
    port_.setPortName(name);
    port_.setBaudRate(baud);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        QString reason = OpenFailureReason(port_.error());
        const QString detail = port_.errorString();
        if (reason.isEmpty())
            reason = detail;
        else if (!detail.isEmpty())
            reason += QStringLiteral(" [") + detail + QLatin1Char(']');
        if (error != nullptr)
            *error = tr("Cannot open serial port %1: %2").arg(name, reason);
        port_.clearError();
        hold_.reset();
        return false;
    }
    openName_ = name;
    return true;
}

void QtSerialPortBackend::Close()
{
    if (port_.isOpen())
        port_.close();
    openName_.clear();
    hold_.reset();
}

qint64 QtSerialPortBackend::Write(const QByteArray& bytes)
{
    if (!port_.isOpen())
        return -1;
    const qint64 written = port_.write(bytes);
    // Hand the block to the port now rather than at the next event loop turn.
    port_.flush();
    return written;
}

void QtSerialPortBackend::OnError(QSerialPort::SerialPortError error)
{
    // Open failures are reported by Open itself; only a port that fails while
    // in use is news.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !port_.isOpen())
        return;
    // A line that went away (an adapter pulled, a simulator that ended) shows
    // as a resource error or, where the hung-up line reads as end of file, as
    // a read error that comes again on every turn of the event loop for as
    // long as the port stays open, with a stale system text. Either way the
    // port is closed and the user told once.
    const bool lineGone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
    const QString reason = error == QSerialPort::ReadError
                               ? tr("the line cannot be read any more (was the device unplugged?)")
                               : port_.errorString();
    const QString message = tr("Serial port %1 failed: %2").arg(openName_, reason);
    if (lineGone)
        Close();
    emit portError(message);
}

}  // namespace qz
