/*
 * Renders a ScriptTimeline into an SVG or PNG byte array, in light colours. The constructor
 * settles the time range and the picture size once. Each format then draws through the same Draw
 * helper, using a fresh TimelinePainter with that size and range.
 */
#include "cli/plot/TimelinePicture.h"

#include "render/TimelinePainter.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cmath>

namespace qz::cli {

namespace {

// The same face and size on every machine that has it, so pictures made
// for documentation look alike.
QFont PictureFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

void Draw(QPainter& p, const ScriptTimeline& timeline, QSize size, double from, double to)
{
    TimelinePainter painter(timeline, TimelineColours::Light(), PictureFont());
    painter.SetArea(QRectF(QPointF(0, 0), QSizeF(size)));
    painter.SetRange(from, to);
    painter.Paint(p);
}

}  // namespace

TimelinePicture::TimelinePicture(const ScriptTimeline& timeline, int width, double from, double to)
    : timeline_(timeline), from_(from), to_(to)
{
    // An empty or reversed range falls back to the whole script, from 0 to the painter's default
    // end.
    if (to_ <= from_) {
        from_ = 0;
        to_ = TimelinePainter::DefaultEnd(timeline_);
    }
    const TimelinePainter measure(timeline_, TimelineColours::Light(), PictureFont());
    // The width is the caller's, and the height is the lanes' full height rounded up to a whole
    // pixel.
    size_ = QSize(width, static_cast<int>(std::ceil(measure.FullHeight())));
}

QByteArray TimelinePicture::Svg(const QString& title) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size_);
    // The view box matches the size, so one SVG unit is one pixel.
    svg.setViewBox(QRect(QPoint(0, 0), size_));
    svg.setTitle(title);
    svg.setDescription(QStringLiteral("Timeline of a script: one lane per LED and motor"));
    QPainter p(&svg);
    Draw(p, timeline_, size_, from_, to_);
    // The painter is ended before the bytes are returned, so the generator has finished writing
    // the document into the buffer.
    p.end();
    return bytes;
}

QByteArray TimelinePicture::Png() const
{
    QImage image(size_, QImage::Format_RGB32);
    // A null image means the pixels could not be allocated, and that is reported as empty bytes.
    if (image.isNull())
        return {};
    {
        // The painter is in its own scope, so it has finished with the image before the image is
        // saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        Draw(p, timeline_, size_, from_, to_);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

}  // namespace qz::cli
