#pragma once

#include "core/link/SerialPortBackend.h"

#include <QHash>

namespace qz::test {

// A serial port layer whose ports a test sets directly; it records opens and
// written blocks and lets a test deliver received bytes.
class FakeSerialPortBackend : public SerialPortBackend {
    Q_OBJECT
public:
    QList<SerialPortInfo> AvailablePorts() override { return ports; }
    bool Open(const QString& name, qint32 baud, QString* error) override
    {
        openAttempts << name;
        if (openFailures.contains(name)) {
            *error = openFailures.value(name);
            return false;
        }
        openName = name;
        openBaud = baud;
        return true;
    }
    void Close() override { openName.clear(); }
    bool IsOpen() const override { return !openName.isEmpty(); }
    QString OpenPortName() const override { return openName; }
    qint64 Write(const QByteArray& bytes) override
    {
        if (!IsOpen())
            return -1;
        written << bytes;
        return bytes.size();
    }

    void Receive(const QByteArray& bytes) { emit bytesReceived(bytes); }
    void Fail(const QString& message) { emit portError(message); }

    QList<SerialPortInfo> ports;
    QHash<QString, QString> openFailures;  // name -> message
    QStringList openAttempts;
    QString openName;
    qint32 openBaud = 0;
    QList<QByteArray> written;
};

}  // namespace qz::test
