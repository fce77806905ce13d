/*
 * Tests the two frame builders. BuildPacket reads a payload staged from index 1, writes the frame
 * into a buffer and replaces the length argument with the frame's total length. MakeFrame builds a
 * Frame directly from a vector. The expected bytes show the layout: two 0xFF bytes, an optional
 * address byte, the command, the payload length, the payload, then the end byte.
 */
#include "core/link/PacketFrame.h"

#include <gmock/gmock.h>

#include <vector>

using namespace qz;
using ::testing::ElementsAreArray;

namespace {

std::vector<std::uint8_t> BufferBytes(const PacketBuffer& buf, int n)
{
    // Copies the first n bytes of the buffer.
    return {buf.begin(), buf.begin() + n};
}

PacketBuffer Staged(std::initializer_list<std::uint8_t> payload)
{
    PacketBuffer staged{};
    std::copy(payload.begin(), payload.end(), staged.begin() + 1);  // payload starts at index 1
    return staged;
}

}  // namespace

TEST(BuildPacket, UnaddressedFrameTakesPayloadFromIndexOne)
{
    PacketBuffer frame{};
    std::uint8_t length = 3;
    BuildPacket(length, -1, 0x20, frame, Staged({0x01, 0x02, 0x03}));
    // Three payload bytes plus five framing bytes give a frame of 8.
    EXPECT_EQ(length, 8);
    EXPECT_THAT(BufferBytes(frame, length), ElementsAreArray({0xFF, 0xFF, 0x20, 0x03, 0x01, 0x02, 0x03, 0xFE}));
}

TEST(BuildPacket, AddressedFramePutsLowAddressByteBeforeCommand)
{
    PacketBuffer frame{};
    std::uint8_t length = 1;
    BuildPacket(length, 0x1234, 0xF7, frame, Staged({0x00}));
    // An address adds one byte, so 1 becomes 7. Only the low byte 0x34 is sent, and 0x12 does not
    // appear.
    EXPECT_EQ(length, 7);
    EXPECT_THAT(BufferBytes(frame, length), ElementsAreArray({0xFF, 0xFF, 0x34, 0xF7, 0x01, 0x00, 0xFE}));
}

TEST(BuildPacket, ZeroLengthPayloadIsFiveBytes)
{
    PacketBuffer frame{};
    std::uint8_t length = 0;
    BuildPacket(length, -1, 0xF6, frame, Staged({}));
    EXPECT_THAT(BufferBytes(frame, length), ElementsAreArray({0xFF, 0xFF, 0xF6, 0x00, 0xFE}));
}

TEST(BuildPacket, OversizedLengthNeverWritesPastTheBuffer)
{
    PacketBuffer frame{};
    std::uint8_t length = 255;  // the returned length wraps modulo 256
    BuildPacket(length, -1, 0x23, frame, Staged({0xAA}));
    // 255 + 5 is 260, which wraps to 4, while the length byte in the frame still reads 255.
    EXPECT_EQ(length, static_cast<std::uint8_t>(255 + 5));
    EXPECT_EQ(frame[3], 255);
    EXPECT_EQ(frame[4], 0xAA);
}

TEST(MakeFrame, BuildsTheSameBytesAsTheStagedBuilder)
{
    const Frame f = MakeFrame(0x30, {0x02, 0xFF, 0x01, 0x0C});
    EXPECT_THAT(std::vector<std::uint8_t>(f.view().begin(), f.view().end()),
                ElementsAreArray({0xFF, 0xFF, 0x30, 0x04, 0x02, 0xFF, 0x01, 0x0C, 0xFE}));
}

TEST(MakeFrame, CapsThePayloadSoTheFrameFitsOneReport)
{
    const std::vector<std::uint8_t> payload(70, 0x11);
    const Frame f = MakeFrame(0x23, payload);
    // Seventy payload bytes exceed the cap, so the payload is cut to MAX_PAYLOAD_LENGTH and the
    // end byte stays last.
    EXPECT_EQ(f.length, MAX_FRAME_LENGTH);
    EXPECT_EQ(f.bytes[3], MAX_PAYLOAD_LENGTH);
    EXPECT_EQ(f.bytes[MAX_FRAME_LENGTH - 1], FRAME_END);
}
