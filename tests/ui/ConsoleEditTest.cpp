// The consoles take lines in batches: queued at once, shown at most every
// 50 ms and only while visible, the newest kept under a line limit, colours
// and order as added.
#include "ui/widgets/ConsoleEdit.h"
#include "ui/common/ConsoleColours.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>

#include <gmock/gmock.h>

using namespace qz;
using qz::ui::ConsoleEdit;
using qz::ui::ConsoleTextColour;
using ::testing::ElementsAre;

namespace {

// Splits the document's plain text into lines. An empty document yields no lines at all, rather
// than the single empty string that split would return.
QStringList Shown(const ConsoleEdit& console)
{
    return console.document()->isEmpty() ? QStringList() : console.toPlainText().split(QLatin1Char('\n'));
}

QString Numbered(int i)
{
    return QStringLiteral("line %1").arg(i);
}

}  // namespace

TEST(ConsoleEdit, HiddenItQueuesShownItShowsEverythingInOrder)
{
    ConsoleEdit console;
    // A zero flush period leaves only visibility and the event loop to decide when lines appear.
    console.SetFlushPeriod(std::chrono::milliseconds(0));
    console.AddLine(QStringLiteral("first"));
    console.AddLine(QString());  // an empty line is a line
    console.AddLine(QStringLiteral("third"), ConsoleColour::Blue);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Shown(console).isEmpty()) << "nothing is inserted while hidden";
    // Lines() includes queued lines, even while none of them are in the document yet.
    EXPECT_THAT(console.Lines(), ElementsAre("first", "", "third"));

    console.show();
    // Showing the widget flushes the queue immediately, without waiting for a turn of the event
    // loop.
    EXPECT_THAT(Shown(console), ElementsAre("first", "", "third"));
    console.AddLine(QStringLiteral("fourth"), ConsoleColour::Red);
    EXPECT_EQ(console.QueuedLines(), 1) << "shown on the next turn of the loop, not at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(console.QueuedLines(), 0);
    EXPECT_THAT(Shown(console), ElementsAre("first", "", "third", "fourth"));
    EXPECT_THAT(console.Lines(), ElementsAre("first", "", "third", "fourth"));
}

TEST(ConsoleEdit, EachLineKeepsItsColour)
{
    ConsoleEdit console;
    const ConsoleColour lines[] = {ConsoleColour::Black, ConsoleColour::Blue, ConsoleColour::Blue, ConsoleColour::Red,
                                   ConsoleColour::Black};
    for (std::size_t i = 0; i < std::size(lines); ++i)
        console.AddLine(Numbered(static_cast<int>(i)), lines[i]);
    console.Flush();
    // One block per line, so five lines give five blocks.
    ASSERT_EQ(console.document()->blockCount(), static_cast<int>(std::size(lines)));
    QTextBlock block = console.document()->begin();
    for (std::size_t i = 0; i < std::size(lines); ++i, block = block.next()) {
        EXPECT_EQ(block.text(), Numbered(static_cast<int>(i)));
        ASSERT_FALSE(block.textFormats().isEmpty()) << i;
        // Each line is inserted with a single format, so the first format range covers the whole
        // line.
        const QTextCharFormat format = block.textFormats().constFirst().format;
        // Ordinary lines follow the palette's text colour; blue and red are
        // the readable ones for its background.
        if (lines[i] == ConsoleColour::Black)
            EXPECT_FALSE(format.hasProperty(QTextFormat::ForegroundBrush)) << i;
        else
            EXPECT_EQ(format.foreground().color(), ConsoleTextColour(lines[i], console.palette())) << i;
    }
    EXPECT_NE(ConsoleTextColour(ConsoleColour::Blue, console.palette()),
              ConsoleTextColour(ConsoleColour::Red, console.palette()));
}

TEST(ConsoleEdit, TheNewestLinesAreKeptUnderTheLimit)
{
    constexpr int kLimit = 100;
    ConsoleEdit console(nullptr, kLimit);
    // Some shown, then more than the limit queued while hidden.
    for (int i = 0; i < 30; ++i)
        console.AddLine(Numbered(i));
    console.Flush();
    for (int i = 30; i < 30 + kLimit + 7; ++i)
        console.AddLine(Numbered(i));
    EXPECT_EQ(console.QueuedLines(), kLimit);
    const QStringList expected = [] {
        QStringList lines;
        for (int i = 37; i < 30 + kLimit + 7; ++i)
            lines << Numbered(i);
        return lines;
    }();
    EXPECT_EQ(console.Lines(), expected);
    console.Flush();
    EXPECT_EQ(Shown(console), expected);

    // A batch smaller than the limit pushes out the oldest shown lines.
    for (int i = 0; i < 10; ++i)
        console.AddLine(QStringLiteral("more %1").arg(i));
    EXPECT_EQ(console.Lines().size(), kLimit);
    EXPECT_EQ(console.Lines().constFirst(), Numbered(47));
    console.Flush();
    EXPECT_EQ(Shown(console), console.Lines());
    EXPECT_EQ(Shown(console).constLast(), QStringLiteral("more 9"));
}

// ClearLines empties the queue as well as the document, so the following Flush must not bring
// "queued" back.
TEST(ConsoleEdit, ClearingEmptiesTheQueueToo)
{
    ConsoleEdit console;
    console.AddLine(QStringLiteral("shown"));
    console.Flush();
    console.AddLine(QStringLiteral("queued"));
    console.ClearLines();
    EXPECT_TRUE(console.Lines().isEmpty());
    console.show();
    console.Flush();
    EXPECT_TRUE(Shown(console).isEmpty());
    console.AddLine(QStringLiteral("after"));
    console.Flush();
    EXPECT_THAT(Shown(console), ElementsAre("after"));
}

// The view follows new lines only while the scroll bar is at its maximum when a flush happens.
TEST(ConsoleEdit, FollowsTheNewestLineUnlessTheUserScrolledUp)
{
    ConsoleEdit console(nullptr, 200);
    console.resize(300, 120);
    console.show();
    QScrollBar* bar = console.verticalScrollBar();
    const auto addLines = [&console](int from, int count) {
        for (int i = from; i < from + count; ++i)
            console.AddLine(Numbered(i));
        console.Flush();
    };

    addLines(0, 100);
    ASSERT_GT(bar->maximum(), 0) << "more lines than the console shows";
    EXPECT_EQ(bar->value(), bar->maximum());

    // Scrolled up to read, also while the line limit drops the oldest lines.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    addLines(100, 150);
    // The position stays at 0 even though 250 lines have been added against a limit of 200, so the
    // oldest 50 were dropped beneath the reader.
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(Shown(console).size(), 200);

    // Back at the end: following again.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    addLines(250, 10);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(Shown(console).last(), Numbered(259));
}
