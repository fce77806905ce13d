#pragma once

// Colours of the console lines, taken from the palette the console is shown
// with, so blue and red lines stay readable on light and dark desktops.

#include "core/common/Console.h"

#include <QColor>
#include <QPalette>

namespace qz::ui {

// Readable text on a background: the contrast ratio that ordinary text needs.
inline constexpr double MIN_TEXT_CONTRAST = 4.5;

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The text colour of a console line: the palette's own text colour for
// ordinary lines; blue and red, as light or dark as the background needs.
QColor ConsoleTextColour(ConsoleColour colour, const QPalette& palette);

}  // namespace qz::ui
