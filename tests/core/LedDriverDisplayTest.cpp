/*
 * Feeds LED driver status replies through a `ReceivePath` harness whose reply sink is the fixture
 * itself; each `DisplayLPStatus` callback renders `board.ledDriver` into a `LedDriverView`. The
 * fixture tests send whole or partial sets of status blocks for chip type 0 (LP5569), chip type 1
 * (LP55231) and an unknown type. They then compare the view's texts, caption and enabled flags.
 * The standalone tests call `ShowLedDriverStatus` and `ShowRegisterBytes` directly, to pin down
 * which status bytes each label reads and how a label's values are lined up to end at column 40.
 */
#include "core/diagnostics/LedDriverDisplay.h"

#include "core/link/CommandCodes.h"

#include "support/ReceivePath.h"

#include <gmock/gmock.h>

#include <vector>

using namespace qz;
using namespace qz::test;

namespace {

// Nine " 11" groups make 27 characters; after the 13-character "LED Ctrl:    " the line is 40
// long.
const QString kElevenTimesNine = QStringLiteral(" 11").repeated(9);

// The board's status replies through the real interpreter into the view,
// as the LED driver status window receives them.
class LedDriverDisplayTest : public ::testing::Test, public ReplySink {
protected:
    // `ReceivePath` calls this hook through `ReplySink`, so the view only changes when the
    // interpreter asks for a status display, not on every block.
    void DisplayLPStatus() override { ShowLedDriverStatus(view, ledDriver); }

    // One reply frame is the chip type, the block number, then `LP_BLOCK_BYTES` copies of `value`.
    void Block(std::uint8_t chip, std::uint8_t block, std::uint8_t value)
    {
        std::vector<std::uint8_t> payload{chip, block};
        payload.insert(payload.end(), LP_BLOCK_BYTES, value);
        board.Frame(REPLY_LED_DRIVER_BLOCK, payload);
    }
    // Sends blocks 0 through `LP_LAST_BLOCK` inclusive; per the tests, only a set that reaches the
    // last block updates the view.
    void FullStatus(std::uint8_t chip, std::uint8_t value)
    {
        for (std::uint8_t block = 0; block <= LP_LAST_BLOCK; ++block)
            Block(chip, block, value);
    }

