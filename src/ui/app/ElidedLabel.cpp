/*
 * A one-line plain-text label that keeps the whole text apart from what it draws. It elides the
 * text to its current width on every resize and every new text. Its size hint asks for the full
 * width, but its minimum is only an ellipsis, so the layout can narrow it.
 */
#include "ui/app/ElidedLabel.h"

#include <QResizeEvent>

namespace qz::ui {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::SetFullText(const QString& text)
{
    full_ = text;
    Refresh();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int frame = 2 * frameWidth();
    // Full width is the text's advance plus contents margins, frame, QLabel margin on both sides,
    // and 2 spare pixels, so an unsqueezed text is not elided.
    return {fontMetrics().horizontalAdvance(full_) + m.left() + m.right() + frame + 2 * margin() + 2,
            QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis only: the layout decides the width.
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right() + 2 * frameWidth(),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Refresh();
}

void ElidedLabel::Refresh()
{
    // The room excludes the label's margin on both sides, matching sizeHint.
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, room);
    if (QLabel::text() != shown)
        QLabel::setText(shown);
    // The tooltip exists only while the text is elided.
    setToolTip(shown == full_ ? QString() : full_);
}

}  // namespace qz::ui
