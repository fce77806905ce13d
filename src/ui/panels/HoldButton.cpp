#include "ui/panels/HoldButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace qz::ui {

namespace {

bool IsHoldKey(const QKeyEvent* event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

HoldButton::HoldButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    // Return must reach the button, not a dialog's default button.
    setAutoDefault(false);
}

void HoldButton::SetHeld(bool& by, bool on)
{
    const bool before = Holding();
    by = on;
    if (Holding() == before)
        return;
    if (Holding())
        emit held();
    else
        emit letGo();
}

void HoldButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    // A push button takes only the left button; the others are ours too, so
    // that their release comes back here.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        setDown(true);
    }
    SetHeld(mouseHeld_, true);
}

void HoldButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) {
        event->accept();
        setDown(false);
    }
    if (event->buttons() == Qt::NoButton)
        SetHeld(mouseHeld_, false);
}

void HoldButton::keyPressEvent(QKeyEvent* event)
{
    if (!IsHoldKey(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || keyHeld_)
        return;
    setDown(true);
    SetHeld(keyHeld_, true);
}

void HoldButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!IsHoldKey(event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // Auto-repeat sends a release before each repeated press: the key is still down.
    if (event->isAutoRepeat() || !keyHeld_)
        return;
    if (!mouseHeld_)
        setDown(false);
    SetHeld(keyHeld_, false);
}

void HoldButton::focusOutEvent(QFocusEvent* event)
{
    // Its key's release goes to whatever has the focus now: let go here.
    if (keyHeld_) {
        if (!mouseHeld_)
            setDown(false);
        SetHeld(keyHeld_, false);
    }
    QPushButton::focusOutEvent(event);
}

}  // namespace qz::ui
