/*
 * Draws a ScriptTimeline through a TimelinePainter inside a scroll area. from_ and span_ hold the
 * time in view, in tenths. Every paint and query first calls Place, which hands the painter the
 * viewport, the range, the first lane and the highlight, so painter coordinates match the current
 * state. Wheel, keys and drag change from_ or span_, clamp them to [0, Whole()] and then sync the
 * bars through UpdateScrollBars. That function sets settingBars_ so scrollContentsBy does not turn
 * the rounded bar value back into from_. The painter is made again whenever the timeline, palette,
 * font or style changes.
 */
#include "ui/widgets/TimelineView.h"

#include "core/scripts/ScriptDocument.h"
#include "render/TimelinePainter.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qz::ui {

namespace {

// The closest zoom: this many pixels for a tenth of a second.
constexpr double kMostPixelsPerTenth = 40;
// One notch of the wheel, one press of + or -.
constexpr double kZoomStep = 1.25;
// A press that moves less than this is a click, not a drag.
constexpr int kDragThreshold = 4;

}  // namespace

TimelineView::TimelineView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("timelineView"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    setToolTip(tr("Timeline of the script: wheel or + and - zoom, drag or Shift+wheel pans, a click chooses the line"));
    // Creates painter_ before ShowAll and any size hint read it.
    NewPainter();
    ShowAll();
}

TimelineView::~TimelineView() = default;

void TimelineView::SetTimeline(ScriptTimeline timeline)
{
    // With no document, Rebuild returns at once, so later edits never replace this timeline.
    document_ = nullptr;
    timeline_ = std::move(timeline);
    NewPainter();
    ShowAll();
}

void TimelineView::SetDocument(const ScriptDocument* document)
{
    document_ = document;
    Rebuild();
    ShowAll();
}

void TimelineView::Rebuild()
{
    if (document_ == nullptr)
        return;
    // Decided before rebuilding, with the old length. If the whole script was in view, it stays in
    // view at the new length; otherwise the window is kept and only the bars are ranged again.
    const bool wholeShown = from_ <= 0 && from_ + span_ >= Whole();
    const std::vector<ScriptLineInfo> lines = document_->Lines();
    timeline_ = ScriptTimeline::Build(lines, document_->Profile());
    NewPainter();
    if (wholeShown)
        ShowAll();
    else
        UpdateScrollBars();
    viewport()->update();
}

void TimelineView::NewPainter()
{
    // The painter takes the palette's colours and the font when it is made, hence a new one after
    // each change. updateGeometry lets the layout see a new FullHeight.
    painter_ = std::make_unique<TimelinePainter>(timeline_, TimelineColours::FromPalette(palette()), font());
    updateGeometry();
    UpdateScrollBars();
}

double TimelineView::Whole() const
{
    return TimelinePainter::DefaultEnd(timeline_);
}

double TimelineView::LanesWidth() const
{
    // The viewport's width minus the label column before the lanes, at least 1 so divisions by it
    // never divide by zero. Example: a viewport 600 wide with lanes starting 120 in leaves 480.
    return std::max(1.0, viewport()->width() - (painter_->LanesLeft() - painter_->Area().left()));
}

void TimelineView::Place()
{
    painter_->SetArea(QRectF(viewport()->rect()));
    painter_->SetRange(from_, from_ + span_);
    painter_->SetFirstLane(verticalScrollBar()->value());
    painter_->SetHighlight(highlight_);
}

void TimelineView::ShowAll()
{
    from_ = 0;
    span_ = Whole();
    UpdateScrollBars();
    viewport()->update();
}

void TimelineView::ZoomAt(double factor, double x)
{
    Place();
    const double anchor = painter_->TimeAt(x);
    // The shortest span allows at most kMostPixelsPerTenth pixels a tenth: 480 / 40 = 12 tenths.
    // Capping it at Whole() keeps the clamp's lower bound at or below its upper one for a short
    // script.
    const double least = LanesWidth() / kMostPixelsPerTenth;
    span_ = std::clamp(span_ / factor, std::min(least, Whole()), Whole());
    // The time under the pointer stays under it.
    const double share = (x - painter_->LanesLeft()) / LanesWidth();
    // share is the pointer's fraction across the lanes. Example: anchor 50, share 0.5 and a new
    // span of 80 give from_ 10. span_ never exceeds Whole(), so the upper bound is never negative.
    from_ = std::clamp(anchor - share * span_, 0.0, Whole() - span_);
    UpdateScrollBars();
    viewport()->update();
}

double TimelineView::XOf(double tenths) const
{
    // const_cast lets const queries call Place, so the painter maps with the current range and
    // viewport.
    const_cast<TimelineView*>(this)->Place();
    return painter_->XOf(tenths);
}

double TimelineView::TimeAt(double x) const
{
    const_cast<TimelineView*>(this)->Place();
    return painter_->TimeAt(x);
}

int TimelineView::LineAt(QPoint point) const
{
    const_cast<TimelineView*>(this)->Place();
    return painter_->HitAt(point).line;
}

double TimelineView::LaneCentre(int lane) const
{
    const_cast<TimelineView*>(this)->Place();
    // The axis sits above the lanes, which start at the first visible one. Example: lane 3 with
    // the bar at 1 is 2.5 lane heights below the axis.
    return painter_->AxisHeight() + (lane - verticalScrollBar()->value() + 0.5) * painter_->LaneHeight();
}

QString TimelineView::TextAt(QPoint point) const
{
    const_cast<TimelineView*>(this)->Place();
    return painter_->HitAt(point).text;
}

