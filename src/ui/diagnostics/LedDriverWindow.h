#pragma once

#include <QWidget>

namespace qz::ui {

// The LED driver status window; the register display arrives with the LED
// driver diagnostics.
class TformLP55xx : public QWidget {
    Q_OBJECT
public:
    explicit TformLP55xx(QWidget* parent = nullptr);
};

}  // namespace qz::ui
