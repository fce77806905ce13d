#pragma once

// The timeline picture of a script under an editor's lines: zoom with the
// wheel (or Ctrl+wheel) and + / -, pan by dragging, with the scroll bar or
// Shift+wheel; hovering names the line, clicking a segment or mark chooses
// its line (lineActivated). It follows the document: Rebuild() reads the
// lines again, which costs a few milliseconds even for 65,535 lines.

#include "core/scripts/ScriptTimeline.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QString>

#include <memory>

namespace qz {
class ScriptDocument;
class TimelinePainter;
}  // namespace qz

namespace qz::ui {

class TimelineView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TimelineView(QWidget* parent = nullptr);
    ~TimelineView() override;

    // Shows a timeline as it is (nothing to follow).
    void SetTimeline(ScriptTimeline timeline);
    // Follows this document: built now and at every Rebuild().
    void SetDocument(const ScriptDocument* document);
    const ScriptTimeline& Timeline() const { return timeline_; }

    // The stretch of time in view, in tenths.
    double From() const { return from_; }
    double To() const { return from_ + span_; }
    // Zooms by `factor` (above 1: closer), keeping the time under viewport
    // x where it is.
    void ZoomAt(double factor, double x);
    // The whole script in view.
    void ShowAll();
    // Viewport coordinates ↔ time.
    double XOf(double tenths) const;
    double TimeAt(double x) const;
    // What a viewport point stands for: its line (0: none) and hover text.
    int LineAt(QPoint point) const;
    // The middle of lane i (LEDs first, then motors) in viewport y.
    double LaneCentre(int lane) const;
    QString TextAt(QPoint point) const;
    int HighlightedLine() const { return highlight_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Reads the document's lines again (after any edit).
    void Rebuild();
    // Marks the working line and brings it into view.
    void ShowLine(int line);

signals:
    void lineActivated(int line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void NewPainter();
    void Place();  // the painter takes the viewport, range and lanes
    void UpdateScrollBars();
    double Whole() const;
    double LanesWidth() const;

    const ScriptDocument* document_ = nullptr;
    ScriptTimeline timeline_;
    std::unique_ptr<TimelinePainter> painter_;
    double from_ = 0;
    double span_ = 1;
    int highlight_ = 0;
    bool dragging_ = false;
    bool dragged_ = false;
    QPoint pressAt_;
    double pressFrom_ = 0;
    bool settingBars_ = false;
};

}  // namespace qz::ui
