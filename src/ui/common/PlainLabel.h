#pragma once

// A label that shows its text as it stands: the windows' labels never take
// markup, so a text from a board or a file ("<b>BIG</b>Q3") reads as sent.

#include <QLabel>

namespace qz::ui {

inline QLabel* PlainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace qz::ui
