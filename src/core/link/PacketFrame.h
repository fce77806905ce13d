#pragma once

// The packet frame every exchange with a board uses:
//   0xFF 0xFF command length payload… 0xFE
// and, never used by a sender but kept for completeness, the addressed form
// with one address byte between the second sync byte and the command.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace qz {

inline constexpr std::uint8_t FRAME_SYNC = 0xFF;
inline constexpr std::uint8_t FRAME_END = 0xFE;
inline constexpr std::size_t PACKET_BUFFER_SIZE = 66;
// A frame must fit one 64-byte HID report, so the payload is at most 59 bytes.
inline constexpr std::size_t MAX_FRAME_LENGTH = 64;
inline constexpr std::size_t MAX_PAYLOAD_LENGTH = MAX_FRAME_LENGTH - 5;

using PacketBuffer = std::array<std::uint8_t, PACKET_BUFFER_SIZE>;

// Builds a frame into `frame`. On entry `length` is the payload length L; on
// return it is the frame length (L + 5, or L + 6 with an address), modulo 256.
// Payload byte k is taken from index k + 1 of `payload` (index 0 is not part
// of the payload). A negative address means the unaddressed form.
// Bytes that would fall beyond the 66-byte buffer are not written.
void BuildPacket(std::uint8_t& length, int address, std::uint8_t command, PacketBuffer& frame,
                 const PacketBuffer& payload);

// The usual way senders use the builder: a frame with its length, built from
// a command and its payload bytes (at most MAX_PAYLOAD_LENGTH).
struct Frame {
    PacketBuffer bytes{};
    std::uint8_t length = 0;

    std::span<const std::uint8_t> view() const { return {bytes.data(), length}; }
};

Frame MakeFrame(std::uint8_t command, std::span<const std::uint8_t> payload);
Frame MakeFrame(std::uint8_t command, std::initializer_list<std::uint8_t> payload);

}  // namespace qz
