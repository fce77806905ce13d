/*
 * Builds board packet frames: BuildPacket writes two sync bytes, an optional address, command,
 * length, payload and end marker through a bounded put, and MakeFrame stages the payload from
 * index 1 of a buffer.
 */
#include "core/link/PacketFrame.h"

#include <algorithm>

namespace qz {

void BuildPacket(std::uint8_t& length, int address, std::uint8_t command, PacketBuffer& frame,
                 const PacketBuffer& payload)
{
    const std::size_t payloadLength = length;
    std::size_t pos = 0;
    // put counts bytes even past the buffer, so the length returned is the full frame length even
    // when bytes were not written.
    const auto put = [&frame, &pos](std::uint8_t b) {
        if (pos < frame.size())
            frame[pos] = b;
        ++pos;
    };
    put(FRAME_SYNC);
    put(FRAME_SYNC);
    if (address >= 0)
        put(static_cast<std::uint8_t>(address & 0xFF));
    put(command);
    put(static_cast<std::uint8_t>(payloadLength));
    for (std::size_t k = 0; k < payloadLength; ++k)
        put(k + 1 < payload.size() ? payload[k + 1] : 0);
    put(FRAME_END);
    length = static_cast<std::uint8_t>(pos);
}

Frame MakeFrame(std::uint8_t command, std::span<const std::uint8_t> payload)
{
    PacketBuffer staged{};
    const std::size_t n = std::min(payload.size(), MAX_PAYLOAD_LENGTH);
    std::copy_n(payload.begin(), n, staged.begin() + 1);
    Frame frame;
    // With 3 payload bytes, length goes in as 3 and comes back as 8: two sync bytes, command,
    // length, the 3 bytes and the end marker.
    frame.length = static_cast<std::uint8_t>(n);
    BuildPacket(frame.length, -1, command, frame.bytes, staged);
    return frame;
}

Frame MakeFrame(std::uint8_t command, std::initializer_list<std::uint8_t> payload)
{
    return MakeFrame(command, std::span<const std::uint8_t>(payload.begin(), payload.size()));
}

}  // namespace qz
