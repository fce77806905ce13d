#include "ui/widgets/FeatureField.h"

#include <QMouseEvent>

namespace qz::ui {

FeatureField::FeatureField(QWidget* parent) : QLineEdit(QStringLiteral("None"), parent)
{
    setReadOnly(true);
}

void FeatureField::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

}  // namespace qz::ui
