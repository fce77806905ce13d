#include "ui/widgets/FeatureField.h"

#include "core/common/LedScriptInfo.h"

#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

namespace qz::ui {

namespace {

// QLineEdit's own margin on each side of its text.
constexpr int kEditInnerMargin = 2;

// The widest text a feature word the list can make shows: one of "Always"
// and "Repeat", one of "Sawtooth" and "Triangle".
int WidestFeatureText(const QFontMetrics& metrics)
{
    int widest = 0;
    for (const std::uint16_t hold : {0, 1, 2}) {
        for (const std::uint16_t ramp : {0, 4, 8})
            widest = std::max(widest, metrics.horizontalAdvance(FeatureText(static_cast<std::uint16_t>(hold | ramp))));
    }
    return widest;
}

}  // namespace

FeatureField::FeatureField(QWidget* parent) : QLineEdit(tr("None"), parent)
{
    setReadOnly(true);
}

QSize FeatureField::minimumSizeHint() const
{
    const int frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    const QMargins margins = textMargins() + contentsMargins();
    const int width =
        WidestFeatureText(fontMetrics()) + 2 * (frame + kEditInnerMargin) + margins.left() + margins.right();
    return {width, QLineEdit::minimumSizeHint().height()};
}

QSize FeatureField::sizeHint() const
{
    return {minimumSizeHint().width(), QLineEdit::sizeHint().height()};
}

void FeatureField::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

}  // namespace qz::ui
