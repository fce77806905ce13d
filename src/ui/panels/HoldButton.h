#pragma once

// A button that runs something only while it is held down, with any mouse
// button: the motors' "Motor Forward" and "Motor Reverse".

#include <QPushButton>

namespace qz::ui {

class HoldButton : public QPushButton {
    Q_OBJECT
public:
    HoldButton(const QString& text, QWidget* parent);

signals:
    void held();   // the first mouse button went down on it
    void letGo();  // the last mouse button came up

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool holding_ = false;
};

}  // namespace qz::ui
