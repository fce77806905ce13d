/*
 * Draws a script's timeline as a strip of lanes under a time axis, with LED lanes first and motor
 * lanes after them, and answers what lies under a point. Time is counted in tenths and mapped
 * linearly from from_ to to_ onto the part of the area right of the name column. XOf and TimeAt
 * are each other's inverse, and every painter and HitAt go through them. Paint and HitAt use the
 * area, range, first shown lane and highlighted line last set. Colours come from a palette or a
 * fixed light or dark set, all built by ColoursOn.
 */
#include "render/TimelinePainter.h"

#include "core/common/LedScriptInfo.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace qz {

namespace {

int Percent(int boardValue)
{
    // Board values run from 0 to 255: 128 / 2.55 = 50.2 rounds to 50, and 255 gives 100.
    return static_cast<int>(std::lround(boardValue / 2.55));
}

QColor Mixed(const QColor& a, const QColor& b, double share)
{
    // A straight blend per channel, where share 0 gives a and share 1 gives b; the result is
    // opaque whatever the inputs' alpha.
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - share) + b.redF() * share),
                            static_cast<float>(a.greenF() * (1 - share) + b.greenF() * share),
                            static_cast<float>(a.blueF() * (1 - share) + b.blueF() * share));
}

TimelineColours ColoursOn(const QColor& background, const QColor& text, const QColor& shade, const QColor& highlight)
{
    // Below half lightness counts as dark, and the fixed hues switch to lighter shades that read
    // on it.
    const bool dark = background.lightness() < 128;
    TimelineColours c;
    c.background = background;
    c.text = text;
    // Grid lines lie a quarter of the way from background to text; the brake colour, at 0.55, is a
    // grey between them.
    c.grid = Mixed(background, text, 0.25);
    c.laneShade = shade;
    c.highlight = highlight;
    c.led = dark ? QColor(255, 190, 60) : QColor(225, 140, 0);
    c.forward = dark ? QColor(100, 205, 120) : QColor(30, 140, 60);
    c.reverse = dark ? QColor(240, 120, 90) : QColor(195, 60, 35);
    c.brake = Mixed(background, text, 0.55);
    c.wait = dark ? QColor(120, 175, 255) : QColor(25, 95, 200);
    c.end = dark ? QColor(235, 115, 195) : QColor(165, 25, 115);
    return c;
}

// The step between ticks: 1, 2 or 5 times a power of ten tenths, at least
// `least` tenths.
double TickStep(double least)
{
    // power becomes the largest power of ten not above least. For least 37 it is 10; 1 and 2 times
    // it fall short, so 5 gives 50.
    double power = 1;
    while (power * 10 <= least)
        power *= 10;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= least)
            return m * power;
    }
    return 10 * power;
}

// Index of the first span from `i` on that begins at or after `time`,
// below `last`.
template <typename Span>
std::size_t FirstFrom(const std::vector<Span>& spans, std::size_t i, std::size_t last, double time)
{
    // A binary search by start time, so the spans in [i, last) must be ordered by start; last is
    // returned when none qualifies.
    const auto it = std::lower_bound(spans.begin() + static_cast<std::ptrdiff_t>(i),
                                     spans.begin() + static_cast<std::ptrdiff_t>(last), time,
                                     [](const Span& s, double t) { return s.start < t; });
    return static_cast<std::size_t>(it - spans.begin());
}

}  // namespace

TimelineColours TimelineColours::FromPalette(const QPalette& palette)
{
    return ColoursOn(palette.color(QPalette::Base), palette.color(QPalette::Text),
                     palette.color(QPalette::AlternateBase), palette.color(QPalette::Highlight));
}

TimelineColours TimelineColours::Light()
{
    return ColoursOn(QColor(255, 255, 255), QColor(20, 20, 20), QColor(244, 244, 246), QColor(48, 140, 198));
}

TimelineColours TimelineColours::Dark()
{
    return ColoursOn(QColor(30, 30, 32), QColor(230, 230, 230), QColor(40, 40, 44), QColor(42, 130, 218));
}

