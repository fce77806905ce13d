#pragma once

// The connection life cycle without windows: a whole Session observed by a
// recorder, with simulated boards on the virtual USB bus and on virtual
// serial ports, short bounds and a poll so slow that nothing may wait for it.

#include "core/connection/Session.h"
#include "sim/SimConfig.h"
#include "sim/SimKnownDevices.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualSerialBackend.h"
#include "support/ConnectionRecorder.h"
#include "support/TempLog.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QList>
#include <QStringList>

#include <chrono>
#include <functional>
#include <utility>

namespace qz::test {

// The requests of a whole handshake, as the board's trace shows them.
inline const QStringList HANDSHAKE_CODES = {"F7", "F5", "F4", "F3", "F2"};
inline const QString UNABLE_TO_CONNECT = QStringLiteral("Unable to connect to device!");

class ConnectionSim : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds BOUND{5000};

    ConnectionSim()
    {
        ConnectionTimings timings;
        timings.pollInterval = std::chrono::hours(1);  // the fallback only
        timings.usbAttempt = std::chrono::milliseconds(150);
        timings.serialAttempt = std::chrono::milliseconds(150);
        session.connection.SetTimings(timings);
        session.hid.SetHotplugInterval(std::chrono::hours(1));  // the bus announces its changes
        session.serial.AddBackend(&serialBus);
        Connection* c = &session.connection;
        QObject::connect(c, &Connection::boardInService, c, [this](FixtureType type, int slot) {
            inService.append({type, slot});
        });
        QObject::connect(c, &Connection::handshakeFailed, c,
                         [this](ConnectionKind, int, const QString& reason) { failures << reason; });
        QObject::connect(c, &Connection::boardLost, c, [this](FixtureType, const QString& reason) { lost << reason; });
    }
    ~ConnectionSim() override { session.connection.Shutdown(); }

    void SetAttemptBound(std::chrono::milliseconds bound)
    {
        ConnectionTimings timings;
        timings.pollInterval = std::chrono::hours(1);
        timings.usbAttempt = bound;
        timings.serialAttempt = bound;
        session.connection.SetTimings(timings);
    }

    SimBoard* AddUsb(FixtureType model, const std::function<void(SimConfig&)>& adjust = {})
    {
        usbModels.append(model);
        return Traced(usbBus.AddBoard(Config(model, adjust)));
    }
    SimBoard* AddSerial(FixtureType model, const std::function<void(SimConfig&)>& adjust = {})
    {
        return Traced(serialBus.AddPort(Config(model, adjust)));
    }
    // A board of the model on its own kind of link, the program started and,
    // for a serial board, its port chosen.
    SimBoard* StartWith(FixtureType model, const std::function<void(SimConfig&)>& adjust)
    {
        const bool serial = Ord(model) > MaxHidFixtureType;
        SimBoard* board = serial ? AddSerial(model, adjust) : AddUsb(model, adjust);
        Start();
        if (serial)
            ChoosePort(board);
        return board;
    }

    // The known-device table as settings naming the USB boards would fill
    // it, then the program's start.
    void Start()
    {
        session.hid.InitKnownDevices(MAX_HID_SLOTS);
        for (const FixtureType model : usbModels)
            AddSimulatedModel(session.known, model);
        session.Start();
    }

    // What the port dialog does when the user confirms the board's port.
    void ChoosePort(const SimBoard* board)
    {
        session.serial.SelectPort(serialBus.PortName(board));
        QString error;
        ASSERT_TRUE(session.serial.ConfigurePort(&error)) << error.toStdString();
        session.serial.SetSerialDeviceActive(true);
        session.connection.OnRS232DeviceConnect(SerialPortChoice::Confirmed);
    }

    static bool Waited(const std::function<bool()>& done, std::chrono::milliseconds bound = BOUND)
    {
        return WaitUntil(done, bound) == WaitResult::Done;
    }
    bool WaitIdle()
    {
        return Waited([this] { return !session.connection.HandshakeBusy(); });
    }

    // Requests a board received, by code ("F7", …), and all of them in order.
    int Received(const SimBoard* board, const char* code) const
    {
        return static_cast<int>(traces.value(board).filter(QStringLiteral("RX %1").arg(QLatin1String(code))).size());
    }
    QStringList Requests(const SimBoard* board) const
    {
        QStringList codes;
        for (const QString& line : traces.value(board)) {
            const int at = line.indexOf(QStringLiteral(" RX "));
            if (at >= 0)
                codes << line.mid(at + 4, 2);
        }
        return codes;
    }
    int Count(const QString& statusText) const { return static_cast<int>(host.Texts().count(statusText)); }

    TempLog log;
    VirtualHidBackend usbBus;
    VirtualSerialBackend serialBus;
    Session session{usbBus, &log.log};
    ConnectionRecorder host{session.connection};
    QList<FixtureType> usbModels;
    QHash<const SimBoard*, QStringList> traces;
    QList<std::pair<FixtureType, int>> inService;
    QStringList failures;
    QStringList lost;

private:
    static SimConfig Config(FixtureType model, const std::function<void(SimConfig&)>& adjust)
    {
        SimConfig config = DefaultSimConfig(model);
        if (adjust)
            adjust(config);
        return config;
    }
    SimBoard* Traced(SimBoard* board)
    {
        board->SetTraceSink([this, board](const QString& line) { traces[board] << line; });
        return board;
    }
};

}  // namespace qz::test
