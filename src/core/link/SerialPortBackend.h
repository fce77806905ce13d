#pragma once

// Our own small view of a serial port, so the serial link runs on QSerialPort
// for real ports and on the simulator's in-process endpoint alike. Port
// names are what the platform uses ("COM7" on Windows, "/dev/ttyUSB0" or a
// pseudo-terminal path elsewhere; the simulator's own names otherwise) and
// are unique across the backends a link uses.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

namespace qz {

struct SerialPortInfo {
    QString name;
    QString description;
};

class SerialPortBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<SerialPortInfo> AvailablePorts() = 0;
    // Opens (or reopens) a port with 8 data bits, 1 stop bit, no parity.
    // On failure returns false with a message naming the port and the reason.
    virtual bool Open(const QString& name, qint32 baud, QString* error) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual QString OpenPortName() const = 0;
    // Writes the bytes as one block; returns the number written or -1.
    virtual qint64 Write(const QByteArray& bytes) = 0;

signals:
    // Bytes as they arrived, on the user-interface thread.
    void bytesReceived(const QByteArray& bytes);
    // The open port failed (for example it was unplugged).
    void portError(const QString& message);
};

}  // namespace qz
