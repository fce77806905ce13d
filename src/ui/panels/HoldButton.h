#pragma once

// A button that runs something only while it is held down: with any mouse
// button, or with Space, Return or Enter while it has the focus (the
// keyboard's auto-repeat is not a new press). The motors' "Motor Forward"
// and "Motor Reverse".

#include <QPushButton>

namespace qz::ui {

class HoldButton : public QPushButton {
    Q_OBJECT
public:
    HoldButton(const QString& text, QWidget* parent);

    bool Holding() const { return mouseHeld_ || keyHeld_; }

signals:
    void held();   // the first mouse button or key went down on it
    void letGo();  // the last one came up (or the button lost the focus while a key held it)

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Emits held or letGo when the button as a whole changes.
    void SetHeld(bool& by, bool on);

    bool mouseHeld_ = false;
    bool keyHeld_ = false;
};

}  // namespace qz::ui
