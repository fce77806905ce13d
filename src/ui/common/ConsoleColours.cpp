/*
 * Chooses console text colours by relative luminance: each colour's luminance gives a contrast
 * ratio, and a blue or red hue is stepped in lightness until it meets MIN_TEXT_CONTRAST against
 * the palette's Base colour.
 */
#include "ui/common/ConsoleColours.h"

#include <cmath>

namespace qz::ui {

namespace {

double Linear(double channel)
{
    // sRGB channel to linear light: 0.03928 divides the straight segment from the power curve.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

// The hue at the lightness nearest to its usual one that reads well on
// `background`: darker on a light background, lighter on a dark one.
QColor ReadableHue(int hue, int saturation, const QColor& background)
{
    const bool darkBackground = Luminance(background) < 0.18;
    const int usual = 50 * 255 / 100;
    const int step = darkBackground ? 5 : -5;
    // Steps of 5 from 127: up toward white on a dark background, down toward black on a light one;
    // red on white darkens until its ratio reaches 4.5.
    for (int lightness = usual; lightness >= 0 && lightness <= 255; lightness += step) {
        const QColor candidate = QColor::fromHsl(hue, saturation, lightness);
        if (ContrastRatio(candidate, background) >= MIN_TEXT_CONTRAST)
            return candidate;
    }
    // No lightness in range reached the ratio: plain white or black instead.
    return darkBackground ? QColor(Qt::white) : QColor(Qt::black);
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The added 0.05 keeps the ratio finite for black: black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ConsoleTextColour(ConsoleColour colour, const QPalette& palette)
{
    const QColor background = palette.color(QPalette::Base);
    switch (colour) {
    case ConsoleColour::Black: return palette.color(QPalette::Text);
    case ConsoleColour::Blue: return ReadableHue(240, 255, background);
    case ConsoleColour::Red: return ReadableHue(0, 255, background);
    }
    return palette.color(QPalette::Text);
}

}  // namespace qz::ui
