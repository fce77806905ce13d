/*
 * Simulates serial ports, each carrying one board, with at most one port open at a time, tracked
 * in open_. Write feeds the open board, output from boards that are not open is dropped, and the
 * open board's output is emitted as chunks. When the open board detaches, the port is closed and a
 * portError names it.
 */
#include "sim/VirtualSerialBackend.h"

#include "core/models/ModelTraits.h"

namespace qz {

VirtualSerialBackend::VirtualSerialBackend(QObject* parent) : SerialPortBackend(parent) {}

SimBoard* VirtualSerialBackend::AddPort(const SimConfig& config)
{
    auto* board = new SimBoard(config, this);
    QString name = QStringLiteral("SIM:") + board->Name();
    // Counts boards of the same model already added, plus one, so the first port of a model is
    // "SIM:<name>" and the second is "SIM:<name>-2".
    int same = 1;
    for (const Port& port : std::as_const(ports_))
        same += port.board->Config().model == config.model ? 1 : 0;
    if (same > 1)
        name += QStringLiteral("-%1").arg(same);
    board->setObjectName(name);
    ports_.append({name, board});
    // Each lambda captures its board, so the handlers know which port the signal came from.
    connect(board, &SimBoard::output, this, [this, board](const SimOutput& out) { OnOutput(board, out); });
    connect(board, &SimBoard::detached, this, [this, board] { OnDetached(board); });
    return board;
}

void VirtualSerialBackend::AddSerialModels()
{
    for (const ModelTraits& row : ModelTraits::All()) {
        // Adds one port with the default configuration for each model whose transport is serial.
        if (row.Transport() == ConnectionKind::Serial)
            AddPort(DefaultSimConfig(row.type));
    }
}

QString VirtualSerialBackend::PortName(const SimBoard* board) const
{
    for (const Port& port : ports_) {
        if (port.board == board)
            return port.name;
    }
    // Returns an empty name for a board this backend does not hold.
    return {};
}

QList<SimBoard*> VirtualSerialBackend::Boards() const
{
    QList<SimBoard*> boards;
    for (const Port& port : ports_)
        boards.append(port.board);
    return boards;
}

QList<SerialPortInfo> VirtualSerialBackend::AvailablePorts()
{
    QList<SerialPortInfo> infos;
    for (const Port& port : std::as_const(ports_)) {
        // A detached board keeps its port entry but is left out of the list until it attaches
        // again.
        if (port.board->IsAttached())
            infos.append({port.name, SimModelDescription(port.board->Config().model)});
    }
    return infos;
}

bool VirtualSerialBackend::Open(const QString& name, qint32 baud, QString* error)
{
    // Closing first means a failed open leaves no port open.
    Close();
    for (const Port& port : std::as_const(ports_)) {
        if (port.name != name)
            continue;
        if (!port.board->IsAttached()) {
            if (error != nullptr)
                *error = QStringLiteral("%1: the device is not attached").arg(name);
            return false;
        }
        open_ = port.board;
        // The baud rate is only recorded and does not affect the board.
        baud_ = baud;
        return true;
    }
    if (error != nullptr)
        *error = QStringLiteral("%1: no such port").arg(name);
    return false;
}

void VirtualSerialBackend::Close()
{
    open_ = nullptr;
}

QString VirtualSerialBackend::OpenPortName() const
{
    return open_ ? PortName(open_) : QString();
}

qint64 VirtualSerialBackend::Write(const QByteArray& bytes)
{
    if (!open_ || !open_->IsAttached())
        return -1;
    // Returns -1 when no port is open, the board is detached or the board refuses the bytes;
    // otherwise it returns the full size.
    return open_->Receive(bytes) ? bytes.size() : -1;
}

void VirtualSerialBackend::OnOutput(SimBoard* board, const SimOutput& out)
{
    if (open_ != board)
        return;
    for (const QByteArray& chunk : SerialChunksFor(out, board->Config().faults.splitAt))
        emit bytesReceived(chunk);
}

void VirtualSerialBackend::OnDetached(SimBoard* board)
{
    // A detach is ignored for other boards and for a board that is already attached again.
    if (open_ != board || board->IsAttached())
        return;
    const QString name = PortName(board);
    Close();
    emit portError(QStringLiteral("%1: the device was unplugged").arg(name));
}

}  // namespace qz
