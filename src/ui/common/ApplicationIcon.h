#pragma once

// The application's icon in the sizes window managers and task bars ask
// for, built into the program (the desktop entry's theme icon is not
// found when the program runs from its build or a copied folder).

#include <QIcon>

namespace qz::ui {

QIcon ApplicationIcon();

}  // namespace qz::ui
