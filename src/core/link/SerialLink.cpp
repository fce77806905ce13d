/*
 * Ties serial port backends to the receive ring and the log. AvailablePorts records which backend
 * listed each port name, and ConfigurePort opens PortName (as SelectPort set it) on that backend.
 * From then on openBackend_ decides whose signals count. Bytes from the open backend go into the
 * ring, are announced through packetReceived and are dumped to the log, and sends go out through
 * the same backend.
 */
#include "core/link/SerialLink.h"

#include "core/common/HexText.h"
#include "core/common/LogFile.h"
#include "core/link/RxRing.h"
#include "core/link/SerialPortBackend.h"

#include <QRegularExpression>

#include <algorithm>

namespace qz {

namespace {

constexpr const char* RS232_DUMP_LABEL = "RS232 Rx";

// "COM" and a port number, the way Windows names its serial ports.
bool IsComName(const QString& name)
{
    // Anchored and case sensitive, so "COM7x" and "com7" are not COM names.
    static const QRegularExpression pattern(QStringLiteral("^COM[0-9]+$"));
    return pattern.match(name).hasMatch();
}

// Odd, Mark and Space all reach the default and give 'O'.
QChar ParityLetter(SerialParity parity)
{
    switch (parity) {
    case SerialParity::None: return QLatin1Char('N');
    case SerialParity::Even: return QLatin1Char('E');
    default: return QLatin1Char('O');
    }
}

}  // namespace

SerialLink::SerialLink(RxRing& ring, QObject* parent) : QObject(parent), ring_(ring) {}

SerialLink::~SerialLink() = default;

void SerialLink::AddBackend(SerialPortBackend* backend)
{
    // A repeat would connect the signals twice and append every chunk twice, so it is ignored, as
    // is null.
    if (backend == nullptr || backends_.contains(backend))
        return;
    backends_.append(backend);
    // Only the backend with the open port feeds the link.
    connect(backend, &SerialPortBackend::bytesReceived, this, [this, backend](const QByteArray& bytes) {
        // Only the open backend counts; bytes and errors from the others are dropped.
        if (openBackend_ == backend)
            OnTriggerAvail(bytes);
    });
    connect(backend, &SerialPortBackend::portError, this, [this, backend](const QString& message) {
        if (openBackend_ != backend)
            return;
        Log(message);
        lastPortError_ = message;
        emit portError(message);
    });
}

QList<SerialPortInfo> SerialLink::AvailablePorts()
{
    QList<SerialPortInfo> ports;
    // Rebuilt on every call; a name that two backends list stays with the earlier one and appears
    // once.
    listedBy_.clear();
    for (const QPointer<SerialPortBackend>& backend : std::as_const(backends_)) {
        if (backend.isNull())
            continue;
        for (const SerialPortInfo& port : backend->AvailablePorts()) {
            if (listedBy_.contains(port.name))
                continue;
            listedBy_.insert(port.name, backend);
            ports.append(port);
        }
    }
    return ports;
}

std::uint8_t SerialLink::COMPortFromEntry(const QString& entry)
{
    // The number stands from the fourth character on; two digits cover the
    // COM1 to COM64 the dialog lists, three are read so that COM100 to COM255
    // do not turn into another port.
    if (!IsComName(entry) || entry.size() > 6)
        return 1;
    bool ok = false;
    const int number = entry.mid(3).toInt(&ok);
    // "COM7" reads "7" and gives 7; "COM0" and "COM300" fail the range and give 1, and "COM1000"
    // was already refused by the length check.
    return ok && number >= 1 && number <= 255 ? static_cast<std::uint8_t>(number) : 1;
}

void SerialLink::SelectPort(const QString& entry)
{
    COMPort = COMPortFromEntry(entry);
    // The name is rebuilt from the number, so "COM07" becomes "COM7", and an empty entry or "COM0"
    // becomes "COM1".
    if (entry.isEmpty() || IsComName(entry))
        PortName = QStringLiteral("COM") + QString::number(COMPort);
    else
        PortName = entry;
}

SerialPortBackend* SerialLink::BackendFor(const QString& name)
{
    // An unknown name triggers a fresh listing, since the port may be new; failing that, the first
    // live backend gets it and its Open reports why it cannot be opened.
    if (!listedBy_.contains(name))
        AvailablePorts();
    if (const auto found = listedBy_.value(name); !found.isNull())
        return found.data();
    for (const QPointer<SerialPortBackend>& backend : std::as_const(backends_)) {
        if (!backend.isNull())
            return backend.data();
    }
    return nullptr;
}

bool SerialLink::ConfigurePort(QString* error)
{
    // Closing first clears openBackend_, so below it is set only after a successful Open, and one
    // check covers both no backend and a failed open.
    ClosePort();
    SerialPortBackend* backend = BackendFor(PortName);
    QString reason;
    if (backend == nullptr)
        reason = tr("Cannot open serial port %1: no serial ports are available").arg(PortName);
    else if (backend->Open(PortName, static_cast<qint32>(BaudRate), &reason))
        openBackend_ = backend;
    // Success does not set serialDeviceActive_; sending needs SetSerialDeviceActive as well as the
    // open port.
    if (openBackend_.isNull()) {
        serialDeviceActive_ = false;
        Log(reason);
        if (error != nullptr)
            *error = reason;
        return false;
    }
    PortText = IsComName(PortName) ? QStringLiteral("COM ") + QString::number(COMPort) : PortName;
    StatusText = QStringLiteral("%1 %2 %3 %4").arg(ParityLetter(Parity)).arg(DataBits).arg(StopBits).arg(BaudRate);
    Log(QStringLiteral("Serial port %1 opened: %2").arg(PortText, StatusText));
    return true;
}

void SerialLink::ClosePort()
{
    if (!openBackend_.isNull())
        openBackend_->Close();
    openBackend_ = nullptr;
}

bool SerialLink::IsPortOpen() const
{
    return !openBackend_.isNull() && openBackend_->IsOpen();
}

bool SerialLink::SendSerialPacket(std::span<const std::uint8_t> packet, int length, std::uint8_t reportId)
{
    // Clamped to 0 through the packet size: a negative length sends nothing, and a too large one
    // cannot read past the span; BufferSize still logs the length as given.
    const int n = std::clamp(length, 0, static_cast<int>(packet.size()));
    const QByteArray bytes(reinterpret_cast<const char*>(packet.data()), n);
    bool written = false;
    // When the link is inactive or the port closed, nothing is written and false is returned, yet
    // the four log lines are still written.
    if (serialDeviceActive_ && IsPortOpen())
        written = openBackend_->Write(bytes) == n;

    QString hex;
    hex.reserve(n * 3);
    for (const std::uint8_t b : packet.first(static_cast<std::size_t>(n)))
        hex += HexText(b, 2) + QLatin1Char(' ');
    Log(QStringLiteral("Serial Device Active =") +
        (serialDeviceActive_ ? QStringLiteral("True") : QStringLiteral("False")));
    Log(QStringLiteral("Report ID = ") + QString::number(reportId));
    Log(QStringLiteral("BufferSize = ") + QString::number(length));
    Log(QStringLiteral("Packet = ") + hex);
    return written;
}

void SerialLink::OnTriggerAvail(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    // The dump comes after the append, so it shows the ring with this chunk in it, less whatever
    // the drain took during the append.
    ring_.RxAppend(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                 static_cast<std::size_t>(bytes.size())));
    emit packetReceived(static_cast<int>(bytes.size()));
    DumpRxQueue(log_, ring_, RS232_DUMP_LABEL);
}

void SerialLink::Log(const QString& line)
{
    if (log_ != nullptr)
        log_->WriteLine(line);
}

}  // namespace qz