TimelinePainter::TimelinePainter(const ScriptTimeline& timeline, TimelineColours colours, const QFont& font)
    : timeline_(timeline), colours_(std::move(colours)), font_(font)
{
    // The name column is as wide as the widest lane name plus one line height of margin, and to_
    // starts at the default end.
    const QFontMetricsF metrics(font_);
    lineHeight_ = metrics.height();
    nameWidth_ = 0;
    for (int i = 0; i < LaneCount(); ++i)
        nameWidth_ = std::max(nameWidth_, metrics.horizontalAdvance(LaneName(i)));
    nameWidth_ += lineHeight_;
    to_ = DefaultEnd(timeline_);
}

void TimelinePainter::SetArea(const QRectF& area)
{
    area_ = area;
}

void TimelinePainter::SetRange(double from, double to)
{
    from_ = from;
    // The range is kept at least 0.001 wide, so XOf never divides by zero or by a negative span.
    to_ = std::max(to, from + 1e-3);
}

double TimelinePainter::LanesLeft() const
{
    return area_.left() + nameWidth_;
}

double TimelinePainter::AxisHeight() const
{
    // Room for two text rows, the mark labels at the top and the tick labels above the axis line,
    // rounded up to whole pixels.
    return std::ceil(lineHeight_ * 2.6);
}

double TimelinePainter::LaneHeight() const
{
    return std::ceil(lineHeight_ * 1.6);
}

int TimelinePainter::LaneCount() const
{
    return static_cast<int>(timeline_.LedLanes().size() + timeline_.MotorLanes().size());
}

double TimelinePainter::FullHeight() const
{
    return AxisHeight() + LaneCount() * LaneHeight() + 1;
}

double TimelinePainter::DefaultEnd(const ScriptTimeline& timeline)
{
    const double end = timeline.Duration();
    // An open end: the last settings stay; show a little of that. An end
    // line: room for its mark.
    if (timeline.OpenEnd())
        return end + std::max(10.0, end / 20);
    // For a 400-tenth script with an end line this is 400 + max(5, 16) = 416; with an open end it
    // would be 400 + max(10, 20) = 420.
    return end + std::max(5.0, end / 25);
}

double TimelinePainter::XOf(double tenths) const
{
    const double width = area_.right() - LanesLeft();
    // With the lanes running from x 200 to 1000 and a range of 0 to 400, time 100 lands at 200 +
    // 100 / 400 × 800 = 400. Times outside the range give x outside the lanes.
    return LanesLeft() + (tenths - from_) / (to_ - from_) * width;
}

double TimelinePainter::TimeAt(double x) const
{
    // The inverse of XOf. The width is held at one pixel or more, so an area narrower than the
    // name column neither divides by zero nor flips the sign.
    const double width = std::max(1.0, area_.right() - LanesLeft());
    return from_ + (x - LanesLeft()) / width * (to_ - from_);
}

QRectF TimelinePainter::LaneRow(int lane) const
{
    // Rows are counted from firstLane_, so lanes scrolled away get rows above the axis, and the
    // painters start at firstLane_.
    return QRectF(LanesLeft(), area_.top() + AxisHeight() + (lane - firstLane_) * LaneHeight(),
                  area_.right() - LanesLeft(), LaneHeight());
}

QString TimelinePainter::LaneName(int lane) const
{
    // Lane numbers cover the LED lanes first and then the motor lanes: with 3 LED lanes, lane 4 is
    // motor lane 1.
    const int leds = static_cast<int>(timeline_.LedLanes().size());
    if (lane < leds)
        return QCoreApplication::translate("qz::TimelinePainter", "LED %1")
            .arg(timeline_.LedLanes()[static_cast<std::size_t>(lane)].led);
    return QCoreApplication::translate("qz::TimelinePainter", "Motor %1")
        .arg(timeline_.MotorLanes()[static_cast<std::size_t>(lane - leds)].motor);
}

QString TimelinePainter::LineHead(int line) const
{
    const TimelineLine placed = timeline_.Line(line);
    QString head = QCoreApplication::translate("qz::TimelinePainter", "Line %1 at %2")
                       .arg(line)
                       .arg(TimelineTimeText(placed.time));
    // A late line also names the time it was stamped for.
    if (placed.Late())
        head += QCoreApplication::translate("qz::TimelinePainter", " (stamped %1, already passed)")
                    .arg(TimelineTimeText(placed.stamped));
    return head;
}

