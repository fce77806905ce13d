#pragma once

// Draws a script's timeline on any QPainter (a widget, an image, an SVG):
// a time axis with ticks, one lane per LED and per motor with a labelled
// segment for every span, the waits, and the restart or stop point. Only
// the visible stretch of time is drawn, found by binary search, so a
// 65,535-line script costs about what its width in pixels costs.

#include "core/scripts/ScriptTimeline.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace qz {

struct TimelineColours {
    QColor background;
    QColor text;
    QColor grid;
    QColor laneShade;  // every other lane
    QColor led;        // an LED at full brightness
    QColor forward;
    QColor reverse;
    QColor brake;
    QColor wait;
    QColor end;
    QColor highlight;

    // From a desktop palette, light or dark.
    static TimelineColours FromPalette(const QPalette& palette);
    static TimelineColours Light();
    static TimelineColours Dark();
};

// What a point of the picture stands for.
struct TimelineHit {
    int line = 0;  // 0: nothing
    int time = 0;  // tenths
    QString text;  // what hovering there shows
};

class TimelinePainter {
public:
    TimelinePainter(const ScriptTimeline& timeline, TimelineColours colours, const QFont& font);

    // The stretch of time shown, in tenths, and the area it is drawn in.
    void SetArea(const QRectF& area);
    void SetRange(double from, double to);
    void SetHighlight(int line) { highlight_ = line; }
    // The lanes drawn from this one on (the rest scroll out of view).
    void SetFirstLane(int lane) { firstLane_ = lane; }

    double From() const { return from_; }
    double To() const { return to_; }
    const QRectF& Area() const { return area_; }
    // Where the lanes begin (left of it: their names).
    double LanesLeft() const;
    double AxisHeight() const;
    double LaneHeight() const;
    int LaneCount() const;
    // Height that shows every lane.
    double FullHeight() const;
    // The time the whole picture spans by default: the script and, for an
    // open end, a little after it.
    static double DefaultEnd(const ScriptTimeline& timeline);

    double XOf(double tenths) const;
    double TimeAt(double x) const;
    TimelineHit HitAt(QPointF point) const;

    void Paint(QPainter& painter) const;

    // The text of a span, as its segment and the hover show it.
    static QString LedText(const ScriptTimeline& timeline, const TimelineLedSpan& span);
    static QString MotorText(const TimelineMotorSpan& span);
    static QString MarkText(const ScriptTimeline& timeline, const TimelineMark& mark);

private:
    void PaintAxis(QPainter& p) const;
    void PaintLedLane(QPainter& p, const TimelineLedLane& lane, const QRectF& row) const;
    void PaintMotorLane(QPainter& p, const TimelineMotorLane& lane, const QRectF& row) const;
    void PaintMarks(QPainter& p) const;
    void PaintGlyph(QPainter& p, LedKind kind, const QRectF& box, const QColor& colour) const;
    // The row of lane i, whether in view or not.
    QRectF LaneRow(int lane) const;
    QString LaneName(int lane) const;
    QString LineHead(int line) const;

    const ScriptTimeline& timeline_;
    TimelineColours colours_;
    QFont font_;
    double lineHeight_ = 12;
    double nameWidth_ = 40;
    QRectF area_;
    double from_ = 0;
    double to_ = 1;
    int highlight_ = 0;
    int firstLane_ = 0;
};

}  // namespace qz
