#pragma once

// The PC's side of an end-to-end test against the simulator: the real links
// (USB on a simulated bus, serial, and BoardLink choosing between them), the
// receive ring, the receive loop and the real reply interpreter with
// everything it fills, a console for the text boards print between frames,
// and a log file.

#include "core/common/DeviceStatus.h"
#include "core/common/ProgramData.h"
#include "support/Wait.h"
#include "core/link/ReplyFlags.h"
#include "core/link/LedDriverStatus.h"
#include "core/link/MemoryDump.h"
#include "core/link/BoardLink.h"
#include "core/link/CommandCodes.h"
#include "core/link/HidLink.h"
#include "core/common/KnownDevices.h"
#include "core/link/PacketParser.h"
#include "core/link/ReplyInterpreter.h"
#include "core/link/RxRing.h"
#include "core/link/SerialLink.h"
#include "sim/VirtualHidBackend.h"
#include "support/FakeConsole.h"
#include "support/FakeHidLinkHost.h"
#include "support/RecordingReplySink.h"
#include "support/TempLog.h"

#include <QLocale>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace qz::test {

// An opened simulated device that keeps every output report the link
// writes before the board takes it.
class RecordingHidDevice : public HidDevice {
public:
    RecordingHidDevice(std::unique_ptr<HidDevice> inner, QList<QByteArray>& writes)
        : inner_(std::move(inner)), writes_(writes)
    {
        connect(inner_.get(), &HidDevice::inputReport, this, &HidDevice::inputReport);
        connect(inner_.get(), &HidDevice::readError, this, &HidDevice::readError);
    }

    HidDeviceInfo Info() const override { return inner_->Info(); }
    int OutputReportLength() const override { return inner_->OutputReportLength(); }
    bool WriteReport(const QByteArray& report) override
    {
        writes_.append(report);
        return inner_->WriteReport(report);
    }

private:
    std::unique_ptr<HidDevice> inner_;
    QList<QByteArray>& writes_;
};

// The simulated USB bus, counting opens and recording writes.
class RecordingUsbBus : public VirtualHidBackend {
public:
    std::unique_ptr<HidDevice> Open(const HidDeviceInfo& info, HidOpenError* error, QString* message) override
    {
        ++opens;
        std::unique_ptr<HidDevice> device = VirtualHidBackend::Open(info, error, message);
        if (!device)
            return device;
        return std::make_unique<RecordingHidDevice>(std::move(device), writes);
    }

    int opens = 0;
    QList<QByteArray> writes;
};

// The requests of the connection handshake, in the order the board answers them.
inline constexpr std::array<std::uint8_t, 5> HANDSHAKE_REQUESTS = {
    CMD_CONNECTION_REQUEST, CMD_GET_SERIAL_NUMBER, CMD_GET_FIRMWARE_VERSION, CMD_GET_API_LEVELS, CMD_GET_DEVICE_STATUS};

struct PcSide {
    static constexpr std::chrono::milliseconds BOUND{3000};

    PcSide()
    {
        parser.SetInterpreter(&interpreter);
        parser.SetConsole(&console);
        interpreter.SetLocale(QLocale::c());
        status.SetLocale(QLocale::c());
        hid.SetLog(&log.log);
        hid.SetConsole(&console);
        serial.SetLog(&log.log);
        // The host's handlers run from the event loop, as posted messages did.
        const auto processQ = [this](int count) { parser.ProcessQ(count); };
        QObject::connect(&hid, &HidLink::packetReceived, &hid, processQ, Qt::QueuedConnection);
        QObject::connect(&serial, &SerialLink::packetReceived, &serial, processQ, Qt::QueuedConnection);
    }

    static bool Waited(const std::function<bool()>& done) { return WaitUntil(done, BOUND) == WaitResult::Done; }

    // Sends the handshake requests with `send`; true when every reply was
    // taken in.
    bool Handshake(const std::function<bool(std::uint8_t)>& send)
    {
        for (const std::uint8_t code : HANDSHAKE_REQUESTS) {
            if (!send(code))
                return false;
        }
        return Waited([this]() { return flags.HandshakeComplete() && flags.FirmwareVerReceived; });
    }

    // The board-type texts the interpreter put in the status bar.
    QStringList BoardTypeTexts() const { return sink.status.filter(QStringLiteral("|Board Type: ")); }

    TempLog log;
    FakeConsole console;
    RecordingReplySink sink;
    KnownDevices known;
    RxRing ring;
    DeviceStatus status;
    ReplyFlags flags;
    ProgramData data;
    MemoryDumpState dump;
    LedDriverStatus ledDriver;
    PacketParser parser{ring, &log.log};
    ReplyInterpreter interpreter{ReplyContext{status, flags, data, known, dump, ledDriver, &log.log}, sink};

    FakeHidLinkHost host;
    RecordingUsbBus bus;
    HidLink hid{bus, known, ring, status, host};
    SerialLink serial{ring};
    BoardLink board{hid, serial, status};
};

}  // namespace qz::test
