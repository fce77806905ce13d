/*
 * Maps pixel places to grid cells in two passes: the first gathers the distinct tops, the leftmost
 * x and the smallest gap between places sharing a top; the second ranks each top and rounds each x
 * offset to whole pitches.
 */
#include "ui/common/GroupGrid.h"

#include <algorithm>
#include <climits>

namespace qz::ui {

std::vector<QPoint> GroupGridCells(const std::vector<QPoint>& places)
{
    std::vector<int> tops;
    int left = INT_MAX;
    int pitch = INT_MAX;
    for (const QPoint& a : places) {
        if (std::find(tops.begin(), tops.end(), a.y()) == tops.end())
            tops.push_back(a.y());
        left = std::min(left, a.x());
        for (const QPoint& b : places) {
            if (b.y() == a.y() && b.x() > a.x())
                pitch = std::min(pitch, b.x() - a.x());
        }
    }
    std::sort(tops.begin(), tops.end());
    std::vector<QPoint> cells;
    cells.reserve(places.size());
    for (const QPoint& p : places) {
        const auto row = static_cast<int>(std::find(tops.begin(), tops.end(), p.y()) - tops.begin());
        // Rounds to the nearest pitch: with left 10 and pitch 100, x 165 gives (155 + 50) / 100 =
        // 2; when no row holds two places, every column is 0.
        const int column = pitch == INT_MAX ? 0 : (p.x() - left + pitch / 2) / pitch;
        cells.emplace_back(column, row);
    }
    return cells;
}

}  // namespace qz::ui
