#pragma once

// Simulated serial boards for the serial link: ports named "SIM:quarn3"
// (described "Simulated Quarn Controller III") that carry raw bytes both
// ways, with the board's replies arriving on the event loop. Any model can
// sit behind a port; AddSerialModels offers the two serial models.

#include "core/link/SerialPortBackend.h"
#include "sim/SimBoard.h"

#include <QList>
#include <QPointer>

namespace qz {

class VirtualSerialBackend : public SerialPortBackend {
    Q_OBJECT
public:
    explicit VirtualSerialBackend(QObject* parent = nullptr);

    // Adds a port with a board of this configuration; the backend owns it.
    SimBoard* AddPort(const SimConfig& config);
    // Ports for Quarn Controller III and Glenk Controller II with their defaults.
    void AddSerialModels();
    // The port name of a board added here.
    QString PortName(const SimBoard* board) const;
    QList<SimBoard*> Boards() const;

    QList<SerialPortInfo> AvailablePorts() override;
    bool Open(const QString& name, qint32 baud, QString* error) override;
    void Close() override;
    bool IsOpen() const override { return open_ != nullptr; }
    QString OpenPortName() const override;
    qint64 Write(const QByteArray& bytes) override;

    qint32 Baud() const { return baud_; }

private:
    struct Port {
        QString name;
        SimBoard* board = nullptr;
    };

    void OnOutput(SimBoard* board, const SimOutput& out);
    void OnDetached(SimBoard* board);

    QList<Port> ports_;
    QPointer<SimBoard> open_;
    qint32 baud_ = 0;
};

}  // namespace qz
