#pragma once

// Where a status text goes on the main window's status bar.

namespace qz {

enum class StatusPanel {
    // The single text in single-text mode, else the first panel.
    Main = -1,
    First = 0,
    // The board's answers (ACK/NAK, board type, the panels' texts).
    Second = 1,
};

}  // namespace qz
