/*
 * Checks SimFrameReader, which splits the bytes the PC writes into whole frames and counts the
 * bytes it skips. A table of cases feeds each case's pieces to one reader in turn, then compares
 * the commands of the frames found, in order, and the summed stray count. Two single tests check
 * what a found frame keeps and that a partial frame waits inside the reader.
 */
#include "sim/SimFrameReader.h"
#include "SimTestSupport.h"

#include <gmock/gmock.h>

namespace qz::test {
namespace {

using ::testing::ElementsAre;

struct ReaderCase {
    const char* name;
    QList<QByteArray> pieces;
    std::vector<std::uint8_t> commands;  // frames expected, in order
    // Sum of strayBytes over all pieces; in TextBetweenFrames it is 4, the three bytes ahead of
    // the first frame and the one between the frames.
    int stray;
};

class SimFrameReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(SimFrameReaderCases, FindsTheFramesAndSkipsTheRest)
{
    SimFrameReader reader;
    std::vector<std::uint8_t> commands;
    int stray = 0;
    // Pieces go through the same reader in order, so a frame split across pieces has to carry over
    // between Feed calls, as SplitAnywhere needs.
    for (const QByteArray& piece : GetParam().pieces) {
        const auto result = reader.Feed(piece);
        for (const ReceivedFrame& f : result.frames)
            commands.push_back(f.command);
        stray += result.strayBytes;
    }
    EXPECT_EQ(commands, GetParam().commands);
    EXPECT_EQ(stray, GetParam().stray);
}

const QByteArray kConnect = Bytes({0xFF, 0xFF, 0xF7, 0x01, 0x00, 0xFE});
const QByteArray kStatus = Bytes({0xFF, 0xFF, 0xF2, 0x01, 0x00, 0xFE});

// Zero padding around a frame, as in HidReportPadding, adds nothing to the stray count, while the
// extra leading byte in ThirdSyncByte counts as one.
INSTANTIATE_TEST_SUITE_P(
    Frames, SimFrameReaderCases,
    ::testing::Values(
        ReaderCase{"Plain", {kConnect}, {0xF7}, 0},
        ReaderCase{"HidReportPadding", {QByteArray(1, '\0') + kConnect + QByteArray(58, '\0')}, {0xF7}, 0},
        ReaderCase{
            "TextBetweenFrames", {Bytes({0x41, 0x42, 0x0D}) + kConnect + Bytes({0x43}) + kStatus}, {0xF7, 0xF2}, 4},
        ReaderCase{"SplitAnywhere",
                   {kConnect.left(1), kConnect.mid(1, 3), kConnect.mid(4) + kStatus.left(2), kStatus.mid(2)},
                   {0xF7, 0xF2},
                   0},
        ReaderCase{"ThirdSyncByte", {Bytes({0xFF}) + kConnect}, {0xF7}, 1},
        // The truncated store frame would swallow the request behind it
        // unless the reader rescans after its missing end marker.
        ReaderCase{"TruncatedFrameThenGoodOne", {Bytes({0xFF, 0xFF, 0x23, 0x05, 0xE1, 0xFF}) + kConnect}, {0xF7}, 6},
        ReaderCase{"WrongEndMarker", {Bytes({0xFF, 0xFF, 0xF7, 0x01, 0x00, 0xFD}) + kStatus}, {0xF2}, 5},
        ReaderCase{"LengthBeyondAReport", {Bytes({0xFF, 0xFF, 0xF7, 0x60, 0x00}) + kStatus}, {0xF2}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimFrameReader, KeepsPayloadAndRawBytes)
{
    SimFrameReader reader;
    // A ten-byte frame whose five payload bytes come back in payload and whose full bytes come
    // back unchanged in raw, with nothing left pending.
    const QByteArray store = Bytes({0xFF, 0xFF, 0x23, 0x05, 0xE1, 0xFF, 0x01, 0xA3, 0x00, 0xFE});
    const auto result = reader.Feed(store);
    ASSERT_EQ(result.frames.size(), 1u);
    EXPECT_EQ(result.frames[0].command, 0x23);
    EXPECT_THAT(Vec(result.frames[0].payload), ElementsAre(0xE1, 0xFF, 0x01, 0xA3, 0x00));
    EXPECT_EQ(result.frames[0].raw, store);
    EXPECT_EQ(reader.Pending(), 0);
}

TEST(SimFrameReader, HoldsAnIncompleteFrameUntilTheRestArrives)
{
    SimFrameReader reader;
    EXPECT_TRUE(reader.Feed(kConnect.left(5)).frames.empty());
    // The first five of kConnect's six bytes are held, not counted as stray, until the last byte
    // completes the frame.
    EXPECT_EQ(reader.Pending(), 5);
    EXPECT_EQ(reader.Feed(kConnect.right(1)).frames.size(), 1u);
}

}  // namespace
}  // namespace qz::test