QString TimelinePainter::LedText(const ScriptTimeline& timeline, const TimelineLedSpan& span)
{
    const LedKind kind = LedKindOf(span.style, timeline.StylesKnown());
    QString text = LedStyleName(span.style, timeline.Form(), timeline.StylesKnown());
    // An Off style shows no brightness, since it lights nothing.
    if (kind != LedKind::Off)
        text += QCoreApplication::translate("qz::TimelinePainter", " %1 %").arg(Percent(span.brightness));
    if (span.features != 0)
        text += QStringLiteral(", ") + FeatureText(span.features).trimmed();
    return text;
}

QString TimelinePainter::MotorText(const TimelineMotorSpan& span)
{
    QString text = MotorStateName(span.state);
    // States 1 and 2, painted as forward and reverse, carry a speed; any other state shows its
    // name alone.
    if (span.state == 1 || span.state == 2)
        text += QCoreApplication::translate("qz::TimelinePainter", " %1 %").arg(Percent(span.speed));
    if (span.sensor)
        text += QCoreApplication::translate("qz::TimelinePainter", ", sensor");
    return text;
}

QString TimelinePainter::MarkText(const ScriptTimeline& timeline, const TimelineMark& mark)
{
    // Stop breaks out of the switch, so Stop and any value the switch does not list end in "Stop
    // Script".
    switch (mark.kind) {
    case TimelineMarkKind::Wait:
        return QCoreApplication::translate("qz::TimelinePainter", "Wait for %1")
            .arg(WaitEventName(mark.waitEvent, timeline.Form()));
    case TimelineMarkKind::Restart: return QCoreApplication::translate("qz::TimelinePainter", "Restart Script");
    case TimelineMarkKind::Stop: break;
    }
    return QCoreApplication::translate("qz::TimelinePainter", "Stop Script");
}

TimelineHit TimelinePainter::HitAt(QPointF point) const
{
    TimelineHit hit;
    // Points over the name column or past the area hit nothing, and the hit keeps its defaults.
    if (point.x() < LanesLeft() || point.x() > area_.right())
        return hit;
    double t = TimeAt(point.x());
    // With an open end the last settings never change, so a point past the end is taken as the end
    // and still finds the last spans.
    if (timeline_.OpenEnd())
        t = std::min(t, static_cast<double>(timeline_.Duration()));
    // Spans are looked up at whole tenths, so a point at 12.7 finds the span covering 12.
    const int time = static_cast<int>(std::floor(t));
    hit.time = time;
    const double lanesTop = area_.top() + AxisHeight();
    if (point.y() < lanesTop) {
        // The axis: the nearest mark within a few pixels.
        const double reach = lineHeight_ / 2;
        auto near = [&](const TimelineMark& mark) { return std::abs(XOf(mark.time) - point.x()) <= reach; };
        const std::optional<TimelineMark>& end = timeline_.End();
        // The end mark wins over any waits near it.
        if (end && near(*end)) {
            hit.line = end->line;
            hit.text = LineHead(end->line) + QLatin1Char('\n') + MarkText(timeline_, *end);
            return hit;
        }
        const std::vector<TimelineMark>& waits = timeline_.Waits();
        // The scan starts at the first wait from one reach left of the point and stops past one
        // reach right of it. Each wait in between overwrites the hit, so the rightmost one within
        // reach is reported.
        for (std::size_t i = timeline_.WaitFrom(static_cast<int>(std::floor(TimeAt(point.x() - reach))));
             i < waits.size() && XOf(waits[i].time) <= point.x() + reach; ++i) {
            hit.line = waits[i].line;
            hit.text = LineHead(waits[i].line) + QLatin1Char('\n') + MarkText(timeline_, waits[i]);
        }
        return hit;
    }
    // firstLane_ is added back, so the row under the point maps to the absolute lane index.
    const int lane = firstLane_ + static_cast<int>(std::floor((point.y() - lanesTop) / LaneHeight()));
    const int leds = static_cast<int>(timeline_.LedLanes().size());
    if (lane < 0 || lane >= LaneCount())
        return hit;
    if (lane < leds) {
        const auto& spans = timeline_.LedLanes()[static_cast<std::size_t>(lane)].spans;
        // At gives the span covering time, or spans.size() when none does, and the hit then stays
        // without a line.
        const std::size_t i = ScriptTimeline::At(spans, time);
        if (i < spans.size()) {
            hit.line = spans[i].line;
            hit.text = LineHead(hit.line) + QLatin1Char('\n') + LaneName(lane) + QStringLiteral(": ") +
                       LedText(timeline_, spans[i]);
        }
    } else {
        const auto& spans = timeline_.MotorLanes()[static_cast<std::size_t>(lane - leds)].spans;
        const std::size_t i = ScriptTimeline::At(spans, time);
        if (i < spans.size()) {
            hit.line = spans[i].line;
            hit.text =
                LineHead(hit.line) + QLatin1Char('\n') + LaneName(lane) + QStringLiteral(": ") + MotorText(spans[i]);
        }
    }
    return hit;
}

