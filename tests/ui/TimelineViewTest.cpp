// The timeline under the script editors: a click chooses a line, hovering
// names it, zooming keeps the time under the pointer, and it follows edits.
#include "support/ScriptBench.h"
#include "support/ScriptLineValues.h"

#include "render/TimelinePainter.h"
#include "ui/widgets/TimelineView.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <gmock/gmock.h>

#include <cmath>

namespace qz::test {
namespace {

using ::testing::HasSubstr;
using ui::TimelineView;

// Quarn Controller III: LED 1 steady from 0 s, pulsing from 30 s; motor 1
// forward from 10 s; a wait at 20 s; restart at 60 s. Lanes: LEDs 1-10, motors 1-2.
ScriptTimeline SampleTimeline()
{
    const std::vector<ScriptLineInfo> lines = {
        WordLine(SCRIPT_CMD_LED, 0, {{1, 1, 255, 0}}),
        WordLine(SCRIPT_CMD_MOTOR, 100, {}, {{1, 1, 127, false, 0}, {2, 0, 0, false, 0}}),
        WordLine(SCRIPT_CMD_WAIT, 200, {}, {}, 2),
        WordLine(SCRIPT_CMD_LED, 300, {{1, 4, 127, 4}}),
        WordLine(SCRIPT_CMD_RESTART, 600),
    };
    return ScriptTimeline::Build(lines, *ScriptProfileByName(QStringLiteral("quarn3")));
}

struct ShownTimeline {
    ShownTimeline()
    {
        view.SetTimeline(SampleTimeline());
        view.resize(700, 420);
        view.show();
    }
    QPoint At(int lane, double tenths) const
    {
        return QPoint(static_cast<int>(std::lround(view.XOf(tenths))), static_cast<int>(view.LaneCentre(lane)));
    }
    TimelineView view;
};

TEST(TimelineView, ClickingASegmentChoosesItsLineAndADragDoesNot)
{
    ShownTimeline shown;
    QSignalSpy activated(&shown.view, &TimelineView::lineActivated);
    const struct {
        int lane;
        double tenths;
        int line;
    } clicks[] = {{0, 50, 1}, {0, 450, 4}, {10, 150, 2}, {11, 590, 2}};
    for (const auto& c : clicks) {
        QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {}, shown.At(c.lane, c.tenths));
        ASSERT_EQ(activated.size(), 1) << c.lane << " " << c.tenths;
        EXPECT_EQ(activated.takeFirst().at(0).toInt(), c.line) << c.lane << " " << c.tenths;
        EXPECT_EQ(shown.view.HighlightedLine(), c.line);
    }
    // An empty lane (LED 2) and a motor lane before its first line give nothing.
    QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {}, shown.At(1, 100));
    QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {}, shown.At(10, 50));
    EXPECT_EQ(activated.size(), 0);

    // A drag pans the view and chooses nothing.
    shown.view.ZoomAt(4, shown.view.XOf(300));
    const double before = shown.view.From();
    const QPoint start = shown.At(0, 320);
    QTest::mousePress(shown.view.viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(shown.view.viewport(), start + QPoint(60, 0));
    QTest::mouseRelease(shown.view.viewport(), Qt::LeftButton, {}, start + QPoint(60, 0));
    EXPECT_EQ(activated.size(), 0);
    EXPECT_LT(shown.view.From(), before);
}

TEST(TimelineView, HoveringNamesTheLineItsTimeAndWhatItSets)
{
    ShownTimeline shown;
    EXPECT_EQ(shown.view.TextAt(shown.At(0, 450)), QStringLiteral("Line 4 at 30.0 s\nLED 1: Pulse1 50 %, Sawtooth"));
    EXPECT_EQ(shown.view.TextAt(shown.At(10, 150)), QStringLiteral("Line 2 at 10.0 s\nMotor 1: Forward 50 %"));
    // The marks above the lanes.
    const int axisY = static_cast<int>(shown.view.LaneCentre(0) - shown.view.LaneCentre(1) + shown.view.LaneCentre(0));
    const int markY = std::max(1, axisY - 2);
    EXPECT_THAT(shown.view.TextAt(QPoint(static_cast<int>(shown.view.XOf(200)), markY)).toStdString(),
                HasSubstr("Wait for Sensor #2"));
    EXPECT_THAT(shown.view.TextAt(QPoint(static_cast<int>(shown.view.XOf(600)), markY)).toStdString(),
                HasSubstr("Restart Script"));

    // The desktop's tooltip shows the same text.
    const QPoint point = shown.At(10, 150);
    QHelpEvent help(QEvent::ToolTip, point, shown.view.viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(shown.view.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), shown.view.TextAt(point));
    QToolTip::hideText();
}

