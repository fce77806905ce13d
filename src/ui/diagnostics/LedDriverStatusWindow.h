#pragma once

// The LED driver status window ("LP5569 Status" / "LP55231 Status"): the
// chip's first 144 registers as the board last reported them, grouped by
// register in three groups of labels. "UpdateStatus" asks the board for
// them, "LED Test" starts the board's LED test; both go to the USB board only.
// What the labels show is decided by LedDriverView.

#include "core/diagnostics/LedDriverDisplay.h"

#include <QWidget>

#include <array>

class QLabel;

namespace qz {
class Session;
}

namespace qz::ui {

class LedDriverStatusWindow : public QWidget {
    Q_OBJECT
public:
    explicit LedDriverStatusWindow(Session& session, QWidget* parent = nullptr);

    // All six blocks of a status have arrived: show the stored registers.
    void ShowLedDriverStatus();

    QLabel* Label(LP55xxLabel label) const { return labels_[static_cast<std::size_t>(label)]; }

private:
    QWidget* BuildGroup(LP55xxGroup group);
    void ShowView();

    Session& session_;
    LedDriverView view_;
    std::array<QLabel*, LP55XX_LABEL_COUNT> labels_{};
};

}  // namespace qz::ui
