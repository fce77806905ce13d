#pragma once

// The serial link: the same frames as over USB, written and read as raw
// bytes on a serial port. It can host several port backends (the platform's
// ports, a simulator's in-process ports); a port is opened on the backend
// that listed it.
//
// Received bytes go into the receive ring and are announced through
// packetReceived, which the host connects queued ($0401, OnPacketRx).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <span>

namespace qz {

class LogFile;
class RxRing;
class SerialPortBackend;
struct SerialPortInfo;

enum class SerialParity { None, Odd, Even, Mark, Space };

inline constexpr std::uint32_t DEFAULT_SERIAL_BAUD = 230400;

class SerialLink : public QObject {
    Q_OBJECT
public:
    explicit SerialLink(RxRing& ring, QObject* parent = nullptr);
    ~SerialLink() override;

    void SetLog(LogFile* log) { log_ = log; }
    // Adds a port backend (not owned). A port name that no backend lists is
    // tried on the first one, which reports why it cannot be opened.
    void AddBackend(SerialPortBackend* backend);

    // The ports of every backend, in backend order.
    QList<SerialPortInfo> AvailablePorts();

    bool SerialDeviceActive() const { return serialDeviceActive_; }
    // What the last portError said (empty before any): why a lost port went.
    const QString& LastPortError() const { return lastPortError_; }
    void SetSerialDeviceActive(bool active) { serialDeviceActive_ = active; }

    // The port number a listed entry names: "COM7" gives 7, "COM12" 12; an
    // entry that does not name one (a device path, nothing selected) gives 1.
    static std::uint8_t COMPortFromEntry(const QString& entry);
    // Chooses the port to configure from a listed entry (empty: nothing
    // selected). "COMn" entries set COMPort and the port "COMn"; any other
    // name (a device path) is used as it stands.
    void SelectPort(const QString& entry);

    // Closes the port and opens PortName with the settings below. Sets
    // PortText and StatusText when the port is open. On failure the link is
    // inactive and `error` names the port and the reason.
    bool ConfigurePort(QString* error = nullptr);
    void ClosePort();
    bool IsPortOpen() const;

    // Writes the first `length` bytes of the packet while the link is active
    // and logs the four lines of every serial send. True when all bytes were
    // written.
    bool SendSerialPacket(std::span<const std::uint8_t> packet, int length, std::uint8_t reportId);

    // Received bytes: into the ring, announced, then the "RS232 Rx" dump.
    void OnTriggerAvail(const QByteArray& bytes);

    // Port settings, as the port dialog sets them.
    std::uint8_t COMPort = 1;
    QString PortName = QStringLiteral("COM1");
    std::uint8_t DataBits = 8;
    std::uint8_t StopBits = 1;
    std::uint32_t BaudRate = DEFAULT_SERIAL_BAUD;
    SerialParity Parity = SerialParity::None;
    // Set when the port is configured: "COM 7" (or the device path) and
    // "N 8 1 230400".
    QString PortText;
    QString StatusText;

signals:
    // Bytes appended to the ring ($0401).
    void packetReceived(int count);
    // The open port failed after it was opened (for example it was unplugged).
    void portError(const QString& message);

private:
    SerialPortBackend* BackendFor(const QString& name);
    void Log(const QString& line);

    RxRing& ring_;
    LogFile* log_ = nullptr;
    QList<QPointer<SerialPortBackend>> backends_;
    QHash<QString, QPointer<SerialPortBackend>> listedBy_;
    QPointer<SerialPortBackend> openBackend_;
    bool serialDeviceActive_ = false;
    QString lastPortError_;
};

}  // namespace qz
