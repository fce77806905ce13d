#pragma once

// SerialPortBackend on Qt SerialPort: the ports the platform lists (by the
// names it uses: "COM7" on Windows, the device path elsewhere) and the
// pseudo-terminals that running simulators publish.

#include "core/link/DeviceHold.h"
#include "core/link/SerialPortBackend.h"

#include <QSerialPort>

#include <memory>

class QSerialPortInfo;

namespace qz {

class QtSerialPortBackend : public SerialPortBackend {
    Q_OBJECT
public:
    // `publishedFolder`: where simulators publish their ports; empty means
    // the usual per-user folder.
    explicit QtSerialPortBackend(QString publishedFolder = {}, QObject* parent = nullptr);
    ~QtSerialPortBackend() override;

    QList<SerialPortInfo> AvailablePorts() override;
    bool Open(const QString& name, qint32 baud, QString* error) override;
    void Close() override;
    bool IsOpen() const override { return port_.isOpen(); }
    QString OpenPortName() const override { return openName_; }
    qint64 Write(const QByteArray& bytes) override;
    // The device a port name stands for ("ttyUSB0", a link to it and
    // "/dev/ttyUSB0" are one device).
    static QString DevicePath(const QString& name);

    // "Simulated Quarn Controller III (zorvel-sim)" for the model "quarn3".
    static QString SimulatedPortDescription(const QString& model);
    // The platform's name for a port: "COM7" on Windows, the device path elsewhere.
    static QString PlatformName(const QSerialPortInfo& info);

private:
    void OnError(QSerialPort::SerialPortError error);

    QSerialPort port_;
    std::unique_ptr<DeviceHold> hold_;  // while a port is open
    QString openName_;
    QString publishedFolder_;
};

}  // namespace qz
