#pragma once

// Helpers of the simulator tests: requests framed as the PC frames them,
// and the PC's own receive path (ring, parser) to read what a board sends.

#include "core/link/PacketFrame.h"
#include "core/link/PacketParser.h"
#include "core/link/RxRing.h"
#include "sim/SimFrameReader.h"
#include "support/FakeConsole.h"
#include "support/FakeInterpreter.h"

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qz::test {

inline QByteArray Bytes(std::initializer_list<std::uint8_t> values)
{
    QByteArray out;
    for (const std::uint8_t v : values)
        out.append(static_cast<char>(v));
    return out;
}

inline std::vector<std::uint8_t> Vec(const QByteArray& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// A request as the PC frames it.
inline QByteArray Request(std::uint8_t command, const QByteArray& payload = QByteArray(1, '\0'))
{
    const Frame f = MakeFrame(command, std::span(reinterpret_cast<const std::uint8_t*>(payload.constData()),
                                                 static_cast<std::size_t>(payload.size())));
    return QByteArray(reinterpret_cast<const char*>(f.bytes.data()), f.length);
}

inline ReceivedFrame Received(std::uint8_t command, const QByteArray& payload = QByteArray(1, '\0'))
{
    return {command, payload, Request(command, payload)};
}

// The PC's receive path: whatever a board sends goes through the ring and the
// tool's parser, which hands each frame to a recording interpreter.
class ReplyCollector {
public:
    ReplyCollector()
    {
        parser.SetInterpreter(&interpreter);
        parser.SetConsole(&console);
    }

    void Feed(const QByteArray& bytes)
    {
        ring.RxAppend(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                static_cast<std::size_t>(bytes.size())));
        parser.ProcessQ(static_cast<int>(bytes.size()));
        ++chunks;
    }

    const QList<FakeInterpreter::Packet>& Packets() const { return interpreter.packets; }
    int Count() const { return static_cast<int>(interpreter.packets.size()); }

    RxRing ring;
    PacketParser parser{ring};
    FakeInterpreter interpreter;
    FakeConsole console;
    int chunks = 0;
};

}  // namespace qz::test
