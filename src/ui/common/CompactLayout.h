#pragma once

// The board tools' windows are dense (groups of controls in rows of four or
// five): their layouts keep margins and gaps small, so that the windows
// open at their documented size at the reference font.

#include <QLayout>

namespace qz::ui {

inline constexpr int kCompactMargin = 3;
inline constexpr int kCompactSpacing = 4;
// Between the controls inside one group.
inline constexpr int kGroupSpacing = 2;

template <class Layout>
Layout* Compact(Layout* layout, int spacing = kCompactSpacing)
{
    layout->setContentsMargins(kCompactMargin, kCompactMargin, kCompactMargin, kCompactMargin);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace qz::ui
