#pragma once

// The cells of a grid layout for groups whose places are documented in
// pixels (LED groups of the panels and the script editors): a group's row
// is the rank of its top among the tops, its column its left edge counted
// in the narrowest pitch of a row. So the layouts keep the documented
// arrangement (rows of five, a row of two set in over a row of four) while
// the groups take the room their content needs.

#include <QPoint>

#include <vector>

namespace qz::ui {

// Cell i (x = column, y = row) of the group placed at places[i].
std::vector<QPoint> GroupGridCells(const std::vector<QPoint>& places);

}  // namespace qz::ui
