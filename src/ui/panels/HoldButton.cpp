#include "ui/panels/HoldButton.h"

#include <QMouseEvent>

namespace qz::ui {

HoldButton::HoldButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void HoldButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    // A push button takes only the left button; the others are ours too, so
    // that their release comes back here.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        setDown(true);
    }
    if (!holding_) {
        holding_ = true;
        emit held();
    }
}

void HoldButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) {
        event->accept();
        setDown(false);
    }
    if (holding_ && event->buttons() == Qt::NoButton) {
        holding_ = false;
        emit letGo();
    }
}

}  // namespace qz::ui