TEST(TimelineView, ZoomingKeepsTheTimeUnderThePointer)
{
    ShownTimeline shown;
    const struct {
        double tenths;
        int notches;  // of the wheel; negative: away
    } zooms[] = {{100, 3}, {450, 2}, {590, 5}, {20, 1}};
    for (const auto& z : zooms) {
        shown.view.ShowAll();
        const double span = shown.view.To() - shown.view.From();
        const QPointF pointer(shown.view.XOf(z.tenths), shown.view.LaneCentre(0));
        QWheelEvent wheel(pointer, shown.view.viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, 120 * z.notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(shown.view.viewport(), &wheel);
        // A notch zooms by a quarter.
        EXPECT_NEAR(shown.view.To() - shown.view.From(), span / std::pow(1.25, z.notches), 1e-6) << z.tenths;
        EXPECT_NEAR(shown.view.TimeAt(pointer.x()), z.tenths, 0.5) << z.tenths;
    }
    // Out again to the whole script, and no further.
    QTest::keyClick(&shown.view, Qt::Key_0);
    const double whole = shown.view.To();
    QTest::keyClick(&shown.view, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(shown.view.To(), whole);
    EXPECT_DOUBLE_EQ(shown.view.From(), 0);
    QTest::keyClick(&shown.view, Qt::Key_Plus);
    EXPECT_LT(shown.view.To(), whole);
}

TEST(TimelineView, FollowsTheDocumentAndBringsTheWorkingLineIntoView)
{
    ScriptBench bench("glenk2");
    bench.doc->SetLEDStyle(3, LedStyle::Steady, 255);
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_LED, 10).done);
    TimelineView view;
    view.resize(600, 300);
    view.SetDocument(bench.doc.get());
    view.show();
    ASSERT_EQ(view.Timeline().LedLanes().size(), 6u);
    EXPECT_EQ(view.Timeline().LedLanes()[2].spans.size(), 1u);

    bench.doc->SetLEDStyle(3, LedStyle::Off, 0);
    ASSERT_TRUE(bench.Insert(SCRIPT_CMD_LED, 900).done);
    view.Rebuild();
    ASSERT_EQ(view.Timeline().LedLanes()[2].spans.size(), 2u);
    EXPECT_EQ(view.Timeline().LedLanes()[2].spans[1].line, 2);

    // Zoomed in at the start, the second line is out of view until shown.
    view.ZoomAt(20, view.XOf(0));
    ASSERT_LT(view.To(), 900);
    view.ShowLine(2);
    EXPECT_LE(view.From(), 900);
    EXPECT_GE(view.To(), 900);
    EXPECT_EQ(view.HighlightedLine(), 2);
}

// The widget draws in its palette, and anew when the desktop's changes
// (light to dark).
TEST(TimelineView, DrawsInTheDesktopsPalette)
{
    ShownTimeline shown;
    for (const TimelineColours& wanted : {TimelineColours::Dark(), TimelineColours::Light()}) {
        QPalette palette = shown.view.palette();
        palette.setColor(QPalette::Base, wanted.background);
        palette.setColor(QPalette::AlternateBase, wanted.laneShade);
        palette.setColor(QPalette::Text, wanted.text);
        shown.view.setPalette(palette);
        const QImage image = shown.view.viewport()->grab().toImage();
        // LED 2 (a shaded lane) and LED 3 are empty at 13 s.
        EXPECT_EQ(image.pixel(shown.At(1, 130)), wanted.laneShade.rgb());
        EXPECT_EQ(image.pixel(shown.At(2, 130)), wanted.background.rgb());
        // LED 1 steady at full brightness there.
        EXPECT_EQ(image.pixel(shown.At(0, 130) + QPoint(0, 2)), wanted.led.rgb());
    }
}

// Drawn on an image in the desktop's colours: light and dark backgrounds
// stay the palette's, an LED at full brightness shows in the LED colour.
TEST(TimelinePainter, DrawsInTheGivenColours)
{
    const ScriptTimeline timeline = SampleTimeline();
    for (const TimelineColours& colours : {TimelineColours::Light(), TimelineColours::Dark()}) {
        TimelinePainter painter(timeline, colours, QFont());
        QImage image(800, static_cast<int>(painter.FullHeight()), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        painter.SetArea(QRectF(image.rect()));
        painter.SetRange(0, TimelinePainter::DefaultEnd(timeline));
        QPainter p(&image);
        painter.Paint(p);
        p.end();
        // LED 2 has no span: its lane is background (or its shade).
        const QRgb empty = image.pixel(static_cast<int>(painter.XOf(150)),
                                       static_cast<int>(painter.AxisHeight() + painter.LaneHeight() * 1.5));
        EXPECT_TRUE(empty == colours.background.rgb() || empty == colours.laneShade.rgb()) << std::hex << empty;
        // LED 1 steady at full brightness, between its glyph and its end.
        const QColor lit = image.pixelColor(static_cast<int>(painter.XOf(250)),
                                            static_cast<int>(painter.AxisHeight() + painter.LaneHeight() * 0.8));
        EXPECT_EQ(lit.rgb(), colours.led.rgb());
    }
}

}  // namespace
}  // namespace qz::test