void TimelinePainter::Paint(QPainter& p) const
{
    // Order matters: background, lane shading and names, then the axis, whose grid lines run down
    // through the lanes. The lane contents follow, clipped to the lanes area, and the marks come
    // last and unclipped, so their labels and diamonds can sit in the axis.
    p.save();
    p.setFont(font_);
    p.fillRect(area_, colours_.background);
    const int leds = static_cast<int>(timeline_.LedLanes().size());
    const QRectF lanesArea(LanesLeft(), area_.top() + AxisHeight(), area_.right() - LanesLeft(),
                           area_.bottom() - area_.top() - AxisHeight());
    for (int lane = firstLane_; lane < LaneCount(); ++lane) {
        const QRectF row = LaneRow(lane);
        // Lanes come in order down the area, so the first row below it ends the loop.
        if (row.top() > area_.bottom())
            break;
        // Shading follows the absolute lane index, so the stripes stay with their lanes when
        // scrolled.
        if (lane % 2 == 1)
            p.fillRect(QRectF(area_.left(), row.top(), area_.width(), row.height()), colours_.laneShade);
        p.setPen(colours_.text);
        p.drawText(QRectF(area_.left() + lineHeight_ / 3, row.top(), nameWidth_, row.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, LaneName(lane));
    }
    PaintAxis(p);
    p.save();
    // Spans that start before from_ or run past to_ are cut at the lanes' edges instead of being
    // drawn over the names or past the area.
    p.setClipRect(lanesArea);
    for (int lane = firstLane_; lane < LaneCount(); ++lane) {
        const QRectF row = LaneRow(lane);
        if (row.top() > area_.bottom())
            break;
        if (lane < leds)
            PaintLedLane(p, timeline_.LedLanes()[static_cast<std::size_t>(lane)], row);
        else
            PaintMotorLane(p, timeline_.MotorLanes()[static_cast<std::size_t>(lane - leds)], row);
    }
    p.restore();
    PaintMarks(p);
    p.restore();
}

void TimelinePainter::PaintAxis(QPainter& p) const
{
    const double width = area_.right() - LanesLeft();
    if (width <= 0)
        return;
    const QFontMetricsF metrics(font_);
    // Tenths per pixel times a label's width with 60 % to spare gives the least step that keeps
    // labels apart. For 800 pixels showing 400 tenths and a 50-pixel label: 0.5 × 80 = 40, so
    // ticks fall every 50 tenths.
    const double perPixel = (to_ - from_) / width;
    const double step =
        TickStep(std::max(1.0, perPixel * (metrics.horizontalAdvance(QStringLiteral("000.0 s")) * 1.6)));
    const double axisBottom = area_.top() + AxisHeight();
    p.setPen(colours_.grid);
    p.drawLine(QPointF(LanesLeft(), axisBottom), QPointF(area_.right(), axisBottom));
    // Ticks start at the first multiple of the step at or after from_.
    for (double t = std::ceil(from_ / step) * step; t <= to_; t += step) {
        const double x = XOf(t);
        p.setPen(colours_.grid);
        p.drawLine(QPointF(x, axisBottom - lineHeight_ / 3), QPointF(x, area_.bottom()));
        p.setPen(colours_.text);
        // The step is a whole number of at least 1 and the first tick is a multiple of it, so
        // every tick lies on a whole tenth.
        const QString label = TimelineTimeText(static_cast<int>(std::lround(t)));
        const double w = metrics.horizontalAdvance(label);
        p.drawText(QRectF(x - w / 2, axisBottom - lineHeight_ * 1.4, w + 2, lineHeight_), Qt::AlignCenter, label);
    }
}

void TimelinePainter::PaintGlyph(QPainter& p, LedKind kind, const QRectF& box, const QColor& colour) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours_.text, 1));
    p.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    const double r = box.height() / 2;
    switch (kind) {
    case LedKind::Off:
        // A struck-out circle: nothing lit.
        p.drawEllipse(c, r * 0.7, r * 0.7);
        p.drawLine(QPointF(c.x() - r * 0.5, c.y() + r * 0.5), QPointF(c.x() + r * 0.5, c.y() - r * 0.5));
        break;
    case LedKind::Steady:
        p.setBrush(colour);
        p.drawRect(QRectF(c.x() - r * 0.7, c.y() - r * 0.7, r * 1.4, r * 1.4));
        break;
    case LedKind::Burst:
        for (int k = -1; k <= 1; ++k)
            p.drawLine(QPointF(c.x() + k * r * 0.6, c.y() - r * 0.8), QPointF(c.x() + k * r * 0.6, c.y() + r * 0.8));
        break;
    case LedKind::Cycle: {
        // Qt counts arc angles in sixteenths of a degree. The arc starts at 60° and spans 300°,
        // leaving a gap at the top right where the short stroke forms an arrow head.
        p.drawArc(QRectF(c.x() - r * 0.75, c.y() - r * 0.75, r * 1.5, r * 1.5), 60 * 16, 300 * 16);
        p.drawLine(QPointF(c.x() + r * 0.4, c.y() - r * 0.65), QPointF(c.x() + r * 0.75, c.y() - r * 0.2));
        break;
    }
    case LedKind::Pulse: {
        QPolygonF wave;
        wave << QPointF(c.x() - r, c.y() + r * 0.7) << QPointF(c.x() - r * 0.4, c.y() + r * 0.7)
             << QPointF(c.x(), c.y() - r * 0.8) << QPointF(c.x() + r * 0.4, c.y() + r * 0.7)
             << QPointF(c.x() + r, c.y() + r * 0.7);
        p.drawPolyline(wave);
        break;
    }
    case LedKind::Rgbw: {
        const QColor dots[] = {Qt::red, Qt::green, Qt::blue, Qt::white};
        for (int k = 0; k < 4; ++k) {
            p.setBrush(dots[k]);
            // The four dots sit in a two-by-two grid, with even k on the left and k below 2 on
            // top, so red is top left and white bottom right.
            p.drawEllipse(QPointF(c.x() + (k % 2 == 0 ? -r * 0.45 : r * 0.45), c.y() + (k < 2 ? -r * 0.45 : r * 0.45)),
                          r * 0.35, r * 0.35);
        }
        break;
    }
    case LedKind::Level:
        p.setBrush(colour);
        p.drawRect(QRectF(c.x() - r * 0.3, c.y() - r * 0.8, r * 0.6, r * 1.6));
        break;
    case LedKind::Other: p.drawText(box, Qt::AlignCenter, QStringLiteral("?")); break;
    }
    p.restore();
}