void TimelineView::ShowLine(int line)
{
    highlight_ = line;
    const TimelineLine placed = timeline_.Line(line);
    // Only a line that runs has a place in time. If it is already in view, the window stays put;
    // otherwise the window is centred on it.
    if (placed.Runs() && (placed.time < from_ || placed.time > from_ + span_)) {
        from_ = std::clamp(placed.time - span_ / 2, 0.0, std::max(0.0, Whole() - span_));
        UpdateScrollBars();
    }
    viewport()->update();
}

void TimelineView::UpdateScrollBars()
{
    if (!painter_)
        return;
    settingBars_ = true;
    // The bar works in pixels. Example: Whole 1000, span 100 and 500 pixels of lanes give 5 pixels
    // a tenth and 5000 pixels in all, so the range is 0 to 4500 and the value is from_ × 5.
    const double perTenth = LanesWidth() / span_;
    QScrollBar* bar = horizontalScrollBar();
    const int page = static_cast<int>(std::lround(LanesWidth()));
    bar->setRange(0, std::max(0, static_cast<int>(std::lround(Whole() * perTenth)) - page));
    bar->setPageStep(page);
    bar->setSingleStep(std::max(1, page / 10));
    bar->setValue(static_cast<int>(std::lround(from_ * perTenth)));
    const double lanesRoom = viewport()->height() - painter_->AxisHeight();
    // At least one lane counts as shown. The range stops where the last lanes fill the page.
    const int shown = std::max(1, static_cast<int>(lanesRoom / painter_->LaneHeight()));
    verticalScrollBar()->setRange(0, std::max(0, painter_->LaneCount() - shown));
    verticalScrollBar()->setPageStep(shown);
    settingBars_ = false;
}

void TimelineView::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    if (!settingBars_) {
        // Only a user's scroll turns the bar's pixels back into tenths.
        const double perTenth = LanesWidth() / span_;
        from_ = std::clamp(horizontalScrollBar()->value() / perTenth, 0.0, std::max(0.0, Whole() - span_));
    }
    viewport()->update();
}

QSize TimelineView::sizeHint() const
{
    const int scrollBar = horizontalScrollBar()->sizeHint().height();
    // Sixty average characters wide, and tall enough for every lane plus the horizontal bar and
    // both frame sides.
    return {fontMetrics().averageCharWidth() * 60,
            static_cast<int>(std::ceil(painter_->FullHeight())) + scrollBar + 2 * frameWidth()};
}

QSize TimelineView::minimumSizeHint() const
{
    const int scrollBar = horizontalScrollBar()->sizeHint().height();
    return {fontMetrics().averageCharWidth() * 20,
            static_cast<int>(std::ceil(painter_->AxisHeight() + 2 * painter_->LaneHeight())) + scrollBar +
                2 * frameWidth()};
}

void TimelineView::paintEvent(QPaintEvent* /*event*/)
{
    Place();
    QPainter p(viewport());
    painter_->Paint(p);
}

void TimelineView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TimelineView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const double x = event->position().x();
    // Shift or a sideways wheel pans. angleDelta counts 120 a notch, and the integer division
    // makes a delta under 120 pan nothing.
    if (event->modifiers() & Qt::ShiftModifier || delta.x() != 0) {
        // Panning: a notch moves a tenth of the view.
        const int notches = (delta.x() != 0 ? delta.x() : delta.y()) / 120;
        // A positive delta moves the window earlier.
        from_ = std::clamp(from_ - notches * span_ / 10, 0.0, std::max(0.0, Whole() - span_));
        UpdateScrollBars();
        viewport()->update();
    } else if (delta.y() != 0) {
        // The factor follows the delta smoothly: 60 gives about 1.118, and a negative delta zooms
        // out.
        ZoomAt(std::pow(kZoomStep, delta.y() / 120.0), x);
    }
    event->accept();
}

void TimelineView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    dragged_ = false;
    pressAt_ = event->position().toPoint();
    // A drag is measured from where the press started, not added up move by move.
    pressFrom_ = from_;
}

void TimelineView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const int dx = event->position().toPoint().x() - pressAt_.x();
    if (std::abs(dx) >= kDragThreshold)
        dragged_ = true;
    if (dragged_) {
        // dx pixels are dx × span_ / LanesWidth() tenths; dragging right shows earlier time.
        from_ = std::clamp(pressFrom_ - dx * span_ / LanesWidth(), 0.0, std::max(0.0, Whole() - span_));
        UpdateScrollBars();
        viewport()->update();
    }
}

void TimelineView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    // A drag never also chooses a line.
    if (dragged_)
        return;
    const int line = LineAt(event->position().toPoint());
    if (line > 0) {
        ShowLine(line);
        emit lineActivated(line);
    }
}

void TimelineView::keyPressEvent(QKeyEvent* event)
{
    // Keys zoom around the middle of the lanes.
    const double centre = painter_->LanesLeft() + LanesWidth() / 2;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: ZoomAt(kZoomStep, centre); break;
    case Qt::Key_Minus: ZoomAt(1 / kZoomStep, centre); break;
    case Qt::Key_0: ShowAll(); break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // One press moves a tenth of the view, like one wheel notch.
        const double step = (event->key() == Qt::Key_Left ? -span_ : span_) / 10;
        from_ = std::clamp(from_ + step, 0.0, std::max(0.0, Whole() - span_));
        UpdateScrollBars();
        viewport()->update();
        break;
    }
    case Qt::Key_Home:
        from_ = 0;
        UpdateScrollBars();
        viewport()->update();
        break;
    case Qt::Key_End:
        from_ = std::max(0.0, Whole() - span_);
        UpdateScrollBars();
        viewport()->update();
        break;
    // Unhandled keys go to the base class and are not accepted here.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void TimelineView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // A light or dark desktop, a larger font: drawn anew in them.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
        NewPainter();
}

bool TimelineView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = TextAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        // Consumed whether or not there is text, so the viewport shows only the hit's text.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace qz::ui
