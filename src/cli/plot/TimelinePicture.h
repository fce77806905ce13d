#pragma once

// A script's timeline as a picture file: SVG (through QSvgGenerator) or
// PNG, drawn by the same painter as the editors' timeline, in light
// colours, its height what the lanes need.

#include "core/scripts/ScriptTimeline.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace qz::cli {

class TimelinePicture {
public:
    // `from` and `to` in tenths; to ≤ from: the whole script.
    TimelinePicture(const ScriptTimeline& timeline, int width, double from, double to);

    QSize Size() const { return size_; }
    double From() const { return from_; }
    double To() const { return to_; }
    QByteArray Svg(const QString& title) const;
    // Empty when the image could not be made (too large for memory).
    QByteArray Png() const;

private:
    const ScriptTimeline& timeline_;
    QSize size_;
    double from_;
    double to_;
};

}  // namespace qz::cli
