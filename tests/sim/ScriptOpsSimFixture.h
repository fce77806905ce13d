#pragma once

// The script and clock requests against one simulated board, USB or serial,
// taken through the handshake first so the link picks its transport from the
// board's model. What the board received is read from its trace.

#include "SimHidLinkFixture.h"
#include "core/common/HexText.h"
#include "core/scripts/ScriptBoardOps.h"
#include "sim/VirtualSerialBackend.h"
#include "support/RunOperation.h"

#include <QStringList>

#include <functional>

namespace qz::test {

class ScriptOpsSim : public SimHidLink {
protected:
    ScriptOpsSim() { serial.AddBackend(&ports); }

    // A board of the model, connected: USB for fixture types 1 to 3, serial above.
    SimBoard* Connect(FixtureType model, const std::function<void(SimConfig&)>& adjust = {})
    {
        SimBoard* sim = nullptr;
        if (Ord(model) <= MaxHidFixtureType) {
            Configure(SimUsbSettings());
            sim = AddBoard(model, adjust);
            hid.Start();
            const int slot = Ord(model);
            EXPECT_TRUE(Waited([this, slot] { return hid.HidDevices(slot) != nullptr; }));
            EXPECT_TRUE(Handshake(slot));
        } else {
            SimConfig config = DefaultSimConfig(model);
            if (adjust)
                adjust(config);
            sim = ports.AddPort(config);
            serial.SelectPort(ports.PortName(sim));
            QString error;
            EXPECT_TRUE(serial.ConfigurePort(&error)) << error.toStdString();
            serial.SetSerialDeviceActive(true);
            EXPECT_TRUE(PcSide::Handshake([this](std::uint8_t code) { return board.SendSerial(code, {0}); }));
        }
        EXPECT_EQ(status.Fixture(), model);
        // Trace lines begin with the board's name.
        sim->SetTraceSink([this](const QString& line) { trace << line.section(QLatin1Char(' '), 1); });
        return sim;
    }

    // The frames the board received (with this code), as bytes, in order.
    QList<QByteArray> Frames(std::uint8_t code) const
    {
        return FramesStarting(QStringLiteral("RX ") + HexText(code, 2));
    }
    QList<QByteArray> AllFrames() const { return FramesStarting(QStringLiteral("RX ")); }
    // The codes of every frame the board received, in order ("24", "23", …).
    QStringList Codes() const
    {
        QStringList codes;
        for (const QString& line : trace) {
            if (line.startsWith(QStringLiteral("RX ")) && !line.startsWith(QStringLiteral("RX boot")))
                codes << line.mid(3, 2);
        }
        return codes;
    }

    QList<QByteArray> FramesStarting(const QString& start) const
    {
        QList<QByteArray> frames;
        for (const QString& line : trace) {
            if (line.startsWith(start) && !line.startsWith(QStringLiteral("RX boot")))
                frames << QByteArray::fromHex(
                    line.section(QStringLiteral(": "), 1).remove(QLatin1Char(' ')).toLatin1());
        }
        return frames;
    }

    BoardRequestContext Context() { return {board, flags, status, data, sink, &serial, &hid}; }

    VirtualSerialBackend ports;
    QStringList trace;
};

}  // namespace qz::test