void TimelinePainter::PaintLedLane(QPainter& p, const TimelineLedLane& lane, const QRectF& row) const
{
    const auto& spans = lane.spans;
    // Visible narrows the loop to the spans that can meet the shown range, widened outward to
    // whole tenths.
    const auto [first, last] =
        ScriptTimeline::Visible(spans, static_cast<int>(std::floor(from_)), static_cast<int>(std::ceil(to_)));
    const QRectF inner = row.adjusted(0, row.height() * 0.12, 0, -row.height() * 0.12);
    const double glyph = inner.height() * 0.8;
    const QFontMetricsF metrics(font_);
    for (std::size_t i = first; i < last;) {
        const TimelineLedSpan& span = spans[i];
        const bool lastOfLane = i + 1 == spans.size();
        // Edges are clamped one pixel outside the lanes, so a span cut by the range has its border
        // outside the clip and shows no false edge.
        const double x0 = std::max(XOf(span.start), LanesLeft() - 1);
        // The last span of an open-ended script runs to the area's right edge, since its settings
        // never change again.
        const double x1 =
            std::min(lastOfLane && timeline_.OpenEnd() ? area_.right() : XOf(span.end), area_.right() + 1);
        const LedKind kind = LedKindOf(span.style, timeline_.StylesKnown());
        QColor fill = colours_.led;
        // Brightness sets the opacity from 60 to 255. Brightness 128 gives 60 + 128 × 195 / 255 =
        // 157 in integer arithmetic, so dim spans stay visible.
        fill.setAlpha(60 + span.brightness * 195 / 255);
        if (x1 - x0 < 1) {
            // Thinner than a pixel: one stroke stands for all the spans
            // that begin in this pixel.
            if (kind != LedKind::Off) {
                p.setPen(fill);
                p.drawLine(QPointF(x0, inner.top()), QPointF(x0, inner.bottom()));
            }
            // The loop jumps to the first span that starts at the next pixel's time. It moves at
            // least to i + 1, so it always advances.
            i = std::max(i + 1, FirstFrom(spans, i + 1, last, TimeAt(std::floor(x0) + 1)));
            continue;
        }
        const QRectF box(x0, inner.top(), x1 - x0, inner.height());
        if (kind == LedKind::Off) {
            p.setPen(QPen(colours_.grid, 1, Qt::DashLine));
            p.drawLine(QPointF(x0, box.center().y()), QPointF(x1, box.center().y()));
        } else {
            p.fillRect(box, fill);
        }
        if (span.features != 0) {
            // Features: a stripe along the top of the segment.
            p.fillRect(QRectF(x0, inner.top(), x1 - x0, std::max(2.0, inner.height() / 8)), colours_.text);
        }
        // Spans of the highlighted line get a two-pixel border in the highlight colour.
        p.setPen(QPen(span.line == highlight_ ? colours_.highlight : colours_.grid, span.line == highlight_ ? 2 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        // Text starts at the lanes' left edge when the span begins before it, so a span cut by the
        // range keeps its label.
        const double textLeft = std::max(x0, LanesLeft()) + 2;
        // The glyph needs its width plus 4 pixels; the text also needs room for three average
        // characters and is elided to what fits.
        if (x1 - textLeft > glyph + 4) {
            PaintGlyph(p, kind, QRectF(textLeft, inner.center().y() - glyph / 2, glyph, glyph), colours_.led);
            const double room = x1 - textLeft - glyph - 6;
            if (room > metrics.averageCharWidth() * 3) {
                p.setPen(colours_.text);
                p.drawText(QRectF(textLeft + glyph + 4, inner.top(), room, inner.height()),
                           Qt::AlignLeft | Qt::AlignVCenter,
                           metrics.elidedText(LedText(timeline_, span), Qt::ElideRight, room));
            }
        }
        ++i;
    }
}

void TimelinePainter::PaintMotorLane(QPainter& p, const TimelineMotorLane& lane, const QRectF& row) const
{
    const auto& spans = lane.spans;
    const auto [first, last] =
        ScriptTimeline::Visible(spans, static_cast<int>(std::floor(from_)), static_cast<int>(std::ceil(to_)));
    const QRectF inner = row.adjusted(0, row.height() * 0.12, 0, -row.height() * 0.12);
    const QFontMetricsF metrics(font_);
    for (std::size_t i = first; i < last;) {
        const TimelineMotorSpan& span = spans[i];
        const bool lastOfLane = i + 1 == spans.size();
        const double x0 = std::max(XOf(span.start), LanesLeft() - 1);
        const double x1 =
            std::min(lastOfLane && timeline_.OpenEnd() ? area_.right() : XOf(span.end), area_.right() + 1);
        // State 1 is painted forward and state 2 reverse; any other state takes the brake colour,
        // though state 0 is drawn as a dashed line instead.
        const QColor colour = span.state == 1 ? colours_.forward : span.state == 2 ? colours_.reverse : colours_.brake;
        if (x1 - x0 < 1) {
            if (span.state != 0) {
                p.setPen(colour);
                p.drawLine(QPointF(x0, inner.top()), QPointF(x0, inner.bottom()));
            }
            // As for LED lanes, one stroke stands for every span that begins in this pixel, and
            // the loop always moves at least one span on.
            i = std::max(i + 1, FirstFrom(spans, i + 1, last, TimeAt(std::floor(x0) + 1)));
            continue;
        }
        const QRectF box(x0, inner.top(), x1 - x0, inner.height());
        if (span.state == 0) {
            p.setPen(QPen(colours_.grid, 1, Qt::DashLine));
            p.drawLine(QPointF(x0, box.center().y()), QPointF(x1, box.center().y()));
        } else {
            // Speed as the bar's height; braking fills the lane.
            const double share = span.state == 3 ? 1.0 : std::max(0.15, span.speed / 255.0);
            // Speed 51 fills 51 / 255 = 20 % of the lane; below 15 % the bar is held at 15 %, so a
            // slow motor still shows.
            const double h = inner.height() * share;
            p.fillRect(QRectF(x0, inner.bottom() - h, x1 - x0, h), colour);
        }
        p.setPen(QPen(span.line == highlight_ ? colours_.highlight : colours_.grid, span.line == highlight_ ? 2 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        // The label takes 3 pixels of margin on each side and is drawn only if three average
        // characters fit.
        const double textLeft = std::max(x0, LanesLeft()) + 3;
        const double room = x1 - textLeft - 3;
        if (room > metrics.averageCharWidth() * 3) {
            // An arrow for the direction, a bar for the brake.
            const QString arrow = span.state == 1   ? QStringLiteral("\u2192 ")
                                  : span.state == 2 ? QStringLiteral("\u2190 ")
                                  : span.state == 3 ? QStringLiteral("\u25AE ")
                                                    : QString();
            p.setPen(colours_.text);
            p.drawText(QRectF(textLeft, inner.top(), room, inner.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       metrics.elidedText(arrow + MotorText(span), Qt::ElideRight, room));
        }
        ++i;
    }
}

void TimelinePainter::PaintMarks(QPainter& p) const
{
    const QFontMetricsF metrics(font_);
    const double top = area_.top();
    const double lanesTop = top + AxisHeight();
    const double labelTop = top + lineHeight_ * 0.1;
    // labelsFreeFrom is where the next label may begin. A label that would start left of it, over
    // an earlier label, is dropped, while its line and diamond are still drawn.
    double labelsFreeFrom = LanesLeft();
    auto mark = [&](const TimelineMark& m, const QColor& colour, Qt::PenStyle style) {
        const double x = XOf(m.time);
        // Marks outside the shown range draw nothing.
        if (x < LanesLeft() - 1 || x > area_.right() + 1)
            return;
        // Waits are drawn as thin lines and the end mark twice as wide.
        p.setPen(QPen(colour, m.kind == TimelineMarkKind::Wait ? 1 : 2, style));
        p.drawLine(QPointF(x, labelTop + lineHeight_), QPointF(x, area_.bottom()));
        p.setBrush(colour);
        const double r = lineHeight_ / 3;
        QPolygonF diamond;
        // The diamond's lower tip touches the top of the lanes.
        diamond << QPointF(x, lanesTop - r * 2) << QPointF(x + r, lanesTop - r) << QPointF(x, lanesTop)
                << QPointF(x - r, lanesTop - r);
        p.setPen(Qt::NoPen);
        p.drawPolygon(diamond);
        const QString text = MarkText(timeline_, m);
        const double w = metrics.horizontalAdvance(text);
        // Right of the mark, or left of it at the picture's end.
        const double left = x + w + 2 <= area_.right() ? x + 2 : x - w - 2;
        if (left >= labelsFreeFrom) {
            p.setPen(colour);
            p.drawText(QRectF(left, labelTop, w + 2, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter, text);
            // The label box is w + 2 wide, so the next label keeps a four-pixel gap after it.
            labelsFreeFrom = left + w + 6;
        }
    };
    const std::vector<TimelineMark>& waits = timeline_.Waits();
    double lastX = -1e9;
    // WaitFrom skips the waits before from_, and the first wait past the right edge ends the loop,
    // which relies on waits being in time order.
    for (std::size_t i = timeline_.WaitFrom(static_cast<int>(std::floor(from_))); i < waits.size(); ++i) {
        const double x = XOf(waits[i].time);
        if (x > area_.right() + 1)
            break;
        if (x - lastX < 1)
            continue;  // one mark a pixel
        lastX = x;
        mark(waits[i], colours_.wait, Qt::DashLine);
    }
    // The end mark comes after the waits, so its label is the one dropped when they collide.
    if (timeline_.End())
        mark(*timeline_.End(), colours_.end, Qt::SolidLine);
    const TimelineLine shown = timeline_.Line(highlight_);
    // The highlighted line's own time gets a thin line over the lanes, only when the line runs and
    // its time is in view.
    if (shown.Runs()) {
        const double x = XOf(shown.time);
        if (x >= LanesLeft() && x <= area_.right()) {
            p.setPen(QPen(colours_.highlight, 1));
            p.drawLine(QPointF(x, lanesTop), QPointF(x, area_.bottom()));
        }
    }
}

}  // namespace qz
