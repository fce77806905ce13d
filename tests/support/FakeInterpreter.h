#pragma once

#include "core/link/PacketParser.h"
#include "core/link/RxRing.h"

#include <QList>

#include <cstdint>
#include <vector>

namespace qz::test {

// Records every frame handed over. By default it consumes the payload the
// length byte announces plus the end marker, as most codes do; a fixed
// layout length can be forced to imitate codes that ignore the length byte.
class FakeInterpreter : public PacketInterpreter {
public:
    struct Packet {
        std::uint8_t command;
        std::uint8_t length;
        std::vector<std::uint8_t> payload;
        std::uint8_t endMarker;
    };

    void InterpretPacket(RxRing& ring, std::uint8_t command, std::uint8_t length) override
    {
        Packet p{command, length, {}, 0};
        const int toRead = fixedLayout >= 0 ? fixedLayout : length;
        for (int i = 0; i < toRead; ++i)
            p.payload.push_back(ring.RxRead());
        p.endMarker = ring.RxRead();
        packets.append(p);
    }

    int fixedLayout = -1;
    QList<Packet> packets;
};

}  // namespace qz::test