    LedDriverView view;
    // `board` is built with the fixture as its sink, and `ledDriver` binds to `board.ledDriver`,
    // so `board` must stay declared before `ledDriver`.
    ReceivePath board{*this};
    LedDriverStatus& ledDriver = board.ledDriver;
};

// Chip type 0 shows the LP5569 caption and disables `GainCtrl` and `LEDRatiometric`, which keep
// their bare caption.
TEST_F(LedDriverDisplayTest, LP5569AllElevenFillsLedCtrlToFortyCharacters)
{
    FullStatus(0, 0x11);
    const QString& text = view.Text(LP55xxLabel::LEDCtrl);
    EXPECT_EQ(text, QStringLiteral("LED Ctrl:    ") + kElevenTimesNine);
    EXPECT_EQ(text.size(), 40);
    EXPECT_EQ(view.caption, QStringLiteral("LP5569 Status"));
    EXPECT_FALSE(view.Enabled(LP55xxLabel::GainCtrl));
    EXPECT_FALSE(view.Enabled(LP55xxLabel::LEDRatiometric));
    EXPECT_TRUE(view.Enabled(LP55xxLabel::PWMConfig));
    // Labels the LP5569 does not have keep their caption.
    EXPECT_EQ(view.Text(LP55xxLabel::GainCtrl), QStringLiteral("Gain Ctrl:"));
    EXPECT_EQ(view.Text(LP55xxLabel::LED_On_Off_Ctrl), QStringLiteral("LED On/Off:"));
    // Every label that `LabelRegisters` says the LP5569 reads must end exactly at column 40.
    for (const LP55xxLabelInfo& info : LP55XX_LABELS) {
        if (LabelRegisters(TLP55xx::icLP5569, info.label)) {
            EXPECT_EQ(view.Text(info.label).size(), 40) << info.caption;
        }
    }
}

TEST_F(LedDriverDisplayTest, BlocksZeroToFourChangeNoLabel)
{
    const LedDriverView before = view;
    // Stops one short of `LP_LAST_BLOCK`, so the display is never triggered. The bytes are still
    // stored, and index 4 * 24 + 23 must hold the value sent with block 4.
    for (std::uint8_t block = 0; block < LP_LAST_BLOCK; ++block)
        Block(0, block, 0x22);
    EXPECT_EQ(view.texts, before.texts);
    EXPECT_EQ(view.caption, before.caption);
    EXPECT_EQ(ledDriver.LP55xxStatusData[4 * 24 + 23], 0x22);
}

// Switching to chip type 1 changes the caption and the enabled set. Labels the LP55231 lacks are
// disabled but keep the text from the last LP5569 status.
TEST_F(LedDriverDisplayTest, ChipTypeOneSwitchesCaptionAndDisablesLP5569Labels)
{
    FullStatus(0, 0x11);
    const QString pwmConfig = view.Text(LP55xxLabel::PWMConfig);
    const QString config = view.Text(LP55xxLabel::Config);
    FullStatus(1, 0x22);
    EXPECT_EQ(view.caption, QStringLiteral("LP55231 Status"));
    EXPECT_FALSE(view.Enabled(LP55xxLabel::PWMConfig));
    EXPECT_FALSE(view.Enabled(LP55xxLabel::MasterPWMFader));
    EXPECT_FALSE(view.Enabled(LP55xxLabel::LEDFault));
    EXPECT_FALSE(view.Enabled(LP55xxLabel::GenFault));
    EXPECT_FALSE(view.Enabled(LP55xxLabel::Misc2));
    EXPECT_TRUE(view.Enabled(LP55xxLabel::GainCtrl));
    EXPECT_TRUE(view.Enabled(LP55xxLabel::LEDRatiometric));
    EXPECT_EQ(view.Text(LP55xxLabel::PWMConfig), pwmConfig);  // old values stay visible
    EXPECT_EQ(view.Text(LP55xxLabel::Config), config);
    EXPECT_EQ(view.Text(LP55xxLabel::LEDCtrl), QStringLiteral("LED Ctrl:    ") + QStringLiteral(" 22").repeated(9));
    // "Gain Ctrl:" is 10 characters, plus 27 blanks and one " 22" value, giving 40.
    EXPECT_EQ(view.Text(LP55xxLabel::GainCtrl),
              QStringLiteral("Gain Ctrl:") + QString(27, QLatin1Char(' ')) + QStringLiteral(" 22"));
}

// Chip type 7 is recorded in `LP55xx_IC` and its bytes are stored, but the texts, caption and
// enabled flags stay as they were.
TEST_F(LedDriverDisplayTest, UnknownChipTypeIsStoredButChangesNothing)
{
    FullStatus(0, 0x11);
    const LedDriverView before = view;
    FullStatus(7, 0x33);
    EXPECT_EQ(ledDriver.LP55xx_IC, 7);
    EXPECT_EQ(ledDriver.LP55xxStatusData[0], 0x33);
    EXPECT_EQ(view.texts, before.texts);
    EXPECT_EQ(view.caption, before.caption);
    EXPECT_EQ(view.enabled, before.enabled);
}

// Each status byte holds its own index, so the hex values in a label's text show which indexes it
// reads. For example, `LEDCurrent` reads 0x22 to 0x2A on chip 0 but 0x26 to 0x2E on chip 1.
TEST(LedDriverRegisters, EachChipReadsItsOwnRegisters)
{
    LedDriverStatus status;
    for (int i = 0; i < LP_STATUS_BYTES; ++i)
        status.LP55xxStatusData[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    LedDriverView view;
    ShowLedDriverStatus(view, status);
    EXPECT_TRUE(view.Text(LP55xxLabel::LEDCurrent).endsWith(QStringLiteral(" 22 23 24 25 26 27 28 29 2A")));
    EXPECT_TRUE(view.Text(LP55xxLabel::MasterPWMFader).endsWith(QStringLiteral(" 4A 4B 4C")));
    EXPECT_TRUE(view.Text(LP55xxLabel::EngPrgmStart).endsWith(QStringLiteral(" 4B 4C 4D")));
    EXPECT_TRUE(view.Text(LP55xxLabel::GenFault)
                    .endsWith(QStringLiteral(":") + QString(23, QLatin1Char(' ')) + QStringLiteral(" 83")));
    status.LP55xx_IC = 1;
    ShowLedDriverStatus(view, status);
    EXPECT_TRUE(view.Text(LP55xxLabel::LEDCurrent).endsWith(QStringLiteral(" 26 27 28 29 2A 2B 2C 2D 2E")));
    EXPECT_TRUE(view.Text(LP55xxLabel::EngCtrl).endsWith(QStringLiteral("  00 01")));
    EXPECT_TRUE(view.Text(LP55xxLabel::GainCtrl).endsWith(QStringLiteral(" 76")));
    // `LabelInfo` must return, for every table entry, the entry with that same label.
    for (const LP55xxLabelInfo& info : LP55XX_LABELS)
        EXPECT_EQ(LabelInfo(info.label).label, info.label) << info.name;
}

QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// For "Config:" with one value, 7 + 31 blanks + "AB" = 40; for "Eng Mapping:", 12 + 10 blanks +
// six " AB" = 40. The 40-character caption is cut after its colon, gets nothing added in front and
// runs past 40. A caption without a colon is kept whole.
TEST(ShowRegisterBytes, CutsAfterTheColonAndEndsValuesAtForty)
{
    LedDriverStatusBytes data{};
    data.fill(0xAB);
    const std::pair<QString, int> labels[] = {
        {QStringLiteral("Config:"), 1},
        // Refilling replaces the old values and keeps the same shape.
        {QStringLiteral("Config:") + Blanks(31) + QStringLiteral("00"), 1},
        {QStringLiteral("Eng Mapping:"), 6},
        // Already 40 or more: nothing is added in front.
        {QStringLiteral("A very long caption that fills it all: x"), 2},
        {QStringLiteral("No colon"), 1},
    };
    const QString expected[] = {
        QStringLiteral("Config:") + Blanks(31) + QStringLiteral("AB"),
        QStringLiteral("Config:") + Blanks(31) + QStringLiteral("AB"),
        QStringLiteral("Eng Mapping:") + Blanks(10) + QStringLiteral(" AB").repeated(6),
        QStringLiteral("A very long caption that fills it all:  AB AB"),
        QStringLiteral("No colon") + Blanks(30) + QStringLiteral("AB"),
    };
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        const QString text = ShowRegisterBytes(labels[i].first, data, 0, labels[i].second);
        EXPECT_EQ(text, expected[i]) << labels[i].first.toStdString();
    }
    // Starting at the last status byte with a count of three must still yield text ending in that
    // byte's value.
    EXPECT_EQ(ShowRegisterBytes(QStringLiteral("Tail:"), data, LP_STATUS_BYTES - 1, 3).right(3), QStringLiteral(" AB"));
}

}  // namespace
